// The Values window's rows through the real program: the datum block of the
// graph's active trace against figures worked out apart from the program,
// the view modes with their categories opened and closed by real clicks,
// values in a channel's display unit, the channel menu by a real right
// click, and a channel row dragged onto the graph.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "CircuitTestLog.h"
#include "TempFolder.h"
#include "MessagePump.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "ValuesCells.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "core/chunks/ChunkFile.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "dataselect/values/CursorValuesControl.h"
#include "dataselect/values/CursorValuesView.h"
#include "dataselect/values/ValuesTool.h"
#include "display/colors/ChannelColor.h"
#include "display/colors/ColorScheme.h"
#include "display/ports/DataPort.h"
#include "display/session/SessionWindow.h"
#include "tdgraph/control/XYControl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"

namespace {

class ValuesRowsRoad : public ProgramRoad {
protected:
    // 2 m a sample: 20 m a second; "Ground Speed" 20 m/s.
    std::string Log() const override { return CircuitTestLog(2); }

    // A Circuit project with the Values pane open, the log read and a graph
    // of "Speed"; false when a step fails.
    bool OpenWithSpeedGraph(const std::function<void()>& beforeGraph = {})
    {
        session = NewCircuitProject(1280, 900);
        if (!session) return false;
        values = dynamic_cast<CValuesTool*>(session->GetProfile()->GetValuesWindow())->GetControl();
        SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kValuesWindow, 0), 0);
        // The pane wide enough for its whole tool bar, as a user drags the
        // bar (the canvas beside it starts at its default width).
        session->GetView()->GetSessionWindow()->SetSplitterPos(900);
        if (!OpenLogThroughDialog()) return false;
        if (beforeGraph) beforeGraph();
        graphControl = AddGraph(session);
        graph = dynamic_cast<CXYControl*>(graphControl);
        if (!graph) return false;
        graph->DropChannel(MainChannel("Speed"));
        list = values->GetView()->GetList();
        return PumpUntil([&] { return RowOf(list, L"Time/Distance Graph") >= 0 && values->GetColumns()[1].range; });
    }
    void TearDown() override
    {
        if (graphControl) graphControl->Release();
        ProgramRoad::TearDown();
    }

    // The cursor or datum at an offset (µs) from the Main lap's start.
    void Place(CDataPortRef* reference, CMarker* marker, double offset)
    {
        ASSERT_NE(marker, nullptr);
        auto* port = dynamic_cast<CDataPortT<CMarker>*>(reference->GetPort());
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(marker->SetAbsoluteTime(values->GetColumns()[1].range->GetStartTime() + offset));
        port->SetValue(nullptr, marker);
        PumpUntilQuiet();
    }

    // A real click on the Values tool bar's button of a command.
    void ClickButton(int command)
    {
        CVxlToolBar* bar = values->GetView()->GetToolBar();
        ASSERT_TRUE(bar && bar->m_hWnd);
        const LRESULT index = SendMessageW(bar->m_hWnd, TB_COMMANDTOINDEX, command, 0);
        ASSERT_GE(index, 0) << command;
        RECT button{};
        SendMessageW(bar->m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button));
        SetForegroundWindow(frame->GetHwnd());
        PumpFor(GetDoubleClickTime() + 50);
        ClickAt(bar->m_hWnd, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        PumpUntilQuiet();
    }

    // The row whose label starts with the text, from a row on; -1 when none.
    int RowStarting(const std::wstring& text, int from = 0) const
    {
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = std::max(from, 0); i < count; ++i)
            if (Cell(list, i, 0).rfind(text, 0) == 0) return i;
        return -1;
    }

    POINT ScreenOf(HWND window, POINT client) const
    {
        ClientToScreen(window, &client);
        return client;
    }

    CDelvarSession* session = nullptr;
    CCursorValuesControl* values = nullptr;
    IControl* graphControl = nullptr;
    CXYControl* graph = nullptr;
    HWND list = nullptr;
};

} // namespace

TEST_F(ValuesRowsRoad, TheDatumBlockMeasuresTheActiveTraceBetweenTheCursors)
{
    ASSERT_TRUE(OpenWithSpeedGraph());
    EXPECT_LT(RowOf(list, L"'Speed' Datum Measurements"), 0) << "a datum block without the graph's datum";
    graph->SetShowDatum(true);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(list, L"'Speed' Datum Measurements") >= 0; }));
    // Cursor 2.5 s, datum 1 s into Lap 2 (from 6 s): samples 85 and 70.
    Place(values->GetCursorReference(), values->GetCursorMarker(), 2'500'000.0);
    Place(values->GetDatumReference(), values->GetDatumMarker(), 1'000'000.0);
    // Worked out by a script over the log's samples 100 + 80 sin(0.1 i),
    // truncated: a = 163, b = 152, samples 70..85 between the cursors.
    struct Expected {
        const wchar_t* label;
        const wchar_t* text;
    };
    const Expected rows[] = {
        {L"Cursor Value", L" 163 "}, {L"Datum Value", L" 152 "},  {L"Cursor Diff", L"11"},
        {L"Cursor Avg", L"158"},     {L"Cursor Slope", L"7.33"},  {L"Interval Min", L"152"},
        {L"Interval Max", L"179"},   {L"Interval Avg", L"171"},   {L"Interval Range", L"27"},
    };
    const int group = RowOf(list, L"'Speed' Datum Measurements");
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int row = group + 1 + static_cast<int>(i);
        EXPECT_EQ(Cell(list, row, 0), rows[i].label);
        EXPECT_EQ(Cell(list, row, 1), rows[i].text) << rows[i].label;
    }
    // Both cursors at one time: no slope, no difference.
    Place(values->GetDatumReference(), values->GetDatumMarker(), 2'500'000.0);
    EXPECT_EQ(Cell(list, RowOf(list, L"Cursor Slope"), 1), L"N/A");
    EXPECT_EQ(Cell(list, RowOf(list, L"Cursor Diff"), 1), L"0");
    // The datum hidden: the block goes.
    graph->SetShowDatum(false);
    EXPECT_TRUE(PumpUntil([&] { return RowOf(list, L"'Speed' Datum Measurements") < 0; }));
}

TEST_F(ValuesRowsRoad, ViewModesListCategoriesWhoseClosedStateSurvivesTheList)
{
    ASSERT_TRUE(OpenWithSpeedGraph());
    auto speedRow = [&] {
        // The Channels rows' "Speed", after the graph's.
        const int first = RowStarting(L"Speed");
        return RowStarting(L"Speed", first + 1);
    };
    // The flat list under its "Channels" header.
    ClickButton(1817);
    ASSERT_EQ(values->GetViewMode(), CCursorValuesControl::kListAlphabetic);
    EXPECT_GE(RowOf(list, L"Channels"), 0);
    ASSERT_GT(speedRow(), RowOf(list, L"Channels"));

    // Categories by title: no "Channels" header; "Speed" under its category.
    ClickButton(1815);
    ASSERT_EQ(values->GetViewMode(), CCursorValuesControl::kCategoryAlphabetic);
    EXPECT_TRUE(values->GetActions()->FindAction(1815)->IsChecked());
    EXPECT_FALSE(values->GetActions()->FindAction(1817)->IsChecked());
    EXPECT_LT(RowOf(list, L"Channels"), 0);
    int speed = speedRow();
    ASSERT_GE(speed, 0);
    const auto& rows = values->GetRows();
    int category = speed;
    while (category > 0 && rows[static_cast<size_t>(category)].kind != CursorValuesRow::kGroup) --category;
    EXPECT_EQ(rows[static_cast<size_t>(category)].depth, 0);
    EXPECT_EQ(rows[static_cast<size_t>(speed)].depth, 1);
    const std::wstring categoryName = Cell(list, category, 0);
    // Titles in order within the category, or in logged order.
    auto titlesOf = [&](int header) {
        std::vector<std::wstring> titles;
        for (int row = header + 1; row < static_cast<int>(values->GetRows().size()) &&
                                   values->GetRows()[static_cast<size_t>(row)].kind != CursorValuesRow::kGroup;
             ++row)
            titles.push_back(values->GetRows()[static_cast<size_t>(row)].channelName);
        return titles;
    };
    const std::vector<std::wstring> byTitle = titlesOf(category);
    EXPECT_TRUE(std::is_sorted(byTitle.begin(), byTitle.end())) << "by title";
    ClickButton(1816);
    ASSERT_EQ(values->GetViewMode(), CCursorValuesControl::kCategoryLogged);
    const int loggedCategory = RowOf(list, categoryName);
    const std::vector<std::wstring> logged = titlesOf(loggedCategory);
    ASSERT_GE(logged.size(), 2u);
    // In the order the log's reader added them to the category.
    std::vector<int> indexes;
    for (const std::wstring& name : logged) {
        CChannel* channel = MainChannel(std::string(name.begin(), name.end()).c_str());
        indexes.push_back(channel ? channel->GetIndex() : -1);
    }
    EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
    EXPECT_NE(logged, byTitle) << "the logged order is the titles' order here";
    ClickButton(1815);

    // A real click on the category's expand box closes it.
    const RECT box = values->GetView()->GetExpandBox(category);
    ASSERT_FALSE(IsRectEmpty(&box));
    PumpFor(GetDoubleClickTime() + 50);
    ClickAt(list, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return speedRow() < 0; })) << "the category did not close";
    EXPECT_GE(RowOf(list, categoryName), 0);
    // The list and back: the category is still closed.
    ClickButton(1817);
    EXPECT_GE(speedRow(), 0);
    ClickButton(1815);
    EXPECT_LT(speedRow(), 0) << "the closed state was lost";
    // Opened again by its box.
    PumpFor(GetDoubleClickTime() + 50);
    const RECT again = values->GetView()->GetExpandBox(RowOf(list, categoryName));
    ClickAt(list, POINT{(again.left + again.right) / 2, (again.top + again.bottom) / 2});
    EXPECT_TRUE(PumpUntil([&] { return speedRow() >= 0; }));
}

TEST_F(ValuesRowsRoad, DisplayUnitsReferenceColourAndTheChannelMenu)
{
    // "Ground Speed" logged in m/s, shown in km/h.
    ASSERT_TRUE(OpenWithSpeedGraph([&] {
        CChannel* ground = MainChannel("Ground Speed");
        ASSERT_NE(ground, nullptr);
        ground->GetDescriptor()->SetDisplayUnitName("km/h");
    }));
    Place(values->GetCursorReference(), values->GetCursorMarker(), 2'500'000.0);
    const int ground = RowStarting(L"Ground Speed");
    ASSERT_GE(ground, 0);
    // The log's channels have no decimals.
    EXPECT_EQ(Cell(list, ground, 1), L" 72 ") << "20 m/s in km/h";

    // The reference column on the range colour: the left of the Lap 2 cell
    // (its text is right-aligned).
    values->ToggleReferenceColumn(1);
    PumpUntilQuiet();
    UpdateWindow(list);
    const RECT cell = values->GetView()->GetCellRect(ground, 1);
    const ScreenPixels pixels(list, cell);
    ASSERT_GT(pixels.Width(), 4);
    EXPECT_EQ(pixels.At(2, pixels.Height() / 2), values->GetSchemeColor(kCptDataRangeBackground));
    values->ToggleReferenceColumn(1);

    // A real right click on the Channels rows' "Speed": the menu names the
    // channel and offers to take it off the graph, which shows it.
    const int first = RowStarting(L"Speed");
    const int speed = RowStarting(L"Speed", first + 1);
    ASSERT_GT(speed, first);
    const RECT label = values->GetView()->GetCellRect(speed, 0);
    std::vector<std::wstring> items;
    bool chosen = false;
    const HWND frameWindow = frame->GetHwnd();
    SetForegroundWindow(frameWindow);
    std::thread user([&] {
        HWND popup = nullptr;
        if (!modal::WaitUntil([&] { return (popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup); }))
            return;
        // The keys go to the foreground window's menu: the frame's, once active.
        modal::WaitUntil([&] { return modal::HasForeground(frameWindow); });
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        int steps = 0, target = -1;
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            if (state & MF_SEPARATOR) continue;
            wchar_t text[128]{};
            GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
            items.push_back(text);
            if (state & (MF_DISABLED | MF_GRAYED)) continue;
            ++steps;
            if (items.back() == L"&Remove Channel from Component") target = steps;
        }
        for (int i = 0; i < target; ++i) PressKeys({VK_DOWN});
        PressKeys({static_cast<WORD>(target > 0 ? VK_RETURN : VK_ESCAPE)});
        chosen = target > 0;
    });
    const POINT at = ScreenOf(list, POINT{label.left + 30, (label.top + label.bottom) / 2});
    RightClickAt(at);
    PumpUntil([&] { return chosen; }, 10000);
    user.join();
    ASSERT_GE(items.size(), 5u) << "no channel menu";
    EXPECT_NE(items[0].find(L"Speed"), std::wstring::npos) << items[0];
    EXPECT_EQ(items[1], L"&Remove Channel from Component");
    EXPECT_EQ(items[2], L"Edit &Maths...");
    EXPECT_EQ(items[3], L"Channel Stat&us...");
    EXPECT_EQ(items[4], L"Channel Proper&ties...");
    EXPECT_TRUE(PumpUntil([&] { return graph->CanDropChannel(MainChannel("Speed")) == 2; }))
        << "the menu did not take Speed off the graph";
}

TEST_F(ValuesRowsRoad, AChannelRowDraggedOntoTheGraphIsDrawnThere)
{
    ASSERT_TRUE(OpenWithSpeedGraph());
    CChannel* ground = MainChannel("Ground Speed");
    ASSERT_EQ(graph->CanDropChannel(ground), 2);
    const int row = RowStarting(L"Ground Speed");
    ASSERT_GE(row, 0);
    const RECT label = values->GetView()->GetCellRect(row, 0);
    RECT target{};
    GetClientRect(graph->GetWindow(), &target);
    const POINT from = ScreenOf(list, POINT{label.left + 40, (label.top + label.bottom) / 2});
    const POINT to = ScreenOf(graph->GetWindow(), POINT{target.right / 2, target.bottom / 2});
    SetForegroundWindow(frame->GetHwnd());
    SendMouse(from);
    PumpFor(50);
    SendMouse(from, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 10; ++step) {
        SendMouse(POINT{from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
        PumpFor(30);
    }
    EXPECT_TRUE(values->GetView()->GetDrag().IsDragging()) << "no drag began";
    SendMouse(to, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return graph->CanDropChannel(ground) == 5; })) << "the graph did not take the channel";
    EXPECT_FALSE(values->GetView()->GetDrag().IsDragging());
}

namespace {

class ValuesBitsRoad : public ValuesRowsRoad {
protected:
    std::string Log() const override { return CircuitTestLog(2, "", false, "Speed", "", true); }
};

} // namespace

TEST_F(ValuesBitsRoad, ASetBitStandsOnItsChannelsColour)
{
    ASSERT_TRUE(OpenWithSpeedGraph());
    CChannel* limiter = MainChannel("Pit Limiter");
    ASSERT_NE(limiter, nullptr);
    COLORREF colour = 0;
    ASSERT_TRUE(GetChannelSchemeColor(session, limiter->GetDescriptor()->GetDisplayColorIndex(), 0, &colour));
    const int places = limiter->GetDescriptor()->GetDisplayDPS();
    // Lap 2 starts at 6 s; the limiter is on from 8 s to 9 s.
    auto colouredPixels = [&](double offset, const std::wstring& text) {
        Place(values->GetCursorReference(), values->GetCursorMarker(), offset);
        const int row = RowStarting(L"Pit Limiter");
        EXPECT_GE(row, 0);
        if (row < 0) return -1;
        EXPECT_EQ(Cell(list, row, 1), text);
        UpdateWindow(list);
        const ScreenPixels pixels(list, values->GetView()->GetCellRect(row, 1));
        return pixels.Width() * pixels.Height() - pixels.CountOtherThan(colour);
    };
    auto padded = [places](double value) {
        wchar_t text[32]{};
        _snwprintf(text, 31, L" %.*f ", places, value);
        return std::wstring(text);
    };
    EXPECT_GT(colouredPixels(2'500'000.0, padded(1.0)), 20) << "the set bit is not on its colour";
    EXPECT_EQ(colouredPixels(1'000'000.0, padded(0.0)), 0) << "a clear bit on the channel's colour";
}

TEST_F(ValuesRowsRoad, ATrackPaneUnderTheTableInTrackProfilesShownOrHiddenByShowTrack)
{
    ASSERT_TRUE(OpenWithSpeedGraph());
    ASSERT_NE(values->GetTrackGraph(), nullptr) << "a circuit project has a track pane";
    HWND track = values->GetTrackGraph()->GetWindow();
    ASSERT_NE(track, nullptr);
    PumpUntilQuiet();
    RECT table{}, map{};
    GetWindowRect(list, &table);
    GetWindowRect(track, &map);
    EXPECT_TRUE(IsWindowVisible(track));
    EXPECT_LE(table.bottom, map.top) << "the track pane is not under the table";
    EXPECT_GT(map.bottom - map.top, 20);
    CVxlAction* show = values->GetActions()->FindAction(13948);
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->IsEnabled());
    EXPECT_TRUE(show->IsChecked());

    // "Show Track" by a real click hides the pane; the table takes the room.
    ClickButton(13948);
    EXPECT_FALSE(show->IsChecked());
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(track); })) << "the track pane is still shown";
    RECT taller{};
    GetWindowRect(list, &taller);
    EXPECT_GT(taller.bottom, table.bottom);

    // The chunk keeps the choice and the graph's own settings.
    TempFolder folder;
    const tstring path = folder.File(L"Values.xml");
    {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(path, root));
        values->SaveTo(root);
        root->Release();
    }
    ClickButton(13948);
    ASSERT_TRUE(show->IsChecked());
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(path, root));
    values->LoadFrom(root);
    IChunkReader* chunk = root->GetFirstChild();
    ASSERT_NE(chunk, nullptr);
    bool saved = true;
    EXPECT_TRUE(chunk->ReadBool("ShowTrack", saved));
    EXPECT_FALSE(saved);
    IChunkReader* control = chunk->GetFirstChild();
    ASSERT_NE(control, nullptr) << "no track graph chunk";
    std::string id;
    EXPECT_TRUE(control->ReadString("Id", id));
    EXPECT_EQ(id, "Vexlo.TrackPos");
    root->Release();
    EXPECT_FALSE(show->IsChecked()) << "the loaded choice";
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(track); }));
}

TEST_F(ValuesRowsRoad, TheTrackPaneMenuOffersTheGraphsPropertiesAndTheTrackEditor)
{
    ASSERT_TRUE(OpenWithSpeedGraph());
    ASSERT_NE(values->GetTrackGraph(), nullptr);
    HWND track = values->GetTrackGraph()->GetWindow();
    ASSERT_TRUE(track && IsWindowVisible(track));
    PumpUntilQuiet();
    // A real right click on the pane; "&Properties..." chosen opens the
    // graph's own dialog, cancelled.
    std::vector<std::wstring> items;
    modal::CancelWhenShown properties(L"Track Position Properties");
    const HWND frameWindow = frame->GetHwnd();
    SetForegroundWindow(frameWindow);
    std::thread user([&] {
        HWND popup = nullptr;
        if (!modal::WaitUntil([&] { return (popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup); }))
            return;
        // The keys go to the foreground window's menu: the frame's, once active.
        modal::WaitUntil([&] { return modal::HasForeground(frameWindow); });
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            if (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) continue;
            wchar_t text[128]{};
            GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
            // The label, without the accelerator's key after a tab.
            const std::wstring label = text;
            items.push_back(label.substr(0, label.find(L'\t')));
        }
        PressKeys({VK_DOWN});
        PressKeys({VK_RETURN});
    });
    RECT pane{};
    GetClientRect(track, &pane);
    const POINT at = ScreenOf(track, POINT{pane.right / 2, pane.bottom / 2});
    RightClickAt(at);
    PumpUntil([&] { return properties.Done(); }, 10000);
    user.join();
    EXPECT_EQ((std::vector<std::wstring>{L"&Properties...", L"Trac&k Editor..."}), items);
    EXPECT_TRUE(properties.Shown()) << "the graph's properties did not open";
}

TEST_F(ValuesRowsRoad, AProfileWithoutTracksHasNoTrackPane)
{
    CDelvarSession* engine = NewProject(L"Engine", 1280, 900);
    ASSERT_NE(engine, nullptr);
    CCursorValuesControl* control = dynamic_cast<CValuesTool*>(engine->GetProfile()->GetValuesWindow())->GetControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetTrackGraph(), nullptr);
    EXPECT_FALSE(control->GetActions()->FindAction(13948)->IsEnabled());
    CVxlToolBar* bar = control->GetView()->GetToolBar();
    ASSERT_TRUE(bar && bar->m_hWnd);
    EXPECT_EQ(SendMessageW(bar->m_hWnd, TB_COMMANDTOINDEX, 13948, 0), -1) << "a Show Track button";
}
