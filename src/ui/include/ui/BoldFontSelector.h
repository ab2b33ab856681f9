#pragma once
// The device context's current font made bold (weight 700) or normal (400)
// for the lifetime of a local object. Nothing is created or selected when the
// font already has the weight asked for.

#include <windows.h>

#include "platform/gdi/Font.h"

class CBoldFontSelector : public platform::Font {
public:
    CBoldFontSelector(HDC dc, bool bold);
    ~CBoldFontSelector();
    CBoldFontSelector(const CBoldFontSelector&) = delete;
    CBoldFontSelector& operator=(const CBoldFontSelector&) = delete;

private:
    HDC m_dc;   // not owned
    HGDIOBJ m_previous = nullptr;
};
