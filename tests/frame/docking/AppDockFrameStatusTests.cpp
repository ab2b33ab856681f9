// The host frame's status bar as a plug-in uses it: a pane given a drawer
// is drawn by that drawer when the bar paints, inside the real frame (the
// system sends the owner-draw request to the bar's parent, the frame).

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "FrameTestWindows.h"
#include "frame/docking/VxlAppDockFrame.h"
#include "frame/statusbar/VxlStatusBar.h"

namespace {

// Remembers which parts it drew.
struct RecordingDrawer : IVxlPaneDrawer {
    std::vector<UINT> parts;
    bool Draw(const DRAWITEMSTRUCT* item) override
    {
        parts.push_back(item->itemID);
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

    RecordingDrawer drawer;
    drawn->SetDrawData(&drawer);
    // The bar may still be waiting for its place in the frame.
    PumpUntil([&] {
        if (drawer.parts.empty()) drawn->Refresh();
        return !drawer.parts.empty();
    }, 2000);
    ASSERT_FALSE(drawer.parts.empty()) << "the owner-draw request never reached the drawer";
    EXPECT_EQ(drawer.parts.back(), static_cast<UINT>(drawn->GetIndex()));

    drawn->SetDrawData(nullptr);

    ::DestroyWindow(frame->m_hWnd);
    frame->SetView(nullptr);
    delete frame;
}
