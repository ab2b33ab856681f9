// The grid's copy and paste commands through the clipboard: the selected
// rectangle as tab- and line-separated text, and text pasted from the focus
// cell on, cut off at the grid's edges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GridTestSupport.h"
#include "platform/grid/GridCell.h"

namespace {

// The result is empty both when the clipboard can't be opened and when it holds no Unicode text.
// The data handle still belongs to the clipboard, so the text is copied while it is locked and the
// handle is never freed here.
std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!::OpenClipboard(owner)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

void PutClipboardText(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    // The extra character is the terminating zero. Clipboard memory has to be movable, and once
    // SetClipboardData accepts it the system owns it, so it isn't freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

constexpr WPARAM kCopy = 0xE122;
constexpr WPARAM kPaste = 0xE125;

} // namespace

TEST(GridClipboard, CopiesTheSelectedRectangleAndPastesFromTheFocusCell)
{
    GridFixture f(4, 4, 0, 0);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            f.grid.GetCell(row, column)->SetText(std::to_wstring(row * 10 + column));
    f.grid.SetSelectedRange(1, 1, 2, 2);
    ::SendMessageW(f.hwnd, WM_COMMAND, kCopy, 0);
    // Each copied row ends with a line break, the last one too.
    EXPECT_EQ(ClipboardText(f.hwnd), L"11\t12\r\n21\t22\r\n");

    // Pasting at (2, 2) in a 4 by 4 grid leaves room for two columns and two rows. So "c" and the
    // whole third line are cut off, and (3, 3) keeps "33" because the second line has only one
    // field.
    PutClipboardText(f.hwnd, L"a\tb\tc\r\nd\r\ne\tf");
    f.grid.SetFocusCell(2, 2);
    ::SendMessageW(f.hwnd, WM_COMMAND, kPaste, 0);
    const struct {
        int row, column;
        const wchar_t* text;
    } cells[] = {{2, 2, L"a"}, {2, 3, L"b"}, {3, 2, L"d"}, {3, 3, L"33"}, {1, 1, L"11"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f.grid.GetCell(c.row, c.column)->GetText(), c.text);
    }
}
