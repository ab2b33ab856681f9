#pragma once
// The real program for tests that drive it as the user does: the host's
// main frame with its plug-in manager loading the real Vexlo.Delvarer.dll
// from the installation's "Plugins" folder, a new project from the
// installation's Circuit profile, a log opened through File > Open Log
// File, and a time/distance graph placed from the Add menu.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "CircuitTestLog.h"
#include "FrameTestSupport.h"
#include "Installation.h"
#include "MessagePump.h"
#include "OpenDialogAnswer.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/AppContext.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelView.h"
#include "dataselect/ChannelsWindow.h"
#include "ui/controls/VxlEdit.h"
#include "dataselect/DataSelectCommands.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DataSelectControl.h"
#include "dataselect/DataSelectTool.h"
#include "display/worksheet/Worksheet.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/wizard/NewProject.h"
#include "interfaces/host/IAppContext.h"

inline int FindItem(HWND list, const std::wstring& text)
{
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (open_dialog_answer::CellText(list, i, 0) == text) return i;
    return -1;
}

// The Channels dock's parts: its channel view's search box and list.
struct ChannelsParts {
    HWND search = nullptr, list = nullptr;
    CChannelsWindow* window = nullptr;
};

// The rows of the Channels list (channel names), in order.
inline std::vector<std::wstring> ChannelRows(HWND list)
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) rows.push_back(open_dialog_answer::CellText(list, i, 0));
    return rows;
}

inline int ChannelRow(HWND list, const std::wstring& name)
{
    const std::vector<std::wstring> rows = ChannelRows(list);
    const auto found = std::find(rows.begin(), rows.end(), name);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

inline RECT ChannelRowRect(HWND list, int row)
{
    RECT item{};
    item.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    return item;
}

// The row chosen and Enter pressed in the list, as a user adds a channel.
inline void PressEnterOnChannel(HWND list, int row)
{
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    if (row >= 0) {
        LVITEMW state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(list, WM_KEYUP, VK_RETURN, 0xC0000000);
    Pump(20);
}

class ProgramRoad : public testing::Test {
protected:
    // The log the road opens.
    virtual std::string Log() const { return CircuitTestLog(); }

    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreateServices(L""));
        // The installation's folders, as the installed program has them.
        IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
        prefs->SetString(L"DirectoriesPluginsFolder", HostedPluginsFolder().c_str());
        prefs->SetString(L"DirectoriesProfileFolder", InstalledFile(L"Profiles").c_str());
        prefs->SetString(L"DirectoriesUnitsFolder", InstalledFile(L"Units").c_str());
        logPath = logs.WriteFile(L"Spa 23-07.ld", Log());
        // The open dialog starts in the logs' folder.
        GetAppContext()->GetPrefsMgr()->SetString(L"LoggedDataFolder", logPath.substr(0, logPath.find_last_of(L'\\')).c_str());
    }
    void TearDown() override
    {
        CloseProgram();
        CPluginMgr::Destroy();
        ReleaseServices();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }

    // The program's project closed without saving and its frame gone, so that
    // a test can start it again (with a project of another kind, say).
    void CloseProgram()
    {
        if (frame) frame->CloseCurrentProject(false);
        frame.reset();
        Pump();
    }

    // The frame at the screen's top left, with a new Circuit project; null
    // when the project has no analysis session.
    CDelvarSession* NewCircuitProject(int width, int height) { return NewProject(L"Circuit", width, height); }
    // The same with a project of the installation's profile of that folder.
    CDelvarSession* NewProject(const wchar_t* profile, int width, int height)
    {
        frameHooks.runNewProjectWizard = [this, profile](HWND, CNewProjectChoice& choice) {
            choice.profileFolder = profile;
            // A name of its own per profile: a second project of one name
            // would open the first.
            choice.name = std::wstring(L"Spa ") + profile;
            choice.location = projects.File(L"");
            choice.useTemplate = false;
            return true;
        };
        frameHooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionDiscard; };
        frame = std::make_unique<CConsoleMainFrame>(frameHooks);
        if (!frame->Create()) return nullptr;
        SetWindowPos(frame->GetHwnd(), HWND_TOP, 0, 0, width, height, SWP_SHOWWINDOW);
        Pump();
        if (!frame->CreateNewProject()) return nullptr;
        Pump(30);
        ISession* active = frame->GetProject() ? frame->GetProject()->GetActiveSession() : nullptr;
        // The road tests measure the graphs over the canvas's whole width:
        // the Values pane beside it is closed (View > Values Window).
        if (active) SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kValuesWindow, 0), 0);
        Pump(5);
        return dynamic_cast<CDelvarSession*>(active);
    }

    // The list of the Data dock's active panel, shown or not (the dock opens
    // pinned at the frame's edge).
    HWND DataList() const
    {
        ISession* active = frame->GetProject() ? frame->GetProject()->GetActiveSession() : nullptr;
        auto* session = dynamic_cast<CDelvarSession*>(active);
        auto* tool = session ? dynamic_cast<CDataSelectTool*>(session->GetProfile()->GetDataSelectControl()) : nullptr;
        CDSCtrlRangePanel* panel = tool ? tool->GetControl()->GetActivePanel() : nullptr;
        return panel ? panel->GetListView() : nullptr;
    }

    // File > Open Log File..., answered in the program's dialog; true once
    // the log's row (by default its last lap; with an empty row, any row) is
    // in the Data dock.
    // The row of the list selected and focused, the list given the focus
    // and the key pressed there, as a user chooses in the Data dock.
    void PressOnRow(HWND list, int row, WPARAM key)
    {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        SetFocus(list);
        SendMessageW(list, WM_KEYDOWN, key, 0);
        SendMessageW(list, WM_KEYUP, key, 0xC0000000);
        Pump(20);
    }

    bool OpenLogThroughDialog(const std::wstring& row = L"Lap 3")
    {
        HWND list = DataList();
        if (!list) return false;
        bool answered = false;
        std::thread user([&] { answered = open_dialog_answer::AnswerWithLog(logPath); });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(dataselect_cmd::kOpenLogFile, 0), 0);
        const bool opened = PumpUntil([&] {
            return row.empty() ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0 : FindItem(list, row) >= 0;
        });
        user.join();
        return answered && opened;
    }

    // A component added through its Add menu command on the active
    // worksheet; the component once the worksheet holds it under that name
    // (one reference, the caller's) or null.
    IControl* AddComponent(CDelvarSession* session, int command, const wchar_t* propertiesCaption, const wchar_t* name)
    {
        // The component's properties open with it: cancelled.
        modal::CancelWhenShown properties(propertiesCaption);
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
        if (!sheet) return nullptr;
        CWorksheet* worksheet = sheet->GetComponentWorksheet();
        IControl* control = nullptr;
        if (!PumpUntil([&] { return worksheet->FindControl(name, &control) && control; })) return nullptr;
        PumpUntil([&] { return properties.Done(); });
        Pump(20);
        return control;
    }

    // Add > Time/Distance Graph on the active worksheet; the graph (one
    // reference, the caller's) or null.
    IControl* AddGraph(CDelvarSession* session)
    {
        return AddComponent(session, profile_cmd::kAddTimeDistance, L"Time/Distance Graph Properties",
                            L"Time/Distance [1]");
    }

    // A new Circuit project with the log open and an empty graph added (one
    // reference, the caller's); null when a step fails.
    IControl* NewProjectWithGraph()
    {
        CDelvarSession* session = NewCircuitProject(1200, 900);
        return session && OpenLogThroughDialog() ? AddGraph(session) : nullptr;
    }

    // The active session's Channels window.
    ChannelsParts ChannelsWindowParts() const
    {
        ChannelsParts parts;
        ISession* active = frame && frame->GetProject() ? frame->GetProject()->GetActiveSession() : nullptr;
        auto* session = dynamic_cast<CDelvarSession*>(active);
        auto* tool = session ? dynamic_cast<CChannelsTool*>(session->GetProfile()->GetChannelsWindow()) : nullptr;
        parts.window = tool ? tool->GetWindow() : nullptr;
        CChannelView* view = parts.window ? parts.window->GetChannelView() : nullptr;
        if (!view) return parts;
        parts.search = view->GetSearchBox()->GetHwnd();
        parts.list = view->GetListView()->GetHwnd();
        return parts;
    }

    // The data layer of the log of the Main selection, or null.
    CDataLayer* MainLayer() const
    {
        ISession* active = frame && frame->GetProject() ? frame->GetProject()->GetActiveSession() : nullptr;
        auto* session = dynamic_cast<CDelvarSession*>(active);
        CRange* main = session ? session->GetProfile()->GetFirstRange() : nullptr;
        return main && main->GetDataSource() ? main->GetDataSource()->GetLayer(tstring()) : nullptr;
    }

    // The channel of that name in the log of the Main selection, or null.
    CChannel* MainChannel(const char* name) const
    {
        CDataLayer* layer = MainLayer();
        return layer ? layer->FindChannel(CQualifiedName(name)) : nullptr;
    }

    CMainFrameHooks frameHooks;
    TempFolder projects;
    TempFolder logs;
    std::wstring logPath;
    std::unique_ptr<CConsoleMainFrame> frame;
};
