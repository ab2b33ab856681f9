// The settings dialogs of the clutch-slip and suspension maths, by real
// input: refusals, Apply, the automatic selection's preview, the defaults.
#include <gtest/gtest.h>
#include <windows.h>

#include "BuiltinMathsTestSession.h"
#include "DialogTestWindows.h"
#include "ModalDialogs.h"
#include "analysis/builtinmaths/ClutchSlipPropPage.h"
#include "channels/controls/ChannelEditText.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "analysis/symbols/EditMathContext.h"

namespace {

// The edit boxes of the dialog, in window order.
std::vector<HWND> Edits(HWND dialog)
{
    // The handles come fresh from the dialog on each call, so a list should not be kept beyond the
    // life of its dialog.
    return modal::ChildrenOfClass(dialog, L"VxlEdit");
}

}  // namespace

TEST(ClutchSlipPage, RefusesAMissingChannelAppliesAndAccepts)
{
    TempFolder folder;
    BuiltinMathsSession session(folder, L"Drag");
    auto* maths = session.Find<CClutchSlipMathsPlugin>(CClutchSlipMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    // A context in mode 1 gives the page its Apply button. The second half of the test passes no
    // context and expects the button to be gone.
    CEditMathContext applying(session.session.Get());
    applying.SetMode(1);

    using Page = Scripted<CClutchSlipPropPage>;
    // DoModal blocks until the dialog closes, so the script and its later step run inside that
    // call. They record what they see in the locals captured by reference, and most checks follow
    // once DoModal has returned.
    Page page(maths, &applying);
    std::wstring caption, refusal, shaftAfterApply;
    bool refused = false, stillOpen = false;
    std::vector<std::wstring> shown;
    page.script = [&](Page& running) {
        caption = modal::TextOf(running.GetHwnd());
        for (HWND edit : Edits(running.GetHwnd())) shown.push_back(modal::TextOf(edit));
        // No drive shaft: OK refuses.
        running.GetDriveShaftEdit()->SetChannelName(CQualifiedName());
        {
            // The answerer has to exist before ValidateChanges is called, because the warning box
            // blocks that call until somebody presses OK. The inner braces end the answerer before
            // the script goes on.
            modal::Answerer box([&] { refusal = modal::AnswerMessageBox(L"Warning", IDOK); });
            refused = !running.ValidateChanges();
        }
        // Apply stores the names and the dialog stays.
        running.GetDriveShaftEdit()->SetChannelName(CQualifiedName("Output Shaft"));
        // An ASSERT inside a lambda leaves only the lambda, not the test. Here it keeps a missing
        // button from being dereferenced.
        ASSERT_NE(running.GetApplyButton(), nullptr);
        modal::Click(running.GetApplyButton()->GetHwnd());
    };
    // Runs after the script has clicked Apply, so it can look at what Apply stored while the
    // dialog is still up. The gear name is changed only now, so that OK has something of its own
    // to store.
    page.steps.push_back([&](Page& running) {
        shaftAfterApply = FromUtf8(maths->GetDriveShaftChannel().GetNameA());
        stillOpen = ::IsWindowVisible(running.GetHwnd()) != FALSE;
        running.GetGearEdit()->SetChannelName(CQualifiedName("Gear Pos"));
        modal::Click(::GetDlgItem(running.GetHwnd(), IDOK));
    });
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(caption, L"Clutch Slip Calculation");
    // The names the plug-in holds, none of them in the (empty) session.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Engine RPM (Unavailable)", L"Drive Shaft Speed (Unavailable)",
                                                 L"Gear (Unavailable)"}));
    EXPECT_TRUE(refused);
    EXPECT_EQ(refusal, L"Enter an drive shaft rpm channel");
    EXPECT_EQ(shaftAfterApply, L"Output Shaft");
    EXPECT_TRUE(stillOpen);
    // The string shows both ways of storing: "Output Shaft" came through Apply, "Gear Pos" through
    // OK, and the engine name was left as it was.
    EXPECT_EQ(maths->GetParams(), L"1,Engine RPM,Output Shaft,Gear Pos");

    // Through the plug-in's own editor without a context: no Apply, and
    // Cancel keeps the names.
    bool applyShown = true;
    modal::Answerer cancel([&] {
        HWND dialog = modal::WaitForDialog(L"Clutch Slip Calculation");
        ASSERT_NE(dialog, nullptr);
        applyShown = modal::Button(dialog, L"Apply") != nullptr;
        modal::ClickAndClose(dialog, IDCANCEL);
    });
    // Edit does not return until the dialog is closed, so the answerer that presses Cancel must
    // already be waiting. Finish comes before the results are read, because the answerer writes
    // them.
    EXPECT_FALSE(maths->Edit(nullptr, nullptr));
    cancel.Finish();
    EXPECT_FALSE(applyShown);
    EXPECT_EQ(maths->GetParams(), L"1,Engine RPM,Output Shaft,Gear Pos");
}

TEST(SuspensionPage, AutoSelectPreviewsDefaultsResetAndOnlyOkStores)
{
    TempFolder folder, logs;
    BuiltinMathsSession session(folder, L"Circuit");
    auto* maths = session.Find<CSuspensionMathsPlugin>(CSuspensionMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    LdTestLog log;
    // Only two corners have a channel, each under a different naming, so the automatic selection
    // should tick exactly FL and RR.
    log.channels = {LogChannel(1, "Damper Pos FL", "mm", 20, 1, std::vector<int16_t>(20, 5)),
                    LogChannel(2, "Susp Pos RR", "mm", 20, 1, std::vector<int16_t>(20, 5))};
    session.Attach(logs, L"damper.ld", log);
    // The second field, 0, is the manual selection. Six pairs of flag and channel name follow, all
    // off and empty, then the filter time and the two ratios, each different from the defaults the
    // dialog shows later.
    maths->SetParams(L"1,0,0,,0,,0,,0,,0,,0,,50000,0.6,0.7");
    ASSERT_FALSE(maths->GetAutoSelect());

    bool manualAtFirst = false, checksEnabledAtFirst = false;
    std::vector<bool> previewChecks, previewEnabled;
    std::wstring filterAfterDefault, frontAfterDefault;
    // Starts as true, the wrong answer, so the test fails if the answerer stops early.
    bool storedDuringPreview = true;
    // Collects the check boxes in the order FL, FR, RL, RR, front, rear, which the expected
    // vectors below follow. The ampersands belong to the captions and mark the shortcut letters.
    auto checks = [](HWND dialog) {
        return std::vector<HWND>{modal::Choice(dialog, L"Position F&L :"), modal::Choice(dialog, L"Position F&R :"),
                                 modal::Choice(dialog, L"Pos&ition RL :"), modal::Choice(dialog, L"&Position RR :"),
                                 modal::Choice(dialog, L"Position Fron&t :"), modal::Choice(dialog, L"Po&sition Rear :")};
    };
    modal::Answerer cancel([&] {
        HWND dialog = modal::WaitForDialog(L"Suspension Velocity Calculation");
        ASSERT_NE(dialog, nullptr);
        manualAtFirst = modal::Checked(modal::Choice(dialog, L"&Manual Select"));
        checksEnabledAtFirst = ::IsWindowEnabled(checks(dialog)[0]) != FALSE;
        modal::Click(modal::Choice(dialog, L"Auto Sele&ct"));
        // Waits for the FL box to become ticked before the six are read, as the click may not have
        // taken effect yet. FL is a usable signal because the log has that channel and the stored
        // settings leave the box clear.
        modal::WaitUntil([&] { return modal::Checked(checks(dialog)[0]); });
        for (HWND check : checks(dialog)) {
            previewChecks.push_back(modal::Checked(check));
            previewEnabled.push_back(::IsWindowEnabled(check) != FALSE);
        }
        storedDuringPreview = maths->GetAutoSelect();
        // These are two different buttons whose captions differ only in the place of the
        // ampersand. Together they reset the filter time and the ratios.
        modal::Click(modal::Button(dialog, L"Defa&ult"));
        modal::Click(modal::Button(dialog, L"Def&ault"));
        // The last edit box is the rear ratio, which starts from the stored 0.7, so reading 1.00
        // there shows that the reset has arrived.
        modal::WaitUntil([&] { return modal::TextOf(Edits(dialog).back()) == L"1.00"; });
        const std::vector<HWND> edits = Edits(dialog);
        // The six channel boxes, the filter time, the two ratios.
        filterAfterDefault = modal::TextOf(edits[edits.size() - 3]);
        frontAfterDefault = modal::TextOf(edits[edits.size() - 2]);
        modal::ClickAndClose(dialog, IDCANCEL);
    });
    EXPECT_FALSE(maths->Edit(nullptr, nullptr));
    cancel.Finish();
    EXPECT_TRUE(manualAtFirst);
    EXPECT_TRUE(checksEnabledAtFirst);
    EXPECT_EQ(previewChecks, (std::vector<bool>{true, false, false, true, false, false}));
    // All six boxes are disabled under automatic selection, the ticked ones too: they only show
    // what would be picked.
    EXPECT_EQ(previewEnabled, std::vector<bool>(6, false));
    EXPECT_FALSE(storedDuringPreview);
    EXPECT_EQ(filterAfterDefault, L"0.080");
    EXPECT_EQ(frontAfterDefault, L"1.00");
    // Nothing stored on Cancel.
    EXPECT_EQ(maths->GetParams(), L"1,0,0,,0,,0,,0,,0,,0,,50000,0.6,0.7");

    modal::Answerer accept([&] {
        HWND dialog = modal::WaitForDialog(L"Suspension Velocity Calculation");
        ASSERT_NE(dialog, nullptr);
        // The dialog opens in manual mode again because Cancel stored nothing, so automatic has to
        // be chosen a second time.
        modal::Click(modal::Choice(dialog, L"Auto Sele&ct"));
        modal::WaitUntil([&] { return modal::Checked(modal::Choice(dialog, L"Auto Sele&ct")); });
        modal::ClickAndClose(dialog, IDOK);
    });
    EXPECT_TRUE(maths->Edit(nullptr, nullptr));
    accept.Finish();
    // With automatic selection the six channel pairs are left out of the string. The filter time
    // and ratios are still the original ones, since the defaults pressed earlier were cancelled.
    EXPECT_EQ(maths->GetParams(), L"1,1,50000,0.6,0.7");
}
