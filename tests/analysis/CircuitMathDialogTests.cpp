// The circuit maths dialog by real input: a disabled speed takes no
// channels, Apply writes both pages and leaves the dialog open, the long G
// settings survive while their correction is off, and the rally dialog has
// no stretching.
#include <gtest/gtest.h>
#include <windows.h>

#include "BuiltinMathsTestSession.h"
#include "DialogTestWindows.h"
#include "ModalDialogs.h"
#include "analysis/builtinmaths/CircuitMathDialog.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/symbols/EditMathContext.h"
#include "ui/controls/VxlButton.h"

namespace {

using Dialog = Scripted<CCircuitMathDialog>;

void AddPages(Dialog& dialog, CCircuitMathsPluginBase* maths)
{
    dialog.SetSpeedPage(new CCircuitSpeedPP(maths));
    dialog.SetDistancePage(new CCircuitDistPP(maths));
}

}  // namespace

TEST(CircuitMathDialog, ADisabledSpeedTakesNoChannelsAndApplyKeepsTheDialogOpen)
{
    TempFolder folder;
    BuiltinMathsSession session(folder, L"Circuit");
    auto* maths = session.Find<CCircuitMathsPlugin>(CCircuitMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    maths->SetBrakeGThreshold(-3.0f);
    const tstring before = maths->GetParams();

    // Speed switched off by a click: OK is accepted, only the switch changes.
    Dialog off(maths, nullptr);
    AddPages(off, maths);
    bool validated = false;
    off.script = [&](Dialog& running) {
        modal::Click(modal::Choice(running.GetHwnd(), L"E&nable Corrected Speed"));
    };
    off.steps.push_back([&](Dialog& running) {
        running.GetSpeedPage()->GetSpeedList().SetNames({});
        validated = running.GetSpeedPage()->ValidateChanges();
        modal::Click(::GetDlgItem(running.GetHwnd(), IDOK));
    });
    EXPECT_EQ(off.DoModal(), IDOK);
    EXPECT_TRUE(validated);
    EXPECT_FALSE(maths->GetSpeedEnabled());
    EXPECT_EQ(maths->GetSpeedChannelList().size(), 11u);
    tstring expected = before;
    expected.replace(expected.rfind(L",1,1"), 4, L",0,1");
    EXPECT_EQ(maths->GetParams(), expected);

    // Apply with a context: stretching switched off by a click is written
    // at once and the dialog stays; Cancel afterwards keeps it.
    maths->SetSpeedEnabled(true);
    CEditMathContext applying(session.session.Get());
    applying.SetMode(1);
    Dialog apply(maths, &applying);
    AddPages(apply, maths);
    bool stretchAfterApply = true, stillOpen = false;
    apply.script = [&](Dialog& running) {
        // The distance page, then its stretching check box.
        running.SetActivePage(running.GetDistancePage());
    };
    apply.steps.push_back([&](Dialog& running) {
        modal::Click(modal::Choice(running.GetHwnd(), L"&Stretch laps to the track distance"));
    });
    apply.steps.push_back([&](Dialog& running) { modal::Click(running.GetApplyButton()->GetHwnd()); });
    apply.steps.push_back([&](Dialog& running) {
        stretchAfterApply = maths->GetStretchLaps();
        stillOpen = ::IsWindowVisible(running.GetHwnd()) != FALSE;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    });
    apply.DoModal();
    EXPECT_FALSE(stretchAfterApply);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(maths->GetStretchLaps());
    // The long G correction is off: its threshold was not written back.
    EXPECT_FLOAT_EQ(maths->GetBrakeGThreshold(), -3.0f);
}

TEST(CircuitMathDialog, TheRallyDialogHasNoStretching)
{
    TempFolder folder;
    BuiltinMathsSession session(folder, L"Rally");
    auto* maths = session.Find<CRallyMathsPlugin>(CRallyMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    maths->SetMaxStretchPercent(2.5f);
    Dialog dialog(maths, nullptr);
    AddPages(dialog, maths);
    bool stretchShown = true;
    dialog.script = [&](Dialog& running) {
        running.SetActivePage(running.GetDistancePage());
        HWND check = modal::Choice(running.GetHwnd(), L"&Stretch laps to the track distance");
        stretchShown = check && ::IsWindowVisible(check);
        modal::Click(::GetDlgItem(running.GetHwnd(), IDOK));
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(stretchShown);
    EXPECT_FLOAT_EQ(maths->GetMaxStretchPercent(), 2.5f);
}
