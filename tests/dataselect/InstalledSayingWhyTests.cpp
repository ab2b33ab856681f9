// What the installed program shows after a user's command, read from its
// windows: the details follow an edited venue in the column heading as
// everywhere else; the channel report says which of its two causes keeps it
// empty and where to tick a calculation; Select Channel starts with the last
// search selected and says why an OK would add nothing; the Values window
// shows its numbers whole; Create Stage at Cursor takes the typed length and
// says why a stage outside the log is refused. And the standard keys, given
// as a user gives them: Ctrl+A selects an edit's text, and Escape closes a
// dialog also after the user clicked the tip it showed.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "InstalledProgram.h"
#include "InstalledTools.h"
#include "InstalledValuesWindow.h"
#include "RealInput.h"

using namespace installed_program;

namespace {

// The text of the message box of that caption over the dialog, answered
// with OK; empty when none came.
std::wstring BoxText(const InstalledProgram& program, const std::wstring& caption, HWND dialog)
{
    std::wstring text;
    return AnswerBox(program, caption, IDOK, &text, dialog) ? text : std::wstring();
}

// The text of a header item of the program's list.
std::wstring HeaderText(DWORD process, HWND list, int item)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    struct Query {
        HDITEMW item;
        wchar_t text[260];
    } query{};
    query.item.mask = HDI_TEXT;
    query.item.cchTextMax = 260;
    if (!header || !SendLent<Query>(process, header, HDM_GETITEMW, item, query, [](Query& q, char* lent) {
            q.item.pszText = reinterpret_cast<wchar_t*>(lent + offsetof(Query, text));
        }))
        return {};
    query.text[259] = 0;
    return query.text;
}

// The width the program's list gives the text in its font.
int StringWidth(DWORD process, HWND list, const std::wstring& text)
{
    struct Text {
        wchar_t chars[260];
    } lent{};
    text.copy(lent.chars, 259);
    LRESULT width = 0;
    return SendLent<Text>(process, list, LVM_GETSTRINGWIDTHW, 0, lent, {}, &width) ? static_cast<int>(width) : 0;
}

int RowOfText(DWORD process, HWND list, const std::wstring& text)
{
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        if (CellText(process, list, row, 0) == text) return row;
    return -1;
}

// A row of a list reached from the keyboard: Home, then Down to it.
bool SelectRow(HWND list, int row)
{
    PostKey(list, VK_HOME);
    for (int i = 0; i < row; ++i) PostKey(list, VK_DOWN);
    return WaitFor([&] { return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row; });
}


HWND WaitForTop(const InstalledProgram& program, const wchar_t* caption)
{
    HWND window = nullptr;
    WaitFor([&] { return (window = TopWindow(program.Id(), caption)) != nullptr; });
    return window;
}

// The edit of a dialog that has the keyboard, once one has.
HWND FocusedEdit(HWND dialog)
{
    HWND focus = nullptr;
    WaitFor([&] {
        focus = FocusOf(dialog);
        return focus && IsChild(dialog, focus) && ClassOf(focus) == L"VxlEdit";
    });
    return focus;
}

} // namespace

// Tools > Details over the sample log: a Venue edited in the details editor
// names the log anew in the column heading at once. A new Channel Report
// given a channel and no calculation says that no calculation is ticked and
// where to tick one. Its Add... opens Select Channel with the last search
// selected, so that typing replaces it, and OK with no channel left says why
// and stays. The Values window's numbers show whole in their column.
TEST(InstalledSayingWhy, DetailsChannelReportSelectChannelAndValuesAfterTheUsersCommands)
{
    const SampleLogsPlacedAnew placed;
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        {
            SCOPED_TRACE("Values");
            HWND values = nullptr;
            ASSERT_TRUE(WaitFor([&] { return (values = ValuesList(program)) != nullptr; })) << "no Values window";
            const int rows = static_cast<int>(SendMessageW(values, LVM_GETITEMCOUNT, 0, 0));
            ASSERT_GT(rows, 4);
            // The width the value needs, with the cell's margin on each side.
            constexpr int kMargins = 6;
            for (int row = 0; row < rows; ++row) {
                const std::wstring text = CellText(program.Id(), values, row, 1);
                if (text.empty()) continue;
                EXPECT_TRUE(WaitFor(
                    [&] {
                        return StringWidth(program.Id(), values, text) + kMargins <=
                               static_cast<int>(SendMessageW(values, LVM_GETCOLUMNWIDTH, 1, 0));
                    },
                    10000))
                    << "'" << text << "' is cut";
            }
        }
        {
            SCOPED_TRACE("Details");
            program.Command(profile_cmd::kDetails);
            HWND details = WaitForTop(program, L"Details");
            ASSERT_TRUE(details);
            HWND list = nullptr;
            ASSERT_TRUE(WaitFor([&] { return (list = VisibleDescendant(details, L"VxlListView")) != nullptr; }));
            EXPECT_NE(HeaderText(program.Id(), list, 1).find(L"Brandmoor Park"), std::wstring::npos);
            int venue = -1;
            ASSERT_TRUE(WaitFor([&] { return (venue = RowOfText(program.Id(), list, L"Venue")) >= 0; }));
            ASSERT_TRUE(SelectRow(list, venue));
            PostKey(list, VK_RETURN);
            HWND editor = WaitForTop(program, L"Details Editor");
            ASSERT_TRUE(editor);
            HWND field = FocusedEdit(editor);
            ASSERT_TRUE(field) << "the venue's field has not the focus";
            SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Zz Raceway"), SMTO_ABORTIFHUNG, 5000,
                                nullptr);
            PostMessageW(editor, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(WaitGone(editor));
            EXPECT_TRUE(WaitFor([&] { return CellText(program.Id(), list, venue, 1) == L"Zz Raceway"; }));
            EXPECT_TRUE(WaitFor(
                [&] { return HeaderText(program.Id(), list, 1).find(L"Zz Raceway") != std::wstring::npos; }, 20000))
                << "the heading still reads '" << HeaderText(program.Id(), list, 1) << "'";
            PostMessageW(details, WM_COMMAND, IDCANCEL, 0);
            ASSERT_TRUE(WaitGone(details));
        }
        {
            SCOPED_TRACE("Channel Report");
            program.Command(profile_cmd::kAddChannelReport);
            HWND properties = WaitForTop(program, L"Channel Report Properties");
            ASSERT_TRUE(properties);
            HWND add = ButtonOf(properties, L"&Add...");
            ASSERT_TRUE(add);
            // Select Channel, twice: the search typed the first time starts
            // selected the second, and a search that leaves no channel is
            // said on OK.
            for (const wchar_t* search : {L"zzz", L"Engine RPM"}) {
                PostMessageW(add, BM_CLICK, 0, 0);
                HWND select = WaitForTop(program, L"Select Channel");
                ASSERT_TRUE(select);
                HWND box = FocusedEdit(select);
                ASSERT_TRUE(box) << "the search box has not the focus";
                DWORD start = 1, end = 0;
                SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                const std::wstring last = TextOf(box);
                EXPECT_TRUE(start == 0 && end == last.size()) << "the last search '" << last << "' is not selected";
                for (const wchar_t* c = search; *c; ++c) PostMessageW(box, WM_CHAR, *c, 1);
                ASSERT_TRUE(WaitFor([&] { return TextOf(box) == search; })) << "typed: '" << TextOf(box) << "'";
                PostMessageW(select, WM_COMMAND, IDOK, 0);
                if (search[0] == L'z') {
                    EXPECT_NE(BoxText(program, L"Select Channel", select).find(L"none would be added"),
                              std::wstring::npos)
                        << "OK added nothing and said nothing";
                    EXPECT_TRUE(IsWindowVisible(select));
                    PostMessageW(select, WM_COMMAND, IDCANCEL, 0);
                }
                ASSERT_TRUE(WaitGone(select));
            }
            PostMessageW(properties, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(WaitGone(properties));
            // The new report said it had no channel before its properties
            // gave it one: the message after them is waited for.
            const std::wstring expected = L"There are no Calculations configured.\nTick one beside a Channel in the "
                                          L"Report page of the report's Properties.";
            std::wstring shown;
            EXPECT_TRUE(WaitFor([&] {
                for (HWND body : Descendants(program.Main(), L"CVxlReportTableBody"))
                    if (IsWindowVisible(body) && (shown = TextOf(body)) == expected) return true;
                return false;
            }, 20000)) << "the report shows '" << shown << "'";
        }
    });
}

// Create Stage at Cursor in a Rally project: the length box has the focus,
// so the length typed goes there. A stage from the end of the last stage
// made to reach the log's end; the cursor at its end, a stage there would
// start where the log has ended: OK says so, and the dialog stays.
TEST(InstalledSayingWhy, CreateStageAtCursorTakesTheTypedLengthAndSaysWhyAStageOutsideTheLogIsRefused)
{
    const SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kRoads[3], [&](InstalledProgram& program, const std::wstring&) {
        HWND graph = AddGraph(program);
        ASSERT_TRUE(graph) << "no graph";
        // A stage at the cursor: the Main stage's end after End in the graph.
        const auto createStage = [&](const wchar_t* length) -> HWND {
            PostKey(graph, VK_END);
            program.Command(profile_cmd::kCreateStage);
            HWND insert = WaitForTop(program, L"Insert Stage(s)");
            if (!insert) return nullptr;
            HWND box = FocusedEdit(insert);
            EXPECT_TRUE(box && !(GetWindowLongW(box, GWL_STYLE) & ES_READONLY))
                << "the typed length goes to the read-only reference marker";
            if (!box || (GetWindowLongW(box, GWL_STYLE) & ES_READONLY)) return insert;
            for (const wchar_t* c = length; *c; ++c) PostMessageW(box, WM_CHAR, *c, 1);
            WaitFor([&] { return TextOf(box) == length; });
            PostMessageW(insert, WM_COMMAND, IDOK, 0);
            return insert;
        };
        HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
        HWND rows = data ? VisibleDescendant(data, WC_LISTVIEWW) : nullptr;
        ASSERT_TRUE(rows) << "no Data dock";
        const int before = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
        // Next past the last stage leaves it Main.
        for (int stage = 0; stage < before; ++stage) program.Command(profile_cmd::kNext);
        HWND insert = createStage(L"59:00.00");
        ASSERT_TRUE(insert);
        ASSERT_TRUE(WaitGone(insert)) << "the stage to the log's end was not made";
        ASSERT_TRUE(WaitFor([&] { return SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0) == before + 1; }));
        program.Command(profile_cmd::kNext);
        insert = createStage(L"0:10.00");
        ASSERT_TRUE(insert);
        EXPECT_NE(BoxText(program, L"Insert Stage(s)", insert).find(L"No part of the Stage lies inside the log"),
                  std::wstring::npos)
            << "the stage outside the log was refused without a word";
        EXPECT_TRUE(IsWindow(insert) && IsWindowVisible(insert)) << "the dialog closed";
        PostMessageW(insert, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitGone(insert));
        EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), before + 1);
    });
}

// Tools > Maths, Add Expression... on the log's maths file: in the Math
// Expression Editor Ctrl+A selects the whole name typed, wherever the click
// left the caret; an expression with a wrong count of arguments shows its
// tip, and after a click on the tip Escape still closes the editor.
TEST(InstalledSayingWhy, CtrlASelectsAllAndEscapeClosesTheMathExpressionEditorAfterAClickOnItsTip)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        program.Command(profile_cmd::kMaths);
        HWND maths = WaitForTop(program, L"Maths");
        ASSERT_TRUE(maths);
        HWND files = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (files = VisibleDescendant(maths, L"VxlTree")) != nullptr; }));
        // The log's own maths file, under the second root ("Local Maths").
        LPARAM local = SendMessageW(files, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        local = SendMessageW(files, TVM_GETNEXTITEM, TVGN_NEXT, local);
        const LPARAM logFile = SendMessageW(files, TVM_GETNEXTITEM, TVGN_CHILD, local);
        ASSERT_TRUE(logFile) << "no maths file of the log";
        SendMessageW(files, TVM_SELECTITEM, TVGN_CARET, logFile);
        HWND add = ButtonOf(maths, L"Add E&xpression...");
        ASSERT_TRUE(add);
        ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(add) != FALSE; }));
        PostMessageW(add, BM_CLICK, 0, 0);
        HWND editor = WaitForTop(program, L"Math Expression Editor");
        ASSERT_TRUE(editor);

        const std::vector<HWND> edits = Descendants(editor, L"VxlEdit");
        ASSERT_FALSE(edits.empty());
        HWND name = edits.front();
        const std::wstring typed = L"Zz Wheel Slip";
        SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()), SMTO_ABORTIFHUNG, 5000,
                            nullptr);
        modal::ClickAt(name, POINT{4, 4});
        ASSERT_TRUE(WaitFor([&] { return FocusOf(editor) == name; }));
        PressKeys({VK_CONTROL, 'A'});
        EXPECT_TRUE(WaitFor(
            [&] {
                DWORD start = 1, end = 0;
                SendMessageW(name, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                return start == 0 && end == typed.size();
            },
            20000))
            << "Ctrl+A did not select the name";
        EXPECT_EQ(TextOf(name), typed) << "Ctrl+A typed into the name";

        HWND expression = nullptr;
        for (HWND edit : Descendants(editor, L"VxlRichEdit"))
            if (IsWindowVisible(edit)) expression = edit;
        ASSERT_TRUE(expression) << "no expression box";
        modal::ClickAt(expression, POINT{8, 8});
        for (const wchar_t c : std::wstring(L"sin(1,2)")) PostMessageW(expression, WM_CHAR, c, 1);
        HWND tip = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (HWND window : TopWindows(program.Id()))
                if (ClassOf(window) == TOOLTIPS_CLASSW && IsWindowVisible(window)) tip = window;
            return tip != nullptr;
        })) << "no tip";
        RECT place{};
        GetClientRect(tip, &place);
        modal::ClickAt(tip, POINT{place.right / 2, place.bottom / 2});
        // The click takes the activation from the editor.
        EXPECT_TRUE(WaitFor(
            [&] {
                GUITHREADINFO info{sizeof(info)};
                return GetGUIThreadInfo(GetWindowThreadProcessId(editor, nullptr), &info) && info.hwndActive != editor;
            },
            20000));
        PressKeys({VK_ESCAPE});
        EXPECT_TRUE(WaitGone(editor)) << "Escape did not close the editor after the click on its tip";
        if (IsWindow(editor) && IsWindowVisible(editor)) PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitGone(editor));
        PostMessageW(maths, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitGone(maths));
    });
}
