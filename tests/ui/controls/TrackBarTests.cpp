// The track bar as a real window: made by name with its defaults, and one
// scroll event per notification the control sends for keys and clicks.

#include <gtest/gtest.h>

#include <vector>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlTrackBar.h"
#include "ui/window/CtrlFactory.h"

namespace {

// Keeps every code in order, but only the last sender and window, so these two are checked once at
// the end.
struct ScrollLog {
    std::vector<WPARAM> codes;
    INT_PTR sender = 0;
    LPARAM window = 0;
    int OnScroll(INT_PTR a, INT_PTR b, INT_PTR c)
    {
        sender = a;
        codes.push_back(static_cast<WPARAM>(b));
        window = c;
        return 0;
    }
};

TEST(VxlTrackBar, FiresOneScrollEventPerNotification)
{
    IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlTrackBar");
    auto* slider = dynamic_cast<CVxlTrackBar*>(made);
    ASSERT_NE(slider, nullptr);
    ControlHost host(300, 60, true);
    host.Add(slider);
    host.Show();
    HWND hwnd = slider->GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    RECT place = PlacementOf(hwnd);
    // Nothing here sets a size, so 120 by 16 is what the control asks for by itself.
    EXPECT_EQ(place.right - place.left, 120);
    EXPECT_EQ(place.bottom - place.top, 16);
    EXPECT_NE(GetWindowLongPtrW(hwnd, GWL_STYLE) & TBS_AUTOTICKS, 0);
    wchar_t className[64]{};
    GetClassNameW(hwnd, className, 64);
    // The window has a class of its own name, not that of the common control.
    EXPECT_STREQ(className, L"VxlTrackBar");

    slider->SetRange(0, 10);
    slider->SetPos(5);
    // Without a handler a step only moves the thumb.
    SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(slider->GetPos(), 6);

    ScrollLog log;
    slider->ScrollEvent.SetHandler(MakeEventHandler(&log, &ScrollLog::OnScroll));
    // Each case starts where the one before it left the thumb, so their order matters. From 6,
    // Left gives 5, Page Down adds 2 and gives 7, Home gives 0 and End gives 10. The page step is
    // the control's default, a fifth of the range.
    struct Case {
        WORD key;
        WPARAM code;
        int position;
    };
    const Case cases[] = {{VK_LEFT, TB_LINEUP, 5}, {VK_NEXT, TB_PAGEDOWN, 7}, {VK_HOME, TB_TOP, 0}, {VK_END, TB_BOTTOM, 10}};
    for (const Case& c : cases) {
        log.codes.clear();
        SendMessageW(hwnd, WM_KEYDOWN, c.key, 0);
        ASSERT_EQ(log.codes.size(), 1u) << c.key;
        // The code is in the low word only; the high word can carry a position, so it is masked
        // off.
        EXPECT_EQ(LOWORD(log.codes[0]), c.code) << c.key;
        EXPECT_EQ(slider->GetPos(), c.position) << c.key;
        SendMessageW(hwnd, WM_KEYUP, c.key, 0);   // ends with TB_ENDTRACK
        ASSERT_EQ(log.codes.size(), 2u) << c.key;
        EXPECT_EQ(LOWORD(log.codes[1]), TB_ENDTRACK) << c.key;
    }
    EXPECT_EQ(log.sender, reinterpret_cast<INT_PTR>(slider));
    EXPECT_EQ(log.window, reinterpret_cast<LPARAM>(hwnd));
}

} // namespace
