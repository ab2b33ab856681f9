#pragma once
// Drawing helpers the gauge faces share.
#include <windows.h>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"

// A solid pen and a solid brush selected for the scope, each of its colour;
// a null pen when asked for.
class CSolidPenBrush {
public:
    CSolidPenBrush(HDC dc, COLORREF pen, COLORREF brush, bool nullPen = false)
        : m_pen(nullPen ? nullptr : ::CreatePen(PS_SOLID, 1, pen)), m_brush(::CreateSolidBrush(brush)),
          m_selectPen(dc, nullPen ? ::GetStockObject(NULL_PEN) : m_pen.Handle()), m_selectBrush(dc, m_brush.Handle())
    {
    }

private:
    platform::Pen m_pen;
    platform::Brush m_brush;
    platform::ScopedSelectObject m_selectPen;
    platform::ScopedSelectObject m_selectBrush;
};

// Narrows the DC's clip to a region (device coordinates) for the scope and
// puts the clip it had back afterwards.
class CScopedClip {
public:
    CScopedClip(HDC dc, HRGN region);
    ~CScopedClip();
    CScopedClip(const CScopedClip&) = delete;
    CScopedClip& operator=(const CScopedClip&) = delete;

private:
    HDC m_dc;
    HRGN m_old;
    bool m_hadClip = false;
};

// Narrows the clip to a rectangle in logical coordinates for the scope.
class CScopedRectClip {
public:
    CScopedRectClip(HDC dc, const RECT& rect);
    ~CScopedRectClip();
    CScopedRectClip(const CScopedRectClip&) = delete;
    CScopedRectClip& operator=(const CScopedRectClip&) = delete;

private:
    HRGN m_region;
    CScopedClip m_clip;
};
