// The gauges through the real program: in a new Circuit project with a log
// open, each kind from Add > Gauge gets "Speed" from the Channels dock, and
// the cursor moved by real keys in a linked time/distance graph repaints
// every gauge; the numeric list shows the value at the cursor.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ControlText.h"
#include "MessagePump.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "ScreenPicture.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "display/window/CustomControl.h"
#include "gauges/Gauge.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

// "Speed" of the circuit log, sample i at i / 10 s, as the logger stored it
// (whole numbers).
double SpeedSample(int i)
{
    return static_cast<int16_t>(100 + 80 * std::sin(i * 0.1));
}

// The value column of the numeric list's first row, as a number.
double ListValue(HWND list)
{
    const std::wstring text = ListCellText(list, 0, 1);
    return text.empty() ? -1e9 : std::wcstod(text.c_str(), nullptr);
}

// The child list view of a component window.
HWND ChildList(HWND component)
{
    for (HWND child = GetWindow(component, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, WC_LISTVIEWW) == 0) return child;
    }
    return nullptr;
}

// Pumps the program's messages, keys through the components' accelerators
// as the main loop hands them, until the condition holds.
bool KeysUntil(const std::function<bool()>& done)
{
    return PumpUntil(done, 8000, [](MSG& message) { return TranslateControlAccelerator(&message); });
}

class GaugesRoad : public ProgramRoad {};

} // namespace

TEST_F(GaugesRoad, EachGaugeFromTheAddMenuFollowsTheCursorKeysOfTheGraph)
{
    CDelvarSession* session = NewCircuitProject(1280, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    CRange* lap = session->GetProfile()->GetFirstRange();
    ASSERT_NE(lap, nullptr);
    ASSERT_EQ(lap->GetName(), L"Lap 2");
    IControl* graphControl = AddGraph(session);
    ASSERT_NE(graphControl, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(graphControl);
    ASSERT_NE(graph, nullptr);
    CChannel* speed = lap->GetDataSource()->GetLayer(tstring())->FindChannel(CQualifiedName("Speed"));
    ASSERT_NE(speed, nullptr);
    graph->DropChannel(speed);
    Pump(20);

    const ChannelsParts parts = ChannelsWindowParts();
    ASSERT_NE(parts.list, nullptr);
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    CWorksheet* worksheet = sheet->GetComponentWorksheet();
    const struct {
        int command;
        const char* type;
        const wchar_t* properties;
    } kinds[] = {
        {profile_cmd::kAddDial, "Vexlo.Dial", L"Dial Properties"},
        {profile_cmd::kAddBar, "Vexlo.Bar", L"Bar Properties"},
        {profile_cmd::kAddNumericGauge, "Vexlo.NumericGauge", L"Numeric Gauge Properties"},
        {profile_cmd::kAddList, "Vexlo.List", L"Numeric List Properties"},
        {profile_cmd::kAddLight, "Vexlo.Light", L"Status Light Properties"},
        {profile_cmd::kAddWheel, "Vexlo.Wheel", L"Wheel Properties"},
    };
    std::vector<IControl*> gauges;
    HWND list = nullptr;
    for (const auto& kind : kinds) {
        // The new gauge's properties open at once, modally: cancelled.
        bool closed = false;
        std::thread user([&] {
            HWND properties = modal::WaitForDialog(kind.properties);
            if (properties) PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
            closed = properties && modal::WaitGone(properties);
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(kind.command, 0), 0);
        IControl* added = nullptr;
        const bool made = PumpUntil([&] {
            added = worksheet->GetActiveControl();
            return added && std::string(added->GetTypeName()) == kind.type;
        });
        user.join();
        ASSERT_TRUE(made) << kind.type;
        EXPECT_TRUE(closed) << kind.type;
        Pump(20);
        // "Speed" chosen in the Channels dock and added to the active gauge.
        const int row = ChannelRow(parts.list, L"Speed");
        ASSERT_GE(row, 0);
        PressEnterOnChannel(parts.list, row);
        gauges.push_back(added);
        if (std::string(kind.type) == "Vexlo.List") list = ChildList(added->GetWindow());
    }
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(1, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) << "the list did not take Speed";
    // The graph in the left half, the gauges in plain view in the right
    // half: dial, bar and numeric gauge, then the list (two columns wide)
    // and the light, then the wheel.
    RECT g{};
    ASSERT_TRUE(graphControl->GetGridRect(&g));
    const int half = (g.right - g.left) / 2, third = (g.bottom - g.top) / 3, column = half / 3;
    graphControl->SetGridRect(RECT{g.left, g.top, g.left + half, g.bottom});
    const POINT cells[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}};
    for (size_t i = 0; i < gauges.size(); ++i) {
        const int left = g.left + half + cells[i].x * column;
        const int top = g.top + cells[i].y * third;
        gauges[i]->SetGridRect(RECT{left, top, left + (i == 3 ? 2 : 1) * column, top + third});
    }
    Pump(20);
    for (IControl* gauge : gauges) ASSERT_TRUE(IsWindowVisible(gauge->GetWindow())) << gauge->GetTypeName();

    // The graph's cursor steps by samples; Home puts it on the lap's start
    // (6 s: sample 60).
    graph->GetCursor()->SetSnapMode(tdgraph::kSnapSample);
    // A click on the graph where no gauge covers it takes the focus there.
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    POINT click{};
    bool free = false;
    for (int step = 1; step < 10 && !free; ++step) {
        for (int row = 1; row < 4 && !free; ++row) {
            click = POINT{plot.left + (plot.right - plot.left) * step / 10, plot.top + (plot.bottom - plot.top) * row / 4};
            POINT screen = click;
            ClientToScreen(graph->GetWindow(), &screen);
            free = WindowFromPoint(screen) == graph->GetWindow();
        }
    }
    ASSERT_TRUE(free) << "the gauges cover the graph";
    ClickAt(graph->GetWindow(), click);
    Pump(10);
    PressKeys({VK_HOME});
    EXPECT_TRUE(KeysUntil([&] { return std::fabs(ListValue(list) - SpeedSample(60)) < 0.5; }))
        << ListValue(list) << " at the lap's start";
    std::vector<Picture> before;
    for (IControl* gauge : gauges) before.push_back(Grab(gauge->GetWindow()));

    // Three steps right: sample 63, and every gauge painted anew.
    for (int sample = 61; sample <= 63; ++sample) {
        PressKeys({VK_RIGHT});
        EXPECT_TRUE(KeysUntil([&] { return std::fabs(ListValue(list) - SpeedSample(sample)) < 0.5; }))
            << ListValue(list) << " at sample " << sample;
    }
    Pump(10);
    // The light stays on above its threshold (0): its face does not change.
    for (size_t i = 0; i < gauges.size(); ++i) {
        const double changed = ChangedColumnShare(before[i], Grab(gauges[i]->GetWindow()));
        if (std::string(gauges[i]->GetTypeName()) == "Vexlo.Light")
            EXPECT_EQ(0.0, changed);
        else
            EXPECT_GT(changed, 0.0) << gauges[i]->GetTypeName();
    }
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    SavePng(frame->GetHwnd(), std::wstring(folder) + L"vexlo-gauges-road.png");
    graphControl->Release();
}

// A new dial's Channel page: its select button opens Select Channel, where a
// search leaving one channel and Enter choose that channel and close the
// dialog; the page shows it and OK gives it to the dial.
TEST_F(GaugesRoad, TheChannelPagesSelectDialogClosesOnEnterWithTheOneChannelASearchLeft)
{
    CDelvarSession* session = NewCircuitProject(1280, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);

    struct {
        bool selectShown = false, selectGone = false;
        std::wstring pageShows;
    } seen;
    std::atomic<bool> done{false};
    std::thread user([&] {
        HWND properties = modal::WaitForDialog(L"Dial Properties");
        modal::CancelLeftOver leftOver(L"Dial Properties");
        HWND label = properties ? modal::FindWindowOf(properties, L"VxlStatic", L"&Channel :") : nullptr;
        HWND browse = label ? modal::RightOf(properties, label, L"VxlBitmapButton") : nullptr;
        HWND box = label ? modal::RightOf(properties, label, L"VxlEdit") : nullptr;
        if (browse && box && modal::WaitUntil([&] { return IsWindowEnabled(browse) != FALSE; }, 3000)) {
            modal::Click(browse);
            if (HWND select = modal::WaitForDialog(L"Select Channel")) {
                modal::CancelLeftOver selectLeftOver(L"Select Channel");
                seen.selectShown = true;
                HWND search = modal::FindWindowOf(select, L"VxlEdit");
                modal::WaitUntil([&] { return modal::FocusOf(select) == search; }, 3000);
                modal::TypeText(L"bea");
                modal::WaitUntil([&] { return modal::TextOf(search) == L"bea"; }, 3000);
                modal::PressKey(VK_RETURN);
                seen.selectGone = modal::WaitGone(select);
                modal::WaitUntil([&] { return modal::TextOf(box).rfind(L"Beacon", 0) == 0; }, 3000);
                seen.pageShows = modal::TextOf(box);
            }
            modal::ClickAndClose(properties, IDOK);
        }
        done = true;
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kAddDial, 0), 0);
    PumpUntil([&] { return done.load(); }, 60000);
    user.join();
    EXPECT_TRUE(seen.selectShown);
    EXPECT_TRUE(seen.selectGone);
    EXPECT_EQ(seen.pageShows.substr(0, 6), L"Beacon");
    auto* dial = dynamic_cast<CGauge*>(sheet->GetComponentWorksheet()->GetActiveControl());
    ASSERT_NE(dial, nullptr);
    tstring channel;
    EXPECT_TRUE(dial->GetChannelName(channel));
    EXPECT_EQ(channel, tstring(L"Beacon"));
}
