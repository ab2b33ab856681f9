/*
 * Keeps one band of the control in step with the window it holds. Setters store the new state and
 * call Update, which does nothing until the rebar has a window and otherwise runs Apply inside
 * Relayout. Apply sends the child and its sizes, then KeepInside corrects a band that ended up too
 * wide. On a resize the rebar calls FitToRoom, which adjusts only the minimum width.
 */
#include "frame/rebar/VxlReBarBand.h"

#include <algorithm>

#include "frame/rebar/VxlReBar.h"

IVxlReBar* CVxlReBarBand::GetReBar() { return m_bar; }

void CVxlReBarBand::SetChild(IVxlWindow* child)
{
    if (child == m_child) return;
    m_child = child;
    if (child) child->SetParent(m_bar);
    Update();
}

void CVxlReBarBand::SetBreak(bool on)
{
    if (on == m_break) return;
    m_break = on;
    Update();
}

void CVxlReBarBand::Maximize()
{
    if (!m_bar || !m_bar->m_hWnd) return;
    // Passing false asks for as much width as possible instead of the band's ideal width.
    m_bar->Relayout([this] { m_bar->MaximizeBand(m_index, false); });
}

void CVxlReBarBand::Minimize()
{
    if (!m_bar || !m_bar->m_hWnd) return;
    m_bar->Relayout([this] { m_bar->MinimizeBand(m_index); });
}

void CVxlReBarBand::Update()
{
    if (!m_bar || !m_bar->m_hWnd) return;
    m_bar->Relayout([this] { Apply(); });
}

UINT CVxlReBarBand::MinWidth() const
{
    // Before the rebar has a width every band keeps its own.
    const LONG room = m_bar->RoomForBand(m_index);
    if (room <= 0 || m_childSize.cx <= room) return static_cast<UINT>(m_childSize.cx);
    // A window 1000 wide with room for 792 and a learnt chevron room of 14 gets a minimum of 778.
    // The floor of 0 keeps a tiny rebar from producing a negative number that would turn huge as a
    // UINT.
    return static_cast<UINT>(std::max<LONG>(room - m_bar->ChevronRoom(), 0));
}

void CVxlReBarBand::Apply()
{
    // Create supplies the child's window; without one the band is only hidden below.
    HWND childWindow = m_child ? m_child->Create() : nullptr;
    if (childWindow) {
        IVxlLayoutableItem* item = m_child->GetLayoutableItem();
        SIZE size{};
        if (item) {
            item->CalcDefaultSize();
            item->GetDefaultSize(&size);
        }
        // A band is never lower than a menu line, whatever its child asks.
        size.cy = std::max<LONG>(size.cy, ::GetSystemMetrics(SM_CYMENU));
        m_childSize = size;
        m_minWidth = MinWidth();
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        info.fStyle = RBBS_NOGRIPPER | RBBS_USECHEVRON | (m_break ? RBBS_BREAK : 0);
        info.hwndChild = childWindow;
        info.cxMinChild = m_minWidth;
        info.cyMinChild = static_cast<UINT>(size.cy);
        info.cx = static_cast<UINT>(size.cx);
        // The ideal width stays the full preferred width even when the minimum is smaller, since
        // the control shows its chevron for a band below its ideal width.
        info.cxIdeal = static_cast<UINT>(size.cx);
        m_bar->SetBandInfo(m_index, &info);
        KeepInside();
    }
    m_bar->ShowBand(m_index, childWindow != nullptr);
}

void CVxlReBarBand::FitToRoom()
{
    if (!m_child || !m_bar || !m_bar->m_hWnd) return;
    const UINT width = MinWidth();
    // An unchanged width is not sent again, which spares the control a new layout on most steps of
    // a resize.
    if (width == m_minWidth) return;
    SetMinWidth(width);
    KeepInside();
}

void CVxlReBarBand::SetMinWidth(UINT width)
{
    m_minWidth = width;
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    // Only the child size is in the mask, so style, window and ideal width stay as Apply sent
    // them.
    info.fMask = RBBIM_CHILDSIZE;
    info.cxMinChild = width;
    info.cyMinChild = static_cast<UINT>(m_childSize.cy);
    m_bar->SetBandInfo(m_index, &info);
}

void CVxlReBarBand::KeepInside()
{
    // The control widens a band narrower than its window by its chevron:
    // the chevron's room, once learnt, is kept free for every band.
    const LONG overflow = m_bar->Overflow(m_index);
    if (overflow <= 0 || m_minWidth >= static_cast<UINT>(m_childSize.cx) || static_cast<LONG>(m_minWidth) <= overflow)
        return;
    m_bar->LearnChevronRoom(overflow);
    // If a 1000 wide window got a minimum of 792 and its band reaches 14 past the edge, 14 is
    // learnt and the minimum drops to 778. The check above keeps this subtraction above zero.
    SetMinWidth(m_minWidth - static_cast<UINT>(overflow));
}
