// The session's Values window through the real program: after a log is
// opened (its fastest, Lap 2, as Main) and Lap 3 chosen as Reference, the window in the
// session window's values pane shows each lap's cursor time, distance and
// channel values at the same offset from the lap's start; a real click on a
// column's delta box turns the other column into signed differences; a
// burst of cursor notices gives one repaint; and the "CursorWindow" chunk
// keeps the column widths, damaged ones bounded.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "CircuitTestLog.h"
#include "ValuesCells.h"
#include "MessagePump.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "TempFolder.h"
#include "WindowPicture.h"
#include "analysis/playback/PlaybackCtrl.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "ui/controls/ActionHandler.h"
#include "analysis/session/DelvarSessionView.h"
#include "core/chunks/ChunkFile.h"
#include "data/Channel.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "dataselect/DataSelectCommands.h"
#include "dataselect/values/CursorValuesControl.h"
#include "dataselect/values/CursorValuesView.h"
#include "dataselect/values/ValuesTool.h"
#include "display/ports/DataPort.h"
#include "display/session/SessionWindow.h"
#include "tdgraph/control/XYControl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"

namespace {

// The log's "Speed" at sample i (10 a second), as the test log writes it.
double SpeedSample(int i)
{
    return static_cast<int16_t>(100 + 80 * std::sin(i * 0.1));
}

class ValuesRoad : public ProgramRoad {
protected:
    // 2 m a sample: 20 m a second.
    std::string Log() const override { return CircuitTestLog(2); }
};

} // namespace

TEST_F(ValuesRoad, LapsAtTheCursorDeltasByTheDeltaBoxOneRepaintPerBurstAndTheChunk)
{
    CDelvarSession* session = NewCircuitProject(1280, 900);
    ASSERT_NE(session, nullptr);
    CDelvarProfile* profile = session->GetProfile();
    auto* tool = dynamic_cast<CValuesTool*>(profile->GetValuesWindow());
    ASSERT_NE(tool, nullptr) << "the profile made no Values window";
    CCursorValuesControl* values = tool->GetControl();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(std::string(values->GetTypeName()), "CursorWindow");
    EXPECT_EQ(values->GetName(), L"Values");
    CSessionWindow* sessionWindow = session->GetView()->GetSessionWindow();
    ASSERT_NE(sessionWindow, nullptr);
    EXPECT_EQ(GetParent(tool->GetWindow()), sessionWindow->GetCursorValuesPane());
    // The road's fixture closed the pane: View > Values Window opens it.
    EXPECT_FALSE(IsWindowVisible(tool->GetWindow()));
    SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kValuesWindow, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tool->GetWindow()) != FALSE; })) << "View > Values Window";
    // It is as wide as its two columns of one range (156 and 46 pixels) and
    // their scroll bar, though the session window was first laid out wider,
    // before the Data dock took its side; the canvas takes the rest.
    RECT pane{};
    GetClientRect(sessionWindow->GetCursorValuesPane(), &pane);
    EXPECT_EQ(pane.right, 156 + 46 + GetSystemMetrics(SM_CXVSCROLL));
    RECT canvas{};
    GetClientRect(sessionWindow->GetCanvasPane(), &canvas);
    EXPECT_GT(canvas.right, 340);

    ASSERT_TRUE(OpenLogThroughDialog());
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(values->GetLinkedGraph(), graph);
    // Lap 3 as the Reference.
    HWND data = DataList();
    const int lap3 = FindItem(data, L"Lap 3");
    ASSERT_GE(lap3, 0);
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(data, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageW(data, LVM_SETITEMSTATE, lap3, reinterpret_cast<LPARAM>(&state));
    SetFocus(data);
    ASSERT_EQ(GetFocus(), data);
    EXPECT_TRUE(profile->GetDataSelectControl()->GetActionHandler()->ExecuteAction(dataselect_cmd::kSelectReference));
    HWND list = values->GetView()->GetList();
    ASSERT_TRUE(PumpUntil([&] { return values->GetColumns().size() == 3; }))
        << "columns: " << values->GetColumns().size() << " second kind " << values->GetColumns().back().kind
        << " reference range " << (profile->GetFirstReferenceRange() != nullptr) << " overlays "
        << session->AreOverlaysEnabled();
    const auto& columns = values->GetColumns();
    ASSERT_NE(columns[1].range, nullptr);
    // "Speed" drawn by the graph: its trace gets a row of the graph's group.
    CChannel* speedChannel = columns[1].range->FindChannel(L"Speed");
    ASSERT_NE(speedChannel, nullptr);
    graph->DropChannel(speedChannel);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(list, L"Time/Distance Graph") >= 0; })) << "no rows of the graph's traces";
    const int graphGroup = RowOf(list, L"Time/Distance Graph"), channelsGroup = RowOf(list, L"Channels");
    EXPECT_EQ(Cell(list, graphGroup + 1, 0), L"Speed");
    EXPECT_LT(graphGroup, channelsGroup);
    ASSERT_NE(columns[2].range, nullptr);
    EXPECT_EQ(columns[1].range->GetName(), L"Lap 2");
    EXPECT_EQ(columns[2].range->GetName(), L"Lap 3");
    EXPECT_EQ(Cell(list, 0, 1), L"Lap 2");
    EXPECT_EQ(Cell(list, 0, 2), L"Lap 3");

    // The cursor 2.5 s into Lap 2: a burst of notices, one repaint.
    CMarker* cursor = values->GetCursorMarker();
    ASSERT_NE(cursor, nullptr);
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(values->GetCursorReference()->GetPort());
    ASSERT_NE(port, nullptr);
    PumpUntilQuiet();
    ASSERT_TRUE(cursor->SetAbsoluteTime(columns[1].range->GetStartTime() + 2'500'000.0));
    const int paints = values->GetView()->GetPaintCount();
    for (int i = 0; i < 5; ++i) port->SetValue(nullptr, cursor);
    PumpUntilQuiet();
    EXPECT_EQ(values->GetView()->GetPaintCount() - paints, 1) << "five cursor notices before a paint";

    const int time = RowOf(list, L"Time"), distance = RowOf(list, L"Distance"), speed = RowOf(list, L"Speed");
    EXPECT_EQ(speed, graphGroup + 1);
    ASSERT_GE(time, 0);
    ASSERT_GE(distance, 0);
    ASSERT_GE(speed, 0);
    // Lap 2 starts at 6 s, Lap 3 at 10 s: samples 85 and 125; 2.5 s is 50 m.
    // The log's speed has no decimals (exponent 0).
    EXPECT_EQ(Cell(list, time, 1), L"0:02.500");
    EXPECT_EQ(Cell(list, time, 2), L"0:02.500");
    EXPECT_NEAR(std::wcstod(Cell(list, distance, 1).c_str(), nullptr), 50.0, 0.01) << Cell(list, distance, 1);
    EXPECT_EQ(Cell(list, speed, 1), Fixed(L" %.0f ", SpeedSample(85)));
    EXPECT_EQ(Cell(list, speed, 2), Fixed(L" %.0f ", SpeedSample(125)));
    // The channels group's own "Speed" row reads the same.
    for (int row = channelsGroup + 1; row < static_cast<int>(values->GetRows().size()); ++row) {
        if (Cell(list, row, 0) == L"Speed") {
            EXPECT_EQ(Cell(list, row, 1), Fixed(L" %.0f ", SpeedSample(85)));
        }
    }

    // A real click on Lap 2's delta box: Lap 3 shows signed differences.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const RECT box = values->GetView()->GetDeltaBox(1);
    ASSERT_FALSE(IsRectEmpty(&box));
    SetForegroundWindow(frame->GetHwnd());
    ClickAt(header, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return values->GetReferenceColumn() == 1; })) << "the delta box click did not reach";
    PumpUntilQuiet();
    EXPECT_EQ(Cell(list, speed, 1), Fixed(L" %.0f ", SpeedSample(85)));
    EXPECT_EQ(Cell(list, speed, 2), Fixed(L"%+.0f", SpeedSample(125) - SpeedSample(85)));
    EXPECT_EQ(Cell(list, time, 2), L"+0:00.000");
    // The picture of the program: the Values pane beside the graph, the
    // playback bar in the frame's bands (saved as
    // vexlo-road-values-playback.bmp in the temporary folder).
    CPlaybackCtrl* bar = profile->GetPlaybackCtrl();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->m_hWnd && IsWindowVisible(bar->m_hWnd)) << "no playback bar in the frame";
    RECT graphRect{}, valuesRect{};
    GetWindowRect(graph->GetWindow(), &graphRect);
    GetWindowRect(tool->GetWindow(), &valuesRect);
    EXPECT_GE(valuesRect.left, graphRect.right) << "the Values pane is not beside the graph";
    RedrawWindow(frame->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilQuiet();
    {
        const WindowPicture picture(frame->GetHwnd());
        EXPECT_GT(picture.CountColours(), 8);
        wchar_t temp[MAX_PATH]{};
        GetTempPathW(MAX_PATH, temp);
        EXPECT_TRUE(picture.Save(std::wstring(temp) + L"vexlo-road-values-playback.bmp"));
    }
    // The same box again (not a double click) clears the reference. The
    // signed differences widened Lap 3's column and the label column gave up
    // as much: the box is clicked where it shows now.
    PumpFor(GetDoubleClickTime() + 100);
    const RECT again = values->GetView()->GetDeltaBox(1);
    ASSERT_FALSE(IsRectEmpty(&again));
    ClickAt(header, POINT{(again.left + again.right) / 2, (again.top + again.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return values->GetReferenceColumn() == -1; }));

    // A double click on the Channels group's "Speed" takes it off the
    // graph, which shows it; another puts it back.
    auto channelsSpeed = [&] {
        const int group = RowOf(list, L"Channels");
        for (int row = group + 1; group >= 0 && row < static_cast<int>(values->GetRows().size()); ++row)
            if (Cell(list, row, 0) == L"Speed") return row;
        return -1;
    };
    auto graphShowsSpeed = [&] { return Cell(list, RowOf(list, L"Time/Distance Graph") + 1, 0) == L"Speed"; };
    for (bool shown : {false, true}) {
        PumpUntilQuiet();
        const int row = channelsSpeed();
        ASSERT_GE(row, 0);
        RECT item{};
        item.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
        PumpFor(GetDoubleClickTime() + 100);
        ClickAt(list, POINT{item.left + 20, (item.top + item.bottom) / 2}, true);
        EXPECT_TRUE(PumpUntil([&] { return graphShowsSpeed() == shown; }))
            << (shown ? "the double click did not put Speed back" : "the double click did not take Speed off");
        EXPECT_EQ(graph->CanDropChannel(speedChannel), shown ? 5 : 2);
    }
    graph->Release();

    // The chunk: widths saved and read back; a damaged text is bounded.
    TempFolder folder;
    const tstring path = folder.File(L"Values.xml");
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 140);
    {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(path, root));
        IChunkWriter* widths = root->CreateChild("CursorWindow");
        widths->WriteStringA("ColumnWidthsMulti", "110:46");
        widths->WriteStringA("ColumnWidthsSingle", "abc:-5:99999999999:70");
        root->Release();
    }
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(path, root));
    values->LoadFrom(root);
    root->Release();
    EXPECT_EQ(values->GetWidths(3), (std::vector<int>{110, 46}));
    EXPECT_EQ(values->GetWidths(2), (std::vector<int>{0, 0, kMaxColumnWidth, 70}));
    PumpUntilQuiet();
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 110);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 46);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 46) << "a column without a saved width keeps its own";
}

TEST(ValuesColumnWidths, SavedTextsAreReadBounded)
{
    struct Case {
        const char* text;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"156:46", {156, 46}},
        {"", {0}},
        {"12:", {12, 0}},
        {"-3:5000:x", {0, kMaxColumnWidth, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColumnWidths(c.text), c.widths) << c.text;
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "7:";
    EXPECT_EQ(ParseColumnWidths(many).size(), kMaxSavedWidths);
}

TEST_F(ValuesRoad, TheDatumMeasureFollowsTheGraphsDatumAndTheToolBar)
{
    CDelvarSession* session = NewCircuitProject(1280, 900);
    ASSERT_NE(session, nullptr);
    CDelvarProfile* profile = session->GetProfile();
    CCursorValuesControl* values = dynamic_cast<CValuesTool*>(profile->GetValuesWindow())->GetControl();
    SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kValuesWindow, 0), 0);
    ASSERT_TRUE(OpenLogThroughDialog());
    IControl* control = AddGraph(session);
    auto* graph = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(graph, nullptr);
    HWND list = values->GetView()->GetList();
    ASSERT_TRUE(PumpUntil([&] { return RowOf(list, L"Speed") >= 0; }));
    const int speed = RowOf(list, L"Speed"), time = RowOf(list, L"Time");
    CRange* lap2 = values->GetColumns()[1].range;
    ASSERT_NE(lap2, nullptr);

    // Cursor 2.5 s and datum 1 s into Lap 2 (6 s): samples 85 and 70.
    auto place = [&](CDataPortRef* reference, CMarker* marker, double offset) {
        ASSERT_NE(marker, nullptr);
        auto* port = dynamic_cast<CDataPortT<CMarker>*>(reference->GetPort());
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(marker->SetAbsoluteTime(lap2->GetStartTime() + offset));
        port->SetValue(nullptr, marker);
    };
    place(values->GetCursorReference(), values->GetCursorMarker(), 2'500'000.0);
    place(values->GetDatumReference(), values->GetDatumMarker(), 1'000'000.0);
    PumpUntilQuiet();
    // Without the graph's datum only the main cursor's values, and only
    // that choice.
    EXPECT_EQ(values->GetDatumMeasure(), CCursorValuesControl::kMainCursorValue);
    auto enabled = [&](int id) { return values->GetActions()->FindAction(id)->IsEnabled(); };
    EXPECT_TRUE(enabled(13945));
    EXPECT_FALSE(enabled(13946));
    EXPECT_FALSE(enabled(13947));
    EXPECT_EQ(Cell(list, speed, 1), Fixed(L" %.0f ", SpeedSample(85)));

    // The datum shown: the stored choice (the preference's default, the
    // delta) comes back.
    graph->SetShowDatum(true);
    ASSERT_TRUE(PumpUntil([&] { return values->GetDatumMeasure() == CCursorValuesControl::kDeltaValue; }));
    EXPECT_TRUE(enabled(13946));
    PumpUntilQuiet();
    EXPECT_EQ(Cell(list, speed, 1), Fixed(L" %.0f ", SpeedSample(85) - SpeedSample(70)));
    EXPECT_EQ(Cell(list, time, 1), L"0:01.500");

    // "Datum Cursor Value" by a real click on its button.
    CVxlToolBar* bar = values->GetView()->GetToolBar();
    ASSERT_TRUE(bar && bar->m_hWnd);
    RECT button{};
    const LRESULT datumButton = SendMessageW(bar->m_hWnd, TB_COMMANDTOINDEX, 13946, 0);
    ASSERT_GE(datumButton, 0);
    SendMessageW(bar->m_hWnd, TB_GETITEMRECT, datumButton, reinterpret_cast<LPARAM>(&button));
    SetForegroundWindow(frame->GetHwnd());
    ClickAt(bar->m_hWnd, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return values->GetDatumMeasure() == CCursorValuesControl::kDatumCursorValue; }))
        << "the button click did not reach";
    PumpUntilQuiet();
    EXPECT_EQ(Cell(list, speed, 1), Fixed(L" %.0f ", SpeedSample(70)));
    EXPECT_EQ(Cell(list, time, 1), L"0:01.000");
    EXPECT_TRUE(values->GetActions()->FindAction(13946)->IsChecked());
    EXPECT_FALSE(values->GetActions()->FindAction(13947)->IsChecked());

    // Hidden: back to the main cursor, the choice kept in the preference;
    // shown again: the choice returns.
    graph->SetShowDatum(false);
    ASSERT_TRUE(PumpUntil([&] { return values->GetDatumMeasure() == CCursorValuesControl::kMainCursorValue; }));
    EXPECT_EQ(GetAppContext()->GetPrefsMgr()->GetIntOr(L"ValuesDatumMeasure", -1), 1);
    graph->SetShowDatum(true);
    ASSERT_TRUE(PumpUntil([&] { return values->GetDatumMeasure() == CCursorValuesControl::kDatumCursorValue; }));
    control->Release();
}
