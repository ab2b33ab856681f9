#pragma once
// A solid brush selected into a device context for the lifetime of a local
// object; the colour 0xFFFFFFFF (CLR_NONE) selects the null brush, so shapes
// are not filled.

#include <windows.h>

#include "platform/gdi/Brush.h"
#include "platform/gdi/SelectedObject.h"

class CBrushSelector : public platform::SelectedObject<platform::Brush> {
public:
    CBrushSelector(HDC dc, COLORREF color);

    // Replaces the brush by one of another colour.
    void SetColor(COLORREF color);
    // The brush's colour; 0xFFFFFFFF for the null brush.
    COLORREF GetColor() const;
};
