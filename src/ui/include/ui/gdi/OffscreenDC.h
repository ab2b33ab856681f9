#pragma once
// A memory surface in the coordinates of a target device context: drawing
// goes to a bitmap from the origin to the far corner of the rectangle (outside
// the rectangle clipped), and the rectangle is copied to the target when the
// object goes.

#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

class COffscreenDC : public platform::DC {
public:
    // An empty or missing rectangle takes the target's clip box.
    COffscreenDC(HDC target, const RECT* rect);
    ~COffscreenDC();
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

private:
    HDC m_target;   // not owned
    platform::Bitmap m_bitmap;
    RECT m_rect{};
    HGDIOBJ m_previousBitmap = nullptr;
};
