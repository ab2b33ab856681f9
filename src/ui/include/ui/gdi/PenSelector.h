#pragma once
// A solid pen one pixel wide selected into a device context for the lifetime
// of a local object.

#include <windows.h>

#include "platform/gdi/Pen.h"
#include "platform/gdi/SelectedObject.h"

class CPenSelector : public platform::SelectedObject<platform::Pen> {
public:
    CPenSelector(HDC dc, COLORREF color);

    // Replaces the pen by one of another colour.
    void SetColor(COLORREF color);
    COLORREF GetColor() const;
};
