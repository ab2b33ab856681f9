/*
 * Wraps the tab control and the report table that lies inside it. The table object exists from
 * construction, but its window is made by Create, and placing, showing or setting tabs before that
 * does nothing. As the table is a child of the tab control, showing or hiding the tabs takes it
 * along.
 */
#include "histogram/histo/HistoTextView.h"

#include <algorithm>

#include "reports/table/ReportTable.h"

namespace {
// The table's place inside the tab control: under the tabs.
constexpr int kSide = 2;
constexpr int kTop = 22;
constexpr int kBottom = 2;
} // namespace

CHistoTextView::CHistoTextView() : m_table(std::make_unique<CVxlReportTable>()) {}

CHistoTextView::~CHistoTextView()
{
    Destroy();
}

void CHistoTextView::Create(HWND parent, CColorScheme* scheme, HFONT font)
{
    if (IsCreated()) return;
    if (!m_tabs.Create(platform::TabCtrl::GetWndClassName(), parent, nullptr, nullptr,
                       WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, kTabId))
        return;
    if (font) m_tabs.SetFont(font);
    m_table->CreateTable(m_tabs.m_hWnd);
    m_table->SetColorScheme(scheme);
}

// The child table goes before its parent, and its colour scheme is detached first. The handle
// checks let the destructor call this even when Create never ran.
void CHistoTextView::Destroy()
{
    if (m_table->m_hWnd) {
        m_table->SetColorScheme(nullptr);
        m_table->DestroyWindow();
    }
    if (m_tabs.m_hWnd) m_tabs.DestroyWindow();
}

void CHistoTextView::Place(const RECT& plot)
{
    if (!IsCreated()) return;
    const int width = plot.right - plot.left, height = plot.bottom - plot.top;
    m_tabs.SetWindowPos(nullptr, plot.left, plot.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The size is clamped at zero because a small plot can be narrower or lower than the margins.
    if (m_table->m_hWnd)
        m_table->SetWindowPos(nullptr, kSide, kTop, std::max(0, width - 2 * kSide), std::max(0, height - kTop - kBottom),
                              SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHistoTextView::Show(bool shown)
{
    if (!IsCreated() || IsShown() == shown) return;
    // SW_SHOWNA shows the tabs without activating them.
    m_tabs.ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

bool CHistoTextView::IsShown() const
{
    // Reads the control's own style bit, so a hidden parent does not make this false.
    return m_tabs.m_hWnd && (m_tabs.GetStyle() & WS_VISIBLE) != 0;
}

void CHistoTextView::SetTabs(const std::vector<tstring>& titles, int selected)
{
    if (!IsCreated()) return;
    m_tabs.DeleteAllItems();
    for (size_t i = 0; i < titles.size(); ++i) m_tabs.InsertItem(static_cast<int>(i), titles[i].c_str());
    // Selecting by code sends no TCN_SELCHANGE, so this does not come back through OnTabNotify.
    if (selected >= 0) m_tabs.SetCurSel(selected);
}
