// The setup-sheet dialog over a log of vehicle "Car 7": its workbook made
// from the profile's template, deleted after asking, and the values of the
// log's setup sheet, which follow the layer.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "DialogTestWindows.h"
#include "Installation.h"
#include "LdTestFile.h"
#include "MathsTestSession.h"
#include "ModalDialogs.h"
#include "SetupSheetTestSupport.h"
#include "WindowPicture.h"
#include "analysis/setupsheet/SetupSheetDialog.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/DataSource.h"
#include "data/setupsheet/DetailValues.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlPathEdit.h"
#include "ui/controls/VxlListView.h"

namespace {

using SetupSheetDialog = Scripted<CSetupSheetDialog>;

// Attaches the log of "Car 7" and works out where its workbook belongs. The workbook itself is not
// written here, so a test starts without one and sees the dialog offer to create it.
class SetupSheetDialogTest : public MathsTestSession {
protected:
    void SetUp() override
    {
        MathsTestSession::SetUp();
        item = AttachLog(logs.WriteFile(L"spa.ld", LdTestFile(Car7Log()).Bytes()));
        ASSERT_NE(nullptr, item);
        sheet = std::wstring(fixture.project->GetSetupSheetsFolder()) + L"\\Car 7.xls";
    }
    // Looked up anew on each call, through the item that SetUp has checked for null.
    CChannelBlock* SheetValues() { return item->GetDataSource()->GetSetupSheetChannelBlock(); }

    CSessionChannelProfile::CLoggedItem* item = nullptr;
    std::wstring sheet;
};

// Gives each row as "name=value" from the first two columns. The list must exist, since it is used
// without a check.
std::vector<std::wstring> Rows(CVxlListView* list)
{
    std::vector<std::wstring> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows.push_back(modal::ListText(list->GetHwnd(), row, 0) + L"=" + modal::ListText(list->GetHwnd(), row, 1));
    return rows;
}

}  // namespace

TEST_F(SetupSheetDialogTest, CreateCopiesTheTemplateDeleteAsksAndTheListFollowsTheLayer)
{
    // Added before the dialog is built, so the very first state already has a row,
    // "Compound=soft".
    AddStringDetailValue(SheetValues(), "Compound", L"soft");
    SetupSheetDialog dialog;
    dialog.SetChannelProfile(profile);
    dialog.SetScriptPath(InstalledFile(L"Profiles\\Circuit\\en\\Analysis\\SetupSheet.vbs"));
    // Copies of what the controls show at one moment, so that states from different stages can be
    // compared after the dialog has closed.
    struct State {
        std::wstring editLabel, path;
        bool deleteEnabled = false, propertiesEnabled = false;
        std::vector<std::wstring> rows;
    };
    // Reads texts and enabled flags from the windows themselves, so the checks cover what the user
    // would see. All the named controls must be present in the dialog.
    auto state = [](SetupSheetDialog& running) {
        auto* edit = dynamic_cast<CVxlButton*>(running.FindControl("EditFileButton"));
        auto* remove = dynamic_cast<CVxlButton*>(running.FindControl("DeleteFileButton"));
        auto* path = dynamic_cast<CVxlPathEdit*>(running.FindControl("FilePathEdit"));
        auto* list = dynamic_cast<CVxlListView*>(running.FindControl("ChannelsList"));
        State s;
        s.editLabel = modal::TextOf(edit->GetHwnd());
        s.deleteEnabled = ::IsWindowEnabled(remove->GetHwnd());
        s.path = path->GetPath();
        s.rows = Rows(list);
        // This button is found by its control id, the others by their names.
        s.propertiesEnabled = ::IsWindowEnabled(::GetDlgItem(running.GetHwnd(), CSetupSheetDialog::kPropertiesButtonId));
        return s;
    };
    State before, created, merged, deleted;
    std::wstring question;
    bool pictured = false;
    dialog.script = [&](SetupSheetDialog& running) {
        before = state(running);
        running.OnEditFile();   // "Create...": the profile's template; launching finds no spreadsheet program
        // Nothing is pumped in between, so the new label and the enabled Delete button must be in
        // place when OnEditFile returns.
        created = state(running);
        AddNumericDetailValue(SheetValues(), "Wing", 4.5, "", 1);   // as the watcher's merge would
        // Lets messages already queued by the added value be handled before the list is read
        // again.
        PumpMessages();
        merged = state(running);
    };
    // Once the dialog's loop painted it.
    dialog.stepDelay = 300;
    dialog.steps.push_back([&](SetupSheetDialog& running) {
        WindowPicture picture(running.GetHwnd());
        // The picture is saved first and its colours counted only if that worked. More than 8
        // colours tells a painted dialog from a blank area.
        pictured = picture.Save(TestProgramFolder() + L"\\setup-sheet-dialog.bmp") && picture.CountColours() > 8;
        {
            // The answerer has to be in place before OnDeleteFile, which asks its question in a
            // modal box and waits there for the reply. The braces end it before the state is read.
            modal::Answerer answer([&] { question = modal::AnswerMessageBox(L"Delete Setup Sheet", IDYES); });
            running.OnDeleteFile();
        }
        deleted = state(running);
        running.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);

    EXPECT_EQ(L"&Create...", before.editLabel);
    EXPECT_FALSE(before.deleteEnabled);
    EXPECT_EQ(sheet, before.path);
    EXPECT_EQ((std::vector<std::wstring>{L"Compound=soft"}), before.rows);
    EXPECT_TRUE(before.propertiesEnabled);

    EXPECT_EQ(L"&Edit...", created.editLabel);
    EXPECT_TRUE(created.deleteEnabled);
    // Compound and the added Wing; only the number of rows is checked here.
    EXPECT_EQ(2u, merged.rows.size());
    EXPECT_TRUE(pictured);

    EXPECT_NE(std::wstring::npos, question.find(L"All information in the Setup Sheet will be lost.")) << ToUtf8(question);
    EXPECT_EQ(L"&Create...", deleted.editLabel);
    EXPECT_FALSE(deleted.deleteEnabled);
    // Looks at the disk as well, since the label and the button alone would not prove that the
    // workbook is gone.
    EXPECT_FALSE(tpath(sheet).Exists());
}
