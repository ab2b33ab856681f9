/*
 * Checks tab-separated UTF-16 sheets as text, as files and in the window that shows them in a
 * grid. Between text, file and window the cells travel as SheetRows, rows of wide strings. The
 * file and window tests write a starting file through TempFolder, change its cells and load it
 * again, so they judge what reached the disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessagePump.h"
#include "TempFolder.h"
#include "platform/spreadsheet/SheetText.h"
#include "platform/spreadsheet/SpreadsheetWindow.h"

using platform::SheetRows;

namespace {

// Puts the bytes FF FE before the text's own bytes. The length is passed explicitly because a
// plain letter such as A has a zero high byte, where a C string would end.
std::string Utf16File(const std::wstring& text)
{
    return std::string("\xFF\xFE") + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

}  // namespace

TEST(SheetText, TabsAndLinesMakeCellsAndTrailingBlanksAreDropped)
{
    const SheetRows rows = platform::ParseSheetText(L"\uFEFFDate\tTime\tRide|mm|1\r\n2023-03-15\t\t31.5\n\r\n");
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ((std::vector<std::wstring>{L"Date", L"Time", L"Ride|mm|1"}), rows[0]);
    // The empty Time cell stays because a filled one follows it; dropping it would move 31.5 under
    // Time.
    EXPECT_EQ((std::vector<std::wstring>{L"2023-03-15", L"", L"31.5"}), rows[1]);
    EXPECT_EQ(L"\uFEFFDate\tTime\tRide|mm|1\r\n2023-03-15\t\t31.5\r\n", platform::FormatSheetText(rows));
    // A cell's own tab or line end would split it.
    EXPECT_EQ(L"\uFEFFa b\tc\r\n", platform::FormatSheetText({{L"a\tb", L"c", L""}, {L"", L""}}));
}

TEST(SheetText, FilesWithoutTheirMarkAreRefusedAndSavingReplacesWhole)
{
    TempFolder folder;
    SheetRows rows;
    EXPECT_FALSE(platform::LoadSheetFile(folder.WriteFile(L"plain.xls", "Date\tTime\r\n"), rows));
    EXPECT_FALSE(platform::LoadSheetFile(folder.File(L"missing.xls"), rows));
    const std::wstring sheet = folder.WriteFile(L"Car.xls", Utf16File(L"A\tB\r\n"));
    ASSERT_TRUE(platform::LoadSheetFile(sheet, rows));
    rows[0][1] = L"\u00d6l";
    ASSERT_TRUE(platform::SaveSheetFile(sheet, rows));
    SheetRows back;
    ASSERT_TRUE(platform::LoadSheetFile(sheet, back));
    EXPECT_EQ(rows, back);
    // Saving must leave no ".saving" file beside the sheet.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((sheet + L".saving").c_str()));
}

TEST(SpreadsheetWindow, ShowsTheSheetInTheGridAndSavesEdits)
{
    TempFolder folder;
    const std::wstring sheet = folder.WriteFile(L"Car1.xls", Utf16File(L"Date\tTime\tWing|deg\r\n2023-03-15\t12:00\t4\r\n"));
    platform::SpreadsheetWindow window;
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"Sheet"));
    wchar_t className[16] = {};
    GetClassNameW(window.m_hWnd, className, 16);
    EXPECT_STREQ(L"XLMAIN", className);
    ASSERT_TRUE(window.Open(sheet));
    wchar_t title[128] = {};
    GetWindowTextW(window.m_hWnd, title, 128);
    EXPECT_STREQ(L"Car1.xls - Vexlo Sheet", title);
    // Row and column headings around the cells.
    EXPECT_EQ(L"A", window.Grid().GetCell(0, 1)->GetText());
    EXPECT_EQ(L"1", window.Grid().GetCell(1, 0)->GetText());
    // Headings fill grid row 0 and column 0, so cell (r, c) of the sheet is at (r + 1, c + 1): row
    // 0, column 2 is found at (1, 3).
    EXPECT_EQ(L"Wing|deg", window.Grid().GetCell(1, 3)->GetText());
    EXPECT_EQ(L"4", window.Grid().GetCell(2, 3)->GetText());

    window.Grid().GetCell(2, 3)->SetText(L"5");
    // Grid row 3 lies just below the two loaded rows, so this edit adds a third row, saved with
    // its single filled cell.
    window.Grid().GetCell(3, 1)->SetText(L"2023-03-16");
    ASSERT_TRUE(window.Save());
    SheetRows saved;
    ASSERT_TRUE(platform::LoadSheetFile(sheet, saved));
    EXPECT_EQ((SheetRows{{L"Date", L"Time", L"Wing|deg"}, {L"2023-03-15", L"12:00", L"5"}, {L"2023-03-16"}}), saved);

    // Not a sheet: the grid keeps what it shows.
    EXPECT_FALSE(window.Open(folder.WriteFile(L"other.xls", "plain")));
    EXPECT_EQ(L"5", window.Grid().GetCell(2, 3)->GetText());
    window.DestroyWindow();
    PumpMessages();   // the quit the window posts
    MSG quit;
    // Takes out a WM_QUIT that still waits, which would otherwise reach the next test on this
    // thread.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
