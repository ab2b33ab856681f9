// The edit box laid over a grid cell: what it shows when it opens, the keys
// and events that end it, numeric cells, and the single report to its owner.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "MemorySurface.h"
#include "TestHost.h"
#include "platform/grid/GridCell.h"
#include "platform/grid/GridInPlaceEdit.h"

namespace {

using platform::GridCell;
using platform::GridInPlaceEdit;

// Both rectangles are in the parent's client coordinates, 160 by 24 pixels; kNextCell starts at y
// 44 where this one ends, so the two cells touch without overlapping.
constexpr RECT kCell{10, 20, 170, 44};
constexpr RECT kNextCell{10, 44, 170, 68};
constexpr UINT kLeftFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

HFONT GuiFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

GridCell MakeCell(const wchar_t* text, bool numeric = false, UINT format = kLeftFormat)
{
    GridCell cell(numeric);
    cell.SetText(text);
    cell.SetFormat(format);
    return cell;
}

std::wstring TextOf(HWND hwnd) { return platform::Window(hwnd).GetWindowText(); }

// Sends characters without key presses, straight to the window procedure, so each is handled
// before the next goes out and the text can be checked at once.
void Type(HWND hwnd, const wchar_t* text)
{
    for (; *text; ++text) ::SendMessageW(hwnd, WM_CHAR, *text, 1);
}

// Sends the key press alone. No message loop translates it, so no WM_CHAR follows, and hwnd may
// already be destroyed when this returns.
void PressKey(HWND hwnd, UINT key) { ::SendMessageW(hwnd, WM_KEYDOWN, key, 1); }

// Holds Shift down in this thread's key state while it lives.
class ShiftHeld {
public:
    // With down false, Shift is cleared rather than left alone, so a Shift key already down in the
    // thread's state can't change a case. The full table is saved first for the destructor.
    explicit ShiftHeld(bool down)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        state[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    ~ShiftHeld() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

// Positions come back through the pointers as full 32-bit values, since the message's own return
// value packs them into 16 bits each. Equal numbers mean a bare caret.
std::pair<DWORD, DWORD> Selection(HWND edit)
{
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// Members are destroyed in reverse order: reports first, then editor, then host. The editor thus
// goes before its parent window, but after the vector its callback fills, so tests that finish
// with an edit open rely on the editor's destructor not reporting.
class InPlaceEditTest : public ::testing::Test {
protected:
    struct Report {
        GridInPlaceEdit::Result result;
        bool windowGone;   // the edit window no longer existed when reported
        bool stillActive;
    };

    // When an edit is already open, the callback for it runs inside editor.Begin, while the edit
    // member still holds the old handle. The member is refreshed only afterwards, which lets OnEnd
    // look up the window that is ending.
    bool Begin(const GridCell& cell, wchar_t firstChar = 0, const RECT& rect = kCell)
    {
        const bool begun = editor.Begin(host, rect, GuiFont(), cell, firstChar,
                                        [this](const GridInPlaceEdit::Result& result) { OnEnd(result); });
        edit = editor.GetHwnd();
        return begun;
    }
    virtual void OnEnd(const GridInPlaceEdit::Result& result)
    {
        // Both flags are sampled during the callback, because the order matters: checked after the
        // key press, they couldn't tell whether the window went before or after the report.
        reports.push_back({result, !::IsWindow(edit), editor.IsActive()});
    }

    TestHost host;
    GridInPlaceEdit editor;
    HWND edit = nullptr;
    std::vector<Report> reports;
};

// Columns of the edit that show something other than the window background
// (the text, or its selection highlight), as [first, last].
std::pair<int, int> InkColumns(HWND edit)
{
    RECT client{};
    ::GetClientRect(edit, &client);
    const COLORREF background = ::GetSysColor(COLOR_WINDOW);
    // The surface starts out in the background colour, so pixels the edit leaves unpainted count
    // as blank.
    MemorySurface surface(client.right, client.bottom, background);
    ::SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(surface)), PRF_CLIENT);
    int first = -1, last = -1;
    for (int x = 0; x < client.right; ++x) {
        for (int y = 0; y < client.bottom; ++y) {
            if (surface.Pixel(x, y) != background) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(InPlaceEditTest, OpensOverTheCellWithTheTextSelectedAndFocused)
{
    ASSERT_TRUE(Begin(MakeCell(L"Engine speed")));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(editor.IsActive());
    EXPECT_EQ(::GetParent(edit), static_cast<HWND>(host));
    EXPECT_NE(::GetWindowLongPtrW(edit, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(TextOf(edit), L"Engine speed");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{12}));
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)), GuiFont());
    EXPECT_NE(::SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);

    RECT placed{};
    ::GetWindowRect(edit, &placed);
    ::MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, kCell.left);
    EXPECT_EQ(placed.top, kCell.top);
    EXPECT_EQ(placed.right, kCell.right);
    EXPECT_EQ(placed.bottom, kCell.bottom);
    EXPECT_TRUE(reports.empty());
}

// The text opens selected, so what is measured includes the highlight. The cell is 160 pixels
// wide: left-aligned text must start by column 6 and end by 80, right-aligned text must start from
// 80 and reach at least 152.
TEST_F(InPlaceEditTest, AlignsTheTextAsTheCellDoes)
{
    const int width = kCell.right - kCell.left;
    struct Case {
        UINT align;
        int minFirst, maxFirst, minLast, maxLast;
    } cases[] = {
        {DT_LEFT, 0, 6, 0, width / 2},
        {DT_RIGHT, width / 2, width, width - 8, width},
        {DT_CENTER, 10, width / 2, width / 2, width - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        ASSERT_TRUE(Begin(MakeCell(L"1234", false, DT_VCENTER | DT_SINGLELINE | c.align)));
        const auto [first, last] = InkColumns(edit);
        EXPECT_GE(first, c.minFirst);
        EXPECT_LE(first, c.maxFirst);
        EXPECT_GE(last, c.minLast);
        EXPECT_LE(last, c.maxLast);
        if (c.align == DT_CENTER) {
            // Centred ink has equal margins, so its first and last columns add up to about the
            // width: 66 and 94, for example, give 160.
            EXPECT_NEAR(first + last, width, 6);
        }
        editor.End(false);
    }
}

// Each pass opens on "123" and shows that a first character wipes the text even when it is
// refused: 'x' in a numeric cell leaves an empty box, not the old value.
TEST_F(InPlaceEditTest, FirstCharacterReplacesTheText)
{
    struct Case {
        bool numeric;
        wchar_t typed;
        const wchar_t* shown;
    } cases[] = {
        {false, L'q', L"q"},
        {true, L'7', L"7"},
        {true, L'-', L"-"},
        {true, L'x', L""},   // refused as if typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        ASSERT_TRUE(Begin(MakeCell(L"123", c.numeric), c.typed));
        EXPECT_EQ(TextOf(edit), c.shown);
        const DWORD end = static_cast<DWORD>(wcslen(c.shown));
        EXPECT_EQ(Selection(edit), std::make_pair(end, end));
        // The extra digit proves the first character isn't left selected, for then "q" would
        // become "5" instead of "q5".
        Type(edit, L"5");
        PressKey(edit, VK_RETURN);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].result.text, std::wstring(c.shown) + L"5");
        EXPECT_TRUE(reports[0].result.accept);
        reports.clear();
    }
}

// Arrow keys end the edit depending on the caret. Left ends it at position 0 but not at 2, Right
// at 3 but not at 0, and Up and Down even from inside the text. With Shift, Left at the start
// stays in the edit.
TEST_F(InPlaceEditTest, KeysThatEndTheEdit)
{
    constexpr int kAtEnd = -1;
    struct Case {
        const char* name;
        UINT key;
        bool shift;
        int caret;   // where the caret is put before the key
        bool ends;
        bool accept;
    } cases[] = {
        {"Enter", VK_RETURN, false, kAtEnd, true, true},
        {"Esc", VK_ESCAPE, false, kAtEnd, true, false},
        {"Tab", VK_TAB, false, kAtEnd, true, true},
        {"Shift+Tab", VK_TAB, true, kAtEnd, true, true},
        {"Up", VK_UP, false, 1, true, true},
        {"Down", VK_DOWN, false, 1, true, true},
        {"Left at the start", VK_LEFT, false, 0, true, true},
        {"Left inside", VK_LEFT, false, 2, false, false},
        {"Right at the end", VK_RIGHT, false, kAtEnd, true, true},
        {"Right inside", VK_RIGHT, false, 0, false, false},
        {"Shift+Left at the start", VK_LEFT, true, 0, false, false},
        {"Home", VK_HOME, false, kAtEnd, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        ASSERT_TRUE(Begin(MakeCell(L"old")));
        Type(edit, L"new");
        const int caret = c.caret == kAtEnd ? 3 : c.caret;
        ::SendMessageW(edit, EM_SETSEL, caret, caret);
        {
            ShiftHeld shift(c.shift);
            PressKey(edit, c.key);
        }
        if (!c.ends) {
            EXPECT_TRUE(reports.empty());
            EXPECT_TRUE(editor.IsActive());
            EXPECT_TRUE(::IsWindow(edit));
            editor.End(false);
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        const Report& report = reports[0];
        EXPECT_EQ(report.result.accept, c.accept);
        EXPECT_EQ(report.result.key, c.key);
        EXPECT_EQ(report.result.shift, c.shift);
        EXPECT_EQ(report.result.text, L"new");
        EXPECT_TRUE(report.windowGone);
        EXPECT_FALSE(report.stillActive);
        EXPECT_FALSE(editor.IsActive());
        EXPECT_EQ(editor.GetHwnd(), nullptr);
    }
}

TEST_F(InPlaceEditTest, NumericCellRefusesTextTypedOrPasted)
{
    ASSERT_TRUE(Begin(MakeCell(L"12", true)));
    // "3" replaces the selected "12", "x" is refused and "4" is appended, giving "34".
    Type(edit, L"3x4");
    EXPECT_EQ(TextOf(edit), L"34");
    PressKey(edit, VK_RETURN);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].result.accept);
    EXPECT_EQ(reports[0].result.text, L"34");

    // Pasting goes past the typed-character check; the end refuses the text.
    reports.clear();
    ASSERT_TRUE(Begin(MakeCell(L"12", true)));
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"12abc"));
    EXPECT_EQ(TextOf(edit), L"12abc");
    PressKey(edit, VK_RETURN);
    ASSERT_EQ(reports.size(), 1u);
    // This looks like Esc apart from the key: accept is false, yet VK_RETURN is still reported, so
    // the owner can tell the two apart.
    EXPECT_FALSE(reports[0].result.accept);
    EXPECT_EQ(reports[0].result.key, static_cast<UINT>(VK_RETURN));

    // A text cell takes the same text.
    reports.clear();
    ASSERT_TRUE(Begin(MakeCell(L"12")));
    Type(edit, L"3x4");
    PressKey(edit, VK_RETURN);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].result.accept);
    EXPECT_EQ(reports[0].result.text, L"3x4");
}

TEST_F(InPlaceEditTest, LosingTheFocusKeepsTheTextAndReportsOnce)
{
    ASSERT_TRUE(Begin(MakeCell(L"a")));
    Type(edit, L"b");
    ::SetFocus(host);
    // SetFocus delivers WM_KILLFOCUS before it returns, so the report must be there without
    // pumping messages.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].result.accept);
    EXPECT_EQ(reports[0].result.key, 0u);
    EXPECT_EQ(reports[0].result.text, L"b");
    EXPECT_TRUE(reports[0].windowGone);

    // End on a finished edit must add nothing, and the pump gives any posted message its chance to
    // cause a second report.
    editor.End(true);
    ::SetFocus(nullptr);
    PumpMessages();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(InPlaceEditTest, EndedByTheProgram)
{
    for (bool accept : {true, false}) {
        reports.clear();
        ASSERT_TRUE(Begin(MakeCell(L"a")));
        Type(edit, L"z");
        editor.End(accept);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].result.accept, accept);
        // Key 0 marks an end not caused by a key; the text is handed over even when accept is
        // false.
        EXPECT_EQ(reports[0].result.key, 0u);
        EXPECT_EQ(reports[0].result.text, L"z");
        EXPECT_TRUE(reports[0].windowGone);
        EXPECT_FALSE(editor.IsActive());
    }
}

TEST_F(InPlaceEditTest, UntouchedTextWithLineBreaksComesBackWhole)
{
    ASSERT_TRUE(Begin(MakeCell(L"first\r\nsecond")));
    PressKey(edit, VK_RETURN);
    ASSERT_EQ(reports.size(), 1u);
    // Nothing was typed, so the line break and what follows it must survive; handing back the
    // first line alone would lose "second".
    EXPECT_EQ(reports[0].result.text, L"first\r\nsecond");
    EXPECT_TRUE(reports[0].result.accept);
}

TEST_F(InPlaceEditTest, BeginningAgainEndsTheRunningEditFirst)
{
    ASSERT_TRUE(Begin(MakeCell(L"a")));
    HWND first = edit;
    Type(edit, L"b");
    ASSERT_TRUE(Begin(MakeCell(L"c"), 0, kNextCell));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result.text, L"b");
    EXPECT_EQ(reports[0].result.key, 0u);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(TextOf(edit), L"c");
    EXPECT_EQ(::GetFocus(), edit);
}

// Moves on to the next cell from the end handler, as the grid does on Tab.
class ChainedEditTest : public InPlaceEditTest {
protected:
    void OnEnd(const GridInPlaceEdit::Result& result) override
    {
        // The base records first, because Begin replaces the edit member and windowGone would then
        // be sampled on the new window.
        InPlaceEditTest::OnEnd(result);
        // This Begin runs inside the callback of the edit that is ending, so the editor must
        // already be ready for a new one. Only Tab chains, so the later Enter leaves the editor
        // idle.
        if (result.key == VK_TAB) begunAgain = Begin(MakeCell(L"next"), 0, kNextCell);
    }
    bool begunAgain = false;
};

TEST_F(ChainedEditTest, HandlerMayBeginTheNextEdit)
{
    ASSERT_TRUE(Begin(MakeCell(L"one")));
    HWND first = edit;
    PressKey(edit, VK_TAB);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result.text, L"one");
    ASSERT_TRUE(begunAgain);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_NE(edit, first);
    EXPECT_TRUE(editor.IsActive());
    EXPECT_EQ(editor.GetHwnd(), edit);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(TextOf(edit), L"next");
    PumpMessages();
    EXPECT_EQ(reports.size(), 1u);   // the first window's going reports nothing more

    Type(edit, L"2");
    PressKey(edit, VK_RETURN);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].result.text, L"2");
    EXPECT_FALSE(editor.IsActive());
}

TEST(InPlaceEditLifetime, DestroyedEditorTellsNobody)
{
    TestHost host;
    int reported = 0;
    HWND edit = nullptr;
    {
        GridInPlaceEdit editor;
        ASSERT_TRUE(editor.Begin(host, kCell, GuiFont(), MakeCell(L"a"), 0,
                                 [&](const GridInPlaceEdit::Result&) { ++reported; }));
        edit = editor.GetHwnd();
    }
    EXPECT_FALSE(::IsWindow(edit));
    EXPECT_EQ(reported, 0);
}

TEST(InPlaceEditLifetime, GridDestroyedUnderTheEditorReportsOnce)
{
    TestHost host;
    // The edit is a child of this inner window, so destroying it takes the edit along while the
    // host and editor live on.
    platform::Window grid;
    RECT place{0, 0, 200, 100};
    ASSERT_NE(grid.Create(L"STATIC", host, &place, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    std::vector<GridInPlaceEdit::Result> results;
    GridInPlaceEdit editor;
    ASSERT_TRUE(editor.Begin(grid, kCell, GuiFont(), MakeCell(L"kept"), 0,
                             [&](const GridInPlaceEdit::Result& result) { results.push_back(result); }));
    grid.DestroyWindow();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].accept);
    EXPECT_EQ(results[0].text, L"kept");
    EXPECT_FALSE(editor.IsActive());
    editor.End(true);
    EXPECT_EQ(results.size(), 1u);
}

TEST(InPlaceEditLifetime, FailsWithoutAGridWindow)
{
    GridInPlaceEdit editor;
    int reported = 0;
    // Failure leaves no window and makes no callback: the false return is how the caller learns of
    // it.
    EXPECT_FALSE(editor.Begin(nullptr, kCell, GuiFont(), MakeCell(L"a"), 0,
                              [&](const GridInPlaceEdit::Result&) { ++reported; }));
    EXPECT_FALSE(editor.IsActive());
    EXPECT_EQ(reported, 0);
}

} // namespace
