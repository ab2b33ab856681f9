// Every command a user can reach in the main frame of each shipped profile:
// the menu entries (with their path) and the tool-bar buttons, each with
// its enabled state on a fresh project and with a log open, written to
// frame-commands.txt beside the test program. The commands a user needs on
// the road are enabled exactly when their rules say; whatever is not built
// yet is in the table of unbuilt commands and stays disabled. Each command
// enabled with a log open does something when chosen: it opens a window or
// changes what the frame shows or offers (frame-command-actions.txt).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Installation.h"
#include "ProgramRoad.h"
#include "ModalDialogs.h"
#include "ScreenPicture.h"
#include "analysis/profile/ProfileCommands.h"
#include "core/TextConversion.h"
#include "data/markers/Marker.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DataSelectCommands.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "platform/docking/DockingFrame.h"
#include "ui/actions/UnbuiltCommands.h"
#include "ui/menus/VxlMenuBar.h"

namespace {

// What a user must be able to do in every profile, by the enabling rules:
// with no log open the commands that need a Main range are off; once a log
// is open (its first range or fastest lap Main) they are on.
struct Expected {
    UINT id;
    const char* what;
    bool fresh;
    bool withLog;
};

const Expected kExpected[] = {
    {4503, "File > Save Project", true, true},
    {13699, "Edit > Undo Delete (nothing deleted)", false, false},
    {dataselect_cmd::kOpenLogFile, "File > Open Log File...", true, true},
    {profile_cmd::kAddTimeDistance, "Add > Time/Distance Graph", false, true},
    {profile_cmd::kPrevious, "Data > Previous", false, true},
    {profile_cmd::kNext, "Data > Next", false, true},
    {profile_cmd::kChannelEditor, "Tools > Channel Editor...", false, true},
    {profile_cmd::kChannelStatus, "Tools > Channel Status...", false, true},
};

// One command as the frame offers it.
struct Offered {
    std::wstring where;   // "&File/&Open Log File..." or "tool bar"
    UINT id;
    bool enabled;
    bool checked = false;
    HWND bar = nullptr;   // a button's tool bar, and its index there
    int index = -1;
};

bool operator==(const Offered& a, const Offered& b)
{
    return a.where == b.where && a.id == b.id && a.enabled == b.enabled && a.checked == b.checked;
}

std::wstring Label(HMENU menu, int position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    std::wstring label = text;
    return label.substr(0, label.find(L'\t'));
}

void CollectMenu(HMENU menu, const std::wstring& path, std::vector<Offered>& offered)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        if (info.fType & MFT_SEPARATOR) continue;
        const std::wstring where = path.empty() ? Label(menu, i) : path + L"/" + Label(menu, i);
        if (info.hSubMenu) CollectMenu(info.hSubMenu, where, offered);
        else offered.push_back({where, info.wID, !(info.fState & MFS_GRAYED), (info.fState & MFS_CHECKED) != 0});
    }
}

void CollectToolBar(HWND bar, std::vector<Offered>& offered)
{
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if ((button.fsStyle & BTNS_SEP) || (button.fsState & TBSTATE_HIDDEN)) continue;
        // A button cut off by its bar's end is none a user can reach.
        RECT rect{};
        SendMessageW(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(bar, &centre);
        if (WindowFromPoint(centre) != bar) continue;
        offered.push_back({L"tool bar", static_cast<UINT>(button.idCommand), (button.fsState & TBSTATE_ENABLED) != 0,
                           (button.fsState & TBSTATE_CHECKED) != 0, bar, i});
    }
}

// The frame's menus, then the buttons of the tool bars in its rebar (the
// command bar, whose buttons are the menus, left out).
std::vector<Offered> CommandsOf(CConsoleMainFrame& frame)
{
    std::vector<Offered> offered;
    HMENU bar = frame.GetCommandBar()->GetMenuBar()->GetHandle();
    CollectMenu(bar, L"", offered);
    std::pair<HWND, std::vector<Offered>*> search{frame.GetCommandBar()->GetHwnd(), &offered};
    EnumChildWindows(
        frame.GetHwnd(),
        [](HWND window, LPARAM context) -> BOOL {
            auto* found = reinterpret_cast<std::pair<HWND, std::vector<Offered>*>*>(context);
            // The framework's tool bars are tool bars of their own class.
            const std::wstring name = modal::ClassOf(window);
            const bool toolBar = _wcsicmp(name.c_str(), TOOLBARCLASSNAMEW) == 0 || name == L"VxlToolBar";
            if (window != found->first && toolBar && IsWindowVisible(window)) CollectToolBar(window, *found->second);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return offered;
}

// The table as a user meets it, one line per entry, for the reader of the
// test's output folder.
void WriteTable(std::ofstream& table, const wchar_t* profile, const wchar_t* state, const std::vector<Offered>& offered)
{
    for (const Offered& o : offered)
        table << ToUtf8(profile) << '\t' << ToUtf8(state) << '\t' << ToUtf8(o.where) << '\t' << o.id << '\t'
              << (o.enabled ? "enabled" : "disabled") << '\n';
}

// Whether the command is offered (in a menu or on a button) and enabled.
bool OfferedEnabled(const std::vector<Offered>& offered, UINT id, bool& found)
{
    found = false;
    bool enabled = false;
    for (const Offered& o : offered) {
        if (o.id != id) continue;
        found = true;
        enabled = enabled || o.enabled;
    }
    return enabled;
}

// The visible top-level windows of this process.
std::set<HWND> TopWindows()
{
    std::set<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window))
                reinterpret_cast<std::set<HWND>*>(context)->insert(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// While a command runs (its modal loops included), a second thread closes
// every window it opens and keeps their captions.
class OpenedWindows {
public:
    OpenedWindows() : m_before(TopWindows()), m_thread([this] { Watch(); }) {}
    ~OpenedWindows() { Stop(); }
    OpenedWindows(const OpenedWindows&) = delete;
    OpenedWindows& operator=(const OpenedWindows&) = delete;

    // The captions of what opened; after Stop.
    const std::vector<std::wstring>& Stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return m_opened;
    }

private:
    void Watch()
    {
        std::set<HWND> seen;
        while (!m_stop) {
            for (HWND window : TopWindows()) {
                if (m_before.count(window)) continue;
                if (seen.insert(window).second) m_opened.push_back(modal::TextOf(window) + L" (" + modal::ClassOf(window) + L")");
                // Cancel, then close, then OK: a message box may offer OK only.
                for (UINT step = 0; step < 3 && IsWindow(window) && IsWindowVisible(window); ++step) {
                    if (step == 1) PostMessageW(window, WM_CLOSE, 0, 0);
                    else PostMessageW(window, WM_COMMAND, step == 0 ? IDCANCEL : IDOK, 0);
                    modal::WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 500);
                }
            }
            Sleep(20);
        }
    }

    std::set<HWND> m_before;
    std::vector<std::wstring> m_opened;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Delivers messages until none has come for the quiet time (or the longest
// time has passed), not counting the timer by which a slid-out dock pane
// watches the focus: it fires every 100 ms for as long as the pane is out.
void PumpUntilSettled(DWORD quietMs, DWORD longestMs)
{
    constexpr UINT_PTR kFocusWatchTimer = platform::docking::DockingFrameCore::kFocusWatchTimer;
    ULONGLONG last = GetTickCount64();
    PumpUntil([&] { return GetTickCount64() - last >= quietMs; }, longestMs, [&](MSG& message) {
        if (message.message != WM_TIMER || message.wParam != kFocusWatchTimer) last = GetTickCount64();
        return false;
    });
}

// The newest write time of the files below a folder.
ULONGLONG NewestWrite(const std::wstring& folder)
{
    ULONGLONG newest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(folder), error)) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(entry.path().c_str(), GetFileExInfoStandard, &data)) continue;
        newest = std::max(newest, (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                      data.ftLastWriteTime.dwLowDateTime);
    }
    return newest;
}

// What a user sees of the frame and what it offers, the data it shows and
// the project's files.
struct FrameState {
    std::vector<Offered> commands;
    std::wstring title;
    Picture picture;
    const void* main = nullptr;      // the Main range
    double zoomStart = 0, zoomWidth = 0;
    const void* workbook = nullptr;  // the active one
    const void* worksheet = nullptr;
    ULONGLONG written = 0;           // the newest write in the project folder

    bool SameAs(const FrameState& other) const
    {
        return commands == other.commands && title == other.title && picture.pixels == other.picture.pixels &&
               main == other.main && zoomStart == other.zoomStart && zoomWidth == other.zoomWidth &&
               workbook == other.workbook && worksheet == other.worksheet && written == other.written;
    }
};

class FrameCommands : public ProgramRoad {
protected:
    FrameState State()
    {
        PumpUntilSettled(100, 3000);
        RedrawWindow(frame->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        FrameState state{CommandsOf(*frame), modal::TextOf(frame->GetHwnd()), Grab(frame->GetHwnd())};
        ISession* active = frame->GetProject() ? frame->GetProject()->GetActiveSession() : nullptr;
        if (auto* session = dynamic_cast<CDelvarSession*>(active)) {
            state.main = session->GetProfile()->GetFirstRange();
            state.workbook = session->GetActiveWorkbook();
            state.worksheet = session->GetActiveWorksheet();
            auto* tool = dynamic_cast<CDataSelectTool*>(session->GetProfile()->GetDataSelectControl());
            CDSCtrlRangePanel* panel = tool ? tool->GetControl()->GetActivePanel() : nullptr;
            if (CRange* zoom = panel ? panel->GetMainPort()->GetZoomRange() : nullptr) {
                // Whichever of time or distance the zoom holds.
                double from = 0, to = 0;
                float first = 0, last = 0;
                if (zoom->GetStartMarker()->GetAbsoluteTime(from) && zoom->GetEndMarker()->GetAbsoluteTime(to)) {
                    state.zoomStart = from;
                    state.zoomWidth = to - from;
                } else if (zoom->GetStartMarker()->GetAbsoluteDistance(first) &&
                           zoom->GetEndMarker()->GetAbsoluteDistance(last)) {
                    state.zoomStart = first;
                    state.zoomWidth = last - first;
                }
            }
        }
        state.written = NewestWrite(projects.File(L""));
        return state;
    }
};

} // namespace

TEST_F(FrameCommands, EveryMenuCommandAndButtonOfEachProfile)
{
    std::ofstream table(std::filesystem::path(TestProgramFolder() + L"\\frame-commands.txt"));
    for (const wchar_t* profile : {L"Circuit", L"Drag", L"Engine", L"Rally"}) {
        SCOPED_TRACE(std::string(profile, profile + wcslen(profile)));
        CloseProgram();
        CDelvarSession* session = NewProject(profile, 1200, 900);
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->GetProfile()->GetKindName(), profile);
        const std::vector<Offered> fresh = CommandsOf(*frame);
        ASSERT_TRUE(OpenLogThroughDialog(L""));
        const std::vector<Offered> withLog = CommandsOf(*frame);
        ASSERT_FALSE(fresh.empty());
        ASSERT_FALSE(withLog.empty());
        WriteTable(table, profile, L"fresh", fresh);
        WriteTable(table, profile, L"log open", withLog);
        for (const Expected& e : kExpected) {
            bool found = false;
            EXPECT_EQ(OfferedEnabled(fresh, e.id, found), e.fresh) << e.what << " on a fresh project";
            EXPECT_TRUE(found) << e.what << " is not offered";
            EXPECT_EQ(OfferedEnabled(withLog, e.id, found), e.withLog) << e.what << " with a log open";
        }
        // A command whose feature is not built yet is offered disabled, with
        // or without a log.
        for (const std::vector<Offered>* state : {&fresh, &withLog}) {
            for (const Offered& o : *state) {
                if (IsUnbuiltCommand(static_cast<int>(o.id))) {
                    EXPECT_FALSE(o.enabled) << std::string(o.where.begin(), o.where.end()) << " " << o.id;
                }
            }
        }
    }
}

// Every command enabled in a Circuit project with a log open, chosen once:
// the ones that end the project or the program, and sending mail, are left
// out; closing the logs comes last.
TEST_F(FrameCommands, EachEnabledCommandOpensSomethingOrChangesTheFrame)
{
    ASSERT_NE(NewProject(L"Circuit", 1200, 900), nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    const std::set<UINT> leftOut = {4501, 4502, 4505, 4507, 4574};
    // Enabled while a range is Main, as their rules say, but with nothing to
    // act on in this project: one workbook of one worksheet, the fastest lap
    // Main already, no overlay to switch with. Repaints of the Values pane and
    // the data axis may still change the frame's picture after them.
    const std::set<UINT> kNothingToActOn = {13543, 13544, 13550, 13551, 13645, 13646};
    std::vector<UINT> ids;
    for (const Offered& o : CommandsOf(*frame))
        if (o.enabled && !leftOut.count(o.id) && std::find(ids.begin(), ids.end(), o.id) == ids.end()) ids.push_back(o.id);
    const auto close = std::find(ids.begin(), ids.end(), static_cast<UINT>(dataselect_cmd::kCloseAllLogFiles));
    if (close != ids.end()) std::rotate(close, close + 1, ids.end());
    std::ofstream table(std::filesystem::path(TestProgramFolder() + L"\\frame-command-actions.txt"));
    for (UINT id : ids) {
        const FrameState before = State();
        bool offered = false;
        if (!OfferedEnabled(before.commands, id, offered)) continue;   // an earlier command turned it off
        // Chosen from its menu when it has one, else its button is clicked.
        const Offered* chosen = nullptr;
        for (const Offered& o : before.commands)
            if (o.id == id && o.enabled && (!chosen || (chosen->bar && !o.bar))) chosen = &o;
        const std::wstring where = chosen->where;
        OpenedWindows watcher;
        if (!chosen->bar) {
            PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        } else {
            RECT button{};
            SendMessageW(chosen->bar, TB_GETITEMRECT, chosen->index, reinterpret_cast<LPARAM>(&button));
            modal::ClickAt(chosen->bar, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        }
        PumpUntilSettled(200, 5000);
        const std::vector<std::wstring>& opened = watcher.Stop();
        const FrameState after = State();
        const bool acts = !opened.empty() || !after.SameAs(before);
        std::string verdict = opened.empty() ? (acts ? "changes the frame, its data or files" : "does nothing") : "opens";
        for (const std::wstring& caption : opened) verdict += " " + ToUtf8(caption);
        table << id << '\t' << ToUtf8(where) << '\t' << verdict << '\n';
        EXPECT_TRUE(acts || kNothingToActOn.count(id)) << ToUtf8(where) << " " << id << " does nothing";
    }
}
