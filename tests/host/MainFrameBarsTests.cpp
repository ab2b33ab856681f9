// The main frame's bars while the frame is made smaller and larger again:
// after each change the screen shows what a full repaint of the frame draws,
// and at the smallest size every menu, merged ones too, is on the screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <utility>
#include <vector>

#include "HostTestSupport.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "frame/rebar/VxlReBar.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/startpage/PrjView.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

// Pixels of the frame's client area that differ between the two captures.
int DifferingPixels(const WindowCapture& a, const WindowCapture& b)
{
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return differing;
}

// The frame as the program starts it, without plug-ins.
class MainFrameBarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateServices(L""));
        GetAppContext()->GetPrefsMgr()->SetString(L"DirectoriesPluginsFolder", noPlugins.Path().c_str());
        // No wizard nor welcome at start: the frame alone.
        CMainFrameHooks hooks;
        hooks.runNewProjectWizard = [](HWND, CNewProjectChoice&) { return false; };
        hooks.showWelcome = [](CConsoleMainFrame&) {};
        frame = std::make_unique<CConsoleMainFrame>(std::move(hooks));
        ASSERT_TRUE(frame->Create());
        frame->LoadSettings();
        frame->LoadLogo();
        PumpUntilQuiet();
    }
    void TearDown() override
    {
        if (frame && plugin.GetEntryCount() > 0) frame->GetCommandBar()->UnmergeMenu(&plugin);
        frame.reset();
        PumpUntilQuiet();
        CPluginMgr::Destroy();
        ReleaseServices();
    }

    // Menus merged as the analysis plug-in merges its own, between the
    // host's File and Tools.
    void MergePluginMenus()
    {
        const wchar_t* labels[] = {L"&Edit", L"&View", L"&Layout", L"&Add", L"&Data", L"&Component"};
        int order = 100;
        for (const wchar_t* label : labels) {
            auto popup = std::make_unique<CVxlPopupMenu>(-1);
            popup->m_label.AssignText(label);
            popup->SetOrder(order);
            popup->AddChild(std::make_unique<CVxlMenuItem>(nullptr, 9000 + order));
            plugin.AddChild(std::move(popup));
            order += 100;
        }
        frame->GetCommandBar()->MergeMenu(&plugin);
        PumpUntilQuiet();
    }

    void Resize(SIZE size)
    {
        SetWindowPos(frame->GetHwnd(), HWND_TOP, 0, 0, size.cx, size.cy, SWP_SHOWWINDOW);
        PumpUntilQuiet();
    }

    // What is on the screen now, and what a repaint of everything draws.
    std::pair<WindowCapture, WindowCapture> ShownAndRepainted()
    {
        const WindowCapture shown = CaptureClient(frame->GetHwnd());
        RedrawWindow(frame->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpUntilQuiet();
        return {shown, CaptureClient(frame->GetHwnd())};
    }

    CleanPreferenceKeys clean;
    TempFolder noPlugins;
    std::unique_ptr<CConsoleMainFrame> frame;
    CVxlMenuBar plugin;
};

} // namespace

// With the plug-in's menus the logos need a row of their own at the smallest
// size and go back beside the menus when the frame grows again.
TEST_F(MainFrameBarsTest, EverySizeChangeShowsWhatAFullRepaintDrawsAndTheViewMeetsTheRebar)
{
    MergePluginMenus();
    const SIZE steps[] = {{1024, 768}, {640, 480}, {1000, 750}, {700, 500}, {1200, 900}};
    std::vector<int> rows;
    for (const SIZE& size : steps) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        Resize(size);
        HWND rebar = frame->GetReBar()->GetHwnd();
        rows.push_back(static_cast<int>(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0)));
        RECT bar{}, view{};
        GetWindowRect(rebar, &bar);
        GetWindowRect(frame->GetStartPage()->GetHwnd(), &view);
        EXPECT_EQ(bar.bottom - bar.top, static_cast<LONG>(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0)))
            << "the rebar is not as high as its rows";
        EXPECT_EQ(view.top, bar.bottom);
        const auto [shown, repainted] = ShownAndRepainted();
        EXPECT_EQ(0, DifferingPixels(shown, repainted));
    }
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 2, 3, 2}));
}

// Counts the paints of the windows it subclasses.
LRESULT CALLBACK CountPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR paints)
{
    if (message == WM_PAINT) ++*reinterpret_cast<int*>(paints);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A size change that moves no band (the frame only higher or lower) leaves
// every band's window as it was painted; one that moves them repaints them.
TEST_F(MainFrameBarsTest, OnlyASizeChangeThatMovesTheBandsRepaintsThem)
{
    Resize(SIZE{1024, 768});
    std::vector<HWND> bandWindows;
    HWND rebar = frame->GetReBar()->GetHwnd();
    const int count = static_cast<int>(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD | RBBIM_STYLE;
        if (SendMessageW(rebar, RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&info)) && info.hwndChild &&
            !(info.fStyle & RBBS_HIDDEN))
            bandWindows.push_back(info.hwndChild);
    }
    ASSERT_EQ(bandWindows.size(), 4u) << "the menu bar, the two logos and the project tool bar";
    // Paints still owed from the first size are done before counting.
    RedrawWindow(frame->GetHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    int paints = 0;
    for (HWND window : bandWindows)
        ASSERT_TRUE(SetWindowSubclass(window, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&paints)));

    Resize(SIZE{1024, 700});
    EXPECT_EQ(paints, 0) << "the bands were painted again where they were";
    Resize(SIZE{900, 700});
    EXPECT_GE(paints, 1) << "the bands moved without a repaint";
    const auto [shown, repainted] = ShownAndRepainted();
    EXPECT_EQ(0, DifferingPixels(shown, repainted));
    for (HWND window : bandWindows) RemoveWindowSubclass(window, CountPaints, 1);
}

// Menus merged as the analysis plug-in merges its own: at 640 x 480 the menu
// bar shows every button whole, inside the rebar.
TEST_F(MainFrameBarsTest, EveryMergedMenuIsShownWholeAtTheSmallestSize)
{
    MergePluginMenus();
    Resize(SIZE{640, 480});

    HWND bar = frame->GetCommandBar()->GetHwnd();
    RECT rebar{}, client{};
    GetWindowRect(frame->GetReBar()->GetHwnd(), &rebar);
    GetClientRect(bar, &client);
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(9, count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        RECT button{};
        SendMessageW(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&button));
        EXPECT_LE(button.right, client.right) << "cut off by the bar";
        MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&button), 2);
        EXPECT_LE(button.right, rebar.right) << "cut off by the rebar";
    }
}
