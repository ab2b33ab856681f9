// The active component's tool bar in the host rebar's band.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "MessagePump.h"
#include "TestComponents.h"
#include "TestHost.h"
#include "TestTree.h"
#include "core/AppContext.h"
#include "display/worksheet/ControlWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "ui/controls/VxlToolBar.h"

TEST(ControlBarTest, TheActiveComponentsToolBarFillsTheBandAndLeavesItWithTheActivation)
{
    RegisterTestComponents();
    HWND host = CreateHost(500, 320);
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
        // Made as the worksheet makes them: initialised, with their actions.
        IControl* made[2] = {};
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
        first->Terminate();
        EXPECT_EQ(nullptr, band->GetChild());
        first->Release();
        second->Release();
    }
    GetAppContext()->SetReBar(before);
    rebar.DestroyWindow();
    DestroyWindow(host);
}
