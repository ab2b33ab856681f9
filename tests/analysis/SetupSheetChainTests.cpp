// The whole setup-sheet round trip: Edit opens the vehicle's workbook in the
// registered spreadsheet program (the installed Vexlo.Sheet.exe), a value is
// changed there and saved, the folder watcher merges the workbook through the
// profile's script, and the new value reaches the dialog's list.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogTestWindows.h"
#include "Installation.h"
#include "LdTestFile.h"
#include "MathsTestSession.h"
#include "MessagePump.h"
#include "ModalDialogs.h"
#include "SetupSheetTestSupport.h"
#include "analysis/channels/SetupSheetEvents.h"
#include "analysis/setupsheet/SetupSheetDialog.h"
#include "core/watcher/VxlFileObserver.h"
#include "ui/controls/VxlListView.h"

namespace {

using SetupSheetDialog = Scripted<CSetupSheetDialog>;

// The sheet program's own message box of the caption.
HWND FindMessageBoxOf(HWND owner, const wchar_t* caption)
{
    // EnumWindows hands its callback a single LPARAM, so what to look for and what was found
    // travel together in one struct.
    struct Search {
        DWORD process;
        const wchar_t* caption;
        HWND found;
    } search{0, caption, nullptr};
    // The process of the owner window narrows the search, so a box with the same caption shown by
    // another program is not taken.
    GetWindowThreadProcessId(owner, &search.process);
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // "#32770" is the window class Windows gives to dialogs, message boxes included.
            // Class, process and caption must all match; returning TRUE goes on to the next
            // top-level window, FALSE ends the search at the first match.
            if (process != s->process || modal::ClassOf(window) != L"#32770" || modal::TextOf(window) != s->caption)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A workbook in the form the shipped script reads: UTF-16 text with its
// byte-order mark, tab-separated.
bool WriteWorkbook(const std::wstring& path, const std::wstring& text)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    // The mark is written as the bytes FF FE, the little-endian order in which wchar_t lies in
    // memory on Windows, so the text can follow as it is.
    const bool written = fwrite("\xFF\xFE", 1, 2, file) == 2 &&
                         fwrite(text.data(), sizeof(wchar_t), text.size(), file) == text.size();
    // The file is closed even after a failed write, and the result of fclose counts too, because
    // buffered data may reach the disk only then.
    return fclose(file) == 0 && written;
}

// Gives each row as "name=value" from columns 0 and 1, such as "Wing=4.0". A missing list gives no
// rows, so the waits below can call this at any moment.
std::vector<std::wstring> Rows(SetupSheetDialog& dialog)
{
    auto* list = dynamic_cast<CVxlListView*>(dialog.FindControl("ChannelsList"));
    std::vector<std::wstring> rows;
    for (int row = 0; list && row < list->GetItemCount(); ++row)
        rows.push_back(modal::ListText(list->GetHwnd(), row, 0) + L"=" + modal::ListText(list->GetHwnd(), row, 1));
    return rows;
}

class SetupSheetChainTest : public MathsTestSession {
protected:
    void SetUp() override
    {
        MathsTestSession::SetUp();
        ASSERT_NE(nullptr, AttachLog(logs.WriteFile(L"spa.ld", LdTestFile(Car7Log()).Bytes())));
        folder = fixture.project->GetSetupSheetsFolder();
        // The workbook bears the vehicle id of the attached log, "Car 7". Its one data row holds 4
        // in the third column, under Wing, which the list is expected to show as 4.0.
        ASSERT_TRUE(WriteWorkbook(folder + L"\\Car 7.xls", L"Date\tTime\tWing|deg|1\r\n2006-07-01\t12:00\t4\r\n"));
    }

    std::wstring folder;
};

}  // namespace

TEST_F(SetupSheetChainTest, AValueSavedInTheSpreadsheetProgramReachesTheList)
{
    // Declared first, so the program stays registered until the dialog and the watcher are gone.
    // Its destructor unregisters it on an early return as well.
    const RegisteredSheetProgram sheetProgram(InstalledFile(L"Vexlo.Sheet.exe"));
    ASSERT_TRUE(sheetProgram.registered);

    const std::wstring script = InstalledFile(L"Profiles\\Circuit\\en\\Analysis\\SetupSheet.vbs");
    CVxlFileObserver watcher(new CSetupSheetFileEvents(profile, folder, script));
    watcher.SetSettleDelay(100);
    // File-name changes cover a save that creates or renames a file, last-write changes one that
    // rewrites the workbook in place.
    watcher.AddFolder(folder, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);

    SetupSheetDialog dialog;
    dialog.SetChannelProfile(profile);
    dialog.SetScriptPath(script);
    std::vector<std::wstring> first, edited;
    bool opened = false, asked = false, closed = false;
    // The script only records what it sees in the locals above; the checks follow once DoModal has
    // returned.
    dialog.script = [&](SetupSheetDialog& running) {
        // The watcher's first merge.
        PumpUntil([&] { return !Rows(running).empty(); }, 20000);
        first = Rows(running);

        running.OnEditFile();
        HWND sheet = nullptr;
        // The assignment inside the condition keeps the handle of the last look, so sheet is still
        // null if the wait ran out.
        PumpUntil([&] { return (sheet = FindWindowW(L"XLMAIN", L"Car 7.xls - Vexlo Sheet")) != nullptr; }, 20000);
        opened = sheet != nullptr;
        if (!opened) return;
        // Row 2, column C of the grid: the wing's 4 becomes 5.
        const HWND grid = GetWindow(sheet, GW_CHILD);
        // The keys are posted, so they queue in this order: the cell is reached before the digit
        // is typed, and the close request comes last.
        for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT}) PostMessageW(grid, WM_KEYDOWN, key, 0);
        PostMessageW(grid, WM_CHAR, L'5', 0);
        // Posted rather than sent, because a sent WM_CLOSE could hold this thread until the
        // question about saving is answered, and the answer comes from this thread.
        PostMessageW(sheet, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        PumpUntil([&] { return (box = FindMessageBoxOf(sheet, L"Vexlo Sheet")) != nullptr; }, 10000);
        asked = box != nullptr;
        if (box) PostMessageW(box, WM_COMMAND, IDYES, 0);
        // The window goes only after the answer has been handled, so its end shows that the
        // program accepted the Yes.
        closed = PumpUntil([&] { return !IsWindow(sheet); }, 10000);

        // Any difference from the first rows ends this wait; whether it is the right one is
        // decided by the comparison with "Wing=5.0" at the end.
        PumpUntil([&] { return Rows(running) != first; }, 20000);
        edited = Rows(running);
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);

    EXPECT_EQ((std::vector<std::wstring>{L"Wing=4.0"}), first);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(closed);
    EXPECT_EQ((std::vector<std::wstring>{L"Wing=5.0"}), edited);
}
