// Two time/distance graphs of the installed program over a sample log, one
// in front of the other, zoomed as a user zooms them: the mouse wheel turned
// over a graph while the keyboard is elsewhere (in the Data dock, or in the
// other graph). With the zoom linked (the default), each shows what the
// other shows, a new Main lap shows the same stretch from its start, and the
// worksheet's turn to distance shows that stretch's distances. With
// the front graph's link off, it keeps its own zoom through both and the
// other stays on the whole lap. What a graph shows is read as the user
// reads it: its cursor sent to the first and the last sample in view (End,
// Home) and the Values window's time and distance from the lap's start.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "GraphStretch.h"
#include "InstalledValuesWindow.h"
#include "ModalDialogs.h"
#include "ScreenPicture.h"

using namespace installed_program;

namespace {

constexpr const wchar_t* kChannel = L"Engine RPM";
// The Main lap of the sample log when it opens (its fastest, Lap 7) and
// the next one are both 64.78 s long.
constexpr double kLapSeconds = 64.78;

// The two graphs, the second added in front of the first, each drawing the
// channel; the Values window shown beside them.
struct Graphs {
    HWND back = nullptr, front = nullptr;
    HWND values = nullptr;
    // A point of each graph's panes that the other never covers, two thirds
    // of the way across: away from the middle, where the cursor is first put
    // and a zoom about it leaves it, and from a view's start, where the keys
    // leave it, so that a click there moves it.
    POINT BackPoint() const
    {
        RECT b{}, f{};
        GetWindowRect(back, &b);
        GetWindowRect(front, &f);
        return POINT{b.left + 2 * (b.right - b.left) / 3, f.bottom + (b.bottom - f.bottom) / 4};
    }
    POINT FrontPoint() const
    {
        RECT f{};
        GetWindowRect(front, &f);
        return POINT{f.left + 2 * (f.right - f.left) / 3, (f.top + f.bottom) / 2};
    }
};

bool Draws(HWND graph)
{
    return WaitFor([&] { return ColouredColumnShare(Grab(graph)) > 0.6; }, 20000);
}

void AddTwoGraphs(InstalledProgram& program, Graphs& graphs)
{
    // View > Values Window again: the road closed it.
    program.Command(profile_cmd::kValuesWindow);
    ASSERT_TRUE(WaitFor([&] { return (graphs.values = ValuesList(program)) != nullptr; })) << "no Values window";
    graphs.back = AddGraph(program);
    ASSERT_TRUE(graphs.back) << "no graph";
    ASSERT_TRUE(AddChannel(program, kChannel));
    ASSERT_TRUE(Draws(graphs.back)) << "the first graph draws no trace";
    graphs.front = AddComponent(program, profile_cmd::kAddTimeDistance, {graphs.back});
    ASSERT_TRUE(graphs.front) << "no second graph";
    ASSERT_TRUE(AddChannel(program, kChannel));
    ASSERT_TRUE(Draws(graphs.front)) << "the second graph draws no trace";
    ASSERT_EQ(WindowFromPoint(graphs.BackPoint()), graphs.back);
    ASSERT_EQ(WindowFromPoint(graphs.FrontPoint()), graphs.front);
    // The cursor placed in the middle of the lap by a click in the front
    // graph (the wheel zooms about it); then a click in the Data dock's list
    // below its rows takes the keyboard there and chooses nothing.
    POINT middle = MiddleOf(graphs.front);
    ScreenToClient(graphs.front, &middle);
    modal::ClickAt(graphs.front, middle);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(program.Main()) == graphs.front; }));
    HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
    HWND laps = data ? VisibleDescendant(data, WC_LISTVIEWW) : nullptr;
    ASSERT_TRUE(laps) << "no Data dock";
    RECT client{};
    GetClientRect(laps, &client);
    modal::ClickAt(laps, POINT{client.right / 2, client.bottom - 5});
    ASSERT_TRUE(WaitFor([&] { return FocusOf(program.Main()) == laps; })) << "the Data dock did not take the keyboard";
}

Shown ShownBy(const InstalledProgram& program, const Graphs& graphs, HWND graph)
{
    return ShownBy(program, graph, graphs.values, graph == graphs.back ? graphs.BackPoint() : graphs.FrontPoint());
}

// A command of the frame (queued, as the wheel's messages are), once the
// graph in front shows its result.
void CommandShown(const InstalledProgram& program, const Graphs& graphs, UINT command)
{
    HWND top = WindowFromPoint(graphs.FrontPoint());
    const Picture before = Grab(top);
    program.Command(command);
    EXPECT_TRUE(WaitFor([&] { return Grab(top).pixels != before.pixels; }, 10000)) << "the graphs did not change";
}

void ExpectWholeLap(const Shown& shown, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_GT(shown.Width(), kLapSeconds - kTimeSlack) << shown.start.time << " to " << shown.end.time;
}

} // namespace

TEST(InstalledProgramLinkedZoom, GraphsFollowEachOthersZoomThroughANewLapAndATurnToDistance)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        Graphs graphs;
        ASSERT_NO_FATAL_FAILURE(AddTwoGraphs(program, graphs));

        // Three notches over the front graph: both show its stretch.
        Wheel(graphs.front, graphs.FrontPoint(), 3);
        const Shown zoomed = ShownBy(program, graphs, graphs.front);
        EXPECT_LT(zoomed.Width(), 0.8 * kLapSeconds) << "the wheel did not zoom in";
        ExpectSameStretch(ShownBy(program, graphs, graphs.back), zoomed, "the graph behind after the wheel");

        // Data > Next: the next lap, the same stretch from its start.
        CommandShown(program, graphs, profile_cmd::kNext);
        const Shown next = ShownBy(program, graphs, graphs.back);
        EXPECT_NEAR(next.start.time, zoomed.start.time, kTimeSlack) << "the new lap's stretch moved";
        EXPECT_NEAR(next.end.time, zoomed.end.time, kTimeSlack) << "the new lap's stretch moved";
        ExpectSameStretch(ShownBy(program, graphs, graphs.front), next, "the front graph on the new lap");

        // Two notches over the graph behind, where it shows below the other,
        // which has the keyboard.
        Wheel(graphs.back, graphs.BackPoint(), 2);
        const Shown again = ShownBy(program, graphs, graphs.back);
        EXPECT_LT(again.Width(), 0.8 * next.Width()) << "the wheel did not zoom in";
        ExpectSameStretch(ShownBy(program, graphs, graphs.front), again, "the front graph after the wheel");

        // Data > Time/Distance: the stretch's distances, its ends on the
        // same samples.
        CommandShown(program, graphs, profile_cmd::kTimeDistance);
        ExpectSameStretch(ShownBy(program, graphs, graphs.back), again, "the graph behind in distance");
        ExpectSameStretch(ShownBy(program, graphs, graphs.front), again, "the front graph in distance");
    });
}

TEST(InstalledProgramLinkedZoom, AGraphWhoseZoomIsNotLinkedKeepsItsOwnThroughANewLapAndATurnToDistance)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        Graphs graphs;
        ASSERT_NO_FATAL_FAILURE(AddTwoGraphs(program, graphs));
        // F5 on the front graph: on its Display page (Ctrl+Tab from the
        // Channels page) "Zoom linked globally" cleared, then OK.
        program.Command(kCmdProperties);
        HWND properties = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            return (properties = TopWindow(program.Id(), L"Time/Distance Graph Properties")) != nullptr;
        }));
        ASSERT_TRUE(WaitFor([&] { return modal::HasForeground(properties); }));
        modal::PressKey(VK_TAB, VK_CONTROL);
        HWND linked = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            return (linked = VisibleDescendant(properties, L"VxlCheckableButton", L"&Zoom linked globally")) != nullptr;
        })) << "no zoom link check box";
        ASSERT_TRUE(modal::Checked(linked)) << "a new graph's zoom is not linked";
        modal::Click(linked);
        ASSERT_TRUE(WaitFor([&] { return !modal::Checked(linked); }));
        modal::Click(VisibleDescendant(properties, L"VxlButton", L"&OK"));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }));

        Wheel(graphs.front, graphs.FrontPoint(), 3);
        const Shown zoomed = ShownBy(program, graphs, graphs.front);
        EXPECT_LT(zoomed.Width(), 0.8 * kLapSeconds) << "the wheel did not zoom in";
        ExpectWholeLap(ShownBy(program, graphs, graphs.back), "the graph behind after the wheel");

        CommandShown(program, graphs, profile_cmd::kNext);
        ExpectWholeLap(ShownBy(program, graphs, graphs.back), "the graph behind on the new lap");
        const Shown next = ShownBy(program, graphs, graphs.front);
        EXPECT_NEAR(next.start.time, zoomed.start.time, kTimeSlack) << "the new lap's stretch moved";
        EXPECT_NEAR(next.end.time, zoomed.end.time, kTimeSlack) << "the new lap's stretch moved";

        CommandShown(program, graphs, profile_cmd::kTimeDistance);
        ExpectWholeLap(ShownBy(program, graphs, graphs.back), "the graph behind in distance");
        ExpectSameStretch(ShownBy(program, graphs, graphs.front), next, "the front graph in distance");
    });
}
