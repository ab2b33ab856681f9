#pragma once
// The steps of the choices table: the user's choices made through the
// installed program's windows as a user makes them, and the commands every
// kind of project shares (the maths, the channel editor, a unit change, the
// track editor, corrected speed, opening a project again, a restart and a
// switch of projects), each given as a user gives it.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChoiceTableRows.h"
#include "InstalledTools.h"
#include "ModalDialogs.h"
#include "host/mainframe/MainFrameResources.h"
#include "platform/docking/DockingWindow.h"

namespace choice_table {

// --- Drivers -----------------------------------------------------------------

// A command of the frame's menus, handled.
inline bool Given(const InstalledProgram& program, int command)
{
    program.Command(command);
    Settle(program);
    return true;
}

// The range under the driver's heading chosen in the Data dock's column
// (the name column chooses Main, the swatches toggle Reference and the
// overlays).
inline bool ChooseRange(const InstalledProgram& program, const wchar_t* driver, const wchar_t* range, int column)
{
    HWND list = DataList(program);
    const int row = list ? LapRow(Rows(program.Id(), list), driver, range) : -1;
    return row >= 0 && ClickCell(program.Id(), list, row, column);
}

inline size_t Headings(const InstalledProgram& program)
{
    HWND list = DataList(program);
    return list ? Outings(Rows(program.Id(), list)).size() : 0;
}

// File > Open Log File..., the log; true once its headings are listed.
inline bool OpenAnotherLog(const InstalledProgram& program, const wchar_t* log)
{
    const size_t before = Headings(program);
    return OpenLog(program, log) && WaitFor([&] { return Headings(program) > before; });
}

// The log's heading clicked in the Data dock and Delete pressed (its Close
// Log File(s); the dock's bar is too narrow to show that button); true once
// the heading has gone.
inline bool CloseLog(const InstalledProgram& program, const wchar_t* driver)
{
    HWND list = DataList(program);
    const int heading = list ? OutingRow(Rows(program.Id(), list), driver) : -1;
    return heading >= 0 && ClickRowThenPress(program, list, heading, VK_DELETE) &&
           WaitFor([&] { return OutingRow(Rows(program.Id(), DataList(program)), driver) < 0; });
}

// Tools > Options, the Analysis page's data options.
inline bool SetAnalysisOptions(const InstalledProgram& program, bool fastestOnLoad, bool includeOverlays)
{
    program.Command(ID_TOOLS_OPTIONS);
    HWND options = WaitTop(program, L"Options");
    if (!options || !ShowPage(program, options, L"Analysis") ||
        !SetCheck(options, L"Select fastest on load", fastestOnLoad) ||
        !SetCheck(options, L"Include overlay data when calculating auto scales", includeOverlays))
        return false;
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    return WaitEnded(options);
}

// Tools > Maths: the expression added to the user's maths file (made first
// when the file chosen last is none of the user's).
inline bool AddMathsExpression(const InstalledProgram& program, const wchar_t* name, const wchar_t* expression)
{
    program.Command(profile_cmd::kMaths);
    HWND maths = WaitTop(program, L"Maths");
    HWND add = nullptr;
    if (!maths || !WaitFor([&] { return (add = Labelled(maths, L"VxlButton", L"Add Expression...")) != nullptr; }))
        return false;
    if (!IsWindowEnabled(add)) {
        if (!Press(ButtonOf(maths, L"&Add..."))) return false;
        HWND create = WaitTop(program, L"Create Maths File");
        if (!create || !SetText(VisibleDescendant(create, L"VxlEdit"), kMathsFile)) return false;
        PostMessageW(create, WM_COMMAND, IDOK, 0);
        if (!WaitEnded(create) || !WaitFor([&] { return IsWindowEnabled(add) != FALSE; })) return false;
    }
    if (!Press(add)) return false;
    HWND editor = WaitTop(program, L"Math Expression Editor");
    if (!editor || !SetText(FieldOf(editor, L"Name :"), name) ||
        !SetText(VisibleDescendant(editor, L"VxlRichEdit"), expression))
        return false;
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    if (!WaitEnded(editor)) return false;
    PostMessageW(maths, WM_COMMAND, IDOK, 0);
    return WaitEnded(maths);
}

// The channel select dialog that shows next: the channel searched for by its
// name, its row chosen, OK.
inline bool ChooseChannel(const InstalledProgram& program, const wchar_t* channel)
{
    HWND select = WaitTop(program, L"Select Channel");
    HWND search = select ? VisibleDescendant(select, L"VxlEdit") : nullptr;
    HWND list = select ? VisibleDescendant(select, L"VxlListView") : nullptr;
    return search && list && SetText(search, channel) &&
           WaitFor([&] { return CellText(program.Id(), list, 0, 0) == channel; }) && SelectRow(program, list, 0) &&
           PressAndEnd(select, L"&OK");
}

// Tools > Channel Alias Editor: a new alias of the name standing for the
// channel, chosen in the channel select dialog.
inline bool AddAlias(const InstalledProgram& program, const wchar_t* alias, const wchar_t* channel)
{
    program.Command(profile_cmd::kAliasEditor);
    HWND editor = WaitTop(program, L"Channel Alias Editor");
    if (!editor || !Press(ButtonOf(editor, L"Add &Alias..."))) return false;
    HWND name = WaitTop(program, L"Add Alias");
    if (!name || !SetText(VisibleDescendant(name, L"VxlEdit"), alias)) return false;
    PostMessageW(name, WM_COMMAND, IDOK, 0);
    HWND addChannel = ButtonOf(editor, L"Add &Channel...");
    if (!WaitEnded(name) || !WaitFor([&] { return IsWindowEnabled(addChannel) != FALSE; }) || !Press(addChannel))
        return false;
    if (!ChooseChannel(program, channel)) return false;
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    return WaitEnded(editor);
}

// Layout > New Worksheet or New Workbook, named.
inline bool AddNamed(const InstalledProgram& program, int command, const wchar_t* caption, const wchar_t* name)
{
    program.Command(command);
    HWND dialog = WaitTop(program, caption);
    if (!dialog || !SetText(VisibleDescendant(dialog, L"VxlEdit"), name)) return false;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitEnded(dialog);
}

// The channel's unit, in its properties from the Channel Editor.
inline bool SetChannelUnit(const InstalledProgram& program, const wchar_t* channel, const wchar_t* unit)
{
    return EditChannel(program, channel,
                       [&](HWND properties) { return ChooseItem(FieldOf(properties, L"Unit :"), unit); });
}

// Engine RPM's colour (the next of the list) and a manual scale of 4000 to
// 9000 rev/min.
inline bool SetChannelColourAndScale(const InstalledProgram& program)
{
    return EditChannel(program, L"Engine RPM", [&](HWND properties) {
        HWND colour = nullptr;
        for (HWND combo : Descendants(FieldOf(properties, L"Colour :"), L"VxlComboBox")) colour = combo;
        if (!colour) return false;
        const LRESULT current = SendMessageW(colour, CB_GETCURSEL, 0, 0);
        SendMessageW(colour, CB_SETCURSEL, current + 1, 0);
        SendMessageTimeoutW(GetParent(colour), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(colour), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(colour), SMTO_ABORTIFHUNG, 5000, nullptr);
        HWND manual = Labelled(properties, L"VxlCheckableButton", L"Manual");
        if (!Press(manual) || !WaitFor([&] { return SendMessageW(manual, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
            return false;
        return SetText(FieldOf(properties, L"Min :"), L"4000") && SetText(FieldOf(properties, L"Max :"), L"9000");
    });
}

// A channel's decimal places, as a user changes them in the Channel Editor.
inline bool SetChannelDecimals(const InstalledProgram& program, const wchar_t* channel, const wchar_t* places)
{
    return EditChannel(program, channel,
                       [&](HWND properties) { return SetText(FieldOf(properties, L"Decimal Places :"), places); });
}

// The cursor put in the middle of the graph by a click, the wheel turned
// twice over it there, and End: the cursor at the end of the stretch shown.
inline bool ZoomAndPlaceCursor(const InstalledProgram& program)
{
    HWND graph = Graph(program);
    HWND values = ValuesList(program);
    if (!graph || !values) return false;
    RECT rect{};
    GetClientRect(graph, &rect);
    const POINT middle{rect.right / 2, rect.bottom / 2};
    const Place before = CursorPlace(program, values);
    modal::ClickAt(graph, middle);
    if (!WaitFor([&] { return std::fabs(CursorPlace(program, values).time - before.time) > kTimeSlack; })) return false;
    POINT screen = middle;
    ClientToScreen(graph, &screen);
    Wheel(graph, screen, 2);
    return PlaceAfterKey(program, graph, values, VK_END).time > 0;
}

// File > Open Project..., the project's file typed into the dialog; true
// once the frame names the project and its logs are back.
inline bool OpenProjectThroughDialog(const InstalledProgram& program, const std::wstring& project, size_t headings)
{
    program.Command(ID_FILE_OPEN_PROJECT);
    HWND dialog = nullptr;
    HWND name = nullptr;
    if (!WaitFor([&] {
            for (HWND window : TopWindows(program.Id()))
                if (window != program.Main() && ClassOf(window) == L"#32770") dialog = window;
            // The file name box: a combo box's edit, or an edit of its own.
            if (dialog)
                for (HWND edit : Descendants(dialog, L"Edit"))
                    if (IsWindowVisible(edit) && (GetDlgCtrlID(edit) == edt1 || GetDlgCtrlID(GetParent(edit)) == cmb13))
                        name = edit;
            return name != nullptr;
        }))
        return false;
    if (!SetText(name, ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj")) return false;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitEnded(dialog) && WaitFor([&] {
               return TextOf(program.Main()).find(project) != std::wstring::npos && Headings(program) == headings;
           });
}

// Add > the components, then Add > Time/Distance Graph in front of them
// with Engine RPM and Ground Speed.
inline bool AddComponents(const InstalledProgram& program, const std::vector<int>& commands)
{
    std::vector<HWND> shown;
    for (int command : commands) {
        HWND added = AddComponent(program, command, shown);
        if (!added || !WaitFor([&] { return NoDialogShown(program); })) return false;
        shown.push_back(added);
    }
    HWND graph = AddComponent(program, profile_cmd::kAddTimeDistance, shown);
    return graph && WaitFor([&] { return NoDialogShown(program); }) && AddChannel(program, L"Engine RPM") &&
           DrawsTrace(program) && AddChannel(program, L"Ground Speed") && Graph(program) == graph;
}

// Layout > New Worksheet "Corners" and New Workbook "Race", then Layout >
// Select back to the first workbook's first worksheet.
inline bool AddWorksheetAndWorkbook(const InstalledProgram& program)
{
    if (!AddNamed(program, profile_cmd::kNewWorksheet, L"Add New Worksheet", L"Corners") ||
        !AddNamed(program, profile_cmd::kNewWorkbook, L"Add New Workbook", L"Race"))
        return false;
    program.Command(profile_cmd::kPreviousWorkbook);
    program.Command(profile_cmd::kPreviousWorksheet);
    return WaitFor([&] { return Graph(program) != nullptr; });
}

// A dock that slides out from its tab pinned open: View shows it, then a
// click on its caption's pin button (left of its close button at the
// caption's right end).
inline bool PinOpen(const InstalledProgram& program, int viewCommand, const wchar_t* dock)
{
    constexpr int kCaptionButton = 14;   // the caption buttons' size, 2 px apart
    program.Command(viewCommand);
    HWND window = nullptr;
    if (!WaitFor([&] {
            for (HWND candidate : Descendants(program.Main(), L"VxlDockWindow", dock))
                if (IsWindowVisible(candidate)) window = candidate;
            return window != nullptr;
        }))
        return false;
    RECT place{};
    GetWindowRect(window, &place);
    const POINT pin{place.right - 2 - kCaptionButton - 2 - kCaptionButton / 2,
                    place.top + platform::docking::DockingWindowCore::kCaptionHeight / 2};
    PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pin.x, pin.y));
    Settle(program);
    return true;
}

// The editor of the kind opened, the steps given in it, closed.
inline bool InEditor(Table& table, const RangeEditorKind& kind, const std::function<bool(RangeEditor&)>& steps)
{
    RangeEditor editor(table.Program(), kind);
    return editor.IsOpen() && steps(editor) && editor.Close();
}

// A new project of the kind in the installed program, with its log open.
inline bool StartWithProject(Table& table, const Road& road)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    StoreLoadPreviousData(1);
    table.program = std::make_unique<InstalledProgram>();
    if (!table.program->Main()) return false;
    table.project = MakeProject(*table.program, road);
    return !table.project.empty() && OpenLog(*table.program, road.log);
}

// --- Steps -------------------------------------------------------------------

// The choices every kind makes, as a user makes them; those that divide the
// logs anew first, the choices of ranges last. What the program stores of
// settings it decides (a component's, a channel's colour index) is taken
// as made.
inline std::vector<Step> ChoiceSteps(const Kind& kind, const std::string& options)
{
    std::vector<Step> steps = {
        {"a " + Narrow(kind.road.profile) + " project with the sample log" + (kind.second ? "s" : ""),
         [kind](Table& t) {
             return StartWithProject(t, kind.road) && (!kind.second || OpenAnotherLog(t.Program(), kind.second->log));
         },
         {}, false},
        {"options: overlays in auto scales", [](Table& t) { return SetAnalysisOptions(t.Program(), false, true); },
         [options](Table& t) { t.Expect("Options", options); }, false},
        // The graph last, so that it shows in front of the others.
        {"components, then a graph of two channels",
         [kind](Table& t) { return AddComponents(t.Program(), kind.components); },
         [](Table& t) { t.Expect("Graph channels", "Engine RPM, Ground Speed"); }, false},
        {"Engine RPM's colour and scale, Ground Speed in mph",
         [](Table& t) {
             return SetChannelColourAndScale(t.Program()) && SetChannelUnit(t.Program(), L"Ground Speed", L"(mph)");
         },
         [](Table& t) {
             // 4000 and 9000 rev/min in rad/s, as stored.
             t.Expect("Channel scale (Engine RPM, rad/s)", "418.879 to 942.478");
             t.Expect("Channel unit (Ground Speed)", "saved mph; Values window: Ground Speed [mph]");
             t.Adopt({"Channel colour (Engine RPM)"});
         },
         false},
        {"a maths channel", [](Table& t) { return AddMathsExpression(t.Program(), kMathsChannel, kMathsExpression); },
         [](Table& t) { t.Adopt({"Maths channel"}); }, false},
    };
    if (kind.details) {
        // The details show Main's log first: the log opened first.
        steps.push_back({"the Event detail of the first log",
                         [kind](Table& t) {
                             return ChooseRange(t.Program(), kind.driver, kind.mainRange, kNameColumn) &&
                                    EditDetail(t.Program(), L"Event", L"Spring Trophy");
                         },
                         [](Table& t) { t.Expect("Details (Event)", "Spring Trophy"); }, false});
    }
    if (kind.sections) {
        steps.push_back({"sections generated",
                         [](Table& t) {
                             return TrackEditorOK(t.Program(),
                                                  [&](HWND editor) { return GenerateSections(t.Program(), editor); });
                         },
                         [](Table& t) { t.Adopt({"Sections"}); }, false});
    }
    steps.push_back({"an alias", [](Table& t) { return AddAlias(t.Program(), L"Speed", L"Ground Speed"); },
                     [](Table& t) { t.Expect("Alias", "Speed for Ground Speed"); }, false});
    steps.push_back({"a worksheet and a workbook of their own names, then back to the first",
                     [](Table& t) { return AddWorksheetAndWorkbook(t.Program()); },
                     [](Table& t) {
                         t.Expect("Workbooks and worksheets (names, order, active)",
                                  "active Workbook (1): Workbook (1) [Worksheet (1), Corners; active Worksheet (1)] "
                                  "Race [Worksheet (1); active Worksheet (1)]");
                     },
                     false});
    steps.push_back({"the Channels dock pinned open",
                     [](Table& t) { return PinOpen(t.Program(), profile_cmd::kChannelsWindow, L"Channels"); },
                     [](Table& t) {
                         t.Expect("Dock state", "Data Visible=1 IsDocked=1 IsPinned=0 DockSide=3; Channels Visible=1 "
                                                "IsDocked=1 IsPinned=0 DockSide=3; the Data dock shown; the Channels "
                                                "dock shown");
                     },
                     false});
    return steps;
}

// Zoomed in with the cursor at the stretch's end, then the table's first
// check. The click in the graph makes the pane under it the graph's active
// one, a setting it stores.
inline std::vector<Step> ZoomStepAndFirstCheck()
{
    return {
        {"zoomed in, the cursor at the stretch's end", [](Table& t) { return ZoomAndPlaceCursor(t.Program()); },
         [](Table& t) {
             t.Adopt({"Cursor place (from Main's start)", "Zoom (from Main's start)",
                      "Components with their settings and places"});
         },
         false},
        {"(the choices as made)", [](Table&) { return true; }},
    };
}

// The commands on channels every kind has.
inline std::vector<Step> ChannelColumns()
{
    return {
        {"Tools > Maths, another expression added",
         [](Table& t) { return AddMathsExpression(t.Program(), L"Grip Ratio", L"'G Force Lat' * 2"); }},
        {"Tools > Channel Editor, decimal places of another channel",
         [](Table& t) { return SetChannelDecimals(t.Program(), L"Brake Temp FL", L"2"); }},
        {"unit change: Engine Temp in another unit",
         [](Table& t) { return SetChannelUnit(t.Program(), L"Engine Temp", L"(\u00b0F)"); }},
    };
}

// The track editor's OK, and Generate Sections with it where the kind
// generates them.
inline std::vector<Step> TrackColumns(bool sections)
{
    std::vector<Step> columns = {{"Tools > Track Editor, OK", [](Table& t) { return TrackEditorOK(t.Program()); }}};
    if (sections)
        columns.push_back({"Track Editor > Generate Sections, OK", [](Table& t) {
                               return TrackEditorOK(t.Program(),
                                                    [&](HWND editor) { return GenerateSections(t.Program(), editor); });
                           }});
    return columns;
}

inline Step CorrectedSpeedColumn()
{
    return {"Tools > Corrected Speed and Distance, OK", [](Table& t) {
                t.Program().Command(profile_cmd::kKindMaths);
                HWND dialog = WaitTop(t.Program(), L"Corrected Speed and Distance");
                if (!dialog) return false;
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                return WaitEnded(dialog);
            }};
}

// The zoom a new Main gets where the profile shows a range as it is: the
// whole range, the seconds given.
inline Shown WholeMain(double mainSeconds)
{
    return {{}, {mainSeconds, 0}};
}

// The project opened again three ways. The zoom and the cursor are not
// stored: the graph shows the zoom a new Main gets, with the cursor at
// Main's start.
inline std::vector<Step> ReloadColumns(const Shown& newMainZoom, std::wstring* otherProject)
{
    const auto wholeRange = [newMainZoom](Table& t) {
        t.Expect("Cursor place (from Main's start)", PlaceText({}));
        t.Expect("Zoom (from Main's start)", ShownText(newMainZoom));
    };
    return {
        {"File > Close Project, File > Open Project",
         [](Table& t) {
             const size_t headings = Headings(t.Program());
             t.Program().Command(ID_FILE_CLOSE_PROJECT);
             return WaitFor([&] { return TextOf(t.Program().Main()).find(t.project) == std::wstring::npos; }) &&
                    OpenProjectThroughDialog(t.Program(), t.project, headings);
         },
         wholeRange},
        {"restart: the program closed and started on the project",
         [](Table& t) {
             const size_t headings = Headings(t.Program());
             if (!t.program->Close()) return false;
             t.program = std::make_unique<InstalledProgram>(ProjectsFolder() + L"\\" + t.project + L"\\Project.vxlprj");
             return t.program->Main() && WaitFor([&] { return Headings(t.Program()) == headings; });
         },
         wholeRange},
        {"File > New Project of another kind, then File > Open Project",
         [otherProject](Table& t) {
             const size_t headings = Headings(t.Program());
             t.Program().Command(ID_FILE_NEW_PROJECT);
             const Road& other = TextOf(t.Program().Main()).find(L"Drag") == std::wstring::npos ? kRoads[1] : kRoads[0];
             *otherProject = MakeProject(t.Program(), other);
             return !otherProject->empty() && OpenProjectThroughDialog(t.Program(), t.project, headings);
         },
         wholeRange},
    };
}

} // namespace choice_table
