#pragma once
// The stretch of the Main lap a time/distance graph of the installed program
// shows, read as the user reads it: the graph given the keyboard, its cursor
// sent to the last and the first sample in view (End, Home), and the Values
// window's time and distance from the lap's start read each time.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "InstalledValuesWindow.h"
#include "ModalDialogs.h"

namespace installed_program {

// The graph given the keyboard as a user gives it: a click on it where it
// shows, else Tab from the graph that has it. The click moves the cursor
// too (from the start of a view, where the keys leave it, to the middle of
// a graph): the keys that read the graph wait until the Values window has
// shown that move.
inline void Focus(const InstalledProgram& program, HWND graph, POINT point, HWND values)
{
    if (FocusOf(program.Main()) == graph) return;
    if (WindowFromPoint(point) == graph) {
        const std::wstring before = CursorTime(program, values);
        ScreenToClient(graph, &point);
        modal::ClickAt(graph, point);
        EXPECT_TRUE(WaitFor([&] { return CursorTime(program, values) != before; })) << "the click moved no cursor";
    } else {
        PostKey(FocusOf(program.Main()), VK_TAB);
    }
    EXPECT_TRUE(WaitFor([&] { return FocusOf(program.Main()) == graph; })) << "the graph did not take the keyboard";
}

// End first, then Home: the cursor is left at the start of the view, so
// that End moves it whatever the next graph or view shows, and so does Home
// once End has.
inline Shown ShownBy(const InstalledProgram& program, HWND graph, HWND values, POINT point)
{
    Focus(program, graph, point, values);
    Shown shown;
    EXPECT_TRUE(KeyMovesCursor(program, graph, values, VK_END)) << "End moved no cursor";
    shown.end = CursorPlace(program, values);
    EXPECT_TRUE(KeyMovesCursor(program, graph, values, VK_HOME)) << "Home moved no cursor";
    shown.start = CursorPlace(program, values);
    return shown;
}

// The middle of a window, in screen coordinates.
inline POINT MiddleOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void ExpectSameStretch(const Shown& shown, const Shown& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(shown.start.time, expected.start.time, kTimeSlack);
    EXPECT_NEAR(shown.end.time, expected.end.time, kTimeSlack);
    EXPECT_NEAR(shown.start.distance, expected.start.distance, kDistanceSlack);
    EXPECT_NEAR(shown.end.distance, expected.end.distance, kDistanceSlack);
}

} // namespace installed_program
