// Components on a worksheet of the installed program, as a user adds and
// points at them: a new one goes where it covers the others least, and the
// status bar says how a component is moved (Shift held) and resized.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "InstalledProgram.h"
#include "InstalledTools.h"

using namespace installed_program;

namespace {

RECT ClientRectOnScreen(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT WindowRectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

} // namespace

// Three graphs from Add: the first fills the worksheet (grid 0..100 both
// ways), the second (80 units square) covers it alike wherever it goes and
// is cascaded to 2..82; the third covers least of the second in the lower
// right corner, 20..100, where it shares 2 by 2 units with it (anywhere
// else it shares more, at the cascaded 4..84 it would share 78 by 78).
TEST(InstalledComponents, ANewComponentCoversTheOthersLeastAndHowToMoveOneIsSaid)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        HWND first = AddGraph(program);
        ASSERT_TRUE(first);
        HWND second = AddComponent(program, kAddTimeDistanceGraph, {first});
        ASSERT_TRUE(second);
        HWND third = AddComponent(program, kAddTimeDistanceGraph, {first, second});
        ASSERT_TRUE(third);
        Settle(program);
        const RECT sheet = ClientRectOnScreen(GetParent(third));
        const LONG width = sheet.right - sheet.left, height = sheet.bottom - sheet.top;
        // A grid unit is a hundredth of the sheet; a pixel or two of rounding.
        const LONG unit = width / 100 + 2;
        const RECT placed = WindowRectOf(third);
        EXPECT_LE(std::labs(placed.right - sheet.right), unit);
        EXPECT_LE(std::labs(placed.bottom - sheet.bottom), height / 100 + 2);
        EXPECT_LE(std::labs(placed.left - (sheet.left + width * 20 / 100)), unit);
        EXPECT_LE(std::labs(placed.top - (sheet.top + height * 20 / 100)), height / 100 + 2);

        // The pointer over the new graph: the status bar tells how to move it.
        HWND bar = VisibleDescendant(program.Main(), L"VxlStatusBar");
        ASSERT_TRUE(bar) << "no status bar";
        SetCursorPos((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2);
        EXPECT_TRUE(WaitFor([&] { return StatusNames(program.Id(), bar, L"Hold Shift and drag to move"); }))
            << "the status bar does not say how to move a component";
    });
}
