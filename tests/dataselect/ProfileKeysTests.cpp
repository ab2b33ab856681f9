// The analysis profile's keys through the real program, as the message loop
// hands them to the frame: with a graph focused, the arrows move its cursor
// by a thousandth of the zoom (ten with Ctrl), Up and Down zoom in and out,
// Shift with an arrow pans; in a list the arrows stay with the list; and
// without a log the profile takes no key at all. Pressed for real after a
// click in the graph, the zoom and pan keys change what the graph shows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <functional>
#include <initializer_list>

#include "ProgramRoad.h"
#include "RealInput.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"

namespace {

// A key pressed with the modifiers held, through the frame's message filter;
// whether the frame took it.
bool PressKey(CConsoleMainFrame& frame, HWND focus, UINT key, bool ctrl = false, bool shift = false)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{focus, WM_KEYDOWN, key, 1, 0, {}};
    const bool taken = frame.PreTranslateMessage(&message);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    Pump(5);
    return taken;
}

// Where the graph's cursor is, in its own unit (time when it holds a time,
// else distance), and the zoom's extent in that unit.
struct View {
    double cursor = 0, zoomStart = 0, zoomEnd = 0;
    double Width() const { return zoomEnd - zoomStart; }
};

bool ReadView(CXYControl* graph, View& view)
{
    CMarker* cursor = graph->GetCursor() ? graph->GetCursor()->GetMarker() : nullptr;
    CRange* zoom = graph->GetZoomRange();
    if (!cursor || !zoom || !zoom->GetStartMarker() || !zoom->GetEndMarker()) return false;
    if (cursor->HasTime())
        return cursor->GetAbsoluteTime(view.cursor) && zoom->GetStartMarker()->GetAbsoluteTime(view.zoomStart) &&
               zoom->GetEndMarker()->GetAbsoluteTime(view.zoomEnd);
    float c = 0, s = 0, e = 0;
    const bool read = cursor->GetAbsoluteDistance(c) && zoom->GetStartMarker()->GetAbsoluteDistance(s) &&
                      zoom->GetEndMarker()->GetAbsoluteDistance(e);
    view = {c, s, e};
    return read;
}

class ProfileKeys : public ProgramRoad {};

} // namespace

TEST_F(ProfileKeys, ArrowsMoveTheGraphsCursorUpAndDownZoomAndListsKeepTheirKeys)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    // Without a log nothing is there to move: the keys go on to the window
    // with the focus.
    HWND canvas = session->GetProfile()->GetAcceleratorWindow();
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) EXPECT_FALSE(PressKey(*frame, canvas, key)) << key;

    ASSERT_TRUE(OpenLogThroughDialog());
    IControl* control = AddGraph(session);
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(graph, nullptr);
    HWND window = control->GetWindow();
    SetFocus(window);
    Pump(10);

    View start{};
    ASSERT_TRUE(ReadView(graph, start));
    ASSERT_GT(start.Width(), 0);
    // The cursor steps by a thousandth of the zoom's width, ten with Ctrl.
    struct Step {
        const char* what;
        UINT key;
        bool ctrl;
        double steps;
    };
    const Step steps[] = {
        {"Right", VK_RIGHT, false, 1},
        {"Ctrl+Right", VK_RIGHT, true, 10},
        {"Left", VK_LEFT, false, -1},
        {"Ctrl+Left", VK_LEFT, true, -10},
    };
    for (const Step& step : steps) {
        View before{}, after{};
        ASSERT_TRUE(ReadView(graph, before)) << step.what;
        EXPECT_TRUE(PressKey(*frame, window, step.key, step.ctrl)) << step.what;
        ASSERT_TRUE(ReadView(graph, after)) << step.what;
        EXPECT_NEAR(after.cursor - before.cursor, step.steps * before.Width() / 1000, before.Width() * 1e-6) << step.what;
        EXPECT_DOUBLE_EQ(after.Width(), before.Width()) << step.what;
    }

    // Up zooms in to 0.8 of the width, Down back out; Shift+Right and
    // Shift+Left pan by a fifth of it.
    View before{}, zoomed{}, back{};
    ASSERT_TRUE(ReadView(graph, before));
    EXPECT_TRUE(PressKey(*frame, window, VK_UP));
    ASSERT_TRUE(ReadView(graph, zoomed));
    EXPECT_NEAR(zoomed.Width(), 0.8 * before.Width(), before.Width() * 1e-6);
    EXPECT_TRUE(PressKey(*frame, window, VK_RIGHT, false, true));
    View panned{};
    ASSERT_TRUE(ReadView(graph, panned));
    EXPECT_NEAR(panned.zoomStart - zoomed.zoomStart, 0.2 * zoomed.Width(), zoomed.Width() * 1e-6);
    EXPECT_TRUE(PressKey(*frame, window, VK_LEFT, false, true));
    EXPECT_TRUE(PressKey(*frame, window, VK_DOWN));
    ASSERT_TRUE(ReadView(graph, back));
    EXPECT_NEAR(back.Width(), before.Width(), before.Width() * 1e-6);

    // In the Data dock's list the arrows move the list's selection and
    // leave the graph as it is.
    HWND list = DataList();
    ASSERT_NE(list, nullptr);
    SetFocus(list);
    View untouched{};
    ASSERT_TRUE(ReadView(graph, untouched));
    EXPECT_FALSE(PressKey(*frame, list, VK_DOWN)) << "the list's own key";
    EXPECT_FALSE(PressKey(*frame, list, VK_UP));
    View after{};
    ASSERT_TRUE(ReadView(graph, after));
    EXPECT_DOUBLE_EQ(after.Width(), untouched.Width());
    EXPECT_DOUBLE_EQ(after.cursor, untouched.cursor);
    control->Release();
}

TEST_F(ProfileKeys, KeysPressedAfterAClickInTheGraphZoomAndPanWhatItShows)
{
    IControl* control = NewProjectWithGraph();
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(graph, nullptr);
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);
    control->DropChannel(speed);
    // The program's message loop: the frame sees each message first.
    const MessageFilter loop = [this](MSG& message) { return frame && frame->PreTranslateMessage(&message); };
    PumpUntilQuiet(50, 2000, loop);
    HWND window = control->GetWindow();
    RECT client{};
    GetClientRect(window, &client);
    ClickAt(window, POINT{client.right / 2, client.bottom / 2});
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window; }, 5000, loop)) << "the click left the focus elsewhere";
    PumpUntilQuiet(50, 2000, loop);

    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(axis, nullptr);
    const double min = axis->GetViewMin(), span = axis->GetViewSpan();
    ASSERT_GT(span, 0);
    // Up shows 0.8 of the span, Down the whole span again; Shift+Right
    // moves the view on by a fifth of its span, Shift+Left back.
    struct Step {
        const char* what;
        std::initializer_list<WORD> keys;
        std::function<bool()> shown;
    };
    auto within = [](double a, double b, double scale) { return std::fabs(a - b) < scale * 1e-6; };
    const Step steps[] = {
        {"Up", {VK_UP}, [&] { return within(axis->GetViewSpan(), 0.8 * span, span); }},
        {"Down", {VK_DOWN}, [&] { return within(axis->GetViewSpan(), span, span) && within(axis->GetViewMin(), min, span); }},
        {"Up again", {VK_UP}, [&] { return within(axis->GetViewSpan(), 0.8 * span, span); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PressKeys(step.keys);
        EXPECT_TRUE(PumpUntil(step.shown, 5000, loop)) << axis->GetViewMin() << " + " << axis->GetViewSpan();
    }
    const double zoomedMin = axis->GetViewMin(), zoomedSpan = axis->GetViewSpan();
    PressKeys({VK_SHIFT, VK_RIGHT});
    EXPECT_TRUE(PumpUntil([&] { return within(axis->GetViewMin(), zoomedMin + 0.2 * zoomedSpan, span); }, 5000, loop))
        << axis->GetViewMin();
    PressKeys({VK_SHIFT, VK_LEFT});
    EXPECT_TRUE(PumpUntil([&] { return within(axis->GetViewMin(), zoomedMin, span); }, 5000, loop)) << axis->GetViewMin();
    // F2 shows the whole log, more than its lap.
    PressKeys({VK_F2});
    EXPECT_TRUE(PumpUntil([&] { return axis->GetViewSpan() > span * 1.5; }, 5000, loop)) << axis->GetViewSpan();
    EXPECT_EQ(GetFocus(), window);
    control->Release();
}
