// The drag tools of the installed program over the sample drag run, as they
// come: Create Run Automatically with its own method and channel finds the
// run where the car left the line, and the drag project's clutch slip is
// worked out from what the log and its details carry.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cwchar>
#include <string>

#include "InstalledProgram.h"
#include "InstalledTools.h"

using namespace installed_program;

namespace {

constexpr UINT kCreateRunAuto = 13642;
constexpr UINT kRunEditor = 13576;

// devtools/samplelogs stages the car for a second (25 updates of 0.04 s)
// and writes 20.48 samples a second: the last sample at rest is the 19th
// (0.04 * 24 = 0.96 s is the last update at rest; 20 / 20.48 = 0.977 s is
// already moving).
constexpr double kSampleRate = 20.48;
constexpr double kRunStart = 19 / kSampleRate;   // 0.928 s

} // namespace

TEST(InstalledDragTools, TheSampleRunIsFoundFromItsDriveShaftAndItsClutchSlipIsDrawn)
{
    SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kRoads[1], [&](InstalledProgram& program, const std::wstring&) {
        // Data > Create Run Automatically, as it opens: "Auto Detect (RPM)
        // Channel" on "Drive Shaft Speed"; Create.
        program.Command(kCreateRunAuto);
        HWND create = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (create = TopWindow(program.Id(), L"Create Run Automatically")) != nullptr; }));
        PostMessageW(create, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitGone(create));
        Settle(program);
        EXPECT_TRUE(NoDialogShown(program)) << "no run was found";
        for (HWND window : TopWindows(program.Id()))
            if (ClassOf(window) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);

        // Tools > Edit Run shows where the run starts.
        program.Command(kRunEditor);
        HWND edit = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (edit = TopWindow(program.Id(), L"Edit Run")) != nullptr; }));
        std::wstring start;
        WaitFor([&] {
            for (const wchar_t* kind : {L"VxlEdit", L"Edit"})
                for (HWND box : Descendants(edit, kind))
                    if (IsWindowEnabled(box) && (GetWindowLongW(box, GWL_STYLE) & ES_READONLY) == 0) start = TextOf(box);
            return !start.empty();
        });
        PostMessageW(edit, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitGone(edit));
        EXPECT_NEAR(std::wcstod(start.c_str(), nullptr), kRunStart, 0.5 / kSampleRate) << "the run starts at " << start.c_str();

        // The clutch slip of the drag maths, drawn across the run.
        ASSERT_TRUE(AddGraph(program));
        ASSERT_TRUE(AddChannel(program, L"Clutch Slip"));
        EXPECT_TRUE(DrawsTrace(program)) << "no clutch slip drawn";
    });
}
