// File > Create Reference Lap in the real program: a circuit lap of a log
// opened with File > Open Log File written as a ".td1" through the export
// dialog, the project's "RefLap.xml" choice shown and written back; logs
// that lack what the export needs refused with the reason.
#include <gtest/gtest.h>

#include <commdlg.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "ChannelTrees.h"
#include "FileBytes.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "core/TextConversion.h"
#include "ui/actions/VxlAction.h"

namespace {

// 5 m a sample, with the logger's "Lap Distance".
std::string LapDistanceLog()
{
    return CircuitTestLog(5, "Ann Lee", false, "Speed", "", false, true);
}

template <class T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class RefLapRoad : public ProgramRoad {
protected:
    std::string Log() const override { return LapDistanceLog(); }

    std::wstring ProjectFolder() const
    {
        wchar_t path[MAX_PATH] = {};
        int capacity = MAX_PATH;
        if (!frame->GetProject() || !frame->GetProject()->GetPath(path, &capacity)) return {};
        std::wstring file = path;
        return file.substr(0, file.find_last_of(L'\\'));
    }

    // The export dialog once it shows (not the message boxes of its caption).
    static HWND WaitForExportDialog(int milliseconds = 10000)
    {
        HWND dialog = nullptr;
        modal::WaitUntil(
            [&] {
            dialog = FindWindowW(nullptr, L"Create Reference Lap");
                return dialog && IsWindowVisible(dialog) && modal::MessageText(dialog).empty() &&
                       modal::FindWindowOf(dialog, L"VxlListView");
            },
            milliseconds);
        return dialog;
    }

    // Add... clicked and the channel picked in the channel selection, shown
    // as a tree or a list; whether it was there.
    static bool AddChannel(HWND dialog, const wchar_t* channel)
    {
        modal::Click(modal::Button(dialog, L"&Add..."));
        HWND select = modal::WaitForDialog(L"Select Channel");
        modal::CancelLeftOver leftOver(L"Select Channel");
        HWND tree = nullptr, list = nullptr;
        const auto filled = [](HWND view, UINT countMessage) {
            return view && IsWindowVisible(view) && SendMessageW(view, countMessage, 0, 0) > 0;
        };
        // Filled as far as the channel.
        modal::WaitUntil([&] {
            tree = select ? modal::FindWindowOf(select, L"VxlTree") : nullptr;
            list = select ? modal::FindWindowOf(select, L"VxlListView") : nullptr;
            if (filled(tree, TVM_GETCOUNT)) {
                const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
                return modal::NodeStartingWith(tree, root, channel) != nullptr;
            }
            return filled(list, LVM_GETITEMCOUNT) && modal::RowStartingWith(list, channel) >= 0;
        });
        bool picked = false;
        if (filled(tree, TVM_GETCOUNT)) {
            picked = modal::ClickNode(tree, channel);
        } else if (const int row = modal::RowStartingWith(list, channel); row >= 0) {
            modal::ClickRow(list, row);
            picked = modal::WaitUntil([&] { return modal::SelectedRow(list) == row; });
        }
        return picked && modal::ClickAndClose(select, IDOK);
    }

    // The file dialog answered with the path; the name it proposed and the
    // folder it started in. False without the dialog.
    static bool AnswerSave(const std::wstring& path, std::wstring* proposed = nullptr,
                           std::wstring* startFolder = nullptr)
    {
        HWND save = nullptr;
        modal::WaitUntil([&] { return (save = modal::FindWindowOf(nullptr, L"#32770", L"Save As")) != nullptr; });
        if (!save) return false;
        HWND name = GetDlgItem(save, 0x480);
        if (!name) name = modal::FindWindowOf(save, L"Edit");
        if (proposed) *proposed = modal::TextOf(name);
        wchar_t folder[MAX_PATH] = {};
        SendMessageW(save, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
        if (startFolder) *startFolder = folder;
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        modal::Click(GetDlgItem(save, IDOK));
        return true;
    }

    // The command from the File menu's id, with the user's part on another
    // thread; true once both ended.
    bool RunCommand(const std::function<void()>& user)
    {
        std::atomic<bool> done = false;
        std::thread answer([&] {
            user();
            done = true;
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kCreateReferenceLap, 0), 0);
        const bool ended = PumpUntil([&] { return done.load(); }, 20000);
        answer.join();
        PumpUntilQuiet(50, 2000);
        return ended;
    }
};

} // namespace

// The list shows the project's kept choice (sorted, the check box as it was
// left); the check box enables it, a row is removed, Create proposes
// "<Venue> (<min>-<s>-<ms>).td1" in the reference-lap folder and writes the
// lap with the chosen logged channel; the choice is kept again.
TEST_F(RefLapRoad, ALapIsWrittenWithTheChosenChannelAndTheChoiceIsKept)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    CVxlAction* command = session->GetProfile()->GetActions()->FindAction(profile_cmd::kCreateReferenceLap);
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->IsEnabled());
    ASSERT_TRUE(OpenLogThroughDialog());
    EXPECT_TRUE(command->IsEnabled());
    CRange* lap = session->GetProfile()->GetFirstRange();
    ASSERT_NE(lap, nullptr);

    const std::wstring settings = ProjectFolder() + L"\\Analysis\\RefLap.xml";
    {
        std::ofstream out(settings.c_str(), std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<RefLap Enabled=\"0\"><Channels><Channel Id=\"Speed\"/>"
               "<Channel Id=\"Absent\"/></Channels></RefLap>\n";
    }
    TempFolder laps;
    GetAppContext()->GetPrefsMgr()->SetString(L"RefLapFolder", laps.File(L"").c_str());
    const std::wstring target = laps.File(L"chosen\\Lap 3.td1");   // the folder is made

    std::wstring lapName, proposed, startFolder, written;
    std::vector<std::wstring> rowsBefore, rowsAfter;
    bool listEnabledBefore = true, listEnabledAfter = false, checkedBefore = true;
    ASSERT_TRUE(RunCommand([&] {
        HWND dialog = WaitForExportDialog();
        if (!dialog) return;
        HWND list = modal::FindWindowOf(dialog, L"VxlListView");
        HWND check = modal::Choice(dialog, L"&Export extra Channels to be used by Telemetry.");
        lapName = modal::TextOf(modal::FindWindowOf(dialog, L"VxlEdit"));
        for (int row = 0; row < ListView_GetItemCount(list); ++row) rowsBefore.push_back(modal::ListText(list, row, 0));
        listEnabledBefore = IsWindowEnabled(list);
        checkedBefore = modal::Checked(check);
        modal::Click(check);
        modal::WaitUntil([&] { return IsWindowEnabled(list) != 0; });
        listEnabledAfter = IsWindowEnabled(list);
        // "Absent" is removed.
        modal::ClickRow(list, 0);
        modal::WaitUntil([&] { return modal::SelectedRow(list) == 0; });
        modal::Click(modal::Button(dialog, L"&Remove"));
        modal::WaitUntil([&] { return ListView_GetItemCount(list) == 1; });
        for (int row = 0; row < ListView_GetItemCount(list); ++row) rowsAfter.push_back(modal::ListText(list, row, 0));
        modal::Click(modal::Button(dialog, L"&Create"));
        if (!AnswerSave(target, &proposed, &startFolder)) return;
        written = modal::AnswerMessageBox(L"Create Reference Lap", IDOK);
        modal::WaitGone(dialog);
    }));

    EXPECT_EQ(lapName, lap->GetDisplayName());
    EXPECT_EQ(rowsBefore, (std::vector<std::wstring>{L"Absent", L"Speed"}));
    EXPECT_FALSE(checkedBefore);
    EXPECT_FALSE(listEnabledBefore);
    EXPECT_TRUE(listEnabledAfter);
    EXPECT_EQ(rowsAfter, (std::vector<std::wstring>{L"Speed"}));
    const long d = static_cast<long>(lap->GetDuration());
    EXPECT_EQ(proposed.substr(proposed.find_last_of(L'\\') + 1),
              L"Spa (" + std::to_wstring(d / 60000000) + L"-" + std::to_wstring(d / 1000000 % 60) + L"-" +
                  std::to_wstring(d / 1000 % 1000) + L").td1");
    std::wstring lapsFolder = laps.File(L"");
    if (!lapsFolder.empty() && lapsFolder.back() == L'\\') lapsFolder.pop_back();
    EXPECT_EQ(_wcsicmp(startFolder.c_str(), lapsFolder.c_str()), 0) << ToUtf8(startFolder);
    EXPECT_NE(written.find(L"succesfully written"), std::wstring::npos) << written;
    EXPECT_NE(written.find(target), std::wstring::npos) << written;

    // The file: the lap's time, its driver, one record for "Speed" (logged
    // as channel 1) after a block of a sample for each point.
    const std::string bytes = ReadFileBytes(target);
    ASSERT_GT(bytes.size(), 2048u);
    const uint32_t n = At<uint32_t>(bytes, 6);
    EXPECT_GE(n, 2u);
    EXPECT_EQ(At<uint16_t>(bytes, 0), 1);
    EXPECT_EQ(At<int32_t>(bytes, 18), static_cast<int32_t>(lap->GetDuration() * 100 / 1e6));
    EXPECT_EQ(bytes.substr(104, 7), "Ann Lee");
    const uint32_t record = At<uint32_t>(bytes, 34);
    EXPECT_EQ(record, 2048 + 8 * n + 2 * n);
    EXPECT_EQ(At<uint32_t>(bytes, record), 0u);
    EXPECT_EQ(At<uint32_t>(bytes, record + 8), 2048 + 8 * n);
    EXPECT_EQ(At<uint16_t>(bytes, record + 12), 1);
    EXPECT_EQ(bytes.size(), record + 32);

    // The choice as it was left: on, with "Speed" only.
    const std::string kept = ReadFileBytes(settings);
    EXPECT_NE(kept.find("encoding=\"utf-8\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("<RefLap Enabled=\"1\">"), std::string::npos) << kept;
    EXPECT_NE(kept.find("<Channel Id=\"Speed\"/>"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("Absent"), std::string::npos) << kept;
}

// Add... picks logged channels (one already listed is not listed twice),
// Remove All asks first; a file that cannot be written is said so, and the
// choice is kept, or said not to be.
TEST_F(RefLapRoad, ChannelsAreAddedAndAllRemovedAndAFailedWriteIsSaidSo)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    TempFolder laps;
    // A file another program holds open, unshared.
    const std::wstring target = laps.WriteFile(L"locked.td1", "old");
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // And the project's kept choice, likewise.
    const std::wstring settings = ProjectFolder() + L"\\Analysis\\RefLap.xml";
    {
        std::ofstream out(settings.c_str(), std::ios::binary);
        out << "<RefLap Enabled=\"0\"/>";
    }
    HANDLE heldSettings =
        CreateFileW(settings.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(heldSettings, INVALID_HANDLE_VALUE);

    struct {
        bool addEnabledBefore = true, picked = false;
        std::vector<std::wstring> afterAdds, afterNo, afterYes, final;
        bool removeAllEnabledAfterYes = true;
        std::wstring notKept, notWritten;
    } seen;
    ASSERT_TRUE(RunCommand([&] {
        HWND dialog = WaitForExportDialog();
        if (!dialog) return;
        HWND list = modal::FindWindowOf(dialog, L"VxlListView");
        HWND add = modal::Button(dialog, L"&Add...");
        HWND removeAll = modal::Button(dialog, L"Remove A&ll...");
        auto rows = [&] {
            std::vector<std::wstring> texts;
            for (int row = 0; row < ListView_GetItemCount(list); ++row) texts.push_back(modal::ListText(list, row, 0));
            return texts;
        };
        seen.addEnabledBefore = IsWindowEnabled(add);
        modal::Click(modal::Choice(dialog, L"&Export extra Channels to be used by Telemetry."));
        modal::WaitUntil([&] { return IsWindowEnabled(add) != 0; });
        seen.picked = AddChannel(dialog, L"Speed") && AddChannel(dialog, L"Speed");
        modal::WaitUntil([&] { return ListView_GetItemCount(list) > 0; });
        seen.afterAdds = rows();
        modal::Click(removeAll);
        modal::AnswerMessageBox(L"Remove All Channels", IDNO);
        seen.afterNo = rows();
        modal::Click(removeAll);
        modal::AnswerMessageBox(L"Remove All Channels", IDYES);
        modal::WaitUntil([&] { return ListView_GetItemCount(list) == 0; });
        seen.afterYes = rows();
        seen.removeAllEnabledAfterYes = IsWindowEnabled(removeAll);
        AddChannel(dialog, L"Lap Distance");
        modal::WaitUntil([&] { return ListView_GetItemCount(list) == 1; });
        seen.final = rows();
        modal::Click(modal::Button(dialog, L"&Create"));
        // The choice is kept before the file is asked for.
        seen.notKept = modal::AnswerMessageBox(L"Create Reference Lap", IDOK);
        if (!AnswerSave(target)) return;
        // The file is there: replaced, as asked (the question's caption is
        // the system's own).
        HWND replace = nullptr;
        modal::WaitUntil([&] {
            for (const wchar_t* caption : {L"Confirm Save As", L"Save As", L"Error"})
                if ((replace = modal::FindMessageBox(caption)) && GetDlgItem(replace, IDYES)) return true;
            return false;
        });
        if (replace) modal::ClickAndClose(replace, IDYES);
        seen.notWritten = modal::AnswerMessageBox(L"Create Reference Lap", IDOK);
        modal::WaitGone(dialog);
    }));
    CloseHandle(held);
    CloseHandle(heldSettings);

    EXPECT_FALSE(seen.addEnabledBefore);
    EXPECT_TRUE(seen.picked);
    EXPECT_EQ(seen.afterAdds, (std::vector<std::wstring>{L"Speed"}));
    EXPECT_EQ(seen.afterNo, (std::vector<std::wstring>{L"Speed"}));
    EXPECT_TRUE(seen.afterYes.empty());
    EXPECT_FALSE(seen.removeAllEnabledAfterYes);
    EXPECT_EQ(seen.final, (std::vector<std::wstring>{L"Lap Distance"}));
    EXPECT_EQ(seen.notKept.find(L"The exported Channels could not be kept in"), 0u) << ToUtf8(seen.notKept);
    EXPECT_NE(seen.notKept.find(settings), std::wstring::npos) << ToUtf8(seen.notKept);
    EXPECT_EQ(seen.notWritten.find(L"The Reference Lap file could not be written"), 0u) << ToUtf8(seen.notWritten);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(ReadFileBytes(settings), "<RefLap Enabled=\"0\"/>");
}

// A log without the logger's "Lap Distance", or without a distance, is
// refused with the reason and no dialog.
TEST_F(RefLapRoad, ALogLackingItsDistancesIsRefusedWithTheReason)
{
    const struct {
        std::string log;
        const wchar_t* reason;
    } cases[] = {
        {CircuitTestLog(5), L"The 'Lap Distance' channel does not exist."},
        {CircuitTestLog(0, "", false, "Speed", "", false, true), L"The 'Corr Dist' channel does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.reason));
        CloseProgram();
        logPath = logs.WriteFile(L"Spa 23-07.ld", c.log);
        ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
        ASSERT_TRUE(OpenLogThroughDialog());
        std::wstring message;
        bool dialogShown = false;
        ASSERT_TRUE(RunCommand([&] {
            message = modal::AnswerMessageBox(L"Create Reference Lap Failed", IDOK);
            dialogShown = WaitForExportDialog(1000) != nullptr;
        }));
        EXPECT_EQ(message.find(c.reason), 0u) << ToUtf8(message);
        EXPECT_FALSE(dialogShown);
    }
}

// Pictures of the lap's dialogs as the program shows them: the lap editor,
// the details dialog and the reference-lap export.
TEST_F(RefLapRoad, TheLapEditorDetailsAndReferenceLapDialogsArePictured)
{
    ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    {
        // The export shows a kept choice of two channels.
        std::ofstream out((ProjectFolder() + L"\\Analysis\\RefLap.xml").c_str(), std::ios::binary);
        out << "<RefLap Enabled=\"1\"><Channels><Channel Id=\"Speed\"/><Channel Id=\"Lap Distance\"/>"
               "</Channels></RefLap>";
    }
    const struct {
        int command;
        const wchar_t* caption;
        const wchar_t* file;
    } dialogs[] = {
        {profile_cmd::kLapEditor, L"Lap Editor", L"lap-editor.png"},
        {profile_cmd::kDetails, L"Details", L"details-dialog.png"},
        {profile_cmd::kCreateReferenceLap, L"Create Reference Lap", L"reference-lap-dialog.png"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(ToUtf8(d.caption));
        bool saved = false;
        std::atomic<bool> done = false;
        std::thread user([&] {
            HWND dialog = nullptr;
            modal::WaitUntil([&] { return (dialog = FindWindowW(nullptr, d.caption)) && IsWindowVisible(dialog); });
            if (dialog) {
                Sleep(300);
                RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                Sleep(200);
                saved = SavePng(dialog, TestProgramFolder() + L"\\" + d.file);
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            done = true;
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(d.command, 0), 0);
        PumpUntil([&] { return done.load(); }, 15000);
        user.join();
        PumpUntilQuiet(50, 2000);
        EXPECT_TRUE(saved);
        EXPECT_EQ(FindWindowW(nullptr, d.caption), nullptr);
    }
}
