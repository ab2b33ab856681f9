#pragma once
// The setup-sheet form of our small spreadsheet program: one sheet as
// tab-separated UTF-16 text with its byte-order mark, lines ended by CR LF,
// kept under a ".xls" name. Cells hold plain text; there are no formulas.

#include <string>
#include <vector>

namespace platform {

using SheetRows = std::vector<std::vector<std::wstring>>;

// Rows of cells from the text (a byte-order mark is skipped); a last empty
// line is no row.
SheetRows ParseSheetText(const std::wstring& text);
// The text of the rows; trailing empty cells and rows are left out.
std::wstring FormatSheetText(const SheetRows& rows);

// False when the file cannot be read or is not UTF-16 text with its mark.
bool LoadSheetFile(const std::wstring& path, SheetRows& rows);
// Writes beside the file and replaces it only once every byte is written.
bool SaveSheetFile(const std::wstring& path, const SheetRows& rows);

} // namespace platform
