// The host frame's status bar as a plug-in uses it: a pane given a drawer
// is drawn by that drawer when the bar paints, inside the real frame (the
// system sends the owner-draw request to the bar's parent, the frame).

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "FrameTestWindows.h"
#include "frame/docking/VxlAppDockFrame.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "platform/gdi/ScreenPixels.h"

namespace {

// Fills its part with one colour and remembers which parts it drew.
struct FillingDrawer : IVxlPaneDrawer {
    std::vector<UINT> parts;
    bool Draw(const DRAWITEMSTRUCT* item) override
    {
        parts.push_back(item->itemID);
        HBRUSH brush = ::CreateSolidBrush(RGB(200, 0, 0));
        ::FillRect(item->hDC, &item->rcItem, brush);
        ::DeleteObject(brush);
        return true;
    }
};

} // namespace

TEST(AppDockFrame, AStatusBarPaneWithADrawerIsDrawnByItInTheFrame)
{
    auto* frame = new CVxlAppDockFrame;
    SizedChild client{10, 10};
    frame->SetStatusBar(new CVxlStatusBar);
    frame->SetView(&client);
    frame->Create();
    ASSERT_TRUE(frame->m_hWnd);
    ::SetWindowPos(frame->m_hWnd, HWND_TOP, 30, 30, 600, 300, SWP_NOACTIVATE);
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    auto* bar = static_cast<CVxlStatusBar*>(frame->GetStatusBar());
    IVxlStatusBarPane* first = bar->FindPane("first");
    IVxlStatusBarPane* drawn = bar->FindPane("drawn");
    first->SetWidth(100);
    drawn->SetWidth(200);
    PumpMessages();
    ASSERT_GE(drawn->GetIndex(), 0);

    FillingDrawer drawer;
    drawn->SetDrawData(&drawer);
    drawn->Refresh();
    PumpMessages();
    ASSERT_FALSE(drawer.parts.empty()) << "the owner-draw request never reached the drawer";
    EXPECT_EQ(drawer.parts.back(), static_cast<UINT>(drawn->GetIndex()));
    // The screen shows the drawer's colour in the middle of the part.
    RECT part{};
    ::SendMessageW(bar->m_hWnd, SB_GETRECT, drawn->GetIndex(), reinterpret_cast<LPARAM>(&part));
    POINT middle{(part.left + part.right) / 2, (part.top + part.bottom) / 2};
    ::ClientToScreen(bar->m_hWnd, &middle);
    const std::vector<DWORD> pixel = platform::CopyScreenPixels(RECT{middle.x, middle.y, middle.x + 1, middle.y + 1});
    ASSERT_EQ(pixel.size(), 1u);
    EXPECT_EQ(pixel[0] & 0xFFFFFF, 0xC80000u);

    // Without the drawer the part is the bar's own again.
    drawn->SetDrawData(nullptr);
    drawer.parts.clear();
    drawn->Refresh();
    PumpMessages();
    EXPECT_TRUE(drawer.parts.empty());

    ::DestroyWindow(frame->m_hWnd);
    frame->SetView(nullptr);
    delete frame;
}
