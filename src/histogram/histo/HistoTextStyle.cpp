// The histogram's Text style windows: the tab control with one tab per
// channel and the table inside it, placed over the plot area and shown
// only in that style.
#include "histogram/histo/HistoControl.h"

#include "data/Channel.h"
#include "display/controls/ControlInterfaces.h"
#include "histogram/histo/HistoTextView.h"
#include "reports/table/ReportTable.h"
#include "tdgraph/control/GraphFonts.h"

// The base window comes first because the tab control is created as its child. Without it there is
// no text view, and the other methods here check for that.
HWND CHistoControl::CreateControlWindow(HWND parent)
{
    HWND window = CTiledGraphCtrl::CreateControlWindow(parent);
    if (!window) return window;
    m_textView = std::make_unique<CHistoTextView>();
    IControlSession* session = GetSession();
    m_textView->Create(window, session ? session->GetComponentColorScheme() : nullptr,
                       tdgraph::GetGraphFont(tdgraph::kGraphKeyFont));
    // Clicks and moves over the table reach the component as its own.
    m_textView->GetTable().mouse = [window](UINT message, WPARAM wParam, LPARAM) {
        // The incoming position belongs to the table window, so the cursor is read again and
        // converted to this window's coordinates.
        POINT point{};
        ::GetCursorPos(&point);
        ::ScreenToClient(window, &point);
        ::SendMessageW(window, message, wParam, MAKELPARAM(point.x, point.y));
    };
    // -2 matches no trace index, so the next ShowTextView in Text style fills the table.
    m_tableTrace = -2;
    UpdateTabs();
    CalcCaptionLayout();
    return window;
}

// The text view goes first, while the parent window its children live in still exists.
void CHistoControl::DestroyControlWindow()
{
    m_textView.reset();
    CTiledGraphCtrl::DestroyControlWindow();
}

void CHistoControl::CalcCaptionLayout()
{
    CTiledGraphCtrl::CalcCaptionLayout();
    if (m_textView) m_textView->Place(GetPlotRect());
}

// A channel that cannot be found in the range keeps its tab, titled with the stored name. The
// table is marked for refilling because the indexes may now mean other channels.
void CHistoControl::UpdateTabs()
{
    if (!m_textView) return;
    std::vector<tstring> titles;
    for (auto& trace : m_traces) {
        CChannel* channel = trace->GetChannel();
        titles.push_back(channel ? channel->GetTitle(false) : FromUtf8(trace->GetChannelName().GetNameA()));
    }
    m_textView->SetTabs(titles, GetActiveTrace());
    m_tableTrace = -2;
}

// Fills the table only when it is about to be seen: if the data is stale, another trace is active
// or the view was hidden. Placing and filling come before showing, so old rows do not flash up.
void CHistoControl::ShowTextView(bool tableStale)
{
    if (!m_textView) return;
    const bool text = m_settings.GetStyle() == kText;
    if (text && (tableStale || m_tableTrace != GetActiveTrace() || !m_textView->IsShown())) {
        m_textView->Place(GetPlotRect());
        FillTable();
        m_tableTrace = GetActiveTrace();
    }
    m_textView->Show(text);
}

// Returns false for notifications from other windows. A new tab makes its trace active and asks
// for a recount; a plain click hands the focus to the graph.
bool CHistoControl::OnTabNotify(const NMHDR* header)
{
    if (!m_textView || header->hwndFrom != m_textView->GetTabWindow()) return false;
    if (header->code == TCN_SELCHANGE) {
        SetActiveTrace(m_textView->GetSelectedTab());
        Changed(kHistoRecount);
    } else if (header->code == NM_CLICK) {
        SetFocus();
    }
    return true;
}

CVxlPopupMenu* CHistoControl::GetPopupMenu()
{
    return m_settings.GetStyle() == kText ? CGraphControl::GetPopupMenu() : CTiledGraphCtrl::GetPopupMenu();
}

void CHistoControl::SelectNextTrace()
{
    // At the last trace nothing happens, so no recount is requested either.
    if (GetActiveTrace() >= GetTraceCount() - 1) return;
    if (m_settings.GetStyle() == kText) Changed(kHistoRecount);
    CTiledGraphCtrl::SelectNextTrace();
}

void CHistoControl::SelectPreviousTrace()
{
    // Covers the first trace as well as a negative index.
    if (GetActiveTrace() < 1) return;
    if (m_settings.GetStyle() == kText) Changed(kHistoRecount);
    CTiledGraphCtrl::SelectPreviousTrace();
}
