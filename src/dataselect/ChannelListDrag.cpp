#include "dataselect/ChannelListDrag.h"

namespace {

constexpr DWORD kListMap = 1;

} // namespace

CChannelListDrag::CChannelListDrag() : m_hook(this, kListMap) {}

CChannelListDrag::~CChannelListDrag()
{
    Cancel();
    m_hook.UnsubclassWindow();
}

void CChannelListDrag::Attach(HWND list)
{
    if (list) m_hook.SubclassWindow(list);
}

void CChannelListDrag::Cancel()
{
    if (m_drag.IsDragging() && m_hook.m_hWnd) m_drag.Cancel(m_hook.m_hWnd);
    m_channel = nullptr;
}

bool CChannelListDrag::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    if (mapId != kListMap) return false;
    if (m_drag.HandleSourceMessage(hwnd, message, lParam)) {
        if (!m_drag.IsDragging()) m_channel = nullptr;
        result = 0;
        return true;
    }
    if (message != WM_LBUTTONDOWN) return false;
    // The list chooses the item and takes the capture first.
    result = m_hook.DefWindowProc();
    FollowPress(hwnd, lParam);
    return true;
}

// Pressed messages that no button holds (posted ones) are clicks only. The
// detection takes the release of a press that did not move: the list gets
// it back so that it lets go of the mouse as after any click.
void CChannelListDrag::FollowPress(HWND list, LPARAM point)
{
    if (m_drag.IsDragging() || ::GetKeyState(VK_LBUTTON) >= 0) return;
    const LRESULT hit = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
    if (HIWORD(hit) != 0) return;
    const LRESULT data = ::SendMessageW(list, LB_GETITEMDATA, LOWORD(hit), 0);
    auto* channel = data == LB_ERR ? nullptr : reinterpret_cast<CChannel*>(data);
    if (!channel) return;
    POINT screen = platform::PointFromLParam(point);
    ::ClientToScreen(list, &screen);
    if (!::DragDetect(list, screen)) {
        if (::GetKeyState(VK_LBUTTON) >= 0) ::PostMessageW(list, WM_LBUTTONUP, 0, point);
        return;
    }
    // The list's own press ends before the drag takes the mouse.
    m_hook.DefWindowProc(WM_LBUTTONUP, 0, point);
    m_channel = channel;
    if (!m_drag.Begin(list, CDragCursor::kChannels, 1, reinterpret_cast<void* const*>(&m_channel))) return;
    // The move that showed the drag was the detection's: the window under
    // it is asked now, not at the next move, which may never come.
    const DWORD moved = ::GetMessagePos();
    m_drag.DragTo(list, POINT{static_cast<short>(LOWORD(moved)), static_cast<short>(HIWORD(moved))});
}
