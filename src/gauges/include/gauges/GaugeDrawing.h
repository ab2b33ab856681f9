#pragma once
// Drawing helpers the gauge faces share.
#include <windows.h>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedClip.h"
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
