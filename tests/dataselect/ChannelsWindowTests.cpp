// The "Channels" dock through the real program: after a log is opened in a
// new Circuit project, the dock lists the log's channels, its search box
// narrows the list, and a double-clicked channel goes into the active
// time/distance graph, which then draws its trace.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "CircuitTestLog.h"
#include "OpenDialogAnswer.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/AppContext.h"
#include "data/markers/Range.h"
#include "dataselect/DataSelectCommands.h"
#include "display/worksheet/Worksheet.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/wizard/NewProject.h"
#include "interfaces/host/IAppContext.h"

namespace {

std::vector<std::wstring> ListTexts(HWND list)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 255) SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

int IndexOf(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

void AnswerOpenDialog(std::wstring path)
{
    open_dialog_answer::AnswerWithLog(path);
}

class ChannelsDock : public ProgramRoad {};

} // namespace

TEST_F(ChannelsDock, ListsTheOpenLogsChannelsFiltersThemAndAddsOneToTheGraph)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    CDelvarProfile* profile = session->GetProfile();

    // The Channels dock holds the window, empty while no log is open. (The
    // dock is a tab on the frame's edge until it is slid out.)
    const ChannelsParts parts = FindChannelsWindow(frame->GetHwnd());
    ASSERT_NE(parts.list, nullptr) << "no channels window in the frame";
    EXPECT_EQ(SendMessageW(parts.list, LB_GETCOUNT, 0, 0), 0);

    std::thread typist(AnswerOpenDialog, logPath);
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(dataselect_cmd::kOpenLogFile, 0), 0);
    const bool listed = PumpUntil([&] { return IndexOf(ListTexts(parts.list), L"Speed") >= 0; });
    typist.join();
    ASSERT_TRUE(listed) << "the log's channels did not reach the Channels dock";
    ASSERT_NE(profile->GetFirstRange(), nullptr);
    const std::vector<std::wstring> all = ListTexts(parts.list);
    EXPECT_GE(IndexOf(all, L"Beacon"), 0);
    // By name, ignoring case; the reader's own beacon record is no channel
    // to draw.
    EXPECT_LT(IndexOf(all, L"Beacon (Internal)"), 0);
    std::vector<std::wstring> sorted = all;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(sorted, all);

    // The search box keeps the channels whose name holds its text, in any
    // case; an empty box shows them all again.
    struct SearchCase {
        const wchar_t* text;
        std::vector<std::wstring> shown;   // must be shown
        std::vector<std::wstring> hidden;  // must not be shown
    };
    const SearchCase searches[] = {
        {L"spe", {L"Speed"}, {L"Beacon"}},
        {L"EAC", {L"Beacon"}, {L"Speed"}},
        {L"no such channel", {}, {L"Speed", L"Beacon"}},
        {L"", {L"Speed", L"Beacon"}, {}},
    };
    for (const SearchCase& search : searches) {
        SetWindowTextW(parts.search, search.text);
        Pump(5);
        const std::vector<std::wstring> shown = ListTexts(parts.list);
        for (const auto& name : search.shown) EXPECT_GE(IndexOf(shown, name), 0) << search.text << " " << name;
        for (const auto& name : search.hidden) EXPECT_LT(IndexOf(shown, name), 0) << search.text << " " << name;
        if (search.text[0] == 0) {
            EXPECT_EQ(shown, all);
        }
        EXPECT_LE(shown.size(), all.size()) << search.text;
    }

    // A graph on the active worksheet, then "Speed" double-clicked.
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kAddTimeDistance, 0), 0);
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    CWorksheet* worksheet = sheet->GetComponentWorksheet();
    IControl* graph = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return worksheet->FindControl(L"Time/Distance [1]", &graph) && graph; }));
    Pump(20);
    if (HWND properties = GetLastActivePopup(frame->GetHwnd()); properties && properties != frame->GetHwnd())
        PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
    Pump(20);
    EXPECT_EQ(worksheet->GetActiveControl(), graph);
    HWND graphWindow = graph->GetWindow();
    ASSERT_TRUE(graphWindow && IsWindowVisible(graphWindow));
    // Nothing chosen: the Add button adds nothing. (The first press takes
    // the focus from the graph, which the graph shows: the picture to
    // compare with is the one after it.)
    auto press = [&] {
        SendMessageW(parts.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessageW(parts.add, BM_CLICK, 0, 0);
        SetFocus(parts.list);
        Pump(10);
        RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(20);
        return Grab(graphWindow);
    };
    const Picture empty = press();
    EXPECT_EQ(ChangedColumnShare(empty, press()), 0.0);

    const int speed = IndexOf(ListTexts(parts.list), L"Speed");
    ASSERT_GE(speed, 0);
    RECT item{};
    SendMessageW(parts.list, LB_GETITEMRECT, speed, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageW(parts.list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(parts.list, WM_LBUTTONUP, 0, at);
    PostMessageW(parts.list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(parts.list, WM_LBUTTONUP, 0, at);
    Pump(20);
    EXPECT_EQ(SendMessageW(parts.list, LB_GETCURSEL, 0, 0), speed);
    RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    EXPECT_GT(ChangedColumnShare(empty, Grab(graphWindow)), 0.8) << "no trace drawn after the double click";
    graph->Release();
}
