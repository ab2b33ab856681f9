// Left clicks given as the user gives them, through the input queue, to a
// window behind a click filter: what reaches the window of clicks made on
// it, of a release whose press went to a window that is gone, of clicks
// made before the thread served its queue again after the filter was
// hooked, and of clicks sent by code.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "MessagePump.h"
#include "RealInput.h"
#include "TestHost.h"
#include "platform/window/ClickFilter.h"
#include "platform/window/WindowImpl.h"

namespace {

enum Button { kPress, kRelease };

// Keeps the left-button presses (a double click's second one too) and
// releases that reached it.
class Recorder : public platform::WindowImpl<Recorder> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.ClickRecorder"}; }
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT&, DWORD mapId) override
    {
        if (mapId != 0) return false;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) seen.push_back(kPress);
        if (message == WM_LBUTTONUP) seen.push_back(kRelease);
        return false;
    }
    std::vector<Button> seen;
};

POINT CentreOf(HWND window)
{
    RECT place{};
    ::GetWindowRect(window, &place);
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// Two windows side by side in a host in front: a pad, and the target with
// the filter.
struct Desk {
    Desk()
    {
        RECT left{10, 10, 180, 250}, right{200, 10, 370, 250};
        pad.Create(host, &left, nullptr, WS_CHILD | WS_VISIBLE);
        target.Create(host, &right, nullptr, WS_CHILD | WS_VISIBLE);
        ::ShowWindow(host, SW_SHOW);
        ::SetForegroundWindow(host);
        ready = PumpUntil([&] {
            return ::WindowFromPoint(CentreOf(pad)) == pad.m_hWnd && ::WindowFromPoint(CentreOf(target)) == target.m_hWnd;
        });
    }
    void Attach() { ASSERT_TRUE(filter.Attach(target)); }
    // Hooked, and the thread served its queue since.
    void AttachAndServe()
    {
        Attach();
        PumpUntilQuiet();
    }
    // Input given now counts as made before anything done afterwards: the
    // clock moves on first.
    static void LetTheClockMove()
    {
        const DWORD made = ::GetTickCount();
        while (::GetTickCount() - made < 2) {
        }
    }
    void Move(HWND to, DWORD buttons = 0) { SendMouse(CentreOf(to), buttons); }
    void PressAndRelease(HWND on, HWND over)
    {
        Move(on);
        Move(on, MOUSEEVENTF_LEFTDOWN);
        Move(over);
        Move(over, MOUSEEVENTF_LEFTUP);
    }

    TestHost host;
    Recorder pad, target;
    platform::ClickFilter filter;
    bool ready = false;
};

} // namespace

TEST(ClickFilter, LetsThroughTheClicksMadeOnTheWindowAfterItWasHooked)
{
    const struct {
        const char* name;
        std::function<void(Desk&)> give;
        std::vector<Button> reached;
    } cases[] = {
        {"a click on it",
         [](Desk& d) {
             d.AttachAndServe();
             d.PressAndRelease(d.target, d.target);
         },
         {kPress, kRelease}},
        {"a press on a window that goes before the release over it, as a popup the press closes",
         [](Desk& d) {
             d.AttachAndServe();
             d.Move(d.pad);
             d.Move(d.pad, MOUSEEVENTF_LEFTDOWN);
             ASSERT_TRUE(PumpUntil([&] { return !d.pad.seen.empty(); }));
             d.pad.DestroyWindow();
             d.Move(d.target);
             d.Move(d.target, MOUSEEVENTF_LEFTUP);
         },
         {}},
        {"a click made before it was hooked, then one made after",
         [](Desk& d) {
             d.PressAndRelease(d.target, d.target);
             Desk::LetTheClockMove();
             d.AttachAndServe();
             d.PressAndRelease(d.target, d.target);
         },
         {kPress, kRelease}},
        {"a click made after it was hooked while the thread was busy, then one made after",
         [](Desk& d) {
             d.Attach();
             d.PressAndRelease(d.target, d.target);
             Desk::LetTheClockMove();
             PumpUntilQuiet();
             d.PressAndRelease(d.target, d.target);
         },
         {kPress, kRelease}},
        {"a click sent by code while the last input taken from the queue is older than the hook",
         [](Desk& d) {
             d.Move(d.pad);
             PumpUntilQuiet();
             Desk::LetTheClockMove();
             d.Attach();
             ::SendMessageW(d.target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             ::SendMessageW(d.target, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         },
         {kPress, kRelease}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        ASSERT_TRUE(desk.ready) << "the windows are not under the pointer's places";
        c.give(desk);
        PumpUntilQuiet();
        EXPECT_EQ(desk.target.seen, c.reached);
    }
}
