#pragma once
// A solid brush selected into a device context for the lifetime of a local
// object; the colour 0xFFFFFFFF (CLR_NONE) selects the null brush, so shapes
// are not filled.

#include <windows.h>

#include "platform/gdi/Brush.h"

class CBrushSelector : public platform::Brush {
public:
    CBrushSelector(HDC dc, COLORREF color);
    ~CBrushSelector();
    CBrushSelector(const CBrushSelector&) = delete;
    CBrushSelector& operator=(const CBrushSelector&) = delete;

    // Replaces the brush by one of another colour.
    void SetColor(COLORREF color);
    // The brush's colour; 0xFFFFFFFF for the null brush.
    COLORREF GetColor() const;

private:
    void Select(COLORREF color);
    void Restore();

    HDC m_dc;   // not owned
    HGDIOBJ m_previous = nullptr;
};
