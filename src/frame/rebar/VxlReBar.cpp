/*
 * Runs the system rebar with bands found by name. A band's position in m_bands is also its index
 * in the control, so bands are only ever appended, in both places, in the same order. Bands may be
 * asked for before the window exists; CreateHwnd then inserts them and replays their settings.
 * Changes of layout go through Relayout, which compares the places before and after and repaints
 * only when something moved.
 */
#include "frame/rebar/VxlReBar.h"

#include <algorithm>
#include <string>

#include "frame/rebar/VxlReBarBand.h"

namespace {
using ReBarWindowImpl = platform::WindowImpl<CVxlReBar, platform::ReBarCtrlT<CVxlWindow>, CVxlWindowTraits>;

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // Only the letters A to Z are folded, whatever the locale. The four-iterator form of equal
    // also rejects names of different length.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}
} // namespace

platform::WindowClassInfo CVxlReBar::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlReBar";
    info.superclassOf = REBARCLASSNAMEW;
    return info;
}

CVxlReBar::CVxlReBar() = default;
CVxlReBar::~CVxlReBar() = default;

IVxlReBarBand* CVxlReBar::FindBand(const char* text)
{
    // A null name is treated as the empty name, which finds or creates a band like other names.
    const std::string name = text ? text : "";
    for (const auto& band : m_bands) {
        if (SameNameIgnoringCase(band->Name(), name)) return band.get();
    }
    // The index is the count before the new band goes in: the first band gets 0, the next 1.
    m_bands.push_back(std::make_unique<CVxlReBarBand>(this, name, static_cast<int>(m_bands.size())));
    if (m_hWnd) InsertEmptyBand();
    return m_bands.back().get();
}

void CVxlReBar::InsertEmptyBand()
{
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_STYLE;
    // The chevron style lets a band narrower than its ideal width offer the hidden rest.
    info.fStyle = RBBS_NOGRIPPER | RBBS_USECHEVRON;
    InsertBand(-1, &info);
    // The base class's count is the one needed here, as the control's bands can lag behind
    // m_bands: with three bands waiting in CreateHwnd, the control has one after the first
    // insertion, and index 0 is hidden. Apply shows the band once it has a window.
    ShowBand(platform::ReBarCtrlT<CVxlWindow>::GetBandCount() - 1, false);
}

void CVxlReBar::CreateHwnd()
{
    if (!ReBarWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), kControlId)) return;
    REBARINFO info{};
    info.cbSize = sizeof(info);
    SetBarInfo(&info);
    // Bands asked for before the window existed get their control bands now,
    // in the same order, so their indices hold.
    for (const auto& band : m_bands) {
        InsertEmptyBand();
        // Update did nothing while there was no window, so the child and break set earlier reach
        // the control only now.
        band->Update();
    }
}

DWORD CVxlReBar::GetWndStyle()
{
    // RBS_FIXEDORDER keeps the user from dragging bands into another order, which would break the
    // match between m_bands and the control's indices.
    return CVxlWindow::GetWndStyle() | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_AUTOSIZE | RBS_FIXEDORDER |
           RBS_BANDBORDERS | CCS_NODIVIDER;
}

void CVxlReBar::CalcDefaultSize()
{
    CVxlWindow::CalcDefaultSize();
    if (!m_hWnd) return;
    const LONG barHeight = static_cast<LONG>(GetBarHeight());
    m_defaultSize.cy = std::max(m_defaultSize.cy, barHeight);
}

LRESULT CVxlReBar::ForwardToolTipRequest(WPARAM wParam, LPARAM lParam)
{
    const NMHDR* header = platform::NotifyHeader(lParam);
    // The tool bar names itself on its tool tip; a tip's user data is not ours.
    HWND target = GetToolTipOwner(header->hwndFrom);
    if (!target || !::IsWindow(target)) return 0;
    // The parameters go on unchanged and the call waits for the answer, so the target fills in the
    // tool tip's own structure while it is still valid.
    return ::SendMessageW(target, kMsgToolTipText, wParam, lParam);
}

void CVxlReBar::RepaintBands()
{
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Two rectangles are stored per band, the band's and its child's. The child's stays all zero when
// the band is hidden or holds no window, so showing or filling a band also counts as a change.
std::vector<RECT> CVxlReBar::Places() const
{
    std::vector<RECT> places;
    if (!m_hWnd) return places;
    const int count = platform::ReBarCtrlT<CVxlWindow>::GetBandCount();
    for (int i = 0; i < count; ++i) {
        RECT band{}, child{};
        GetRect(i, &band);
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD | RBBIM_STYLE;
        if (GetBandInfo(i, &info) && info.hwndChild && !(info.fStyle & RBBS_HIDDEN)) {
            ::GetWindowRect(info.hwndChild, &child);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&child), 2);
        }
        places.push_back(band);
        places.push_back(child);
    }
    return places;
}

bool CVxlReBar::SamePlaces(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    // Lists of different length are not equal, so a band added in between leads to a repaint.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RECT& x, const RECT& y) { return ::EqualRect(&x, &y) != FALSE; });
}

LONG CVxlReBar::RoomForBand(int index) const
{
    RECT client{}, borders{};
    if (!m_hWnd || !::GetClientRect(m_hWnd, &client)) return 0;
    GetBandBorders(index, &borders);
    // With a client width of 800 and borders of 4 on both sides, a band's window can be 792 wide.
    return client.right - client.left - borders.left - borders.right;
}

LONG CVxlReBar::Overflow(int index) const
{
    RECT client{}, band{};
    if (!m_hWnd || !::GetClientRect(m_hWnd, &client) || !GetRect(index, &band)) return 0;
    return band.right - client.right;
}

LRESULT CVxlReBar::OnSize(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The bands get their new minimum widths before the control handles the size, so it lays out
    // its rows with limits that suit the new width.
    Relayout([&] {
        // A band wider than the rebar is narrowed to it and offers the rest
        // behind its chevron; one that fits keeps its width and wraps.
        for (const auto& band : m_bands) band->FitToRoom();
        result = DefWindowProc(WM_SIZE, wParam, lParam);
    });
    return result;
}

bool CVxlReBar::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId == 0 && message == WM_NOTIFY && lParam && platform::NotifyHeader(lParam)->code == TTN_GETDISPINFOW) {
        result = ForwardToolTipRequest(wParam, lParam);
        return true;
    }
    if (mapId == 0 && message == WM_SIZE) {
        result = OnSize(wParam, lParam);
        // OnSize has already passed the message to the control's own procedure, so it must not go
        // there again.
        return true;
    }
    return ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
