#pragma once
// The installed program's Values window read from outside: where the cursor
// is in the Main lap, and the stretch a graph shows, read as the user reads
// it (the graph's cursor sent to the first and the last sample in view).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "InstalledProgram.h"
#include "ScreenPicture.h"

namespace installed_program {

// The sample logs hold 20.48 samples a second; the cursor lands on a
// sample, so a stretch is read to within a sample at either end (two, for
// the rounding of a distance to a time). The car goes at most 80 m a second.
inline constexpr double kSampleSeconds = 1 / 20.48;
inline constexpr double kTimeSlack = 2 * kSampleSeconds;
inline constexpr double kDistanceSlack = 80 * kTimeSlack;

// Where the cursor is in the Main lap, as the Values window shows it.
struct Place {
    double time = 0;       // s from the lap's start
    double distance = 0;   // in the log's distance unit from the lap's start
};

// The stretch a graph shows: its first and last sample in view.
struct Shown {
    Place start, end;
    double Width() const { return end.time - start.time; }
};

// "m:ss.fff" in seconds.
inline double Seconds(const std::wstring& text)
{
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return NAN;
    const double minutes = std::wcstod(text.c_str(), nullptr);
    const double seconds = std::wcstod(text.c_str() + colon + 1, nullptr);
    return text.find(L'-') == std::wstring::npos ? minutes * 60 + seconds : minutes * 60 - seconds;
}

// The list of the Values window (beside the worksheet, in its pane).
inline HWND ValuesList(const InstalledProgram& program)
{
    for (HWND list : Descendants(program.Main(), WC_LISTVIEWW))
        if (IsWindowVisible(list) && InValuesWindow(list)) return list;
    return nullptr;
}

inline int ValuesRow(const InstalledProgram& program, HWND list, const std::wstring& label)
{
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        if (CellText(program.Id(), list, row, 0) == label) return row;
    return -1;
}

// Where the cursor is, as the Values window shows it now.
inline Place CursorPlace(const InstalledProgram& program, HWND list)
{
    const int time = ValuesRow(program, list, L"Time"), distance = ValuesRow(program, list, L"Distance");
    EXPECT_GE(time, 0);
    EXPECT_GE(distance, 0);
    return {Seconds(CellText(program.Id(), list, time, 1)),
            std::wcstod(CellText(program.Id(), list, distance, 1).c_str(), nullptr)};
}

// The time of the cursor as the Values window shows it, as text.
inline std::wstring CursorTime(const InstalledProgram& program, HWND list)
{
    const int time = ValuesRow(program, list, L"Time");
    return time >= 0 ? CellText(program.Id(), list, time, 1) : L"";
}

// The key given to the graph; true once the Values window shows the cursor
// moved.
inline bool KeyMovesCursor(const InstalledProgram& program, HWND graph, HWND list, UINT key,
                           DWORD milliseconds = kPatienceMs)
{
    const std::wstring before = CursorTime(program, list);
    PostKey(graph, key);
    return WaitFor([&] { return CursorTime(program, list) != before; }, milliseconds);
}

// Where the key sends the cursor, once the Values window shows it moved (or
// a while later, when the cursor was there already).
inline Place PlaceAfterKey(const InstalledProgram& program, HWND graph, HWND list, UINT key)
{
    KeyMovesCursor(program, graph, list, key, 5000);
    return CursorPlace(program, list);
}

// Notches of the mouse wheel turned over the point of the graph: the
// messages the wheel gives the window under the pointer, queued in order
// before the keys that read the graph afterwards.
inline void Wheel(HWND graph, POINT point, int notches)
{
    const Picture before = Grab(graph);
    for (int i = 0; i < notches; ++i)
        PostMessageW(graph, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(point.x, point.y));
    EXPECT_TRUE(WaitFor([&] { return Grab(graph).pixels != before.pixels; }, 10000)) << "the wheel changed nothing";
}

} // namespace installed_program
