/*
 * Carries grid cells to and from the clipboard as text, with tabs between columns and line ends
 * between rows. GridSelectionText and PasteGridText convert between cells and text;
 * SetClipboardText and GetClipboardText move that text through the system clipboard.
 */
#include "GridClipboard.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "GridModel.h"
#include "GridSelection.h"
#include "platform/grid/GridCell.h"

namespace platform {

std::wstring GridSelectionText(const GridModel& model, const GridSelection& selection)
{
    // The bounds start inverted, so with nothing selected the loops below do not run and the text
    // is empty.
    int top = model.RowCount(), left = model.ColumnCount(), bottom = -1, right = -1;
    for (int row = 0; row < model.RowCount(); ++row) {
        for (int column = 0; column < model.ColumnCount(); ++column) {
            if (!selection.IsSelected(row, column)) continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    std::wstring text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left) text += L'\t';
            // Unselected cells inside the bounds become empty fields, which keeps the columns
            // aligned. With only (0,0) "A" and (1,1) "B" selected, the rows are "A", tab and tab,
            // "B".
            const GridCell* cell = selection.IsSelected(row, column) ? model.Cell(row, column) : nullptr;
            if (cell) text += cell->GetText();
        }
        text += L"\r\n";
    }
    return text;
}

bool PasteGridText(GridModel& model, const GridSelection& selection, const std::wstring& text)
{
    if (!selection.HasFocusCell()) return false;
    bool changed = false;
    int row = selection.FocusRow();
    size_t begin = 0;
    // A line end at the close of the text starts no further row, as begin then equals the size.
    // Rows and columns beyond the grid are dropped.
    while (begin < text.size() && row < model.RowCount()) {
        size_t end = text.find(L'\n', begin);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        int column = selection.FocusColumn();
        size_t field = 0;
        while (column < model.ColumnCount()) {
            const size_t tab = line.find(L'\t', field);
            if (GridCell* cell = model.Cell(row, column)) {
                cell->SetText(line.substr(field, tab == std::wstring::npos ? std::wstring::npos : tab - field));
                changed = true;
            }
            if (tab == std::wstring::npos) break;
            field = tab + 1;
            ++column;
        }
        begin = end + 1;
        ++row;
    }
    return changed;
}

bool SetClipboardText(void* owner, const std::wstring& text)
{
    if (!::OpenClipboard(static_cast<HWND>(owner))) return false;
    ::EmptyClipboard();
    // The terminating null is part of the stored data.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory ? ::GlobalLock(memory) : nullptr;
    bool stored = false;
    if (target) {
        std::memcpy(target, text.c_str(), bytes);
        ::GlobalUnlock(memory);
        // The clipboard owns the memory once it took it.
        stored = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    // Freed only if the clipboard did not take it.
    if (!stored && memory) ::GlobalFree(memory);
    ::CloseClipboard();
    return stored;
}

bool GetClipboardText(void* owner, std::wstring& text)
{
    if (!::OpenClipboard(static_cast<HWND>(owner))) return false;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    const auto* source = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : nullptr;
    if (source) {
        // The search for the terminator stops at the end of the block, so data without one is
        // still bounded. The text is copied before the clipboard is closed, because the block
        // belongs to the clipboard.
        const size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
        text.assign(source, wcsnlen(source, capacity));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return source != nullptr;
}

} // namespace platform
