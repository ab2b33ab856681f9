// The data-select control as the circuit profile's tool window: the
// profile's range commands and add commands follow the control's Main
// selection, the control's own commands (close all with its question, the
// list's keys, the switch of Main and Overlay 0) and its "DataSelect" chunk
// with the reopening of the previous data at start.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <map>
#include <thread>

#include "AnalysisTestSupport.h"
#include "ModalDialogs.h"
#include "ui/actions/UnbuiltCommands.h"
#include "CircuitTestLog.h"
#include "DataSelectTestFixture.h"
#include "LdTestUnits.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/chunks/ChunkFile.h"
#include "core/notifier/Notifier.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DataSelectCommands.h"
#include "dataselect/ChannelsWindow.h"
#include "dataselect/DataSelectControl.h"
#include "dataselect/DataSelectTool.h"
#include "host/app/Services.h"
#include "host/plugins/PluginMgr.h"
#include "interfaces/host/IAppContext.h"
#include "markers/profile/ProfileFile.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlPopupMenu.h"
#include "mathlang/eval/MathChannel.h"

namespace {


using namespace dataselect_cmd;

HWND FindMessageBox(const wchar_t* caption)
{
    for (int wait = 0; wait < 120; ++wait) {
        if (HWND box = FindWindowW(L"#32770", caption)) return box;
        Sleep(25);
    }
    return nullptr;
}

class DataSelectToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreateServices(L""));
        GetAppContext()->SetDataTypeRegistry(&registry);
        fixture = std::make_unique<SessionFixture>(folder, L"Circuit");
        spaPath = logs.WriteFile(L"spa.ld", CircuitTestLog());
        monzaPath = logs.WriteFile(L"monza.ld", CircuitTestLog());
        profile = fixture->session->GetProfile();
        ASSERT_TRUE(profile->Initialise(
            fixture->session.Get(),
            MakeProfileFilePath(tstring((TestProgramFolder() + L"\\Profiles").c_str()), L"Circuit", L"en")))
            << ToUtf8(profile->GetLoadMessage());
        fixture->session->GetChannelProfile(true)->SetQuantityMgr(units.Release());
        RegisterDataSelectTool();
        profile->CreateToolWindows();
        profile->AttachRangeKey(nullptr);
        auto* tool = dynamic_cast<CDataSelectTool*>(profile->GetDataSelectControl());
        ASSERT_NE(tool, nullptr);
        control = tool->GetControl();
        ASSERT_TRUE(control->Create(nullptr, RECT{0, 0, 400, 300}));
        ASSERT_EQ(control->GetPanelCount(), 2);
    }
    void TearDown() override
    {
        profile->DestroyToolWindows();
        SetDataSelectToolFactory(nullptr);
        SetChannelsToolFactory(nullptr);
        fixture.reset();
        PumpMessages();
        // Plug-ins the track sections loaded (see DataSelectControlTest).
        CPluginMgr::Destroy();
        GetAppContext()->SetDataTypeRegistry(nullptr);
        ReleaseServices();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }
    void Open(const std::wstring& path)
    {
        control->OpenLogFile(tstring(path.c_str()));
        PumpMessages();
    }
    bool Enabled(CActionHandler* handler, int id)
    {
        CVxlAction* action = handler->GetActions()->FindAction(id);
        return action && action->IsEnabled();
    }
    std::wstring MainName()
    {
        CRange* range = profile->GetFirstRange();
        return range ? std::wstring(range->GetName().c_str()) : L"<none>";
    }
    // The names in a range-list port of a panel, as a component reads them.
    std::vector<std::wstring> PortNames(CDSCtrlRangePanel* panel, int kind)
    {
        CRangeList* list = nullptr;
        if (CRLDataPort* port = panel->GetPortRangeList(kind)) port->GetValue(&list);
        return dstest::Names(list);
    }
    std::vector<int> ColumnWidths(const wchar_t* panel)
    {
        return dstest::ColumnWidths(control->FindPanel(panel)->GetListView());
    }
    std::string SaveToText(const std::wstring& path)
    {
        IChunkWriter* root = nullptr;
        if (!CreateChunkFile(path, root)) return {};
        profile->SaveToolWindows(root);
        root->Release();
        return ReadBytes(path);
    }
    void LoadFrom(const std::wstring& path)
    {
        IChunkReader* root = nullptr;
        ASSERT_TRUE(OpenChunkFile(path, root));
        profile->LoadToolWindows(root);
        root->Release();
    }
    std::vector<std::wstring> OpenPaths()
    {
        std::vector<std::wstring> paths;
        for (CDataSource* source : control->GetDataSources()) paths.push_back(source->GetPath().c_str());
        return paths;
    }

    CDataTypeRegistry registry;
    TempFolder folder;
    TempFolder logs;
    std::unique_ptr<SessionFixture> fixture;
    LdTestUnits units;
    CDelvarProfile* profile = nullptr;
    CDataSelectControl* control = nullptr;
    std::wstring spaPath, monzaPath;
};

} // namespace

TEST_F(DataSelectToolTest, TheProfilesRangeAndAddCommandsFollowTheControlsMainSelection)
{
    profile->UpdateAllActions();
    EXPECT_EQ(profile->GetFirstRange(), nullptr);
    EXPECT_FALSE(Enabled(profile, profile_cmd::kAddTimeDistance));
    EXPECT_FALSE(Enabled(profile, profile_cmd::kNext));
    EXPECT_FALSE(Enabled(control, kCloseAllLogFiles));

    Open(spaPath);
    // The fastest lap (about 1 s between the second and third beacon).
    EXPECT_EQ(MainName(), L"Lap 2");
    EXPECT_EQ(profile->GetFirstRange(), control->GetMainRange());
    for (int id : {profile_cmd::kAddTimeDistance, profile_cmd::kAddDial, profile_cmd::kNext, profile_cmd::kDetails})
        EXPECT_EQ(!IsUnbuiltCommand(id), Enabled(profile, id)) << id;
    for (int id : {kCloseAllLogFiles, kCloseLogFiles, kDetails, kSelectFastest})
        EXPECT_EQ(!IsUnbuiltCommand(id), Enabled(control, id)) << id;
    EXPECT_FALSE(Enabled(control, kSwitchMainAndReference));

    // The profile's own keys' commands reach the control's Main port.
    const struct {
        int command;
        const wchar_t* main;
    } steps[] = {
        {profile_cmd::kNext, L"Lap 3"},
        {profile_cmd::kPrevious, L"Lap 2"},
        {profile_cmd::kPrevious, L"Lap 1"},
        {profile_cmd::kSelectFastest, L"Lap 2"},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(profile->ExecuteAction(step.command)) << step.command;
        EXPECT_EQ(MainName(), step.main) << step.command;
    }

    // With a reference, the switch swaps it with Main.
    CDSCtrlRangePanel* panel = control->GetActivePanel();
    CDSCtrlSelectionRow* row = panel->GetSelectionRows().front();
    CRange* lap2 = control->GetMainRange();
    panel->GetDataPort(kMainPort)->ForceSelectRange(row, lap2, true);
    EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kNext));
    CRange* lap3 = control->GetMainRange();
    panel->GetDataPort(kReferencePort)->ForceSelectRange(row, lap2, true);
    control->UpdateActions(false);
    EXPECT_TRUE(Enabled(control, kSwitchMainAndReference));
    EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kSwitchMainAndOverlay));
    EXPECT_EQ(control->GetMainRange(), lap2);
    EXPECT_EQ(control->GetReferenceRange(), lap3);

    control->CloseAllDataSources();
    profile->UpdateAllActions();
    EXPECT_EQ(profile->GetFirstRange(), nullptr);
    EXPECT_FALSE(Enabled(profile, profile_cmd::kAddTimeDistance));
    EXPECT_FALSE(Enabled(control, kCloseAllLogFiles));
}

TEST_F(DataSelectToolTest, CloseAllAsksOnlyWithMoreThanOneLogAndNoKeepsThem)
{
    const struct {
        int logs;
        int answer;   // 0: no question expected
        size_t left;
    } cases[] = {{1, 0, 0}, {2, IDNO, 2}, {2, IDYES, 0}};
    for (const auto& c : cases) {
        Open(spaPath);
        if (c.logs == 2) Open(monzaPath);
        ASSERT_EQ(control->GetDataSources().size(), static_cast<size_t>(c.logs));
        std::atomic<bool> asked{false};
        std::thread answer([&] {
            HWND box = FindMessageBox(L"Close All Log Files ?");
            if (!box) return;
            asked = true;
            PostMessageW(box, WM_COMMAND, c.answer ? c.answer : IDNO, 0);
        });
        // A command only the control has goes through the profile to it.
        EXPECT_TRUE(profile->ExecuteAction(kCloseAllLogFiles));
        answer.join();
        EXPECT_EQ(asked.load(), c.answer != 0) << c.logs << " " << c.answer;
        EXPECT_EQ(control->GetDataSources().size(), c.left) << c.logs << " " << c.answer;
        EXPECT_EQ(Enabled(control, kCloseAllLogFiles), c.left != 0);
        control->CloseAllDataSources();
    }
}

// Close Log File(s) closes the logs under the chosen row: a lap's log, or
// every log an outing's heading stands over (the heading has no range of
// its own). Both test logs have one outing's details, so one heading
// stands over the laps of both.
TEST_F(DataSelectToolTest, CloseLogFilesClosesTheLogsUnderTheChosenHeadingOrLap)
{
    const struct {
        int row;
        size_t left;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        Open(spaPath);
        Open(monzaPath);
        HWND list = control->GetActivePanel()->GetListView();
        ASSERT_EQ(ListCellText(list, 0, 0).rfind(L"Outing 1, ", 0), 0u);
        LVITEMW state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, c.row, reinterpret_cast<LPARAM>(&state));
        PumpMessages();
        EXPECT_TRUE(profile->ExecuteAction(kCloseLogFiles)) << c.row;
        EXPECT_EQ(control->GetDataSources().size(), c.left) << c.row;
        control->CloseAllDataSources();
    }
}

// The test log comes from a dash logger whose program is not installed: the
// message says so, and the window behind it takes no input meanwhile.
TEST_F(DataSelectToolTest, ViewDeviceConfigTellsOfAMissingProgramOverADisabledWindow)
{
    Open(spaPath);
    ASSERT_TRUE(Enabled(control, kViewDeviceConfig));
    HWND window = ::GetAncestor(control->GetWindow(), GA_ROOT);
    ASSERT_NE(window, nullptr);
    std::atomic<bool> shown{false}, windowEnabled{true};
    std::atomic<HWND> owner{nullptr};
    std::thread answer([&] {
        HWND box = FindMessageBox(L"View Device Config Failed");
        if (!box) return;
        shown = true;
        owner = ::GetWindow(box, GW_OWNER);
        windowEnabled = ::IsWindowEnabled(window) != FALSE;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(profile->ExecuteAction(kViewDeviceConfig));
    answer.join();
    ASSERT_TRUE(shown.load());
    EXPECT_EQ(owner.load(), window);
    EXPECT_FALSE(windowEnabled.load()) << "the window behind the message took input";
    EXPECT_TRUE(::IsWindowEnabled(window)) << "the window stays disabled after the message";
}

TEST_F(DataSelectToolTest, TheDataSelectChunkKeepsTheOpenLogsAndTheStartReopensThemInTheirOrder)
{
    Open(spaPath);
    Open(monzaPath);
    control->SetLogFolder(tstring(logs.File(L"").c_str()));
    control->SetSelectFastestOnLoad(false);
    const std::vector<std::wstring> before = OpenPaths();
    ASSERT_EQ(before, (std::vector<std::wstring>{monzaPath, spaPath}));
    // Opened one at a time, the later log's fastest lap is Main.
    ASSERT_NE(profile->GetFirstRange(), nullptr);
    ASSERT_EQ(profile->GetFirstRange()->GetDataSource()->GetPath(), monzaPath);
    const std::wstring main = MainName();
    const std::vector<std::wstring> rows = ListColumnTexts(control->GetActivePanel()->GetListView(), kNameColumn);

    const std::wstring saved = folder.File(L"saved.xml");
    {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(saved, root));
        profile->SaveToolWindows(root);
        root->Release();
    }
    const std::string text = ReadBytes(saved);
    EXPECT_NE(text.find("<DataSelect SelectFastestOnLoad=\"0\" DefaultShowDisabled=\"0\">"), std::string::npos) << text;
    const size_t monza = text.find("<DataSource Name=\"" + ToUtf8(monzaPath) + "\"/>");
    const size_t spa = text.find("<DataSource Name=\"" + ToUtf8(spaPath) + "\"/>");
    EXPECT_NE(monza, std::string::npos) << text;
    EXPECT_LT(monza, spa) << text;
    EXPECT_NE(text.find("<Explore HRef="), std::string::npos) << text;

    // Loaded into a control with nothing open; a stray child is skipped,
    // and nothing opens before the start-up message.
    control->CloseAllDataSources();
    control->SetSelectFastestOnLoad(true);
    std::string edited = text;
    edited.insert(edited.find("<DataSource "), "<Stray Name=\"" + ToUtf8(logs.File(L"stray.ld")) + "\"/>");
    const std::wstring file = folder.WriteFile(L"edited.xml", edited);
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(file, root));
    profile->LoadToolWindows(root);
    root->Release();
    EXPECT_FALSE(control->GetSelectFastestOnLoad());
    EXPECT_EQ(control->GetPreviousFiles().size(), 2u);
    EXPECT_TRUE(control->GetDataSources().empty());

    // Without "LoadPrevData" the start opens nothing; with it the logs come
    // back most recent first, and the preference is on again afterwards.
    IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr();
    prefs->SetInt(L"LoadPrevData", 0);
    profile->PostFirstActivation();
    PumpMessages();
    EXPECT_TRUE(control->GetDataSources().empty());
    prefs->SetInt(L"LoadPrevData", 1);
    profile->PostFirstActivation();
    PumpMessages();
    EXPECT_EQ(OpenPaths(), before);
    EXPECT_EQ(prefs->GetIntOr(L"LoadPrevData", 0), 1);
    EXPECT_TRUE(control->GetPreviousFiles().empty());
    EXPECT_TRUE(Enabled(control, kCloseAllLogFiles));
    // The panels take the reopened logs as one batch: listed as before, with
    // the Main lap saved with them.
    EXPECT_EQ(ListColumnTexts(control->GetActivePanel()->GetListView(), kNameColumn), rows);
    ASSERT_NE(profile->GetFirstRange(), nullptr);
    EXPECT_EQ(profile->GetFirstRange()->GetDataSource()->GetPath(), monzaPath);
    EXPECT_EQ(MainName(), main);
    for (CDataSource* source : control->GetDataSources())
        EXPECT_EQ(source->GetRangeQualifier(), static_cast<IRangeQualifier*>(control)) << ToUtf8(source->GetPath());
}

TEST_F(DataSelectToolTest, TheToolBarAndTheContextMenuListTheCommandsInGroupsForTheCircuitProfile)
{
    // The tool bar above the tabs, its groups parted by separators (0).
    HWND bar = control->GetToolBar() ? control->GetToolBar()->m_hWnd : nullptr;
    ASSERT_NE(bar, nullptr);
    std::vector<int> buttons;
    for (int i = 0; i < static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)); ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        buttons.push_back(button.fsStyle & BTNS_SEP ? 0 : button.idCommand);
    }
    EXPECT_EQ(buttons, (std::vector<int>{kOpenLogFile, kCloseAllLogFiles, 0, kCloseLogFiles, 0, kDetails, 0,
                                         kSelectFastest, kSwitchMainAndReference}));
    RECT barRect{}, tabsRect{};
    GetWindowRect(bar, &barRect);
    GetWindowRect(control->GetTabs(), &tabsRect);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_GT(barRect.bottom, barRect.top);
    EXPECT_LE(barRect.bottom, tabsRect.top);

    // Separators read as 0, the Filters submenu as -1.
    const int expected[] = {kOpenLogFile, kCloseAllLogFiles, 0, kCloseLogFiles, 0, kViewDeviceConfig, 0, kDetails,
                            kVideo, 0, kSelectFastest, kSwitchMainAndReference, 0, kSetOffset, kZeroOffset,
                            kZeroAllOffsets, 0, -1};
    auto entries = [](HMENU menu) {
        std::vector<int> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
        return ids;
    };
    auto grayed = [](HMENU menu, int id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };

    HMENU menu = control->BuildContextMenu(false)->GetHandle();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), std::vector<int>(std::begin(expected), std::end(expected)));
    wchar_t label[64] = {};
    GetMenuStringW(menu, GetMenuItemCount(menu) - 1, label, 64, MF_BYPOSITION);
    EXPECT_STREQ(label, L"Filters");
    EXPECT_EQ(entries(GetSubMenu(menu, GetMenuItemCount(menu) - 1)),
              (std::vector<int>{kShowAll, kShowSelected, kShowFastest, kShowFastest3, kShowWithin1Percent}));
    GetMenuStringW(menu, kSwitchMainAndReference, label, 64, MF_BYCOMMAND);
    EXPECT_STREQ(label, L"S&witch Main and Overlay 0\tQ");

    // Without a row only opening and closing all are offered; on a row the
    // row's commands are, the switch only with a reference.
    EXPECT_FALSE(grayed(menu, kOpenLogFile));
    for (int id : {kCloseLogFiles, kDetails, kSetOffset, kSelectFastest, kSwitchMainAndReference})
        EXPECT_TRUE(grayed(menu, id)) << id;
    Open(spaPath);
    menu = control->BuildContextMenu(true)->GetHandle();
    for (int id : {kCloseLogFiles, kDetails, kSetOffset, kSelectFastest, kCloseAllLogFiles})
        EXPECT_EQ(IsUnbuiltCommand(id), grayed(menu, id)) << id;
    EXPECT_TRUE(grayed(menu, kSwitchMainAndReference));
}

namespace {

// While a menu is tracked: Down as many times as chooseDowns, then Enter.
int chooseDowns = 0;
void CALLBACK ChooseMenuItem(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND focus = GetFocus();
    for (int i = 0; i <= chooseDowns; ++i) {
        const WPARAM key = i < chooseDowns ? VK_DOWN : VK_RETURN;
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    }
}

} // namespace

// The context menu, shown by a real WM_CONTEXTMENU and chosen from with the
// keyboard, runs its command once: the switch of Main and Overlay 0 leaves
// them switched, where a second run would have switched them back.
TEST_F(DataSelectToolTest, AChoiceFromTheContextMenuRunsItsCommandOnce)
{
    Open(spaPath);
    CDSCtrlRangePanel* panel = control->GetActivePanel();
    HWND list = panel->GetListView();
    SetFocus(list);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&state));   // Lap 3, after the out lap
    ASSERT_TRUE(control->ExecuteAction(kSelectMain));
    CDSCtrlSelectionRow* row = panel->GetSelectionRows().front();
    CRange* lap3 = control->GetMainRange();
    ASSERT_TRUE(profile->ExecuteAction(profile_cmd::kPrevious));
    CRange* lap2 = control->GetMainRange();
    panel->GetDataPort(kMainPort)->ForceSelectRange(row, lap3, true);
    panel->GetDataPort(kReferencePort)->ForceSelectRange(row, lap2, true);
    ASSERT_EQ(PortNames(panel, kMainPort), std::vector<std::wstring>{L"Lap 3"});
    ASSERT_EQ(PortNames(panel, kReferencePort), std::vector<std::wstring>{L"Lap 2"});

    // The switch's place among the menu's items; Down passes over separators.
    HMENU menu = control->BuildContextMenu(true)->GetHandle();
    ASSERT_NE(menu, nullptr);
    chooseDowns = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) continue;
        ++chooseDowns;
        if (GetMenuItemID(menu, i) == static_cast<UINT>(kSwitchMainAndReference)) break;
    }
    // Without the host's frame the menu is owned by the main window.
    GetAppContext()->SetMainWindow(control->GetWindow());
    RECT bounds{};
    GetWindowRect(list, &bounds);
    SetTimer(nullptr, 0, 300, ChooseMenuItem);
    const UINT_PTR safety = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
    SendMessageW(control->GetWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
                 MAKELPARAM(bounds.left + 20, bounds.top + 20));
    KillTimer(nullptr, safety);
    GetAppContext()->SetMainWindow(nullptr);
    EXPECT_EQ(PortNames(panel, kMainPort), std::vector<std::wstring>{L"Lap 2"});
    EXPECT_EQ(PortNames(panel, kReferencePort), std::vector<std::wstring>{L"Lap 3"});
}

TEST_F(DataSelectToolTest, ZeroOffsetClearsTheChosenLapAndZeroAllOffsetsItsSiblings)
{
    Open(spaPath);
    CDSCtrlRangePanel* panel = control->GetActivePanel();
    HWND list = panel->GetListView();
    std::map<std::wstring, int> items;
    for (int i = 0; i < static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); ++i)
        items[ListCellText(list, i, 0)] = i;
    ASSERT_EQ(items.count(L"Lap 3"), 1u);
    auto lap = [&](const wchar_t* name) { return panel->GetListRow(items[name])->GetRowRange(); };
    auto select = [&](const wchar_t* name) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, items[name], reinterpret_cast<LPARAM>(&state));
    };
    for (const wchar_t* name : {L"Lap 1", L"Lap 2", L"Lap 3"}) {
        ASSERT_NE(lap(name), nullptr) << name;
        lap(name)->SetTimeOffset(0.5);
        ASSERT_DOUBLE_EQ(lap(name)->GetTimeOffset(), 0.5) << name;
    }

    select(L"Lap 2");
    EXPECT_TRUE(profile->ExecuteAction(kZeroOffset));
    EXPECT_DOUBLE_EQ(lap(L"Lap 2")->GetTimeOffset(), 0.0);
    EXPECT_DOUBLE_EQ(lap(L"Lap 1")->GetTimeOffset(), 0.5);
    EXPECT_DOUBLE_EQ(lap(L"Lap 3")->GetTimeOffset(), 0.5);

    select(L"Lap 3");
    EXPECT_TRUE(profile->ExecuteAction(kZeroAllOffsets));
    for (const wchar_t* name : {L"Lap 1", L"Lap 2", L"Lap 3"}) EXPECT_DOUBLE_EQ(lap(name)->GetTimeOffset(), 0.0) << name;
}

// Set Offset opens the offset dialog on the chosen lap; a relative time
// typed there is added to the lap's offset.
TEST_F(DataSelectToolTest, SetOffsetAddsARelativeTimeToTheChosenLap)
{
    Open(spaPath);
    CDSCtrlRangePanel* panel = control->GetActivePanel();
    HWND list = panel->GetListView();
    int row = -1;
    for (int i = 0; i < static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); ++i)
        if (ListCellText(list, i, 0) == L"Lap 2") row = i;
    ASSERT_GE(row, 0);
    CRange* lap = panel->GetListRow(row)->GetRowRange();
    ASSERT_NE(nullptr, lap);
    lap->SetTimeOffset(1e6);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    const std::wstring caption = L"Set Offset for '" + std::wstring(lap->GetName().c_str()) + L"'";
    std::wstring shown;
    {
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(caption.c_str());
            HWND dialog = modal::WaitForDialog(caption.c_str());
            std::vector<HWND> edits = dialog ? modal::ChildrenOfClass(dialog, L"VxlEdit") : std::vector<HWND>{};
            if (edits.size() != 2) return;
            shown = modal::TextOf(edits[0]);
            modal::Click(modal::FindWindowOf(dialog, L"VxlCheckableButton", L"&Relative to start of ", true));
            modal::ReplaceText(edits[0], L"00.250");
            modal::WaitUntil([&] { return modal::TextOf(edits[0]) == L"00.250"; });
            modal::ClickAndClose(dialog, IDOK);
        });
        EXPECT_TRUE(profile->ExecuteAction(kSetOffset));
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(L"01.000", shown);
    EXPECT_DOUBLE_EQ(1.25e6, lap->GetTimeOffset());
}

// The open message carries no list of its own: a forged one, with anything
// in its lParam, opens nothing and frees nothing; each posted list opens once.
TEST_F(DataSelectToolTest, OpenMessagesOpenOnlyTheListsTheControlQueued)
{
    PostMessageW(control->GetWindow(), kOpenLogFilesMessage, kOpenListedFiles, 0x1234);
    PumpMessages();
    EXPECT_TRUE(control->GetDataSources().empty());

    control->OpenLogFile(tstring(spaPath.c_str()));
    control->OpenLogFile(tstring(monzaPath.c_str()));
    PostMessageW(control->GetWindow(), kOpenLogFilesMessage, kOpenListedFiles, 0x1234);
    PumpMessages();
    std::vector<std::wstring> opened = OpenPaths();
    std::sort(opened.begin(), opened.end());
    std::vector<std::wstring> expected{monzaPath, spaPath};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
}

// Column widths the user set go into the "DataSelect" chunk, one child per
// panel that was sized, and come back when the control is made anew and
// loads the chunk.
TEST_F(DataSelectToolTest, ThePanelsColumnWidthsComeBackAfterSaveCloseAndReopen)
{
    const std::vector<int> defaults{91, 53, 20, 20, 20, 80, 80, 80};
    ASSERT_EQ(ColumnWidths(L"Laps"), defaults);
    HWND laps = control->FindPanel(L"Laps")->GetListView();
    dstest::SizeColumn(laps, 0, 120);
    dstest::SizeColumn(laps, 1, 70);

    const std::wstring saved = folder.File(L"columns.xml");
    const std::string text = SaveToText(saved);
    const std::string lapsChunk = "<Laps ColumnVersion=\"1\" ColumnWidths=\"120:70:20:20:20:80:80:80\"/>";
    const size_t at = text.find(lapsChunk);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_LT(text.find("<DataSelect "), at) << text;
    EXPECT_LT(at, text.find("</DataSelect>")) << text;
    // A panel nobody sized keeps fitting its columns and writes nothing.
    EXPECT_EQ(text.find("<Outings"), std::string::npos) << text;

    // Closed and made anew, the panels have their default widths until the
    // chunk is loaded.
    profile->DestroyToolWindows();
    profile->CreateToolWindows();
    profile->AttachRangeKey(nullptr);
    control = dynamic_cast<CDataSelectTool*>(profile->GetDataSelectControl())->GetControl();
    ASSERT_TRUE(control->Create(nullptr, RECT{0, 0, 400, 300}));
    EXPECT_EQ(ColumnWidths(L"Laps"), defaults);
    LoadFrom(saved);
    EXPECT_EQ(ColumnWidths(L"Laps"), (std::vector<int>{120, 70, 20, 20, 20, 80, 80, 80}));
    EXPECT_EQ(ColumnWidths(L"Outings"), defaults);

    // Loaded widths are the user's: saved again without sizing, they stay.
    EXPECT_NE(SaveToText(folder.File(L"again.xml")).find(lapsChunk), std::string::npos);
}

// Every log the control opens carries the control as its range qualifier,
// which answers for the active panel's selections.
TEST_F(DataSelectToolTest, OpenedLogsQualifyRangeNamesThroughTheActivePanel)
{
    Open(spaPath);
    CDataSource* source = control->GetDataSources().front();
    IRangeQualifier* qualifier = source->GetRangeQualifier();
    ASSERT_EQ(qualifier, static_cast<IRangeQualifier*>(control));
    CDSCtrlRangePanel* laps = control->FindPanel(L"Laps");
    ASSERT_EQ(control->GetActivePanel(), laps);
    CRange* main = control->GetMainRange();
    ASSERT_NE(main, nullptr);
    CRange* lap1 = laps->GetListRow(1)->GetRowRange();
    ASSERT_NE(lap1, main);
    laps->GetReferencePort()->ForceSelectRange(laps->GetSelectionRows().front(), lap1, true);

    const struct {
        const char* name;
        CRange* expected;
    } cases[] = {{"main", main}, {"Ref", lap1}, {"overlay", nullptr}, {"", main}, {"laps", nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        CRange* range = lap1;
        EXPECT_EQ(qualifier->Qualify(c.name, &range), c.expected != nullptr) << (c.name ? c.name : "(none)");
        EXPECT_EQ(range, c.expected) << (c.name ? c.name : "(none)");
    }

    // Another tab: its panel answers, with its own Main (the log's outing).
    CDSCtrlRangePanel* outings = control->FindPanel(L"Outings");
    CRange* outing = outings->GetMainPort()->GetFirstRange();
    ASSERT_NE(outing, nullptr);
    EXPECT_EQ(outing->GetName(), L"Outing 1");
    control->ActivatePanel(outings);
    CRange* range = main;
    EXPECT_TRUE(qualifier->Qualify("main", &range));
    EXPECT_EQ(range, outing);
    control->ActivatePanel(laps);
    EXPECT_TRUE(qualifier->Qualify("main", &range));
    EXPECT_EQ(range, main);

    // A control without panels names nothing.
    CDataSelectControl bare(fixture->session.Get());
    range = main;
    EXPECT_FALSE(bare.Qualify("main", &range));
    EXPECT_EQ(range, nullptr);
}

// The Channels window lists the channels of the active panel's Main
// selection and follows it at once, with no message to wait for: the opens
// below run from a sent message and nothing is pumped.
TEST_F(DataSelectToolTest, TheChannelsWindowFollowsTheMainSelectionAtOnce)
{
    RegisterChannelsTool();
    profile->CreateToolWindows();
    auto* tool = dynamic_cast<CChannelsTool*>(profile->GetChannelsWindow());
    ASSERT_NE(tool, nullptr);
    CChannelsWindow* view = tool->GetWindow();
    view->GetView()->SetParentHwnd(control->GetWindow());
    ASSERT_NE(view->GetView()->Create(), nullptr);
    // The list shows the channels of the Main selection's log.
    const std::wstring zolderPath = logs.WriteFile(L"zolder.ld", dstest::CircuitLogAtTimes({1000, 4000, 9100, 14000, 18900}));
    auto shows = [&](const wchar_t* title) {
        for (CChannel* channel : view->GetShownChannels())
            if (channel->GetTitle(false) == title && !dynamic_cast<CMathChannel*>(channel)) return true;
        return false;
    };
    auto showsLog = [&](const std::wstring& path) {
        CDataLayer* layer = view->GetDataLayer();
        return layer && layer->GetDataSource() && layer->GetDataSource()->GetPath() == path;
    };
    auto openNow = [&](const std::wstring& path) {
        control->OpenLogFile(tstring(path.c_str()));
        SendMessageW(control->GetWindow(), kOpenLogFilesMessage, kOpenListedFiles, 0);
    };

    EXPECT_TRUE(view->GetShownChannels().empty());
    openNow(spaPath);
    EXPECT_TRUE(shows(L"Speed"));
    EXPECT_TRUE(showsLog(spaPath));
    openNow(zolderPath);
    ASSERT_EQ(profile->GetFirstRange()->GetDataSource()->GetPath(), zolderPath);
    EXPECT_TRUE(showsLog(zolderPath));

    // Main back in the first log.
    CDSCtrlRangePanel* laps = control->FindPanel(L"Laps");
    CDSCtrlSelectionRow* spa = laps->FindSelectionRowByPath(tstring(spaPath.c_str()));
    ASSERT_NE(spa, nullptr);
    laps->SelectMainRange(spa->FindRange(kRowRangeEnabled));
    EXPECT_TRUE(showsLog(spaPath));
    EXPECT_TRUE(shows(L"Speed"));

    // The outings tab has its own Main, an outing of one of the logs: the
    // list shows that log's channels; back on the laps tab those of the
    // Main lap's log.
    HWND tabs = control->GetTabs();
    auto chooseTab = [&](int tab) {
        SendMessageW(tabs, TCM_SETCURSEL, tab, 0);
        NMHDR change = {tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(control->GetWindow(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    };
    chooseTab(1);
    ASSERT_EQ(control->GetActivePanel(), control->FindPanel(L"Outings"));
    CRange* outing = profile->GetFirstRange();
    ASSERT_NE(outing, nullptr);
    EXPECT_EQ(outing->GetName(), L"Outing 1");
    EXPECT_TRUE(shows(L"Speed"));
    EXPECT_TRUE(showsLog(outing->GetDataSource()->GetPath()));
    chooseTab(0);
    EXPECT_TRUE(shows(L"Speed"));
    EXPECT_TRUE(showsLog(spaPath));

    control->CloseAllDataSources();
    EXPECT_TRUE(view->GetShownChannels().empty());
}

// Select Main, Overlay 0 and Overlay, by letter and by Enter, each fill
// their own port with the list's chosen lap, and only while the list has
// the focus.
TEST_F(DataSelectToolTest, TheListsSelectCommandsFillTheirOwnPorts)
{
    Open(spaPath);
    CDSCtrlRangePanel* laps = control->GetActivePanel();
    HWND list = laps->GetListView();
    SetFocus(list);
    ASSERT_EQ(GetFocus(), list);
    using Names = std::vector<std::wstring>;
    const struct {
        int item;   // 2 to 4: Lap 1 to Lap 3, after the out lap
        int command;
        Names main, reference, overlay;
    } steps[] = {
        {4, kSelectMain, {L"Lap 3"}, {}, {}},
        {2, kSelectReference, {L"Lap 3"}, {L"Lap 1"}, {}},
        {3, kSelectOverlay, {L"Lap 3"}, {L"Lap 1"}, {L"Lap 2"}},
        {2, kSelectMainEnter, {L"Lap 1"}, {L"Lap 1"}, {L"Lap 2"}},
        {3, kSelectReferenceEnter, {L"Lap 1"}, {L"Lap 2"}, {L"Lap 2"}},
        {4, kSelectOverlayEnter, {L"Lap 1"}, {L"Lap 2"}, {L"Lap 2", L"Lap 3"}},
    };
    for (const auto& step : steps) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, step.item, reinterpret_cast<LPARAM>(&state));
        EXPECT_TRUE(control->ExecuteAction(step.command)) << step.command;
        EXPECT_EQ(PortNames(laps, kMainPort), step.main) << step.command;
        EXPECT_EQ(PortNames(laps, kReferencePort), step.reference) << step.command;
        EXPECT_EQ(PortNames(laps, kOverlayPort), step.overlay) << step.command;
    }
    SetFocus(control->GetTabs());
    control->ExecuteAction(kSelectMain);
    EXPECT_EQ(PortNames(laps, kMainPort), Names{L"Lap 1"});
}

// Closing all logs refreshes the profile's commands once, however many logs
// were open.
TEST_F(DataSelectToolTest, CloseAllRefreshesTheProfilesCommandsOnce)
{
    struct Counter : IObserver {
        void OnNotify(ISubject*, DWORD) override { ++count; }
        int count = 0;
    } refreshes;
    CVxlAction* details = profile->GetActions()->FindAction(profile_cmd::kDetails);
    ASSERT_NE(details, nullptr);
    details->Subscribe(&refreshes, CVxlAction::kEnabledSet);
    const std::wstring thirdPath = logs.WriteFile(L"zolder.ld", CircuitTestLog());
    auto closeAll = [&](const std::vector<std::wstring>& paths) {
        for (const std::wstring& path : paths) Open(path);
        EXPECT_EQ(control->GetDataSources().size(), paths.size());
        refreshes.count = 0;
        control->CloseAllDataSources();
        return refreshes.count;
    };
    const int one = closeAll({spaPath});
    const int three = closeAll({spaPath, monzaPath, thirdPath});
    details->Unsubscribe(&refreshes, CVxlAction::kEnabledSet);
    EXPECT_GE(one, 1);
    EXPECT_EQ(three, one);
}

// Tools > "&Video..." and the control's "Vid&eo..." open the video sources
// of the main range's log (the selected row's); what the dialog adds is in
// the side file when it closes.
TEST_F(DataSelectToolTest, BothVideoCommandsEditTheLogsVideosAndTheSideFileKeepsThem)
{
    Open(spaPath);
    CDSCtrlRangePanel* panel = control->GetActivePanel();
    HWND list = panel->GetListView();
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    control->BuildContextMenu(true);
    CDataSource* source = control->GetMainRange()->GetDataSource();
    EXPECT_TRUE(Enabled(profile, profile_cmd::kVideo));
    EXPECT_TRUE(Enabled(control, kVideo));
    std::vector<std::wstring> shownSources;
    for (CActionHandler* handler : std::initializer_list<CActionHandler*>{profile, control}) {
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(L"Video");
            HWND dialog = modal::WaitForDialog(L"Video");
            if (!dialog) return;
            std::vector<HWND> edits = modal::ChildrenOfClass(dialog, L"VxlEdit");
            shownSources.push_back(edits.empty() ? L"<none>" : modal::TextOf(edits[0]));
            modal::Click(modal::Button(dialog, L"&Add Camera View"));
            HWND tree = modal::FindWindowOf(dialog, L"VxlTree");
            modal::WaitUntil([&] { return TreeView_GetEditControl(tree) != nullptr; }, 3000);
            modal::PressKey(VK_RETURN);
            modal::WaitUntil([&] { return TreeView_GetEditControl(tree) == nullptr; }, 3000);
            modal::Click(modal::Button(dialog, L"Cl&ose"));
            modal::WaitGone(dialog);
        });
        EXPECT_TRUE(handler->ExecuteAction(handler == profile ? profile_cmd::kVideo : kVideo));
        ASSERT_TRUE(user.Finish());
    }
    const std::wstring name(source->GetName().c_str());
    EXPECT_EQ(shownSources, (std::vector<std::wstring>{name, name}));
    std::wstring ldx = spaPath.substr(0, spaPath.size() - 3) + L".ldx";
    const std::string saved = ReadBytes(ldx);
    EXPECT_NE(saved.find("<View Name=\"Camera View 1\"/>\n    <View Name=\"Camera View 2\"/>"), std::string::npos)
        << saved;
}
