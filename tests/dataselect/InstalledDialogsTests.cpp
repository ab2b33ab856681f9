// Dialogs of the installed program as a user meets them over the sample
// logs: what they show when they open and how the keys move through them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "InstalledProgram.h"
#include "ModalDialogs.h"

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

namespace {

// A control of another process read without waiting on a thread that does
// not answer: its check state, or -1.
LRESULT CheckOf(HWND box)
{
    DWORD_PTR state = 0;
    return SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state) ? static_cast<LRESULT>(state) : -1;
}

bool ReadOnly(HWND edit)
{
    return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
}

} // namespace

// Add > FFT over the sample log's engine speed, its spectrum drawn, then its
// properties: each of the X and Y scales' "Log Scale" and "Auto Scale"
// boxes clicked once. Each box toggles at once and the dialog keeps
// answering (the automatic limits the page writes into the scale's edits
// do not set it filling them again); a linear automatic scale starts at 0,
// the X scale ending at half the log's 20.48 samples a second; a manual
// scale's edits take typing. Cancel leaves the FFT's scales as they were.
TEST(InstalledProgramDialogs, TheFFTsScaleBoxesToggleAtOneClickAndCancelKeepsTheScales)
{
    constexpr UINT kAddFft = 13685;
    constexpr UINT kComponentProperties = 6951;
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        ASSERT_TRUE(AddComponent(program, kAddFft)) << "no FFT";
        ASSERT_TRUE(WaitFor([&] { return NoDialogShown(program); }));
        ASSERT_TRUE(AddChannel(program, L"Engine RPM"));
        ASSERT_TRUE(DrawsTrace(program)) << "the FFT shows no spectrum";
        auto openProperties = [&] {
            program.Command(kComponentProperties);
            HWND properties = nullptr;
            WaitFor([&] { return (properties = TopWindow(program.Id(), L"FFT Properties")) != nullptr; });
            return properties;
        };
        HWND properties = openProperties();
        ASSERT_TRUE(properties);
        const struct Box {
            const wchar_t* label;
            const wchar_t* minLabel;
            const wchar_t* maxLabel;
            bool automatic;
        } boxes[] = {{L"&Log Scale", L"Mi&n :", L"&Max :", false},
                     {L"Auto &Scale", L"Mi&n :", L"&Max :", true},
                     {L"Lo&g Scale", L"M&in :", L"Ma&x :", false},
                     {L"A&uto Scale", L"M&in :", L"Ma&x :", true}};
        for (const Box& b : boxes) {
            SCOPED_TRACE(std::string(b.label, b.label + wcslen(b.label)));
            HWND box = VisibleDescendant(properties, L"VxlCheckableButton", b.label);
            HWND minimum = NextOf(VisibleDescendant(properties, L"VxlStatic", b.minLabel));
            HWND maximum = NextOf(VisibleDescendant(properties, L"VxlStatic", b.maxLabel));
            ASSERT_TRUE(box && minimum && maximum);
            ASSERT_EQ(BST_CHECKED, CheckOf(box)) << "an FFT starts with log and automatic scales";
            modal::Click(box);
            EXPECT_TRUE(WaitFor([&] { return CheckOf(box) == BST_UNCHECKED; }, 20000)) << "the box did not toggle";
            DWORD_PTR answer = 0;
            ASSERT_TRUE(SendMessageTimeoutW(properties, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer))
                << "the dialog stopped answering";
            if (b.automatic) {
                EXPECT_FALSE(ReadOnly(minimum) || ReadOnly(maximum)) << "a manual scale's edits take typing";
            } else {
                EXPECT_TRUE(ReadOnly(minimum) && ReadOnly(maximum));
                EXPECT_EQ(0.0, std::wcstod(TextOf(minimum).c_str(), nullptr)) << "a linear automatic scale starts at 0";
            }
        }
        HWND xMaximum = NextOf(VisibleDescendant(properties, L"VxlStatic", L"&Max :"));
        EXPECT_NEAR(10.24, std::wcstod(TextOf(xMaximum).c_str(), nullptr), 1e-4);

        HWND cancel = VisibleDescendant(properties, L"VxlButton", L"Cancel");
        ASSERT_TRUE(cancel);
        modal::Click(cancel);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }));
        properties = openProperties();
        ASSERT_TRUE(properties);
        for (const Box& b : boxes) {
            HWND box = VisibleDescendant(properties, L"VxlCheckableButton", b.label);
            EXPECT_EQ(BST_CHECKED, CheckOf(box)) << std::string(b.label, b.label + wcslen(b.label));
        }
        PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }));
    });
}

// Data > Create Run Automatically... on the sample drag run: "Create run
// within visible data only" is offered while "Auto Detect (RPM) Channel" is
// the method and not for "Edge Detect Channel"; checked, it is the choice
// the dialog opens with next time.
TEST(InstalledProgramDialogs, CreateRunAutomaticallyOffersVisibleDataOnlyToAutoDetection)
{
    constexpr UINT kCreateRunAuto = 13642;
    constexpr wchar_t kCaption[] = L"Create Run Automatically";
    InProjectWithASampleLog(kRoads[1], [&](InstalledProgram& program, const std::wstring&) {
        auto open = [&] {
            program.Command(kCreateRunAuto);
            HWND dialog = nullptr;
            WaitFor([&] { return (dialog = TopWindow(program.Id(), kCaption)) != nullptr; });
            return dialog;
        };
        HWND dialog = open();
        ASSERT_TRUE(dialog);
        HWND method = VisibleDescendant(dialog, L"VxlComboBox");
        HWND visibleOnly = VisibleDescendant(dialog, L"VxlCheckableButton", L"Create run within &visible data only");
        ASSERT_TRUE(method && visibleOnly);
        ASSERT_EQ(SendMessageW(method, CB_GETCURSEL, 0, 0), 0) << "not Auto Detect (RPM) Channel";
        EXPECT_TRUE(IsWindowEnabled(visibleOnly)) << "not offered to Auto Detect (RPM) Channel";
        // The keys move the method on and back, as a user's do.
        const struct {
            UINT key;
            LRESULT index;
            bool offered;
        } moves[] = {{VK_DOWN, 1, false}, {VK_UP, 0, true}};
        for (const auto& move : moves) {
            PostKey(method, move.key);
            ASSERT_TRUE(WaitFor([&] { return SendMessageW(method, CB_GETCURSEL, 0, 0) == move.index; }));
            EXPECT_TRUE(WaitFor([&] { return (IsWindowEnabled(visibleOnly) != FALSE) == move.offered; }, 10000))
                << move.index;
        }
        SendMessageW(visibleOnly, BM_CLICK, 0, 0);
        ASSERT_EQ(SendMessageW(visibleOnly, BM_GETCHECK, 0, 0), BST_CHECKED);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Whether or not a run is found, the dialog closes; a box over it
        // says when none was.
        ASSERT_TRUE(WaitFor([&] {
            for (HWND window : TopWindows(program.Id()))
                if (window != dialog && ClassOf(window) == L"#32770" && TextOf(window) == kCaption)
                    PostMessageW(window, WM_COMMAND, IDOK, 0);
            return !IsWindow(dialog) || !IsWindowVisible(dialog);
        }));

        dialog = open();
        ASSERT_TRUE(dialog);
        visibleOnly = VisibleDescendant(dialog, L"VxlCheckableButton", L"Create run within &visible data only");
        ASSERT_TRUE(visibleOnly);
        EXPECT_EQ(SendMessageW(visibleOnly, BM_GETCHECK, 0, 0), BST_CHECKED) << "the choice was not kept";
        EXPECT_TRUE(IsWindowEnabled(visibleOnly));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    });
}
