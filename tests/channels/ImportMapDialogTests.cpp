// The channel mapping dialogs on a working copy of the import map: adding
// (with the overwrite question), editing (a new logged name that another
// entry has asks too), removing, OK with its note, the map file written
// afterwards, and the item dialog's refusals and unit choice.
#include "ChannelTestLog.h"
#include "FileBytes.h"
#include "MessageBoxAnswer.h"
#include "ModalDialogs.h"
#include "ViewTestSupport.h"
#include "channels/dialogs/ImportMapDialog.h"
#include "channels/dialogs/ImportMapItemDialog.h"
#include "core/units/Units.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"

namespace {

using MappingDialog = Scripted<CImportMapDialog>;

// Types the names into the next item dialog that comes up (its first two
// edits: logged, then analysis name) and confirms it, from the test
// thread's timer.
void AnswerItemDialog(const wchar_t* logged, const wchar_t* analysis)
{
    // A lambda passed as a timer procedure can't capture, so the names travel in statics. There is
    // one pair for all calls: a second call before the first dialog has been answered would
    // replace its names.
    static std::wstring s_logged, s_analysis;
    s_logged = logged;
    s_analysis = analysis;
    ::SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND window = ::FindWindowW(nullptr, L"Channel Map Item Properties");
        // Until the dialog is up and visible the timer is left running and looks again 40 ms
        // later.
        if (!window || !::IsWindowVisible(window)) return;
        ::KillTimer(nullptr, id);
        const std::vector<HWND> edits = modal::ChildrenOfClass(window, L"VxlEdit");
        // With fewer than two edits nothing is typed, but OK is still posted, so the dialog is
        // confirmed with the names it had.
        if (edits.size() >= 2) {
            ::SetWindowTextW(edits[0], s_logged.c_str());
            ::SetWindowTextW(edits[1], s_analysis.c_str());
        }
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
}

class ImportMapDialogTest : public ChannelLogTest {};

} // namespace

TEST_F(ImportMapDialogTest, EntriesAreAddedEditedAndRemovedOnACopyThatOKKeeps)
{
    // The lower-case key is deliberate: the steps below type RPM and Rpm, which must be recognised
    // as this same entry.
    CImportMapItem* rpm = profile->importMap.FindOrAdd("rpm");
    rpm->to = "Engine Speed";
    MappingDialog dialog;
    dialog.SetChannelProfile(profile.get());
    std::vector<std::wstring> logged, analysis;
    // The answers are created inside the script, once the dialog is running, but are owned out
    // here so that the recorded boxes can still be read after DoModal has returned.
    std::unique_ptr<MessageBoxAnswers> answers;
    dialog.script = [&](MappingDialog& running) {
        // One answer for each box, in order: No to the first RPM, Yes to the second, Yes to
        // renaming WHL, Yes to the removal, OK to the closing note. Adding WHL takes none, as its
        // name is new. A step that asks once more or once less shifts all answers after it.
        answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDNO, IDYES, IDYES, IDYES, IDOK});
        // RPM exists as rpm: No keeps the map, Yes overwrites its names.
        AnswerItemDialog(L"RPM", L"Crank Speed");
        // OnAdd doesn't return until the item dialog has closed, so the timer that answers that
        // dialog has to be set before the call.
        running.OnAdd();
        AnswerItemDialog(L"RPM", L"Engine RPM");
        running.OnAdd();
        AnswerItemDialog(L"WHL", L"Wheel Speed");
        running.OnAdd();
        // Renaming WHL to another entry's logged name asks first.
        LVFINDINFOW find{LVFI_STRING, L"WHL"};
        // The row is looked up by its text because its position depends on how the list is sorted;
        // -1 starts the search at the first row.
        running.GetList()->SelectItem(ListView_FindItem(running.GetList()->GetHwnd(), -1, &find));
        AnswerItemDialog(L"Rpm", L"Wheel RPM");
        // The confirmed rename merges two entries into one: WHL disappears and rpm takes the
        // analysis name Wheel RPM. OILP and rpm are left for the removal below.
        running.OnEdit();
        // Removing asks too.
        running.GetList()->SelectItem(0);
        running.OnRemove();
        // The columns are read here because the list window no longer exists once DoModal has
        // returned.
        logged = ListColumnTexts(running.GetList()->GetHwnd(), 0);
        analysis = ListColumnTexts(running.GetList()->GetHwnd(), 1);
        // OK is posted, not called, so that the dialog's own loop handles it after the script has
        // returned, the way a real button press would arrive.
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // An assertion that stops the test, since the lines below index into the recorded boxes.
    ASSERT_EQ(answers->Shown().size(), 5u);
    EXPECT_EQ(answers->Shown()[0].caption, L"Item Already Exists");
    EXPECT_EQ(answers->Shown()[0].text, L"An item already exists with this name. Do you want to overwrite the item ?");
    EXPECT_EQ(answers->Shown()[2].caption, L"Item Already Exists");
    EXPECT_EQ(answers->Shown()[3].text, L"Are you sure you want to remove the item ?");
    EXPECT_EQ(answers->Shown()[4].text, L"Channel mapping changes will take effect next time log files are loaded.");
    // OILP was removed (first by key); rpm keeps its spelling with the
    // edited names.
    EXPECT_EQ(logged, (std::vector<std::wstring>{L"rpm"}));
    EXPECT_EQ(analysis, (std::vector<std::wstring>{L"Wheel RPM"}));
    // The profile started with OILP and rpm, and WHL was added to the copy; one merge and one
    // removal leave a single entry. This shows that OK carried the copy back into the profile.
    EXPECT_EQ(profile->importMap.GetCount(), 1);
    // Lookup ignores case: RPM finds the entry stored as rpm.
    ASSERT_NE(profile->importMap.Find("RPM"), nullptr);
    EXPECT_EQ(profile->importMap.Find("RPM")->to, "Wheel RPM");

    const std::wstring path = folder.File(L"Mappings.xml");
    ASSERT_TRUE(profile->importMap.Save(path));
    // The whole file is compared byte for byte, so a change in attribute order, indentation or
    // line ends fails here too. The key is written as rpm, the spelling it was first added with,
    // not the Rpm typed last.
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Items>\n"
                                   "  <Item From=\"rpm\" To=\"Wheel RPM\" UnitlessOnly=\"1\"/>\n"
                                   "</Items>\n");
}

TEST_F(ImportMapDialogTest, CancelKeepsTheMapAndAnUnchangedOKSaysNothing)
{
    MappingDialog dialog;
    dialog.SetChannelProfile(profile.get());
    std::unique_ptr<MessageBoxAnswers> answers;
    dialog.script = [&](MappingDialog& running) {
        // The removal is confirmed with Yes, so the entry really leaves the working copy, and only
        // Cancel can explain why the profile still has it.
        answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDYES});
        running.GetList()->SelectItem(0);
        running.OnRemove();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_NE(profile->importMap.Find("OILP"), nullptr);

    MappingDialog unchanged;
    unchanged.SetChannelProfile(profile.get());
    unchanged.script = [&](MappingDialog& running) {
        answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK});
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(unchanged.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(answers->Shown().empty());
    EXPECT_EQ(profile->importMap.Find("OILP")->to, "Oil Pressure");
}

TEST_F(ImportMapDialogTest, TheItemDialogRefusesEmptyNamesAndKeepsTheChosenUnit)
{
    // The item starts with a unit and with unitlessOnly off, so the dialog must open with the
    // override box ticked and the unitless box clear.
    CImportMapItem item{"OILP"};
    item.to = "Oil Pressure";
    item.unit = "bar";
    item.unitlessOnly = false;
    // The dialog gets the address of the local item and writes the accepted values into it, which
    // is why item is checked directly at the end.
    Scripted<CImportMapItemDialog> dialog(profile.get(), &item);
    // Both flags start as the opposite of what is expected, so the test can't pass if the script
    // never runs.
    bool overrideShown = false, unitlessShown = true;
    std::wstring quantity;
    std::unique_ptr<MessageBoxAnswers> answers;
    dialog.script = [&](Scripted<CImportMapItemDialog>& running) {
        overrideShown = running.GetUnitOverride()->GetCheck();
        unitlessShown = running.GetUnitlessOnly()->GetCheck();
        IQuantity* shown = running.GetQuantityCombo()->GetQuantity();
        // A combo without a quantity gives an empty name, which fails the comparison below without
        // dereferencing null.
        quantity = shown ? shown->GetName() : L"";
        answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDOK});
        running.GetLoggedNameEdit()->SetText(L"");
        // OnOK is called directly and returns after its message box is answered. The refusal must
        // leave the dialog open, because the script goes on using its edits.
        running.OnOK();
        running.GetLoggedNameEdit()->SetText(L"OILP2");
        // The logged name is valid by now, so the second refusal can only come from the analysis
        // name.
        running.GetAnalysisNameEdit()->SetText(L"");
        running.OnOK();
        running.GetAnalysisNameEdit()->SetText(L"Oil Pressure 2");
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(overrideShown);
    EXPECT_FALSE(unitlessShown);
    EXPECT_EQ(quantity, L"Pressure");
    ASSERT_EQ(answers->Shown().size(), 2u);
    EXPECT_EQ(answers->Shown()[0].text, L"Logged name is empty. Please enter a logged name to continue.");
    EXPECT_EQ(answers->Shown()[1].text, L"Analysis name is empty. Please enter an analysis name to continue.");
    EXPECT_EQ(answers->Shown()[1].caption, L"Missing Name");
    EXPECT_EQ(item.from, "OILP2");
    EXPECT_EQ(item.to, "Oil Pressure 2");
    // The unit was never touched in the script: two refused attempts and the accepted one must all
    // leave it as it was.
    EXPECT_EQ(item.unit, "bar");
    EXPECT_FALSE(item.unitlessOnly);
}
