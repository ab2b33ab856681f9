// The active component's tool bar in the host rebar's band.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "MessagePump.h"
#include "TestComponents.h"
#include "TestHost.h"
#include "TestTree.h"
#include "core/AppContext.h"
#include "display/worksheet/ControlWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "ui/controls/VxlToolBar.h"

namespace {

// Delivers what is queued for this thread but its paints.
void PumpAllButPaints()
{
    MSG message{};
    // With PM_QS_ flags given, only the listed kinds of message are taken. PM_QS_PAINT is not
    // among them, so WM_PAINT stays pending and the loop can end while areas of the windows are
    // still invalid.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_INPUT))
        DispatchMessageW(&message);
}

// A host that counts the times the rebar in it changed its height.
int g_heightChanges = 0;

// Works only as the parent of the rebar, since a common control sends its WM_NOTIFY to its parent
// window. The message still goes on to DefWindowProcW, so counting changes nothing in how the host
// behaves.
LRESULT CALLBACK CountingHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(RBN_HEIGHTCHANGE))
        ++g_heightChanges;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateCountingHost(int width, int height)
{
    // The static makes the class register once per process; registering the same name again would
    // fail. The window is then created by class name, so the atom itself has no further use.
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingHostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ControlBarTestHost";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"ControlBarTestHost", L"Worksheet", WS_POPUP | WS_VISIBLE, 20, 20, width, height,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(ControlBarTest, TheActiveComponentsToolBarFillsTheBandAndLeavesItWithTheActivation)
{
    RegisterTestComponents();
    HWND host = CreateHost(500, 320);
    CVxlReBar rebar;
    rebar.SetParentHwnd(host);
    ASSERT_NE(nullptr, rebar.Create());
    // The rebar in the context is global state shared with other tests. It is put back at the end,
    // before the local rebar goes out of scope.
    IVxlReBar* before = GetAppContext()->GetReBar();
    GetAppContext()->SetReBar(&rebar);
    IVxlReBarBand* band = rebar.FindBand("customcontrol.ctrl_bar");
    ASSERT_NE(nullptr, band);
    {
        // This block ends the tree, with its worksheet and components, while the rebar and the
        // host window still exist.
        TestTree tree;
        CWorksheet* sheet = tree.sheets.Add(&tree.book);
        RECT area{0, 40, 500, 320};
        ASSERT_NE(nullptr, sheet->GetHostWindow()->CreateCanvas(host, &area));
        // Made as the worksheet makes them: initialised, with their actions.
        IControl* made[2] = {};
        // Each successful CreateControl leaves the test holding a reference, apart from the one
        // the worksheet takes in AddControl. The two Release calls at the end of the block give
        // them back.
        ASSERT_TRUE(sheet->CreateControl("Vexlo.Dial", &made[0]) && sheet->CreateControl("Vexlo.Dial", &made[1]));
        auto* first = static_cast<CTestDial*>(made[0]);
        first->SetName(L"Dial 1");
        first->SetGridRect(RECT{0, 0, 40, 40});
        auto* second = static_cast<CTestDial*>(made[1]);
        second->SetName(L"Dial 2");
        second->SetGridRect(RECT{50, 0, 90, 40});
        ASSERT_TRUE(sheet->AddControl(first) && sheet->AddControl(second));

        sheet->SetActiveControl(first);
        PumpUntilQuiet();
        EXPECT_EQ(static_cast<IVxlWindow*>(first->GetControlBar()), band->GetChild());
        HWND bar = first->GetControlBar()->GetHwnd();
        ASSERT_NE(nullptr, bar);
        // One button must be there before TB_GETBUTTON asks for index 0; otherwise the zeroed
        // structure would be compared as if it had been filled.
        ASSERT_EQ(1, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(kCmdProperties, button.idCommand);

        sheet->SetActiveControl(second);
        PumpUntilQuiet();
        EXPECT_EQ(static_cast<IVxlWindow*>(second->GetControlBar()), band->GetChild());
        sheet->SetActiveControl(nullptr);
        PumpUntilQuiet();
        EXPECT_EQ(nullptr, band->GetChild());

        // A component removed while active takes its bar out of the band.
        sheet->SetActiveControl(first);
        PumpUntilQuiet();
        ASSERT_EQ(static_cast<IVxlWindow*>(first->GetControlBar()), band->GetChild());
        // No messages are pumped between Terminate and the check, so the band must be emptied
        // within the call itself. The test's own reference keeps the object valid until the
        // Release below.
        first->Terminate();
        EXPECT_EQ(nullptr, band->GetChild());
        first->Release();
        second->Release();
    }
    GetAppContext()->SetReBar(before);
    rebar.DestroyWindow();
    DestroyWindow(host);
}

// The band shows what the activation asks before any component paints, and
// no paint changes it: a band filled or emptied costs or gives the rebar a
// row, and the frame then moves the worksheet under the component painting.
TEST(ControlBarTest, TheBandFollowsEachActivationBeforeAnythingPaints)
{
    RegisterTestComponents();
    // The height counter is fed only by this host's window procedure, so the rebar's parent must
    // be this window and not the one from CreateHost.
    HWND host = CreateCountingHost(500, 320);
    CVxlReBar rebar;
    rebar.SetParentHwnd(host);
    ASSERT_NE(nullptr, rebar.Create());
    IVxlReBar* before = GetAppContext()->GetReBar();
    GetAppContext()->SetReBar(&rebar);
    IVxlReBarBand* band = rebar.FindBand("customcontrol.ctrl_bar");
    ASSERT_NE(nullptr, band);
    {
        TestTree tree;
        CWorksheet* sheet = tree.sheets.Add(&tree.book);
        RECT area{0, 40, 500, 320};
        ASSERT_NE(nullptr, sheet->GetHostWindow()->CreateCanvas(host, &area));
        CTestDial* dials[2] = {};
        for (int i = 0; i < 2; ++i) {
            IControl* made = nullptr;
            ASSERT_TRUE(sheet->CreateControl("Vexlo.Dial", &made));
            dials[i] = static_cast<CTestDial*>(made);
            dials[i]->SetName(i == 0 ? L"Dial 1" : L"Dial 2");
            // The rectangles are 0,0 to 60,60 and 10,10 to 70,70, so the dials overlap in a square
            // of 50 by 50 cells or units of the grid.
            dials[i]->SetGridRect(RECT{10 * i, 10 * i, 60 + 10 * i, 60 + 10 * i});
            ASSERT_TRUE(sheet->AddControl(dials[i]));
        }
        // The worksheet is made active and all its first paints are done before the table starts.
        // The first step expects one height change, so the band has to be empty at this point.
        sheet->Activate();
        PumpUntilQuiet();

        // The rows run in order and each starts from the state the one before left, so they can't
        // be moved or dropped singly. The last one expects the second dial although it names none:
        // the worksheet keeps its active component while it is deactivated.
        const struct {
            const char* step;
            std::function<void()> act;
            CTestDial* shown;   // whose bar the band holds afterwards, or none
            int heightChanges;  // one when the band fills or empties, none from one bar to another
        } steps[] = {
            {"the first clicked", [&] { dials[0]->SetFocus(); }, dials[0], 1},
            {"the second clicked", [&] { dials[1]->SetFocus(); }, dials[1], 0},
            {"the first clicked again", [&] { dials[0]->SetFocus(); }, dials[0], 0},
            {"none active", [&] { sheet->SetActiveControl(nullptr); }, nullptr, 1},
            {"the second made active", [&] { sheet->SetActiveControl(dials[1]); }, dials[1], 1},
            {"the worksheet left", [&] { sheet->Deactivate(); }, nullptr, 1},
            {"the worksheet back", [&] { sheet->Activate(); }, dials[1], 1},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.step);
            // Both counts start before the act, so that anything it causes at once is included as
            // well as what comes from the pumping.
            const int paints = dials[0]->paints + dials[1]->paints;
            g_heightChanges = 0;
            step.act();
            PumpAllButPaints();
            IVxlWindow* expected = step.shown ? step.shown->GetControlBar() : nullptr;
            EXPECT_EQ(expected, band->GetChild()) << "before the paints";
            // Taken while the paints are still pending, to be compared with the height after them.
            const LONG height = static_cast<LONG>(SendMessageW(rebar.GetHwnd(), RB_GETBARHEIGHT, 0, 0));
            PumpUntilQuiet();
            // Guards the checks that follow: had nothing painted, they would pass without showing
            // that painting leaves the band alone.
            EXPECT_GT(dials[0]->paints + dials[1]->paints, paints) << "nothing painted";
            EXPECT_EQ(expected, band->GetChild()) << "after the paints";
            EXPECT_EQ(height, static_cast<LONG>(SendMessageW(rebar.GetHwnd(), RB_GETBARHEIGHT, 0, 0)));
            // Covers the act and both pumpings. A band emptied and filled again during the paints
            // would end with the right child and height, but would still show here as two changes
            // too many.
            EXPECT_EQ(step.heightChanges, g_heightChanges);
        }
        sheet->Deactivate();
        for (CTestDial* dial : dials) dial->Release();
    }
    GetAppContext()->SetReBar(before);
    rebar.DestroyWindow();
    DestroyWindow(host);
}
