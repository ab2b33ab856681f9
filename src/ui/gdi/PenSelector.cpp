#include "ui/PenSelector.h"

CPenSelector::CPenSelector(HDC dc, COLORREF color) : m_dc(dc) { Select(color); }

CPenSelector::~CPenSelector() { Restore(); }

void CPenSelector::SetColor(COLORREF color)
{
    Restore();
    Select(color);
}

COLORREF CPenSelector::GetColor() const
{
    LOGPEN pen{};
    return GetLogPen(&pen) ? pen.lopnColor : 0;
}

void CPenSelector::Select(COLORREF color)
{
    if (CreatePen(PS_SOLID, 1, color)) m_previous = ::SelectObject(m_dc, Handle());
}

void CPenSelector::Restore()
{
    if (m_previous) ::SelectObject(m_dc, m_previous);
    m_previous = nullptr;
    DeleteObject();
}
