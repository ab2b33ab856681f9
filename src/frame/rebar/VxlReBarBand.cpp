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
    m_bar->MaximizeBand(m_index, false);
    m_bar->RepaintBands();
}

void CVxlReBarBand::Minimize()
{
    if (!m_bar || !m_bar->m_hWnd) return;
    m_bar->MinimizeBand(m_index);
    m_bar->RepaintBands();
}

void CVxlReBarBand::Update()
{
    if (!m_bar || !m_bar->m_hWnd) return;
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
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        info.fStyle = RBBS_NOGRIPPER | RBBS_USECHEVRON | (m_break ? RBBS_BREAK : 0);
        info.hwndChild = childWindow;
        info.cxMinChild = static_cast<UINT>(size.cx);
        info.cyMinChild = static_cast<UINT>(size.cy);
        info.cx = static_cast<UINT>(size.cx);
        info.cxIdeal = static_cast<UINT>(size.cx);
        m_bar->SetBandInfo(m_index, &info);
    }
    m_bar->ShowBand(m_index, childWindow != nullptr);
    m_bar->RepaintBands();
}
