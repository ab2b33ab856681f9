#pragma once
// The rows of the choices table: each choice of a user's and how it is read
// back, from the files a save of the project writes (its analysis file,
// workbooks, channel files, maths file, track, and the logs' side files) or
// from the screen where only the screen shows it (the Values window, the
// graph, the editors' lists, the docks).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ChoiceTable.h"
#include "GraphStretch.h"
#include "InstalledLapEditor.h"
#include "InstalledValuesWindow.h"

namespace choice_table {

using namespace installed_program;

// A project kind as the table treats it.
struct Kind {
    Road road;                       // the profile and the log opened first
    const wchar_t* driver;           // the driver of that log
    const wchar_t* mainRange;        // the range of it the user makes Main
    const Road* second;              // another log of the sample's, or null
    const wchar_t* secondDriver;
    const RangeEditorKind* editor;   // shows the hand-set trust flags, or null
    bool details;                    // the details' Event of the first log
    bool sections;                   // the venue track's sections
    std::vector<int> components;     // added before the graph
};

// The user's maths file and its channel.
inline constexpr const wchar_t* kMathsFile = L"Road Maths";
inline constexpr const wchar_t* kMathsChannel = L"Rev Ratio";
inline constexpr const wchar_t* kMathsExpression = L"'Engine RPM' / 1000";
inline constexpr const wchar_t* kTrackFile = L"Track Maps\\Brandmoor Park.vt2";

// --- Reading what the program stores -----------------------------------------

// The element that starts with the text (its start tag, or the whole
// element with its end tag), or empty.
inline std::string ElementFrom(const std::string& text, const std::string& start, size_t from = 0)
{
    const size_t at = text.find(start, from);
    if (at == std::string::npos) return {};
    const size_t tagEnd = text.find('>', at);
    if (tagEnd == std::string::npos) return {};
    if (text[tagEnd - 1] == '/') return text.substr(at, tagEnd + 1 - at);
    const std::string name = start.substr(1, start.find_first_of(" >", 1) - 1);
    const size_t close = text.find("</" + name + ">", tagEnd);
    return close == std::string::npos ? std::string() : text.substr(at, close + name.size() + 3 - at);
}

// Every element that starts with the text, in order.
inline std::vector<std::string> ElementsFrom(const std::string& text, const std::string& start)
{
    std::vector<std::string> elements;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        elements.push_back(ElementFrom(text, start, at));
    return elements;
}

inline std::string StartTag(const std::string& element)
{
    return element.substr(0, element.find('>'));
}

inline std::string Joined(const std::vector<std::string>& parts, const char* between = ", ")
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

inline std::string AttributeOf(const std::string& element, const char* name)
{
    return Narrow(Attribute(element, name));
}

// A range of a log as the table names it: "log range".
inline std::string Chosen(const wchar_t* log, const std::wstring& range)
{
    return Narrow(std::wstring(log) + L" " + range);
}

// The saved choices of one selection, "log range; log range".
inline std::string SavedSelection(Look& look, const wchar_t* kind)
{
    std::vector<std::string> chosen;
    for (const Choice& choice : SavedChoices(look.Analysis(), look.Panel()))
        if (choice.kind == kind) chosen.push_back(Chosen(choice.file.c_str(), choice.name));
    return Joined(chosen, "; ");
}

inline std::wstring MainLog(Look& look)
{
    for (const Choice& choice : SavedChoices(look.Analysis(), look.Panel()))
        if (choice.kind == L"Main") return choice.file;
    return {};
}

// The project's workbook files by workbook name, in the analysis file's
// order.
inline std::vector<std::pair<std::string, std::string>> Workbooks(Look& look)
{
    std::vector<std::pair<std::string, std::string>> workbooks;
    for (const std::string& workbook : ElementsFrom(ElementFrom(look.Analysis(), "<Workbooks"), "<Workbook "))
        workbooks.emplace_back(AttributeOf(workbook, "Name"), look.File(L"Analysis\\" + Attribute(workbook, "XRef")));
    return workbooks;
}

inline std::string FirstWorkbook(Look& look)
{
    const auto workbooks = Workbooks(look);
    return workbooks.empty() ? std::string() : workbooks.front().second;
}

inline std::string Override(Look& look, const char* channel)
{
    return ElementFrom(look.File(L"Analysis\\Channels\\Overrides.xml"), std::string("<Descriptor Id=\"") + channel + "\"");
}

// --- Reading what the program shows ------------------------------------------

inline std::string PlaceText(const Place& place)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f s, %.1f", place.time, place.distance);
    return text;
}

inline std::string ShownText(const Shown& shown)
{
    return PlaceText(shown.start) + " to " + PlaceText(shown.end);
}

// The times of a place or a stretch as read.
inline std::vector<double> Times(const std::string& text)
{
    double t1 = NAN, d1 = NAN, t2 = NAN, d2 = NAN;
    const int read = std::sscanf(text.c_str(), "%lf s, %lf to %lf s, %lf", &t1, &d1, &t2, &d2);
    if (read >= 4) return {t1, t2};
    if (read >= 2) return {t1};
    return {};
}

// Two places read alike: their times within the reading's slack.
inline bool SamePlaces(const std::string& expected, const std::string& shown)
{
    const std::vector<double> a = Times(expected), b = Times(shown);
    if (a.empty() || a.size() != b.size()) return expected == shown;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= kTimeSlack)) return false;
    return true;
}

// The untrusted ranges the editor lists for Main's log, named with the log.
inline std::string UntrustedRanges(Look& look, const RangeEditorKind& kind)
{
    const std::wstring log = MainLog(look);
    return look.Once<std::string>("trust", [&] {
        RangeEditor editor(look.Program(), kind);
        if (!editor.IsOpen()) return std::string("(the editor did not open)");
        std::vector<std::string> untrusted;
        for (const auto& [name, trusted] : editor.Rows())
            if (!trusted) untrusted.push_back(Narrow(name));
        editor.Close();
        return Narrow(log) + ": " + Joined(untrusted);
    });
}

inline std::string CursorShown(Look& look)
{
    return look.Once<std::string>("cursor", [&] {
        HWND values = ValuesList(look.Program());
        return values ? PlaceText(CursorPlace(look.Program(), values)) : std::string("(no Values window)");
    });
}

// The graph's cursor sent to the first and the last sample in view (after
// the cursor was read). The user's cursor is at the last, where it stays; a
// cursor at the first (after a project opened) is sent back there; one
// elsewhere (the graph showing another stretch) stays at the last.
inline std::string ZoomShown(Look& look)
{
    const std::vector<double> cursor = Times(CursorShown(look));
    return look.Once<std::string>("zoom", [&] {
        HWND values = ValuesList(look.Program());
        HWND graph = Graph(look.Program());
        if (!values || !graph) return std::string("(no graph or no Values window)");
        // The keys reach the graph as a user's do, with the keyboard given
        // to it (a log closed from the Data dock leaves it there).
        Focus(look.Program(), graph, MiddleOf(graph), values);
        Shown shown;
        shown.start = PlaceAfterKey(look.Program(), graph, values, VK_HOME);
        shown.end = PlaceAfterKey(look.Program(), graph, values, VK_END);
        if (!cursor.empty() && std::fabs(cursor[0] - shown.start.time) <= kTimeSlack &&
            std::fabs(cursor[0] - shown.end.time) > kTimeSlack)
            PlaceAfterKey(look.Program(), graph, values, VK_HOME);
        return ShownText(shown);
    });
}

// The Values window's row of the channel, with its unit.
inline std::string ValuesRowOf(Look& look, const std::wstring& channel)
{
    return look.Once<std::string>("values " + Narrow(channel), [&] {
        HWND values = ValuesList(look.Program());
        for (const std::wstring& row : values ? Rows(look.Program().Id(), values) : std::vector<std::wstring>{})
            if (row.rfind(channel + L" [", 0) == 0) return Narrow(row);
        return "(no " + Narrow(channel) + " row in the Values window)";
    });
}

// --- The rows ----------------------------------------------------------------

inline std::vector<Row> TableRows(const Kind& kind)
{
    std::vector<Row> rows = {
        {"Main", [](Look& look) { return SavedSelection(look, L"Main"); }},
        {"Reference", [](Look& look) { return SavedSelection(look, L"Reference"); }},
        {"Overlays in order", [](Look& look) { return SavedSelection(look, L"Overlay"); }},
    };
    // The editor shows the ranges of Main's log, so the row says whose.
    if (kind.editor) {
        const RangeEditorKind editor = *kind.editor;
        rows.push_back({"Hand-set trust flags (untrusted ranges)",
                        [editor](Look& look) { return UntrustedRanges(look, editor); }});
    }
    rows.push_back({"Graph channels", [](Look& look) {
                        std::vector<std::string> traces;
                        const std::string graph = ElementFrom(FirstWorkbook(look), "<Control Id=\"Vexlo.TimeDistance\"");
                        for (const std::string& trace : ElementsFrom(graph, "<Trace "))
                            traces.push_back(AttributeOf(trace, "Id"));
                        return Joined(traces);
                    }});
    rows.push_back({"Channel colour (Engine RPM)",
                    [](Look& look) { return AttributeOf(Override(look, "Engine RPM"), "DisplayColorIndex"); }});
    rows.push_back({"Channel scale (Engine RPM, rad/s)",
                    [](Look& look) {
                        const std::string descriptor = Override(look, "Engine RPM");
                        return AttributeOf(descriptor, "DisplayMin") + " to " + AttributeOf(descriptor, "DisplayMax");
                    },
                    [](const std::string& expected, const std::string& shown) {
                        double a0 = NAN, a1 = NAN, b0 = NAN, b1 = NAN;
                        return std::sscanf(expected.c_str(), "%lf to %lf", &a0, &a1) == 2 &&
                               std::sscanf(shown.c_str(), "%lf to %lf", &b0, &b1) == 2 &&
                               std::fabs(a0 - b0) < 1e-3 && std::fabs(a1 - b1) < 1e-3;
                    }});
    rows.push_back({"Channel unit (Ground Speed)", [](Look& look) {
                        return "saved " + AttributeOf(Override(look, "Ground Speed"), "DisplayUnit") +
                               "; Values window: " + ValuesRowOf(look, L"Ground Speed");
                    }});
    // The cursor before the zoom: reading the zoom moves it.
    rows.push_back({"Cursor place (from Main's start)", CursorShown, SamePlaces});
    rows.push_back({"Zoom (from Main's start)", ZoomShown, SamePlaces});
    rows.push_back({"Components with their settings and places",
                    [](Look& look) { return Joined(ElementsFrom(FirstWorkbook(look), "<Control "), "\n"); }});
    rows.push_back({"Maths channel", [](Look& look) {
                        return ElementFrom(look.File(std::wstring(L"Analysis\\Maths\\") + kMathsFile + L".xml"),
                                           "<MathExpression Id=\"" + Narrow(kMathsChannel) + "\"");
                    }});
    if (kind.details) {
        const std::wstring sideFile = std::wstring(L"C:\\Vexlo\\Logged Data\\") + kind.road.log + L"x";
        rows.push_back({"Details (Event)", [sideFile](Look& look) {
                            look.Analysis();
                            return AttributeOf(ElementFrom(ReadFileBytes(sideFile), "<String Id=\"Event\""), "Value");
                        }});
    }
    if (kind.sections)
        rows.push_back({"Sections",
                        [](Look& look) { return Joined(ElementsFrom(look.File(kTrackFile), "<Section "), "\n"); }});
    rows.push_back({"Options", [](Look& look) {
                        const std::string root = StartTag(ElementFrom(look.Analysis(), "<Analysis "));
                        const std::string data = StartTag(ElementFrom(look.Analysis(), "<DataSelect "));
                        return "SelectFastestOnLoad=" + AttributeOf(data, "SelectFastestOnLoad") +
                               " IncludeOverlays=" + AttributeOf(root, "IncludeOverlays") +
                               " ExcludeUntrusted=" + AttributeOf(root, "ExcludeUntrusted") +
                               " ShowOverlays=" + AttributeOf(root, "ShowOverlays");
                    }});
    rows.push_back({"Alias", [](Look& look) {
                        const std::string alias =
                            ElementFrom(look.File(L"Analysis\\Channels\\Aliases.xml"), "<Alias Id=\"Speed\"");
                        std::vector<std::string> stands;
                        for (const std::string& ref : ElementsFrom(alias, "<DescriptorRef "))
                            stands.push_back(AttributeOf(ref, "Id"));
                        return alias.empty() ? std::string() : "Speed for " + Joined(stands);
                    }});
    rows.push_back({"Workbooks and worksheets (names, order, active)", [](Look& look) {
                        std::string text = "active " + AttributeOf(ElementFrom(look.Analysis(), "<Workbooks"), "Active") + ":";
                        for (const auto& [name, file] : Workbooks(look)) {
                            const std::string sheets = ElementFrom(file, "<Worksheets");
                            std::vector<std::string> names;
                            for (const std::string& sheet : ElementsFrom(sheets, "<Worksheet "))
                                names.push_back(AttributeOf(sheet, "Name"));
                            text += " " + name + " [" + Joined(names) + "; active " + AttributeOf(sheets, "ActiveChild") + "]";
                        }
                        return text;
                    }});
    rows.push_back({"Dock state", [](Look& look) {
                        std::vector<std::string> docks;
                        for (const char* dock : {"Data", "Channels"}) {
                            const std::string saved =
                                ElementFrom(look.Analysis(), std::string("<DockWindow Id=\"") + dock + "\"");
                            docks.push_back(std::string(dock) + " Visible=" + AttributeOf(saved, "Visible") +
                                            " IsDocked=" + AttributeOf(saved, "IsDocked") +
                                            " IsPinned=" + AttributeOf(saved, "IsPinned") +
                                            " DockSide=" + AttributeOf(saved, "DockSide"));
                        }
                        for (const wchar_t* dock : {L"Data", L"Channels"})
                            docks.push_back("the " + Narrow(dock) + " dock " +
                                            (VisibleDescendant(look.Program().Main(), L"VxlDockWindow", dock)
                                                 ? "shown"
                                                 : "not shown"));
                        return Joined(docks, "; ");
                    }});
    return rows;
}

} // namespace choice_table
