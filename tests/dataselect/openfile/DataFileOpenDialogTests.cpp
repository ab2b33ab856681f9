// The open-log-file dialog under Xvfb: a folder of logs built by the test is
// shown with its detail columns, filtered by the venue and driver combos,
// sorted by clicks on the header, gathered into the selection and returned
// on OK; new files appear through the folder watcher; renaming moves the side
// file too; the state file carries the columns to the next opening.
#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <atomic>
#include <thread>

#include "AnalysisTestSupport.h"
#include "ControlText.h"
#include "MessagePump.h"
#include "MenuItems.h"
#include "ModalDialogs.h"
#include "LogFolderBuilder.h"
#include "TempFolder.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/DetailChannel.h"
#include "dataselect/openfile/DataFileOpenDialog.h"
#include "dataselect/openfile/DataFileOpenMsgPanel.h"
#include "dataselect/openfile/DataFileOpenOptionsDialog.h"
#include "dataselect/openfile/DataFileOpenVerbHandler.h"
#include "dataselect/openfile/LogFileFolderObserver.h"
#include "ui/controls/VxlExplorerTree.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlListView.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlSplitterPanelBase.h"

namespace {

// Runs the script once the dialog has shown its folder for the first time.
class ScriptedOpenDialog : public CDataFileOpenDialog {
public:
    using CDataFileOpenDialog::CDataFileOpenDialog;
    std::function<void(ScriptedOpenDialog&)> script;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        const bool handled = CDataFileOpenDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
        if (message == kShowMessage && wParam == kFirstRefresh && script) {
            auto run = std::move(script);
            run(*this);
        }
        return handled;
    }
};

std::vector<std::wstring> Headers(HWND list)
{
    std::vector<std::wstring> names;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        names.push_back(text);
    }
    return names;
}

int HeaderIndex(HWND list, const std::wstring& name)
{
    const std::vector<std::wstring> names = Headers(list);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int ArrowOf(HWND list, int index)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

// A real click on the header column.
void ClickHeader(HWND list, int index)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT rect{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
}

// The texts of one column, in list order.
std::vector<std::wstring> ColumnTexts(HWND list, const std::wstring& name)
{
    return ListColumnTexts(list, HeaderIndex(list, name));
}

std::vector<std::wstring> Names(const std::vector<tstring>& paths)
{
    std::vector<std::wstring> names;
    for (const tstring& path : paths) names.push_back(tpath(path).GetFileName());
    return names;
}

void SelectItems(HWND list, const std::vector<int>& items)
{
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int item : items) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    }
}

int ItemOf(HWND list, const std::wstring& fileName)
{
    const std::vector<std::wstring> files = ColumnTexts(list, L"File Name");
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i] == fileName) return static_cast<int>(i);
    return -1;
}

// Chooses the combo's item as the user does: the selection, then the
// notification its parent gets.
void ChooseInCombo(CVxlComboBox* combo, int index)
{
    HWND window = combo->GetHwnd();
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window));
}

std::vector<std::wstring> ComboItems(CVxlComboBox* combo)
{
    return ComboItemTexts(combo->GetHwnd());
}

template <class Button>
void Click(Button* button)
{
    SendMessageW(button->GetHwnd(), BM_CLICK, 0, 0);
}

// A key going down in the window, as the dialog sees it before dispatch,
// with Ctrl held or not; whether the dialog took it.
bool PressKey(CDataFileOpenDialog& dialog, HWND window, WPARAM key, bool control)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{window, WM_KEYDOWN, key, 0};
    const bool consumed = dialog.PreTranslateMessage(&message);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    return consumed;
}

bool WriteText(const tstring& path, const char* text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool wrote = WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr) != FALSE;
    CloseHandle(file);
    return wrote && written == strlen(text);
}

class DataFileOpenDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        GetAppContext()->SetDataTypeRegistry(&registry);
        for (int id : {CLogFileColumn::kVenue, CLogFileColumn::kDriver, CLogFileColumn::kVehicleId})
            CDataFileOpenDialog::FilterText(id).clear();
        // Dates and venues chosen so that each order tells the sort apart.
        const TestLogDetails logs[] = {
            {L"a.ld", "Test", "Spa", "Ann", "V1", "23/07/2006", "14:05:00", 12, 7, 83450},
            {L"b.ld", "Race", "Monza", "Ben", "V2", "21/07/2006", "09:10:00", 0, 0, 0},
            {L"c.ld", "Race", "Spa", "Cid", "V1", "22/07/2006", "16:00:00", 3, 2, 90000},
            {L"d.ld", "Test", "Brno", "Ann", "V3", "24/07/2006", "08:00:00", 0, 0, 0},
        };
        for (const TestLogDetails& log : logs) ASSERT_FALSE(WriteTestLog(logs_.Path(), log).empty());
    }
    void TearDown() override { GetAppContext()->SetDataTypeRegistry(nullptr); }

    tstring Folder() const { return tstring(logs_.Path().c_str()); }

    CDataTypeRegistry registry;
    TempFolder logs_;
};

} // namespace

TEST_F(DataFileOpenDialogTest, AFolderOfLogsIsListedWithItsDetailColumnsFilteredAndSorted)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    bool ran = false;
    dialog.script = [&](ScriptedOpenDialog& running) {
        ran = true;
        HWND list = running.GetLogFilesList()->GetHwnd();
        ASSERT_NE(list, nullptr);
        // Every choosable visible column of the default set, in order; "Date"
        // and "Time" only in the details list.
        const std::vector<std::wstring> expectedHeaders = {
            L"Event",       L"Venue",          L"Driver",     L"Vehicle Id", L"Vehicle Desc", L"Session",
            L"Date and Time", L"Fastest Lap",  L"Fastest Lap No", L"Total Laps", L"Engine",   L"Comment",
            L"File Name",   L"File Size",      L"Device",     L"Serial No",  L"Version",      L"Logging"};
        EXPECT_EQ(Headers(list), expectedHeaders);
        EXPECT_EQ(ArrowOf(list, HeaderIndex(list, L"Date and Time")), HDF_SORTUP);
        // Sorted by date and time; after the first scan the newest file alone
        // is selected.
        EXPECT_EQ(ColumnTexts(list, L"File Name"), (std::vector<std::wstring>{L"b.ld", L"c.ld", L"a.ld", L"d.ld"}));
        EXPECT_EQ(ColumnTexts(list, L"Venue"), (std::vector<std::wstring>{L"Monza", L"Spa", L"Spa", L"Brno"}));
        EXPECT_EQ(ColumnTexts(list, L"Total Laps"), (std::vector<std::wstring>{L"", L"3", L"12", L""}));
        EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        CVxlComboBox* venues = running.GetFilterCombo(CLogFileColumn::kVenue);
        CVxlComboBox* drivers = running.GetFilterCombo(CLogFileColumn::kDriver);
        EXPECT_EQ(ComboItems(venues), (std::vector<std::wstring>{L"(All Venues)", L"Brno", L"Monza", L"Spa"}));
        EXPECT_EQ(ComboItems(drivers), (std::vector<std::wstring>{L"(All Drivers)", L"Ann", L"Ben", L"Cid"}));
        EXPECT_FALSE(running.GetResetButton(CLogFileColumn::kVenue)->IsVisible());

        // Venue "Spa": two files, still by date.
        ChooseInCombo(venues, 3);
        EXPECT_EQ(ColumnTexts(list, L"File Name"), (std::vector<std::wstring>{L"c.ld", L"a.ld"}));
        EXPECT_TRUE(running.GetResetButton(CLogFileColumn::kVenue)->IsVisible());

        // Clicks on "Driver": ascending, then descending; the old arrow goes.
        const int driverColumn = HeaderIndex(list, L"Driver");
        ClickHeader(list, driverColumn);
        EXPECT_EQ(ColumnTexts(list, L"Driver"), (std::vector<std::wstring>{L"Ann", L"Cid"}));
        EXPECT_EQ(ArrowOf(list, driverColumn), HDF_SORTUP);
        EXPECT_EQ(ArrowOf(list, HeaderIndex(list, L"Date and Time")), 0);
        ClickHeader(list, driverColumn);
        EXPECT_EQ(ColumnTexts(list, L"Driver"), (std::vector<std::wstring>{L"Cid", L"Ann"}));
        EXPECT_EQ(ArrowOf(list, driverColumn), HDF_SORTDOWN);

        // One file selected: its details, a row per detail column in id order.
        SelectItems(list, {ItemOf(list, L"a.ld")});
        HWND details = running.GetDetailsList()->GetHwnd();
        ASSERT_EQ(SendMessageW(details, LVM_GETITEMCOUNT, 0, 0), 19);
        EXPECT_EQ(ListCellText(details, 1, 0), L"Venue");
        EXPECT_EQ(ListCellText(details, 1, 1), L"Spa");
        EXPECT_EQ(ListCellText(details, 2, 1), L"Ann");
        EXPECT_EQ(ListCellText(details, 6, 0), L"Date");
        EXPECT_EQ(ListCellText(details, 9, 0), L"Fastest Lap No");
        EXPECT_EQ(ListCellText(details, 9, 1), L"7");
        // Every property name shows whole: its column is as wide as the
        // longest name with the list's margins.
        const int nameColumn = static_cast<int>(SendMessageW(details, LVM_GETCOLUMNWIDTH, 0, 0));
        for (int row = 0; row < 19; ++row) {
            const std::wstring name = ListCellText(details, row, 0);
            const int needs = static_cast<int>(SendMessageW(details, LVM_GETSTRINGWIDTHW, 0,
                                                            reinterpret_cast<LPARAM>(name.c_str()))) + 12;
            EXPECT_GE(nameColumn, needs) << name;
        }

        // Venue "Spa" and driver "Ben": nothing left, the message instead.
        ChooseInCombo(drivers, 2);
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_EQ(running.GetSwitchPanel()->GetActiveIndex(), 1);
        EXPECT_EQ(std::wstring(running.GetMessagePanel()->GetLabel()),
                  L"The current filter criteria excludes all log files in the this folder");
        EXPECT_FALSE(running.GetOkButton()->IsEnabled());

        // The reset button clears the driver filter.
        Click(running.GetResetButton(CLogFileColumn::kDriver));
        EXPECT_EQ(running.GetSwitchPanel()->GetActiveIndex(), 0);
        EXPECT_EQ(ColumnTexts(list, L"Venue"), (std::vector<std::wstring>{L"Spa", L"Spa"}));

        // An empty folder says so.
        TempFolder empty;
        running.ChangeFolder(tstring(empty.Path().c_str()));
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_EQ(std::wstring(running.GetMessagePanel()->GetLabel()), L"There are no log files in this folder");
        // The venue chosen before stays chosen although no file has it.
        EXPECT_EQ(ComboItems(venues), (std::vector<std::wstring>{L"(All Venues)", L"Spa"}));
        EXPECT_EQ(SendMessageW(venues->GetHwnd(), CB_GETCURSEL, 0, 0), 1);
        running.ChangeFolder(Folder());
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog.GetSelectedFiles().empty());
    // The venue filter is kept for the next opening in this run.
    EXPECT_EQ(CDataFileOpenDialog::FilterText(CLogFileColumn::kVenue), tstring(L"Spa"));
}

// The newest log by its date and time is the one selected (and focused)
// whenever nothing else is: at the first showing, after a rescan and after a
// filter that leaves the selection out; Open then takes that log alone.
// Logs that do not tell when they were made leave nothing selected.
TEST_F(DataFileOpenDialogTest, TheNewestLogAloneIsSelectedWhenNothingElseIsAndOpenTakesIt)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    struct {
        std::vector<std::wstring> first, rescanned, filtered;
        int focused = -1;
        bool openWithNone = true;
    } seen;
    dialog.script = [&](ScriptedOpenDialog& running) {
        CDataFileOpenLogFilesLV* files = running.GetLogFilesList();
        HWND list = files->GetHwnd();
        auto selectedNames = [&] {
            std::vector<tstring> paths;
            files->GetSelectedPaths(paths);
            return Names(paths);
        };
        seen.first = selectedNames();
        seen.focused = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        // Nothing selected, then a rescan: the newest again.
        SelectItems(list, {});
        running.Refresh();
        seen.rescanned = selectedNames();
        // Spa leaves d.ld (Brno) out: the newest of Spa's.
        ChooseInCombo(running.GetFilterCombo(CLogFileColumn::kVenue), 3);
        seen.filtered = selectedNames();
        // A folder of logs without dates: none selected, Open not offered.
        TempFolder undated;
        WriteTestLog(undated.Path(), {L"x.ld", "Test", "Spa", "Ann", "V1", "", ""});
        WriteTestLog(undated.Path(), {L"y.ld", "Test", "Spa", "Ben", "V1", "", ""});
        running.ChangeFolder(tstring(undated.Path().c_str()));
        seen.openWithNone = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) != 2 || running.GetOkButton()->IsEnabled() ||
                            !selectedNames().empty();
        running.ChangeFolder(Folder());
        Click(running.GetOkButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // d.ld of 24/07/2006 is the newest; of the Spa logs, a.ld of 23/07/2006.
    EXPECT_EQ(seen.first, std::vector<std::wstring>{L"d.ld"});
    EXPECT_EQ(seen.focused, 3);   // the last row: the list is sorted by date
    EXPECT_EQ(seen.rescanned, std::vector<std::wstring>{L"d.ld"});
    EXPECT_EQ(seen.filtered, std::vector<std::wstring>{L"a.ld"});
    EXPECT_FALSE(seen.openWithNone);
    EXPECT_EQ(Names(dialog.GetSelectedFiles()), std::vector<std::wstring>{L"a.ld"});
}

TEST_F(DataFileOpenDialogTest, GatheredFilesAreReturnedInTheirOrderAndADoubleClickConfirmsWithoutThem)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        SelectItems(list, {ItemOf(list, L"d.ld")});
        EXPECT_TRUE(running.GetAddButton()->IsEnabled());
        Click(running.GetAddButton());
        SelectItems(list, {ItemOf(list, L"b.ld"), ItemOf(list, L"d.ld")});
        Click(running.GetAddButton());   // d.ld is there already: added once
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"d.ld", L"b.ld"}));
        // Whatever the log-file list selects, OK gives the gathered files.
        SelectItems(list, {ItemOf(list, L"a.ld")});
        EXPECT_TRUE(running.GetOkButton()->IsEnabled());
        Click(running.GetOkButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(Names(dialog.GetSelectedFiles()), (std::vector<std::wstring>{L"d.ld", L"b.ld"}));
    EXPECT_EQ(dialog.GetFolder(), Folder());

    ScriptedOpenDialog hidden(nullptr, Folder());
    hidden.script = [&](ScriptedOpenDialog& running) {
        running.ShowSelected(false);
        HWND list = running.GetLogFilesList()->GetHwnd();
        SelectItems(list, {ItemOf(list, L"c.ld"), ItemOf(list, L"a.ld")});
        NMITEMACTIVATE activate{};
        activate.hdr.hwndFrom = list;
        activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
        activate.hdr.code = LVN_ITEMACTIVATE;
        activate.iItem = ItemOf(list, L"c.ld");
        SendMessageW(GetParent(list), WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
    };
    EXPECT_EQ(hidden.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(Names(hidden.GetSelectedFiles()), (std::vector<std::wstring>{L"c.ld", L"a.ld"}));
}

TEST_F(DataFileOpenDialogTest, NewFilesAppearThroughTheWatcherAndRenamingMovesTheSideFile)
{
    ASSERT_TRUE(WriteSideFileDetail(logs_.File(L"a.ld"), L"Driver", L"Ann Side"));
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
        WriteTestLog(logs_.Path(), {L"e.ld", "Test", "Spa", "Eve", "V4", "25/07/2006", "10:00:00"});
        EXPECT_TRUE(PumpUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 5; }, 5000));
        EXPECT_EQ(ColumnTexts(list, L"File Name").back(), L"e.ld");

        CLogFileEntry* a = running.GetLogFilesList()->GetEntry(ItemOf(list, L"a.ld"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetText(CLogFileColumn::kDriver), tstring(L"Ann Side"));
        EXPECT_TRUE(running.RenameFileTo(a, tstring(logs_.File(L"renamed.ld").c_str())));
        EXPECT_TRUE(PumpUntil([&] { return ItemOf(list, L"renamed.ld") >= 0; }, 5000));
        EXPECT_EQ(ItemOf(list, L"a.ld"), -1);
        // The side file came along: the renamed log still reads its driver from it.
        CLogFileEntry* renamed = running.GetLogFilesList()->GetEntry(ItemOf(list, L"renamed.ld"));
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(renamed->GetText(CLogFileColumn::kDriver), tstring(L"Ann Side"));
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_EQ(GetFileAttributesW(logs_.File(L"a.ld").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(logs_.File(L"a.ldx").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(logs_.File(L"renamed.ldx").c_str()), INVALID_FILE_ATTRIBUTES);
}

namespace {

// A sink whose stop outlasts the watcher's wait for its thread, until the
// test releases it; it passes everything on to the dialog's sink.
class StallingSink final : public CVxlFileObserver::IEvents {
public:
    StallingSink(CVxlFileObserver::IEvents* inner, HANDLE release, HANDLE stopped)
        : m_inner(inner), m_release(release), m_stopped(stopped)
    {
    }
    void OnStart() override { m_inner->OnStart(); }
    void OnStop() override
    {
        WaitForSingleObject(m_release, 20000);
        m_inner->OnStop();
        SetEvent(m_stopped);
    }
    void OnChange() override { m_inner->OnChange(); }
    void Delete() override { delete this; }

private:
    CVxlFileObserver::IEvents* m_inner;   // not owned
    HANDLE m_release;
    HANDLE m_stopped;
};

} // namespace

// A watcher thread that does not stop in time is left running with its sink;
// the sink must not reach the dialog once the dialog has gone.
TEST_F(DataFileOpenDialogTest, ASinkLeftBehindByAStuckWatcherFindsNoDialog)
{
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto dialog = std::make_unique<ScriptedOpenDialog>(nullptr, Folder());
    auto* sink = new CVxlLogFileFolderObserver(dialog->GetChangeTarget(), nullptr);
    ASSERT_NE(sink->GetHwnd(), nullptr);
    EXPECT_EQ(sink->GetDialog(), dialog.get());
    {
        CVxlFileObserver watcher(new StallingSink(sink, release, stopped));
        watcher.AddFolder(Folder(), CDataFileOpenDialog::kWatchedChanges);
    }   // gives up on the thread after its wait
    EXPECT_EQ(WaitForSingleObject(stopped, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    dialog.reset();
    EXPECT_EQ(sink->GetDialog(), nullptr);
    // A change the thread still reports reaches no dialog.
    sink->OnChange();
    PumpFor(100);
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(stopped, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    sink->Delete();
    CloseHandle(release);
    CloseHandle(stopped);
}

// The change message is a plain application message any program can post
// to the sink's window: what it carries is never taken as the sink.
TEST_F(DataFileOpenDialogTest, AStrayChangeMessageCarryingAWildPointerIsHarmless)
{
    auto dialog = std::make_unique<ScriptedOpenDialog>(nullptr, Folder());
    auto* sink = new CVxlLogFileFolderObserver(dialog->GetChangeTarget(), nullptr);
    ASSERT_NE(sink->GetHwnd(), nullptr);
    for (LPARAM wild : {LPARAM(0x10), LPARAM(0x7FFF0000DEAD), LPARAM(-1)})
        PostMessageW(sink->GetHwnd(), CVxlLogFileFolderObserver::kChangeMessage, 0, wild);
    PumpFor(100);
    EXPECT_EQ(sink->GetDialog(), dialog.get());
    sink->Delete();
}

TEST_F(DataFileOpenDialogTest, TheStateFileCarriesColumnsAndSortToTheNextOpeningAndADamagedOneIsSkipped)
{
    TempFolder projects;
    SessionFixture fixture(projects, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    {
        ScriptedOpenDialog first(session, Folder());
        first.script = [&](ScriptedOpenDialog& running) {
            running.SetColumnVisible(0, false);   // "Event"
            HWND list = running.GetLogFilesList()->GetHwnd();
            ClickHeader(list, HeaderIndex(list, L"Driver"));
            Click(running.GetCancelButton());   // Cancel saves as well
        };
        EXPECT_EQ(first.DoModal(), CVxlBaseDialog::kEndedByCancel);
    }
    const tstring statePath = CDataFileOpenState::GetPath(session->GetSessionFolder());
    ASSERT_NE(GetFileAttributesW(statePath.c_str()), INVALID_FILE_ATTRIBUTES);
    {
        ScriptedOpenDialog second(session, Folder());
        EXPECT_TRUE(second.GetStateError().empty());
        second.script = [&](ScriptedOpenDialog& running) {
            HWND list = running.GetLogFilesList()->GetHwnd();
            EXPECT_EQ(HeaderIndex(list, L"Event"), -1);
            EXPECT_EQ(ArrowOf(list, HeaderIndex(list, L"Driver")), HDF_SORTUP);
            EXPECT_EQ(ColumnTexts(list, L"Driver"), (std::vector<std::wstring>{L"Ann", L"Ann", L"Ben", L"Cid"}));
            Click(running.GetCancelButton());
        };
        EXPECT_EQ(second.DoModal(), CVxlBaseDialog::kEndedByCancel);
    }
    // A damaged file is reported and the default columns are used.
    ASSERT_TRUE(WriteText(statePath, "<FileOpen><Detail Index="));
    ScriptedOpenDialog third(session, Folder());
    EXPECT_FALSE(third.GetStateError().empty());
    EXPECT_EQ(third.GetColumns().size(), 20u);
    third.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        EXPECT_EQ(HeaderIndex(list, L"Event"), 0);
        EXPECT_EQ(ArrowOf(list, HeaderIndex(list, L"Date and Time")), HDF_SORTUP);
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(third.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

// A stored layout that shows no column would list no file, with no header
// left to bring a column back: the default columns serve instead.
TEST_F(DataFileOpenDialogTest, AStateFileShowingNoColumnGivesTheDefaultColumns)
{
    const char* const texts[] = {
        "<FileOpen ShowFolders=\"1\"/>",
        "<FileOpen><Detail Index=\"1\" Order=\"0\" Name=\"Venue\" Width=\"80\" Flags=\"1\"/></FileOpen>",
    };
    TempFolder projects;
    SessionFixture fixture(projects, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    const tstring statePath = CDataFileOpenState::GetPath(session->GetSessionFolder());
    SHCreateDirectoryExW(nullptr, session->GetSessionFolder().c_str(), nullptr);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(WriteText(statePath, text));
        ScriptedOpenDialog dialog(session, Folder());
        EXPECT_EQ(dialog.GetColumns().size(), 20u);
        dialog.script = [&](ScriptedOpenDialog& running) {
            HWND list = running.GetLogFilesList()->GetHwnd();
            EXPECT_EQ(HeaderIndex(list, L"Event"), 0);
            EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
            Click(running.GetCancelButton());
        };
        EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    }
}

namespace {

// A drag with the mouse as the list gets it while it holds the capture:
// begin, a move over the point (screen coordinates), the release.
void DragSelectedOver(HWND list, POINT screen)
{
    NMLISTVIEW begin{};
    begin.hdr.hwndFrom = list;
    begin.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    begin.hdr.code = LVN_BEGINDRAG;
    begin.iItem = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    SendMessageW(GetParent(list), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    POINT client = screen;
    ScreenToClient(list, &client);
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
}

void ReleaseDrag(HWND list, POINT screen)
{
    POINT client = screen;
    ScreenToClient(list, &client);
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

void DragSelectedTo(HWND list, POINT screen)
{
    DragSelectedOver(list, screen);
    ReleaseDrag(list, screen);
}

POINT CentreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class ScriptedOptionsDialog : public CDataFileOpenOptionsDialog {
public:
    using CDataFileOpenOptionsDialog::CDataFileOpenOptionsDialog;
    std::function<void(ScriptedOptionsDialog&)> script;
    bool OnInitDialog() override
    {
        const bool result = CDataFileOpenOptionsDialog::OnInitDialog();
        if (script) PostMessage(WM_APP + 77, 0, 0);
        return result;
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (message == WM_APP + 77 && script) {
            auto run = std::move(script);
            run(*this);
            return true;
        }
        return CDataFileOpenOptionsDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }
};

} // namespace

// A rescan while files are dragged frees the entries the drag carries: the
// drag ends there, and the later release drops nothing.
TEST_F(DataFileOpenDialogTest, RescanDuringDragEndsTheDrag)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        SelectItems(list, {ItemOf(list, L"b.ld")});
        DragSelectedOver(list, CentreOf(selected));
        running.Refresh();
        EXPECT_NE(GetCapture(), list);
        ReleaseDrag(list, CentreOf(selected));
        EXPECT_EQ(SendMessageW(selected, LVM_GETITEMCOUNT, 0, 0), 0);

        // The capture taken away mid-drag ends the drag without a drop.
        SelectItems(list, {ItemOf(list, L"b.ld")});
        DragSelectedOver(list, CentreOf(selected));
        SetCapture(selected);
        ReleaseCapture();
        ReleaseDrag(list, CentreOf(selected));
        EXPECT_EQ(SendMessageW(selected, LVM_GETITEMCOUNT, 0, 0), 0);

        // A drag begun after the rescan works again.
        SelectItems(list, {ItemOf(list, L"b.ld")});
        DragSelectedTo(list, CentreOf(selected));
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"b.ld"}));
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

TEST_F(DataFileOpenDialogTest, FilesAreDraggedIntoAndOutOfTheSelection)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        SelectItems(list, {ItemOf(list, L"c.ld"), ItemOf(list, L"a.ld")});
        DragSelectedTo(list, CentreOf(selected));
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"c.ld", L"a.ld"}));
        EXPECT_EQ(SendMessageW(selected, LVM_GETSELECTEDCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);

        // Released over the list it came from: nothing happens.
        SelectItems(list, {ItemOf(list, L"b.ld")});
        DragSelectedTo(list, CentreOf(list));
        EXPECT_EQ(SendMessageW(selected, LVM_GETITEMCOUNT, 0, 0), 2);

        // Out of the selection: dropped anywhere else, the file leaves it;
        // dropped on the selection itself, it stays.
        SelectItems(selected, {0});
        DragSelectedTo(selected, CentreOf(selected));
        EXPECT_EQ(SendMessageW(selected, LVM_GETITEMCOUNT, 0, 0), 2);
        SelectItems(selected, {0});
        DragSelectedTo(selected, CentreOf(running.GetExplorerTree()->GetHwnd()));
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"a.ld"}));

        // A record that no drag of this process made is refused.
        EXPECT_EQ(SendMessageW(selected, WM_DRAG_OVER, 0, reinterpret_cast<LPARAM>(&running)), 1);
        EXPECT_EQ(SendMessageW(selected, WM_DRAG_DROP, 0, 12345), 1);
        EXPECT_EQ(SendMessageW(selected, LVM_GETITEMCOUNT, 0, 0), 1);
        Click(running.GetOkButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(Names(dialog.GetSelectedFiles()), (std::vector<std::wstring>{L"a.ld"}));
}

TEST_F(DataFileOpenDialogTest, TheOptionsDialogChoosesAndOrdersTheVisibleColumns)
{
    CLogFileColumns columns;
    columns.CreateDefault();
    columns.Find(0)->SetVisible(false);    // Event
    columns.Find(13)->SetVisible(false);   // Comment
    ScriptedOptionsDialog options(columns);
    options.script = [&](ScriptedOptionsDialog& running) {
        HWND available = running.GetAvailableList()->GetHwnd();
        HWND visible = running.GetVisibleList()->GetHwnd();
        EXPECT_EQ(ListColumnTexts(available, 0), (std::vector<std::wstring>{L"Comment", L"Event"}));
        const std::vector<std::wstring> shown = ListColumnTexts(visible, 0);
        ASSERT_EQ(shown.size(), 16u);
        EXPECT_EQ(shown.front(), L"Venue");
        EXPECT_EQ(shown.back(), L"Logging");

        SelectItems(available, {1});
        running.Add();   // "Event" joins at the end, selected
        EXPECT_EQ(ListColumnTexts(available, 0), (std::vector<std::wstring>{L"Comment"}));
        ASSERT_EQ(ListColumnTexts(visible, 0).size(), 17u);
        EXPECT_EQ(ListColumnTexts(visible, 0).back(), L"Event");
        EXPECT_EQ(SendMessageW(visible, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 16);

        SelectItems(visible, {0});
        running.MoveUp();   // already first: nothing
        EXPECT_EQ(ListColumnTexts(visible, 0).front(), L"Venue");
        running.MoveDown();
        EXPECT_EQ(ListColumnTexts(visible, 0)[0], L"Driver");
        EXPECT_EQ(ListColumnTexts(visible, 0)[1], L"Venue");
        SelectItems(visible, {16});
        running.MoveDown();   // already last: nothing
        EXPECT_EQ(ListColumnTexts(visible, 0).back(), L"Event");

        const int dateAndTime = 5;   // Driver, Venue, Vehicle Id, Vehicle Desc, Session, Date and Time
        EXPECT_EQ(ListColumnTexts(visible, 0)[dateAndTime], L"Date and Time");
        // Only the fixed column carries the picture.
        EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(visible, LVSIL_SMALL)), 1);
        for (int item = 0; item < static_cast<int>(ListColumnTexts(visible, 0).size()); ++item) {
            LVITEMW record{};
            record.mask = LVIF_IMAGE;
            record.iItem = item;
            SendMessageW(visible, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
            EXPECT_EQ(record.iImage, item == dateAndTime ? 0 : I_IMAGENONE) << item;
        }
        SelectItems(visible, {dateAndTime});
        running.Remove();   // fixed: stays
        EXPECT_EQ(ListColumnTexts(visible, 0).size(), 17u);
        SelectItems(visible, {1});
        running.Remove();   // "Venue" leaves
        EXPECT_EQ(ListColumnTexts(available, 0), (std::vector<std::wstring>{L"Comment", L"Venue"}));
        Click(running.GetOkButton());
    };
    ASSERT_EQ(options.DoModal(), CVxlBaseDialog::kEndedByOK);
    const CLogFileColumns& result = options.GetColumns();
    EXPECT_FALSE(result.Find(1)->IsVisible());
    EXPECT_TRUE(result.Find(0)->IsVisible());
    EXPECT_GT(result.Find(0)->GetOrder(), result.Find(19)->GetOrder());
    EXPECT_LT(result.Find(2)->GetOrder(), result.Find(3)->GetOrder());
    EXPECT_TRUE(result.Find(6)->IsVisible());
    // Visible choosable columns come first in the order.
    int lastVisible = -1, firstHidden = 1000;
    for (const auto& column : result) {
        if (!column->IsChoosable()) continue;
        if (column->IsVisible()) lastVisible = std::max(lastVisible, column->GetOrder());
        else firstHidden = std::min(firstHidden, column->GetOrder());
    }
    EXPECT_LT(lastVisible, firstHidden);
}

// A state file that lists only some of the twenty columns: the others are
// kept hidden, so the options dialog still offers every column not shown.
TEST_F(DataFileOpenDialogTest, ColumnsAStateFileLeavesOutCanBeChosenAgain)
{
    TempFolder projects;
    SessionFixture fixture(projects, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    SHCreateDirectoryExW(nullptr, session->GetSessionFolder().c_str(), nullptr);
    ASSERT_TRUE(WriteText(CDataFileOpenState::GetPath(session->GetSessionFolder()),
                          "<FileOpen>"
                          "<Detail Index=\"14\" Order=\"0\" Name=\"File Name\" Width=\"90\" Flags=\"11\"/>"
                          "<Detail Index=\"1\" Order=\"1\" Name=\"Venue\" Width=\"70\" Flags=\"11\"/>"
                          "</FileOpen>"));
    ScriptedOpenDialog dialog(session, Folder());
    EXPECT_TRUE(dialog.GetStateError().empty());
    ASSERT_EQ(dialog.GetColumns().size(), 20u);
    dialog.script = [&](ScriptedOpenDialog& running) {
        // The fixed column cannot be hidden: it comes back shown, after the others.
        EXPECT_EQ(Headers(running.GetLogFilesList()->GetHwnd()),
                  (std::vector<std::wstring>{L"File Name", L"Venue", L"Date and Time"}));
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);

    ScriptedOptionsDialog options(dialog.GetColumns());
    options.script = [&](ScriptedOptionsDialog& running) {
        // The choosable defaults not shown, by name.
        EXPECT_EQ(ListColumnTexts(running.GetAvailableList()->GetHwnd(), 0),
                  (std::vector<std::wstring>{L"Comment", L"Device", L"Driver", L"Engine", L"Event",
                                             L"Fastest Lap", L"Fastest Lap No", L"File Size", L"Logging", L"Serial No",
                                             L"Session", L"Total Laps", L"Vehicle Desc", L"Vehicle Id", L"Version"}));
        EXPECT_EQ(ListColumnTexts(running.GetVisibleList()->GetHwnd(), 0),
                  (std::vector<std::wstring>{L"File Name", L"Venue", L"Date and Time"}));
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(options.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

TEST_F(DataFileOpenDialogTest, TheShellMenusVerbsOpenAsAndDeleteAreHandledByTheDialog)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        CLogFileEntry* b = running.GetLogFilesList()->GetEntry(ItemOf(list, L"b.ld"));
        {
            CVerbHandler verbs(b, &running);
            EXPECT_TRUE(verbs.HandleVerb("OpenAs"));   // gathered, no other program started
            EXPECT_TRUE(verbs.HasChanged());
            EXPECT_FALSE(verbs.HandleVerb("properties"));
            EXPECT_FALSE(verbs.HandleVerb(nullptr));
        }
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"b.ld"}));
        {
            CVerbHandler verbs(nullptr, &running);
            EXPECT_FALSE(verbs.HandleVerb("openas") && verbs.HasChanged());
            // The shell deletes; the dialog rescans when the menu is done.
            EXPECT_FALSE(verbs.HandleVerb("delete"));
            EXPECT_TRUE(verbs.HasChanged());
            DeleteFileW(logs_.File(L"d.ld").c_str());
        }
        EXPECT_EQ(ItemOf(list, L"d.ld"), -1);
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
        // The gathered file stays gathered across the rescan.
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"b.ld"}));
        Click(running.GetOkButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(Names(dialog.GetSelectedFiles()), (std::vector<std::wstring>{L"b.ld"}));
}

// The shell's menu runs its own message loop, in which the folder watcher may
// rescan: a verb chosen afterwards acts on the file as the rescan found it,
// and on nothing when the file went.
TEST_F(DataFileOpenDialogTest, AVerbAfterARescanActsOnTheFileAsItIsNow)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        {
            CVerbHandler verbs(running.GetLogFilesList()->GetEntry(ItemOf(list, L"b.ld")), &running);
            running.Refresh();
            EXPECT_TRUE(verbs.HandleVerb("openas"));
        }
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"b.ld"}));
        {
            CVerbHandler verbs(running.GetLogFilesList()->GetEntry(ItemOf(list, L"a.ld")), &running);
            DeleteFileW(logs_.File(L"a.ld").c_str());
            running.Refresh();
            EXPECT_TRUE(verbs.HandleVerb("openas"));
            EXPECT_FALSE(verbs.HasChanged());
        }
        EXPECT_EQ(ColumnTexts(selected, L"File Name"), (std::vector<std::wstring>{L"b.ld"}));
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

namespace {

// Answers the first message box with the caption by OK, keeping its text.
struct MessageBoxAnswer {
    static inline std::wstring caption;
    static inline std::wstring text;
    static void CALLBACK Check(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND box = FindWindowW(L"#32770", caption.c_str());
        if (!box) return;
        KillTimer(nullptr, timer);
        wchar_t buffer[512] = {};
        EnumChildWindows(
            box,
            [](HWND child, LPARAM out) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(child, name, 16);
                if (lstrcmpiW(name, L"Static") == 0 && GetWindowTextLengthW(child) > 0) {
                    GetWindowTextW(child, reinterpret_cast<wchar_t*>(out), 512);
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(buffer));
        text = buffer;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
};

// A Circuit session in which the log is open.
struct SessionWithOpenLog {
    explicit SessionWithOpenLog(const std::wstring& path) : open(path.c_str())
    {
        channels->AddItem(std::make_unique<CSessionChannelProfile::CLoggedItem>(open, nullptr));
    }
    TempFolder projects;
    SessionFixture fixture{projects, L"Circuit"};
    CSessionChannelProfile* channels = fixture.session->GetChannelProfile(true);
    tstring open;
};

int ImageOf(HWND list, int item)
{
    LVITEMW record{};
    record.mask = LVIF_IMAGE;
    record.iItem = item;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    return record.iImage;
}

} // namespace

TEST_F(DataFileOpenDialogTest, AFileAlreadyOpenInTheSessionCannotBeGatheredOrConfirmed)
{
    SessionWithOpenLog session(logs_.File(L"a.ld"));
    SessionFixture& fixture = session.fixture;
    const tstring& open = session.open;

    ScriptedOpenDialog dialog(fixture.session.Get(), Folder());
    bool stayedOpen = false;
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        EXPECT_EQ(ImageOf(list, ItemOf(list, L"a.ld")), CDataFileOpenLV::kAlreadyOpen);
        EXPECT_EQ(ImageOf(list, ItemOf(list, L"b.ld")), CDataFileOpenLV::kCanBeAdded);
        SelectItems(list, {ItemOf(list, L"a.ld")});
        EXPECT_FALSE(running.GetAddButton()->IsEnabled());
        SelectItems(list, {ItemOf(list, L"b.ld")});
        Click(running.GetAddButton());
        EXPECT_EQ(ImageOf(list, ItemOf(list, L"b.ld")), CDataFileOpenLV::kInSelection);
        running.ShowSelected(false);   // OK takes the log-file list's selection again

        MessageBoxAnswer::caption = L"Add File";
        MessageBoxAnswer::text.clear();
        SetTimer(nullptr, 0, 100, &MessageBoxAnswer::Check);
        SelectItems(list, {ItemOf(list, L"a.ld"), ItemOf(list, L"c.ld")});
        Click(running.GetOkButton());
        stayedOpen = IsWindow(running.GetHwnd()) && running.GetEndCode() == 0;
        EXPECT_EQ(MessageBoxAnswer::text, L"The file '" + std::wstring(open.c_str()) + L"' is already open.");
        EXPECT_EQ(SendMessageW(selected, LVM_GETITEMCOUNT, 0, 0), 1);
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_TRUE(stayedOpen);
}

TEST_F(DataFileOpenDialogTest, PaneKeysColumnWidthsAndTheMessageBox)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND selected = running.GetSelectedList()->GetHwnd();
        auto press = [&](WPARAM key, bool control) { return PressKey(running, list, key, control); };
        // Ctrl+S hides the empty selection pane and shows it again; with a
        // file gathered it stays.
        EXPECT_TRUE(press('S', true));
        EXPECT_FALSE(running.IsSelectedShown());
        EXPECT_FALSE(IsWindowVisible(selected));
        EXPECT_TRUE(press('S', true));
        EXPECT_TRUE(running.IsSelectedShown());
        SelectItems(list, {0});
        Click(running.GetAddButton());
        // Show Selected is off while files are gathered: its key leaves the
        // pane as it is.
        EXPECT_FALSE(running.GetActions()->FindAction(14093)->IsEnabled());
        press('S', true);
        EXPECT_TRUE(running.IsSelectedShown());
        EXPECT_TRUE(IsWindowVisible(selected));
        EXPECT_FALSE(press('S', false));

        // F5 rescans at once (no messages are dispatched meanwhile, so the
        // watcher cannot have done it).
        WriteTestLog(logs_.Path(), {L"f.ld", "Test", "Spa", "Fay", "V5", "26/07/2006", "10:00:00"});
        EXPECT_EQ(ItemOf(list, L"f.ld"), -1);
        EXPECT_TRUE(press(VK_F5, false));
        EXPECT_GE(ItemOf(list, L"f.ld"), 0);
        EXPECT_EQ(ColumnTexts(selected, L"File Name").size(), 1u);

        // A width dragged in the log-file list reaches the selection list.
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        RECT first{};
        SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        const int y = (first.top + first.bottom) / 2;
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.right - 1, y));
        SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.right + 40, y));
        SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(first.right + 40, y));
        const int dragged = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
        EXPECT_GT(dragged, first.right - first.left);
        EXPECT_EQ(SendMessageW(selected, LVM_GETCOLUMNWIDTH, 0, 0), dragged);

        // The message panel: the text beside the warning icon, in a box 8
        // pixels in from the top-left corner.
        TempFolder empty;
        running.ChangeFolder(tstring(empty.Path().c_str()));
        CDataFileOpenMsgPanel* panel = running.GetMessagePanel();
        UpdateWindow(panel->GetHwnd());
        const RECT box = panel->GetBoxRect();
        const RECT text = panel->GetTextRect();
        EXPECT_EQ(box.left, 8);
        EXPECT_EQ(box.top, 8);
        EXPECT_EQ(text.left, box.left + 4 + GetSystemMetrics(SM_CXICON) + 4);
        EXPECT_GT(text.right, text.left);
        EXPECT_LE(text.right + 4, box.right);
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

// Each pane key hides its pane together with the splitter's bar, the other
// pane taking the whole splitter, and shows both again.
TEST_F(DataFileOpenDialogTest, AHiddenPaneTakesItsSplitterBarWithIt)
{
    struct Case {
        WPARAM key;
        const char* splitter;
        bool secondHidden;
    };
    const Case cases[] = {{'F', "TreeSplitter", false}, {'S', "LogfilesSplitter", true}, {'D', "DetailsSplitter", true}};
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.splitter);
            auto* splitter = dynamic_cast<CVxlSplitterPanelBase*>(running.FindControl(c.splitter));
            ASSERT_NE(splitter, nullptr);
            HWND hidden = (c.secondHidden ? splitter->GetSecondView() : splitter->GetFirstView())->GetHwnd();
            HWND kept = (c.secondHidden ? splitter->GetFirstView() : splitter->GetSecondView())->GetHwnd();
            RECT client{};
            GetClientRect(splitter->GetHwnd(), &client);
            const auto keptRect = [&] {
                RECT rect{};
                GetWindowRect(kept, &rect);
                MapWindowPoints(nullptr, splitter->GetHwnd(), reinterpret_cast<POINT*>(&rect), 2);
                return rect;
            };
            const auto press = [&] { EXPECT_TRUE(PressKey(running, running.GetLogFilesList()->GetHwnd(), c.key, true)); };
            press();
            EXPECT_FALSE(IsWindowVisible(hidden));
            RECT bar = splitter->GetBarRect();
            EXPECT_TRUE(IsRectEmpty(&bar));
            RECT fill = keptRect();
            EXPECT_TRUE(EqualRect(&fill, &client));
            press();
            EXPECT_TRUE(IsWindowVisible(hidden));
            bar = splitter->GetBarRect();
            EXPECT_FALSE(IsRectEmpty(&bar));
            fill = keptRect();
            EXPECT_FALSE(EqualRect(&fill, &client));
        }
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

namespace {

// A pane's size along its splitter's axis: width for side-by-side panes,
// height for stacked ones.
int PaneExtent(CVxlSplitterPanelBase* splitter, bool second)
{
    RECT rect{};
    GetWindowRect((second ? splitter->GetSecondView() : splitter->GetFirstView())->GetHwnd(), &rect);
    return splitter->IsVertical() ? rect.right - rect.left : rect.bottom - rect.top;
}

CVxlSplitterPanelBase* SplitterOf(CDataFileOpenDialog& dialog, const char* name)
{
    return dynamic_cast<CVxlSplitterPanelBase*>(dialog.FindControl(name));
}

void ResizeBy(CDataFileOpenDialog& dialog, int dx, int dy)
{
    RECT rect{};
    GetWindowRect(dialog.GetHwnd(), &rect);
    SetWindowPos(dialog.GetHwnd(), nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// Resizing the dialog leaves the folder pane's width, the details pane's width
// and the selection pane's height (200 at the bottom to start with) as they
// are: the log-file list takes the change. The selection pane's height is
// kept for the next opening, counted from the bottom.
TEST_F(DataFileOpenDialogTest, ResizingTheDialogChangesOnlyTheLogFileList)
{
    struct Pane {
        const char* splitter;
        bool keptIsSecond;
    };
    const Pane panes[] = {{"TreeSplitter", false}, {"DetailsSplitter", true}, {"LogfilesSplitter", true}};
    const struct {
        int dx, dy;
    } resizes[] = {{160, 120}, {-200, -150}, {80, 60}};   // within the dialog's smallest size

    TempFolder projects;
    SessionFixture fixture(projects, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    {
        ScriptedOpenDialog dialog(session, Folder());
        dialog.script = [&](ScriptedOpenDialog& running) {
            CVxlSplitterPanelBase* selection = SplitterOf(running, "LogfilesSplitter");
            ASSERT_NE(selection, nullptr);
            EXPECT_EQ(PaneExtent(selection, true), 200);
            int kept[3];
            for (int i = 0; i < 3; ++i) kept[i] = PaneExtent(SplitterOf(running, panes[i].splitter), panes[i].keptIsSecond);
            CVxlSplitterPanelBase* details = SplitterOf(running, "DetailsSplitter");
            for (const auto& resize : resizes) {
                SCOPED_TRACE(testing::Message() << resize.dx << "," << resize.dy);
                const int listWidth = PaneExtent(details, false);
                const int listHeight = PaneExtent(selection, false);
                ResizeBy(running, resize.dx, resize.dy);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(PaneExtent(SplitterOf(running, panes[i].splitter), panes[i].keptIsSecond), kept[i])
                        << panes[i].splitter;
                EXPECT_EQ(PaneExtent(details, false), listWidth + resize.dx);
                EXPECT_EQ(PaneExtent(selection, false), listHeight + resize.dy);
            }
            // The user's own height for the selection pane is the one kept.
            selection->SetSplitterPos(selection->GetPosition() + 50);
            EXPECT_EQ(PaneExtent(selection, true), 150);
            Click(running.GetCancelButton());
        };
        EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    }
    CDataFileOpenState state;
    tstring error;
    ASSERT_TRUE(state.Load(CDataFileOpenState::GetPath(session->GetSessionFolder()), &error));
    ASSERT_TRUE(state.splitterPos[2].has_value());
    EXPECT_EQ(*state.splitterPos[2], 150);
    ScriptedOpenDialog again(session, Folder());
    again.script = [&](ScriptedOpenDialog& running) {
        CVxlSplitterPanelBase* selection = SplitterOf(running, "LogfilesSplitter");
        EXPECT_EQ(PaneExtent(selection, true), 150);
        ResizeBy(running, 0, 100);
        EXPECT_EQ(PaneExtent(selection, true), 150);
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(again.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

namespace {

struct ShownMenuItem {
    std::wstring text;   // empty for a separator
    UINT id;
    UINT state;          // MFS_CHECKED and MFS_DISABLED
    bool operator==(const ShownMenuItem&) const = default;
};

void PrintTo(const ShownMenuItem& item, std::ostream* out)
{
    *out << ToUtf8(item.text) << " " << item.id << " " << item.state;
}

// What Windows shows of the menu.
std::vector<ShownMenuItem> ShownItems(CVxlPopupMenu* menu)
{
    menu->Attach();
    std::vector<ShownMenuItem> items;
    HMENU handle = menu->GetHandle();
    for (int i = 0; i < GetMenuItemCount(handle); ++i) {
        const MenuItemShown item = MenuItemAt(handle, i);
        if (item.separator) items.push_back({L"", 0, 0});
        else items.push_back({item.text, item.id, item.state & (MFS_CHECKED | MFS_DISABLED)});
    }
    return items;
}

// While a menu is tracked: the keys that choose its first item.
void CALLBACK ChooseFirstMenuItem(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND focus = GetFocus();
    for (WPARAM key : {WPARAM{VK_DOWN}, WPARAM{VK_RETURN}}) {
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    }
}

} // namespace

// The header's menu lists the columns by name with a check on those shown and
// the fixed one disabled, then Options; it is built once and follows the
// columns afterwards. The selection list's menu holds Remove, which removes
// the selected files. Both are also shown by real right-clicks.
TEST_F(DataFileOpenDialogTest, TheColumnAndSelectionMenusAreTheDialogsOwn)
{
    // The default columns by character order of their names; "Date and Time"
    // is the fixed one.
    const wchar_t* const byName[] = {L"Comment",      L"Date and Time", L"Device",     L"Driver",         L"Engine",
                                     L"Event",        L"Fastest Lap",   L"Fastest Lap No", L"File Name",  L"File Size",
                                     L"Logging",      L"Serial No",     L"Session",    L"Total Laps",     L"Vehicle Desc",
                                     L"Vehicle Id",   L"Venue",         L"Version"};
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        CVxlPopupMenu* columns = running.GetColumnMenu();
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(running.GetColumnMenu(), columns);
        const auto expected = [&](const std::wstring& hidden) {
            std::vector<ShownMenuItem> items;
            for (const wchar_t* name : byName) {
                CVxlAction* command = nullptr;
                for (int id = 0; id < 20 && !command; ++id) {
                    CVxlAction* action = running.GetActions()->FindAction(14060 + id);
                    if (action && name == std::wstring(action->GetLabel())) command = action;
                }
                EXPECT_NE(command, nullptr) << ToUtf8(name);
                if (!command) continue;
                const bool fixed = name == std::wstring(L"Date and Time");
                items.push_back({name, static_cast<UINT>(command->GetId()),
                                 (name == hidden ? 0u : MFS_CHECKED) | (fixed ? MFS_DISABLED : 0u)});
            }
            items.push_back({L"", 0, 0});
            items.push_back({L"O&ptions...", 14090, 0});
            return items;
        };
        EXPECT_EQ(ShownItems(columns), expected(L""));
        // Choosing "Engine" hides its column and clears its check.
        const UINT engine = ShownItems(columns)[4].id;
        int result = 0;
        EXPECT_TRUE(columns->ExecuteCommand(static_cast<int>(engine), &result, nullptr));
        HWND list = running.GetLogFilesList()->GetHwnd();
        EXPECT_EQ(HeaderIndex(list, L"Engine"), -1);
        EXPECT_EQ(ShownItems(columns), expected(L"Engine"));
        // A real right-click on the header shows it; Down and Enter choose
        // "Comment".
        ASSERT_NE(HeaderIndex(list, L"Comment"), -1);
        RECT header{};
        GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
        SetTimer(nullptr, 0, 300, ChooseFirstMenuItem);
        UINT_PTR safety = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
                     MAKELPARAM(header.left + 10, (header.top + header.bottom) / 2));
        KillTimer(nullptr, safety);
        EXPECT_EQ(HeaderIndex(list, L"Comment"), -1);

        CVxlPopupMenu* selection = running.GetSelectionMenu();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(running.GetSelectionMenu(), selection);
        EXPECT_EQ(ShownItems(selection), (std::vector<ShownMenuItem>{{L"&Remove", 14091, 0}}));
        SelectItems(list, {0, 1});
        Click(running.GetAddButton());
        HWND gathered = running.GetSelectedList()->GetHwnd();
        ASSERT_EQ(SendMessageW(gathered, LVM_GETITEMCOUNT, 0, 0), 2);
        SelectItems(gathered, {0});
        EXPECT_TRUE(selection->ExecuteCommand(14091, &result, nullptr));
        EXPECT_EQ(SendMessageW(gathered, LVM_GETITEMCOUNT, 0, 0), 1);
        // A real right-click (from the keyboard) shows the menu; Down and
        // Enter choose Remove.
        SelectItems(gathered, {0});
        SetTimer(nullptr, 0, 300, ChooseFirstMenuItem);
        safety = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        SendMessageW(gathered, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(gathered), MAKELPARAM(-1, -1));
        KillTimer(nullptr, safety);
        EXPECT_EQ(SendMessageW(gathered, LVM_GETITEMCOUNT, 0, 0), 0);
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

// The pane commands sit on "ViewToolBar" with their pictures, checked while
// their panes show; a click runs them. Every column that can be chosen has a
// command of its own, checked while shown and disabled when fixed.
TEST_F(DataFileOpenDialogTest, ThePaneAndColumnCommandsFollowWhatIsShown)
{
    ScriptedOpenDialog dialog(nullptr, Folder());
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        ASSERT_NE(running.GetViewToolBar(), nullptr);
        HWND bar = running.GetViewToolBar()->GetHwnd();
        const int panes[] = {14092, 14093, 14094};   // folders, selected, details
        ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(panes[i]);
            TBBUTTON button{};
            SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
            EXPECT_EQ(button.idCommand, panes[i]);
            EXPECT_GE(button.iBitmap, 0);
            EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(panes[i]), 0));
        }
        // A click on "Show Details" hides the details and clears its check.
        RECT rect{};
        SendMessageW(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(bar, WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(IsWindowVisible(running.GetDetailsList()->GetHwnd()));
        EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 14094, 0));
        // With a file gathered the selection cannot be hidden.
        EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONENABLED, 14093, 0));
        SelectItems(list, {0});
        Click(running.GetAddButton());
        EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, 14093, 0));

        CVxlAction* event = running.GetActions()->FindAction(14060);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(std::wstring(event->GetLabel()), L"Event");
        EXPECT_TRUE(event->IsChecked());
        ASSERT_NE(running.GetActions()->FindAction(14066), nullptr);   // "Date and Time", fixed
        EXPECT_FALSE(running.GetActions()->FindAction(14066)->IsEnabled());
        EXPECT_EQ(running.GetActions()->FindAction(14067), nullptr);   // "Date" is never a column
        EXPECT_TRUE(running.ExecuteAction(14060));
        EXPECT_EQ(HeaderIndex(list, L"Event"), -1);
        EXPECT_FALSE(event->IsChecked());

        // The item icons are the resources': "can be added" is a green page
        // with a white cross.
        HIMAGELIST icons = ListView_GetImageList(list, LVSIL_SMALL);
        ASSERT_EQ(ImageList_GetImageCount(icons), 3);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = SelectObject(dc, picture);
        RECT all{0, 0, 16, 16};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ImageList_Draw(icons, 0, dc, 0, 0, ILD_NORMAL);
        EXPECT_EQ(GetPixel(dc, 5, 3), RGB(0, 160, 0));
        EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
        SelectObject(dc, old);
        DeleteObject(picture);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        // The reset buttons carry their normal and disabled pictures.
        EXPECT_EQ(ImageList_GetImageCount(running.GetResetButton(CLogFileColumn::kVenue)->GetImageList()), 2);
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
}

// Edit Details: refused for a log open in the session; otherwise the
// profile's details editor edits a copy of the log, whose side file keeps
// the change, and the lists show it.
TEST_F(DataFileOpenDialogTest, EditDetailsEditsALogThatIsNotOpenAndRefusesAnOpenOne)
{
    SessionWithOpenLog session(logs_.File(L"a.ld"));
    SessionFixture& fixture = session.fixture;
    CSessionChannelProfile* channels = session.channels;
    const tstring& open = session.open;

    ScriptedOpenDialog dialog(fixture.session.Get(), Folder());
    bool enabledWithout = true;
    std::wstring shown;
    dialog.script = [&](ScriptedOpenDialog& running) {
        HWND list = running.GetLogFilesList()->GetHwnd();
        HWND edit = modal::Button(running.GetHwnd(), L"Edit Deta&ils...");
        SelectItems(list, {});
        enabledWithout = ::IsWindowEnabled(edit) != FALSE;
        MessageBoxAnswer::caption = L"Edit Details";
        MessageBoxAnswer::text.clear();
        SetTimer(nullptr, 0, 100, &MessageBoxAnswer::Check);
        SelectItems(list, {ItemOf(list, L"a.ld")});
        ::SendMessageW(edit, BM_CLICK, 0, 0);
        EXPECT_EQ(MessageBoxAnswer::text,
                  L"The details for the file '" + std::wstring(open.c_str()) + L"' cannot be edited as the file is "
                                                                               L"already open.");
        std::atomic<bool> answered = false;
        std::thread user([&] {
            struct Done {
                std::atomic<bool>& flag;
                ~Done() { flag = true; }
            } done{answered};
            modal::CancelLeftOver cancel(L"Details Editor");
            HWND editor = modal::WaitForDialog(L"Details Editor");
            HWND driver = editor ? modal::FindWindowOf(editor, L"VxlEdit", L"Ben") : nullptr;
            if (!driver) return;
            modal::ReplaceText(driver, L"Bea");
            modal::WaitUntil([&] { return modal::TextOf(driver) == L"Bea"; }, 3000);
            modal::Click(modal::Button(editor, L"&OK"));
            modal::WaitGone(editor);
        });
        SelectItems(list, {ItemOf(list, L"b.ld")});
        ::SendMessageW(edit, BM_CLICK, 0, 0);
        // The answering thread reads this thread's windows until it ends.
        PumpUntil([&] { return answered.load(); });
        user.join();
        shown = ListCellText(list, ItemOf(list, L"b.ld"), HeaderIndex(list, L"Driver"));
        Click(running.GetCancelButton());
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_FALSE(enabledWithout);
    EXPECT_EQ(shown, L"Bea");
    CDataSource reread;
    reread.SetProfile(channels);
    ASSERT_TRUE(reread.Open(logs_.File(L"b.ld").c_str(), 0x0C, nullptr, nullptr));
    CQualifiedName driver("Driver");
    auto* detail = dynamic_cast<CDetailChannel*>(reread.GetDetailsLayer()->FindChannel(driver));
    ASSERT_NE(detail, nullptr);
    tstring text;
    detail->FormatValue(text);
    EXPECT_EQ(text, L"Bea");
}
