/*
 * Divides the system status bar among named panes. FindPane creates panes on demand, but a pane
 * has no part in the control until Layout gives it an index. Layout runs on WM_SIZE and when a
 * pane's width or stretch changes. Drawing requests reflected back from the parent are matched to
 * a pane by part number and passed to its drawer.
 */
#include "frame/statusbar/VxlStatusBar.h"

#include <algorithm>
#include <string>

#include "frame/statusbar/VxlStatusBarPane.h"

namespace {
using StatusBarWindowImpl =
    platform::WindowImpl<CVxlStatusBar, platform::StatusBarCtrlT<CVxlWindow>, CVxlWindowTraits>;
} // namespace

platform::WindowClassInfo CVxlStatusBar::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlStatusBar";
    info.superclassOf = STATUSCLASSNAMEW;
    return info;
}

CVxlStatusBar::CVxlStatusBar() : m_sizeGrip("SizeGrip", true, &m_properties) {}

CVxlStatusBar::~CVxlStatusBar() = default;

IVxlStatusBarPane* CVxlStatusBar::FindPane(const char* text)
{
    // No pane is created before the window exists, so callers must be ready for null.
    if (!m_hWnd) return nullptr;
    const std::string name = text ? text : "";
    for (const auto& pane : m_panes) {
        // Names are compared exactly, including case, unlike the rebar's band names.
        if (pane->Name() == name) return pane.get();
    }
    // The new pane keeps the index -1 until the next Layout, and text set on it before then is
    // dropped.
    m_panes.push_back(std::make_unique<CVxlStatusBarPane>(this, name));
    return m_panes.back().get();
}

void CVxlStatusBar::CreateHwnd()
{
    if (!StatusBarWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), kControlId))
        return;
    SetSimple(false);
}

DWORD CVxlStatusBar::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle();
    // The grip setting is read when the style is asked for, which CreateHwnd does once for the new
    // window.
    if (m_sizeGrip.GetValue()) style |= SBARS_SIZEGRIP;
    return style;
}

void CVxlStatusBar::Layout()
{
    if (!m_hWnd) return;
    // The cap also protects edges below, which has room for kMaxParts entries.
    const int count = std::min(static_cast<int>(m_panes.size()), kMaxParts);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int fixed = 0;
    int stretch = 0;
    for (int i = 0; i < count; ++i) {
        fixed += m_panes[i]->GetWidth();
        stretch += m_panes[i]->GetStretch();
    }
    // In a bar 500 wide, panes of width 100, 50 and 50 with stretch 0, 1 and 3 leave 300 over. The
    // shares are 0, 75 and 225, so the right edges are 100, 225 and 500.
    const int extra = (client.right - client.left) - fixed;
    int edges[kMaxParts];
    int x = 0;
    for (int i = 0; i < count; ++i) {
        CVxlStatusBarPane* pane = m_panes[i].get();
        int width = pane->GetWidth();
        // Truncated towards zero, so a bar narrower than the fixed widths
        // shrinks every stretching pane, but never below nothing: a pane
        // never reaches back over the one before it.
        if (stretch > 0) width += pane->GetStretch() * extra / stretch;
        x += std::max(width, 0);
        pane->SetIndex(i);
        edges[i] = x;
    }
    // An edge of -1 runs the last part to the end of the bar, which also takes up pixels lost to
    // truncation.
    if (count > 0) edges[count - 1] = -1;
    SetParts(count, edges);
}

CVxlStatusBarPane* CVxlStatusBar::PaneAtPart(int part) const
{
    if (part < 0 || part >= static_cast<int>(m_panes.size())) return nullptr;
    CVxlStatusBarPane* pane = m_panes[static_cast<size_t>(part)].get();
    // A pane that was never laid out still has -1 and does not match its position, so it is not
    // returned.
    return pane->GetIndex() == part ? pane : nullptr;
}

bool CVxlStatusBar::OnOwnerDraw(const DRAWITEMSTRUCT* item)
{
    CVxlStatusBarPane* pane = item ? PaneAtPart(static_cast<int>(item->itemID)) : nullptr;
    IVxlPaneDrawer* drawer = pane ? pane->GetDrawData() : nullptr;
    return drawer && drawer->Draw(item);
}

bool CVxlStatusBar::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        // The control sends its drawing request to its parent, which reflects it back here.
        // Without a drawer that accepts it, the base class gets the message.
        case platform::kReflectedBase + WM_DRAWITEM:
            if (OnOwnerDraw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
                result = 1;
                return true;
            }
            break;
        case WM_SIZE:
            // The control handles the size first, since a status bar places itself on this
            // message; Layout then divides the client width that results.
            DefWindowProc(message, wParam, lParam);
            Layout();
            result = 0;
            return true;
        }
    }
    return ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
