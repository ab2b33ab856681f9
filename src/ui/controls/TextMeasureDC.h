#pragma once
// The device context of a whole window (GetWindowDC; the screen's when there
// is no window) with a font selected, for measuring texts the way the window
// shows them. The font is put back and the context released at the end.

#include <windows.h>

#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

class CTextMeasureDC {
public:
    // A font of none keeps the context's own.
    CTextMeasureDC(HWND hwnd, HFONT font);
    CTextMeasureDC(const CTextMeasureDC&) = delete;
    CTextMeasureDC& operator=(const CTextMeasureDC&) = delete;

    // False when the text cannot be measured.
    bool GetExtent(const wchar_t* text, int length, SIZE* size) const;
    // The height of the text laid out with word breaks within the width.
    int WrappedHeight(const wchar_t* text, int length, int width);

private:
    platform::WindowDC m_dc;
    platform::ScopedSelectObject m_font;
};
