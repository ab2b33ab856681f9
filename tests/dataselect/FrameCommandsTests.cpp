// Every command a user can reach in the main frame of each shipped profile:
// the menu entries (with their path) and the tool-bar buttons, each with
// its enabled state on a fresh project and with a log open, written to
// frame-commands.txt beside the test program. The commands a user needs on
// the road are enabled exactly when their rules say; whatever is not built
// yet is in the table of unbuilt commands and stays disabled.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Installation.h"
#include "ProgramRoad.h"
#include "analysis/profile/ProfileCommands.h"
#include "core/TextConversion.h"
#include "dataselect/DataSelectCommands.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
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
};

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
        else offered.push_back({where, info.wID, !(info.fState & MFS_GRAYED)});
    }
}

void CollectToolBar(HWND bar, std::vector<Offered>& offered)
{
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & BTNS_SEP) continue;
        offered.push_back({L"tool bar", static_cast<UINT>(button.idCommand), (button.fsState & TBSTATE_ENABLED) != 0});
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
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (window != found->first && lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0 && IsWindowVisible(window))
                CollectToolBar(window, *found->second);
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

class FrameCommands : public ProgramRoad {};

} // namespace

TEST_F(FrameCommands, EveryMenuCommandAndButtonOfEachProfile)
{
    std::ofstream table(std::filesystem::path(TestProgramFolder() + L"\\frame-commands.txt"));
    for (const wchar_t* profile : {L"Circuit", L"Drag", L"Engine", L"Rally"}) {
        SCOPED_TRACE(std::string(profile, profile + wcslen(profile)));
        if (frame) {
            frame->CloseCurrentProject(false);
            frame.reset();
            Pump();
        }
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
