// Dialogs of the installed program as a user meets them over the sample
// logs: what they show when they open and how the keys move through them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "InstalledProgram.h"

using namespace installed_program;

namespace {

// The lap of the sample circuit as devtools/samplelogs lays it out: the sum
// of its straights and corners.
constexpr double kSampleLapMetres = 520 + 94 + 260 + 147 + 180 + 79 + 420 + 141 + 173 + 300 + 94 + 250;

// Metres in one of the distance units a user may choose.
double MetresPer(const std::wstring& unit)
{
    const struct {
        const wchar_t* symbol;
        double metres;
    } kUnits[] = {{L"m", 1.0}, {L"km", 1000.0}, {L"mi", 1609.344}, {L"ft", 0.3048}};
    for (const auto& known : kUnits)
        if (unit == known.symbol) return known.metres;
    return 0.0;
}

// The window after this one among its siblings.
HWND NextOf(HWND window)
{
    return window ? GetWindow(window, GW_HWNDNEXT) : nullptr;
}

} // namespace

// Tools > Track Editor > Generate Track... over the sample circuit, opened
// twice: the lap chosen shows its length in the distance channel's unit,
// with the unit beside it; both channels resolve, so the track settings can
// be changed and neither channel offers to be reset to what it already is.
TEST(InstalledProgramDialogs, GenerateTrackShowsTheLapsLengthAndOffersTheTrackSettings)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        program.Command(profile_cmd::kTrackEditor);
        HWND editor = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (editor = TopWindow(program.Id(), L"Track Editor")) != nullptr; }));
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            HWND button = VisibleDescendant(editor, L"VxlButton", L"Generate &Track...");
            ASSERT_TRUE(button);
            PostMessageW(button, BM_CLICK, 0, 0);
            HWND dialog = nullptr;
            ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Generate Track")) != nullptr; }));
            // The length's edit and unit follow its label.
            HWND lengthEdit = NextOf(VisibleDescendant(dialog, L"VxlStatic", L"L&ength :"));
            HWND unitLabel = NextOf(lengthEdit);
            ASSERT_TRUE(lengthEdit && unitLabel);
            const std::wstring unit = TextOf(unitLabel);
            const double length = std::wcstod(TextOf(lengthEdit).c_str(), nullptr);
            EXPECT_GT(MetresPer(unit), 0.0) << "unit shown: '" << std::string(unit.begin(), unit.end()) << "'";
            EXPECT_NEAR(length * MetresPer(unit), kSampleLapMetres, kSampleLapMetres * 0.01);

            HWND settings = VisibleDescendant(dialog, L"VxlGroupBox", L"Track Generation Settings");
            ASSERT_TRUE(settings);
            EXPECT_TRUE(IsWindowEnabled(settings));
            HWND closed = VisibleDescendant(dialog, L"VxlCheckableButton", L"Clo&sed circuit");
            EXPECT_TRUE(closed && IsWindowEnabled(closed));
            // Each channel's reset button comes after its box's buttons.
            for (HWND properties : Descendants(dialog, L"VxlButton", L"Properties...")) {
                HWND reset = NextOf(properties);
                EXPECT_TRUE(reset && !IsWindowVisible(reset)) << "a channel offers to be reset to its default";
            }
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
        }
        PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }));
    });
}

// The properties of a new outing graph (F5) open with the focus in the
// empty channel list, whose Edit button is off: Enter presses OK.
TEST(InstalledProgramDialogs, EnterInTheOutingGraphsPropertiesPressesOk)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        ASSERT_TRUE(AddComponent(program, profile_cmd::kAddOuting)) << "no outing graph";
        ASSERT_TRUE(WaitFor([&] { return NoDialogShown(program); }));
        program.Command(kCmdProperties);
        HWND properties = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (properties = TopWindow(program.Id(), L"Outing Graph Properties")) != nullptr; }));
        HWND list = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            list = FocusOf(properties);
            return list && IsChild(properties, list) && ClassOf(list) == L"VxlListView";
        })) << "the channel list does not have the focus";
        HWND edit = VisibleDescendant(properties, L"VxlButton", L"&Edit...");
        ASSERT_TRUE(edit && !IsWindowEnabled(edit));
        PostKey(list, VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }))
            << "Enter did not press OK";
    });
}

namespace {

// The process's menus on screen (a menu bar's drop-down and any submenu
// opened from it), in no particular order.
std::vector<RECT> ShownMenus(DWORD process)
{
    std::vector<RECT> shown;
    for (HWND window : TopWindows(process))
        if (ClassOf(window) == L"#32768") {
            RECT place{};
            GetWindowRect(window, &place);
            shown.push_back(place);
        }
    return shown;
}

} // namespace

// On the start page (the wizard of the first start cancelled) "Save
// Project" is disabled: Alt+F opens File on its first item that can run,
// the Project submenu, and Right opens that submenu instead of moving on
// to the Tools menu.
TEST(InstalledProgramDialogs, OnTheStartPageAltFThenRightOpensFilesProjectSubmenu)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    {
        InstalledProgram program;
        ASSERT_TRUE(program.Main());
        HWND wizard = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (wizard = TopWindow(program.Id(), L"New Project")) != nullptr; }));
        PostMessageW(wizard, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }));
        PostMessageW(program.Main(), WM_SYSCHAR, L'f', 0x20000001);
        std::vector<RECT> menus;
        ASSERT_TRUE(WaitFor([&] { return (menus = ShownMenus(program.Id())).size() == 1; })) << "File did not open";
        const LONG fileLeft = menus[0].left;
        PostKey(program.Main(), VK_RIGHT);
        // Either the submenu joins File, or another menu takes File's place.
        EXPECT_TRUE(WaitFor([&] {
            menus = ShownMenus(program.Id());
            return menus.size() == 2 || (menus.size() == 1 && menus[0].left != fileLeft);
        }));
        EXPECT_EQ(menus.size(), 2u) << "Right did not open the Project submenu";
        for (int i = 0; i < 3; ++i) PostKey(program.Main(), VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return ShownMenus(program.Id()).empty(); }));
        EXPECT_TRUE(program.Close());
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

// Add > Track Report in a Circuit project: its section notes report on the
// track sections of the laps from the start, as the time report's rows do.
TEST(InstalledProgramDialogs, ANewTrackReportReportsOnTheLapsTrackSections)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        EXPECT_EQ(ReportGroupOfAddedReport(program, profile_cmd::kAddTrackReport, L"Track Report Properties"),
                  L"Outings:Laps:Track Sections:Default");
    });
}

// Tools > Corrected Speed and Distance over a sample log: the two wheel
// speeds its fastest-of method names by default are channels of the log,
// shown with their unit, not marked unavailable.
TEST(InstalledProgramDialogs, CorrectedSpeedFindsTheSampleLogsWheelSpeeds)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        program.Command(profile_cmd::kKindMaths);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Corrected Speed and Distance")) != nullptr; }));
        for (const wchar_t* shown : {L"Wheel Speed FL [km/h]", L"Wheel Speed FR [km/h]"})
            EXPECT_TRUE(WaitFor([&] { return VisibleDescendant(dialog, L"VxlEdit", shown) != nullptr; }, 10000))
                << std::string(shown, shown + wcslen(shown));
        for (HWND edit : Descendants(dialog, L"VxlEdit")) {
            const std::wstring text = TextOf(edit);
            EXPECT_EQ(text.find(L"(Unavailable)"), std::wstring::npos) << std::string(text.begin(), text.end());
        }
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    });
}
