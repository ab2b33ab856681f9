// Logs on the user's road through the real program: two drivers' logs told
// apart in the Data dock, their outing rows chosen as Main; a log opened and
// closed without a change leaving no side file, and the shipped logs' side
// files left as the logger wrote them, with lap numbers that agree with the
// Data dock; logs opened together making the fastest lap of them all Main;
// a project reopening its logs in their order with their selections; logs
// cut short opened with what they hold or refused, with what is wrong with
// them; and the open dialog opening only the file the user chose.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "core/TextConversion.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlDataPort.h"

namespace {

std::vector<std::wstring> ListTexts(HWND list)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) texts.push_back(open_dialog_answer::CellText(list, i, 0));
    return texts;
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring SideFileOf(const std::wstring& log)
{
    return log.substr(0, log.size() - 3) + L".ldx";
}

std::wstring DetailOf(CDataSource* source, const wchar_t* name)
{
    auto* channel = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(CQualifiedName(name)));
    tstring text;
    if (channel) channel->FormatValue(text);
    return text.c_str();
}

// "1:06.900" in milliseconds; -1 for another text.
int LapMilliseconds(const std::wstring& text)
{
    int minutes = 0, seconds = 0, milliseconds = 0;
    return swscanf(text.c_str(), L"%d:%d.%d", &minutes, &seconds, &milliseconds) == 3
               ? (minutes * 60 + seconds) * 1000 + milliseconds
               : -1;
}

// The list's rows of one log: those below its outing row (named by its
// driver) up to the next outing row.
std::vector<int> RowsOfLog(HWND list, const std::wstring& driver)
{
    const std::vector<std::wstring> texts = ListTexts(list);
    std::vector<int> rows;
    bool inside = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].rfind(L"Outing", 0) == 0) {
            inside = texts[i].find(driver) != std::wstring::npos;
            continue;
        }
        if (inside) rows.push_back(static_cast<int>(i));
    }
    return rows;
}

int RowOf(HWND list, const std::wstring& driver, const std::wstring& lap)
{
    for (int row : RowsOfLog(list, driver))
        if (open_dialog_answer::CellText(list, row, 0) == lap) return row;
    return -1;
}

class LogRoad : public ProgramRoad {
protected:
    CDataSelectControl* Control() const
    {
        auto* session = dynamic_cast<CDelvarSession*>(frame->GetProject()->GetActiveSession());
        auto* tool = session ? dynamic_cast<CDataSelectTool*>(session->GetProfile()->GetDataSelectControl()) : nullptr;
        return tool ? tool->GetControl() : nullptr;
    }
    // The shipped log of that name, with its side file, in the logs' folder.
    std::wstring CopySampleLog(const std::wstring& name)
    {
        for (const wchar_t* extension : {L".ld", L".ldx"})
            CopyFileW((InstalledFile(L"Sample Logs\\") + name + extension).c_str(), logs.File(name + extension).c_str(), FALSE);
        return logs.File(name + L".ld");
    }
    // Each port's ranges of the active panel, as "log file|range name".
    std::vector<std::vector<std::wstring>> Selections() const
    {
        std::vector<std::vector<std::wstring>> selections;
        CDSCtrlRangePanel* panel = Control()->GetActivePanel();
        for (int kind : {kMainPort, kReferencePort, kOverlayPort}) {
            std::vector<std::wstring> ranges;
            for (CRange* range : panel->GetDataPort(kind)->GetSelection())
                ranges.push_back(std::wstring(range->GetDataSource()->GetPath().c_str()) + L"|" + range->GetName().c_str());
            selections.push_back(ranges);
        }
        return selections;
    }
    std::vector<std::wstring> OpenPaths() const
    {
        std::vector<std::wstring> paths;
        for (CDataSource* source : Control()->GetDataSources()) paths.push_back(source->GetPath().c_str());
        return paths;
    }
};

} // namespace

// Two drivers' sessions of the same day: each outing row names its driver,
// its laps follow it, and a lap chosen under an outing is that log's lap.
// An outing row is a heading, not a range: 'M' on it changes nothing.
TEST_F(LogRoad, TwoDriversLapsAreToldApartAndALapIsChosenFromItsOwnLog)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    const std::wstring marsh = logs.WriteFile(L"Marsh.ld", CircuitTestLog(0, "Lena Marsh"));
    const std::wstring reyes = logs.WriteFile(L"Reyes.ld", CircuitTestLog(0, "Tomas Reyes"));
    Control()->OpenLogFiles({marsh, reyes});
    HWND list = DataList();
    ASSERT_NE(list, nullptr);
    auto outings = [&] {
        std::vector<int> rows;
        const std::vector<std::wstring> texts = ListTexts(list);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].rfind(L"Outing 1", 0) == 0) rows.push_back(static_cast<int>(i));
        return rows;
    };
    ASSERT_TRUE(PumpUntil([&] { return outings().size() == 2; })) << "the two logs share one outing row: " << [&] {
        std::string all;
        for (const std::wstring& text : ListTexts(list)) all += std::string(text.begin(), text.end()) + " | ";
        return all;
    }();
    const std::vector<std::wstring> texts = ListTexts(list);
    const std::vector<int> rows = outings();
    for (int row : rows) {
        const bool isMarsh = texts[row].find(L"Lena Marsh") != std::wstring::npos;
        const bool isReyes = texts[row].find(L"Tomas Reyes") != std::wstring::npos;
        EXPECT_NE(isMarsh, isReyes) << "each outing names its own driver: " << std::string(texts[row].begin(), texts[row].end());
        // The outing's laps follow it, after its out lap.
        EXPECT_EQ(texts[row + 1], L"Out Lap") << row;
        for (int lap = 1; lap <= 3; ++lap)
            EXPECT_EQ(texts[row + 1 + lap], L"Lap " + std::to_wstring(lap)) << row;
    }

    // 'M' in the list on Tomas Reyes's outing row, then on its third lap.
    const int chosen = texts[rows[0]].find(L"Tomas Reyes") != std::wstring::npos ? rows[0] : rows[1];
    CRange* before = session->GetProfile()->GetFirstRange();
    PressOnRow(list, chosen, 'M');
    EXPECT_EQ(session->GetProfile()->GetFirstRange(), before);
    PressOnRow(list, chosen + 4, 'M');
    CRange* main = session->GetProfile()->GetFirstRange();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetName(), L"Lap 3");
    EXPECT_EQ(std::wstring(main->GetDataSource()->GetPath().c_str()), reyes);
}

// A log whose lap summary says what the laps say is not changed by being
// opened: closing it writes no side file. Both number the laps from the out
// lap, 0, and count the in lap.
TEST_F(LogRoad, OpeningAndClosingALogWritesNoSideFile)
{
    const std::wstring summarised = logs.WriteFile(L"Summarised.ld", CircuitTestLog(0, "Lena Marsh", true));
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    Control()->OpenLogFiles({summarised});
    ASSERT_TRUE(PumpUntil([&] { return session->GetProfile()->GetFirstRange() != nullptr; }));
    CDataSource* source = session->GetProfile()->GetFirstRange()->GetDataSource();
    auto detail = [&](const wchar_t* name) {
        auto* channel = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(CQualifiedName(name)));
        tstring text;
        if (channel) channel->FormatValue(text);
        return std::wstring(text.c_str());
    };
    EXPECT_EQ(detail(L"Fastest Lap"), L"2");
    EXPECT_EQ(detail(L"Total Laps"), L"5");
    // Lap 2 is the fastest the Data dock selected.
    EXPECT_EQ(session->GetProfile()->GetFirstRange()->GetName(), L"Lap 2");
    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump(10);
    EXPECT_FALSE(FileExists(SideFileOf(summarised))) << "opening and closing wrote a side file";
}

// The shipped logs as a logger wrote them: the lap summary in their side
// files numbers the laps from the out lap (lap 0) and counts the in lap.
// The Data dock lists the same laps, so its fastest "Lap N" is the summary's
// lap N and its rows are the summary's count; opening them, saving the
// project and closing it leave both side files as they were.
TEST_F(LogRoad, TheShippedLogsKeepTheirSideFilesAndTheirLapNumbersAgree)
{
    const std::wstring first = CopySampleLog(L"Brandmoor Practice 1");
    const std::wstring second = CopySampleLog(L"Brandmoor Practice 2");
    std::vector<std::string> sideFiles;
    for (const std::wstring& log : {first, second}) {
        sideFiles.push_back(ReadFileBytes(SideFileOf(log)));
        ASSERT_FALSE(sideFiles.back().empty());
    }
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    Control()->OpenLogFiles({first, second});
    ASSERT_TRUE(PumpUntil([&] { return Control()->GetDataSources().size() == 2; }));
    HWND list = DataList();
    for (CDataSource* source : Control()->GetDataSources()) {
        const std::wstring driver = DetailOf(source, L"Driver");
        SCOPED_TRACE(std::string(driver.begin(), driver.end()));
        ASSERT_FALSE(driver.empty());
        const std::vector<int> rows = RowsOfLog(list, driver);
        EXPECT_EQ(std::to_wstring(rows.size()), DetailOf(source, L"Total Laps"));
        int fastest = -1, best = 0;
        for (int row : rows) {
            int number = 0;
            const int time = LapMilliseconds(open_dialog_answer::CellText(list, row, 1));
            if (swscanf(open_dialog_answer::CellText(list, row, 0).c_str(), L"Lap %d", &number) == 1 && time > 0 &&
                (fastest < 0 || time < best)) {
                fastest = number;
                best = time;
            }
        }
        EXPECT_EQ(std::to_wstring(fastest), DetailOf(source, L"Fastest Lap"));
    }

    ASSERT_TRUE(frame->SaveProject());
    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump(10);
    EXPECT_EQ(ReadFileBytes(SideFileOf(first)), sideFiles[0]) << "saving rewrote the first side file";
    EXPECT_EQ(ReadFileBytes(SideFileOf(second)), sideFiles[1]) << "saving rewrote the second side file";
}

// Logs opened together with "Select fastest on load" on: Main is the fastest
// lap of them all, whichever of them is listed first.
TEST_F(LogRoad, LogsOpenedTogetherMakeTheFastestLapOfAllMain)
{
    const std::vector<std::wstring> shipped = {CopySampleLog(L"Brandmoor Practice 1"),
                                               CopySampleLog(L"Brandmoor Practice 2")};
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(Control()->GetSelectFastestOnLoad());
    for (const auto& order : {std::vector<tstring>{shipped[0], shipped[1]}, std::vector<tstring>{shipped[1], shipped[0]}}) {
        Control()->OpenLogFiles(order);
        ASSERT_TRUE(PumpUntil([&] { return Control()->GetDataSources().size() == 2; }));
        // The shortest time of the whole laps ("Lap N") listed.
        HWND list = DataList();
        int best = -1;
        std::wstring log, name;
        for (CDataSource* source : Control()->GetDataSources())
            for (int row : RowsOfLog(list, DetailOf(source, L"Driver"))) {
                const std::wstring lap = open_dialog_answer::CellText(list, row, 0);
                const int time = LapMilliseconds(open_dialog_answer::CellText(list, row, 1));
                if (lap.rfind(L"Lap ", 0) == 0 && time > 0 && (best < 0 || time < best)) {
                    best = time;
                    log = source->GetPath().c_str();
                    name = lap;
                }
            }
        ASSERT_GT(best, 0);
        CRange* main = session->GetProfile()->GetFirstRange();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(std::wstring(main->GetDataSource()->GetPath().c_str()) + L"|" + main->GetName().c_str(),
                  log + L"|" + name)
            << "opened last: " << ToUtf8(std::wstring(order[1].c_str()));
        Control()->CloseAllDataSources();
    }
}

// With "Load Previous Data with Project" on, a project opens again with its
// logs listed in the order they were opened, and with the Main lap, the
// Reference lap and the overlays it was saved with.
TEST_F(LogRoad, AProjectReopensItsLogsInTheirOrderWithItsSelections)
{
    const std::wstring marsh = logs.WriteFile(L"Marsh.ld", CircuitTestLog(0, "Lena Marsh"));
    const std::wstring reyes = logs.WriteFile(L"Reyes.ld", CircuitTestLog(0, "Tomas Reyes"));
    ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
    // One after the other, as a user opens them.
    Control()->OpenLogFiles({marsh});
    ASSERT_TRUE(PumpUntil([&] { return Control()->GetDataSources().size() == 1; }));
    Control()->OpenLogFiles({reyes});
    ASSERT_TRUE(PumpUntil([&] { return Control()->GetDataSources().size() == 2; }));
    HWND list = DataList();
    ASSERT_TRUE(PumpUntil([&] { return RowOf(list, L"Tomas Reyes", L"Lap 3") >= 0; }));
    // Not what opening chose: Main, Reference and two overlays by hand.
    PressOnRow(list, RowOf(list, L"Lena Marsh", L"Lap 1"), 'M');
    PressOnRow(list, RowOf(list, L"Tomas Reyes", L"Lap 3"), 'R');
    PressOnRow(list, RowOf(list, L"Lena Marsh", L"Lap 2"), 'O');
    PressOnRow(list, RowOf(list, L"Tomas Reyes", L"Lap 1"), 'O');
    const std::vector<std::vector<std::wstring>> selections = Selections();
    ASSERT_EQ(selections, (std::vector<std::vector<std::wstring>>{
                              {marsh + L"|Lap 1"}, {reyes + L"|Lap 3"}, {marsh + L"|Lap 2", reyes + L"|Lap 1"}}));
    const std::vector<std::wstring> rows = ListTexts(list);
    EXPECT_LT(RowOf(list, L"Lena Marsh", L"Lap 1"), RowOf(list, L"Tomas Reyes", L"Lap 1")) << "listed as opened";
    const std::vector<std::wstring> open = OpenPaths();

    ASSERT_TRUE(frame->SaveProject());
    const std::wstring projectFile = frame->GetProject()->GetFilePath();
    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump();
    GetAppContext()->GetPrefsMgr()->SetInt(L"LoadPrevData", 1);
    ASSERT_TRUE(frame->OpenProject(projectFile));
    ASSERT_TRUE(PumpUntil([&] { return Control() && Control()->GetDataSources().size() == 2; }));
    list = DataList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListTexts(list), rows) << "the logs are listed in another order";
    EXPECT_EQ(OpenPaths(), open);
    EXPECT_EQ(Selections(), selections);
}

// Logs cut short, as a copy or a download broken off leaves them: one cut
// inside its channels' samples opens with the channels it holds in full, one
// cut before any is refused. Each time one short message names the file and
// says what is wrong, without the reader's line per channel.
TEST_F(LogRoad, ALogCutShortOpensWithWhatItHoldsOrIsRefusedWithOneMessage)
{
    const std::string whole = ReadFileBytes(CopySampleLog(L"Brandmoor Practice 1"));
    ASSERT_GT(whole.size(), 100000u);
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    Control()->OpenLogFiles({logs.File(L"Brandmoor Practice 1.ld")});
    ASSERT_TRUE(PumpUntil([&] { return Control()->GetDataSources().size() == 1; }));
    CDataLayer* full = Control()->GetDataSources().front()->GetLayer(tstring());
    const int channels = full->GetLoggedChannelBlock()->GetChannelCount();
    Control()->CloseAllDataSources();

    const struct {
        const wchar_t* name;
        size_t bytes;
        bool opens;
    } cases[] = {
        {L"Cut.ld", 100000, true},
        {L"Stub.ld", 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        const std::wstring path = logs.WriteFile(c.name, whole.substr(0, c.bytes));
        std::wstring text;
        std::thread user([&] { text = modal::AnswerMessageBox(L"Open Log File", IDOK); });
        Control()->OpenLogFiles({path});
        PumpUntil([&] { return !text.empty(); });
        user.join();
        const std::string shown(text.begin(), text.end());
        EXPECT_NE(text.find(path), std::wstring::npos) << shown;
        EXPECT_NE(text.find(L"cut short"), std::wstring::npos) << shown;
        EXPECT_LE(std::count(text.begin(), text.end(), L'\n'), 2) << shown;
        EXPECT_EQ(text.find(L"Engine RPM"), std::wstring::npos) << "a line per channel: " << shown;
        CSessionChannelProfile* profile = session->GetChannelProfile(false);
        EXPECT_EQ(profile && profile->ContainsFile(path), c.opens);
        if (!c.opens) continue;
        // What it holds is listed, and the message counts what is left out.
        ASSERT_TRUE(PumpUntil([&] { return SendMessageW(DataList(), LVM_GETITEMCOUNT, 0, 0) > 0; }));
        CDataSource* cut = Control()->GetDataSources().front();
        const int held = cut->GetLayer(tstring())->GetLoggedChannelBlock()->GetChannelCount();
        EXPECT_GT(held, 0);
        EXPECT_LT(held, channels);
        EXPECT_NE(text.find(L" " + std::to_wstring(channels - held) + L" of its channels"), std::wstring::npos) << shown;
        Control()->CloseAllDataSources();
    }
}

// A log cut short before its channels: the user is told what is wrong, and
// the log is not kept open.
TEST_F(LogRoad, ALogCutShortIsRefusedWithWhatIsWrong)
{
    const std::string whole = CircuitTestLog();
    const std::wstring cut = logs.WriteFile(L"Cut.ld", whole.substr(0, 2500));
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    std::wstring caption, text;
    std::thread user([&] {
        for (int wait = 0; wait < 400; ++wait) {
            if (HWND box = FindWindowW(L"#32770", L"Open Log File")) {
                wchar_t buffer[2048] = {};
                GetDlgItemTextW(box, 0xFFFF, buffer, 2048);
                text = buffer;
                caption = L"Open Log File";
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(25);
        }
    });
    Control()->OpenLogFiles({cut});
    Pump(50);
    user.join();
    EXPECT_EQ(caption, L"Open Log File") << "no message";
    EXPECT_NE(text.find(L"Cut.ld"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"truncated"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(session->GetProfile()->GetFirstRange(), nullptr);
    CSessionChannelProfile* profile = session->GetChannelProfile(false);
    EXPECT_FALSE(profile && profile->ContainsFile(cut)) << "the log counts as open";
    EXPECT_TRUE(Control()->GetDataSources().empty());
    EXPECT_EQ(SendMessageW(DataList(), LVM_GETITEMCOUNT, 0, 0), 0);
}

// On entering the folder the dialog's list has the focus, so its selection
// is the user's to see; a click on one file and Open open that file alone.
TEST_F(LogRoad, TheOpenDialogOpensOnlyTheFileChosen)
{
    for (const wchar_t* name : {L"First.ld", L"Second.ld", L"Third.ld"}) logs.WriteFile(name, CircuitTestLog());
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> focused{false}, answered{false};
    std::thread user([&] {
        open_dialog_answer::Search search{L"Open Log File - ", nullptr};
        for (int wait = 0; wait < 800 && !search.found; ++wait) {
            EnumWindows(open_dialog_answer::FindCaption, reinterpret_cast<LPARAM>(&search));
            if (!search.found) Sleep(25);
        }
        if (!search.found) return;
        HWND dialog = search.found;
        HWND list = nullptr;
        for (int wait = 0; wait < 800 && !list; ++wait) {
            GUITHREADINFO info{sizeof(info)};
            // The folder's file list: the three logs and the road's own.
            auto lists = [&](HWND window) {
                for (const wchar_t* name : {L"First.ld", L"Second.ld", L"Third.ld", L"Spa 23-07.ld"})
                    if (open_dialog_answer::FindFileItem(window, name) < 0) return false;
                return SendMessageW(window, LVM_GETITEMCOUNT, 0, 0) == 4;
            };
            if (GetGUIThreadInfo(uiThread, &info) && info.hwndFocus && IsChild(dialog, info.hwndFocus) &&
                lists(info.hwndFocus))
                list = info.hwndFocus;
            else
                Sleep(25);
        }
        focused = list != nullptr;
        if (!list) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        const int second = open_dialog_answer::FindFileItem(list, L"Second.ld");
        RECT item{LVIR_LABEL};
        SendMessageW(list, LVM_GETITEMRECT, second, reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        // Posted: the list tracks the mouse in a loop of its own.
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        for (int wait = 0; wait < 400 && SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) != 1; ++wait) Sleep(25);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        answered = true;
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(dataselect_cmd::kOpenLogFile, 0), 0);
    PumpUntil([&] { return answered && !Control()->GetDataSources().empty(); });
    user.join();
    EXPECT_TRUE(focused) << "the file list did not have the focus";
    ASSERT_TRUE(answered);
    Pump(20);
    ASSERT_EQ(Control()->GetDataSources().size(), 1u);
    EXPECT_EQ(std::wstring(Control()->GetDataSources().front()->GetPath().c_str()), logs.File(L"Second.ld"));
}

