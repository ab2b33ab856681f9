#include "ui/BrushSelector.h"

namespace {

constexpr COLORREF kNoFill = 0xFFFFFFFF;

}   // namespace

CBrushSelector::CBrushSelector(HDC dc, COLORREF color) : m_dc(dc) { Select(color); }

CBrushSelector::~CBrushSelector() { Restore(); }

void CBrushSelector::SetColor(COLORREF color)
{
    Restore();
    Select(color);
}

COLORREF CBrushSelector::GetColor() const
{
    LOGBRUSH brush{};
    if (!GetLogBrush(&brush)) return 0;
    return brush.lbStyle == BS_NULL ? kNoFill : brush.lbColor;
}

void CBrushSelector::Select(COLORREF color)
{
    // The stock null brush is held like a created one: the owner never
    // deletes stock objects.
    if (color == kNoFill) {
        Attach(static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    } else {
        CreateSolidBrush(color);
    }
    if (Handle()) m_previous = ::SelectObject(m_dc, Handle());
}

void CBrushSelector::Restore()
{
    if (m_previous) ::SelectObject(m_dc, m_previous);
    m_previous = nullptr;
    DeleteObject();
}
