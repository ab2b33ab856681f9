/*
 * Converts rows of cells to tab-separated text and back, and keeps that text in a UTF-16 file that
 * starts with a byte-order mark. Loading reads the whole file and parses it; saving formats the
 * rows and replaces the file through a temporary one. A round trip is not exact: formatting drops
 * empty cells and rows at the end and turns tabs and line ends inside cells into spaces.
 */
#include "platform/spreadsheet/SheetText.h"

#include <windows.h>

#include "platform/Handles.h"

namespace platform {

namespace {

constexpr wchar_t kMark = 0xFEFF;
// A setup sheet is small; a larger file is not one.
constexpr LONGLONG kMaxSheetBytes = 16ll * 1024 * 1024;

}  // namespace

SheetRows ParseSheetText(const std::wstring& text)
{
    SheetRows rows;
    size_t at = (!text.empty() && text[0] == kMark) ? 1 : 0;
    // A line end closes a row rather than starting one, so a final one adds no row. A blank line
    // gives a row with one empty cell.
    while (at < text.size()) {
        size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(at, end - at);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        std::vector<std::wstring> cells;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find(L'\t', start);
            cells.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
            if (tab == std::wstring::npos) break;
            // After a tab at the end of the line this equals the line's length, which substr
            // accepts, so "a" and a tab give two cells, the second empty.
            start = tab + 1;
        }
        rows.push_back(std::move(cells));
        at = end + 1;
    }
    return rows;
}

std::wstring FormatSheetText(const SheetRows& rows)
{
    // Only empty rows at the end are dropped; one in the middle is written as a bare line end, so
    // later rows keep their positions.
    size_t used = rows.size();
    auto emptyRow = [](const std::vector<std::wstring>& row) {
        for (const std::wstring& cell : row)
            if (!cell.empty()) return false;
        return true;
    };
    while (used > 0 && emptyRow(rows[used - 1])) --used;
    std::wstring text(1, kMark);
    for (size_t r = 0; r < used; ++r) {
        size_t cells = rows[r].size();
        while (cells > 0 && rows[r][cells - 1].empty()) --cells;
        for (size_t c = 0; c < cells; ++c) {
            if (c) text += L'\t';
            // A cell's own tabs and line ends would split it.
            for (wchar_t ch : rows[r][c]) text += (ch == L'\t' || ch == L'\r' || ch == L'\n') ? L' ' : ch;
        }
        text += L"\r\n";
    }
    return text;
}

bool LoadSheetFile(const std::wstring& path, SheetRows& rows)
{
    rows.clear();
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // An odd size cannot be whole 16-bit characters, and the upper limit also keeps the size
    // within the DWORD that ReadFile takes.
    if (file.IsNull() || !GetFileSizeEx(file.Handle(), &size) || size.QuadPart > kMaxSheetBytes || size.QuadPart % 2)
        return false;
    std::wstring text(static_cast<size_t>(size.QuadPart / 2), L'\0');
    DWORD read = 0;
    if (size.QuadPart && (!ReadFile(file.Handle(), text.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr) ||
                          read != size.QuadPart))
        return false;
    // An empty file fails here too; one that holds just the mark loads as no rows.
    if (text.empty() || text[0] != kMark) return false;
    rows = ParseSheetText(text);
    return true;
}

bool SaveSheetFile(const std::wstring& path, const SheetRows& rows)
{
    const std::wstring text = FormatSheetText(rows);
    // Beside the target, so the final move is a rename within one folder; until then the old file
    // stays untouched.
    const std::wstring temporary = path + L".saving";
    {
        // Opened without sharing, so the handle has to be closed, at the end of this block, before
        // the file can be moved.
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsNull()) return false;
        const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        DWORD written = 0;
        if (!WriteFile(file.Handle(), text.data(), bytes, &written, nullptr) || written != bytes ||
            !FlushFileBuffers(file.Handle())) {
            file.Reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

} // namespace platform
