// Grid text files: what Save writes, what Load makes of files old and new,
// round trips of awkward texts, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "TempFolder.h"
#include "core/SafeFile.h"

namespace {

// Checks the text format of grids in both directions and what happens when a file cannot be
// written or read. A grid is filled from a flat list of texts and saved into a temporary folder;
// then the raw bytes are compared, or a second grid loads the file and its texts are flattened
// again for comparison. Load is also given hand-written bytes, so that reading is tested apart
// from writing. Where a message box may appear, a watcher must be alive before the call, because
// the box blocks the thread. The constant is the UTF-8 byte order mark that Save writes first and
// Load does without if it is missing.
const std::string kBom = "\xEF\xBB\xBF";

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    unsigned long error = 0;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is reported
    // here and the test goes on with whatever was read.
    EXPECT_TRUE(ReadFileWhole(path, bytes, error, 1u << 30)) << error;
    return bytes;
}

// A grid of rows x columns holding the texts row by row.
GridPtr GridOf(int rows, int columns, const std::vector<std::wstring>& texts)
{
    GridPtr grid = MakeGrid();
    // A new grid has one fixed row and one fixed column; they are removed so that the grid holds
    // ordinary cells alone.
    grid->SetFixedRowCount(0);
    grid->SetFixedColumnCount(0);
    grid->SetRowCount(rows);
    grid->SetColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The list is indexed by row * columns + column: in a 3 x 3 grid, row 1, column 2
            // takes entry 5. It must hold at least rows * columns texts, as the index is not
            // checked.
            Cell(*grid, row, column)->SetText(texts[static_cast<size_t>(row * columns + column)].c_str());
        }
    }
    return grid;
}

// The reverse of GridOf: it walks the cells in the same order, so its result can be compared
// directly with the list a grid was made from.
std::vector<std::wstring> TextsOf(IVxlGrid& grid)
{
    std::vector<std::wstring> texts;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        for (int column = 0; column < grid.GetColumnCount(); ++column) texts.push_back(ItemText(grid, row, column));
    }
    return texts;
}

TEST(GridFile, PlainGridIsWrittenAsPlainLines)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"plain.txt");
    GridPtr grid = GridOf(2, 2, {L"Lap", L"Time", L"1", L"92.5"});
    ASSERT_EQ(grid->Save(path.c_str(), L','), TRUE);
    // The last line has its line end too, and fields that need no quotes get none.
    EXPECT_EQ(ReadBytes(path), kBom + "Lap,Time\r\n1,92.5\r\n");

    // Loading into another grid makes sure the texts come from the file. The new grid's 10 x 10
    // shape must give way to the file's 2 x 2.
    GridPtr loaded = MakeGrid();
    ASSERT_EQ(loaded->Load(path.c_str(), L','), TRUE);
    EXPECT_EQ(loaded->GetColumnCount(), 2);
    EXPECT_EQ(loaded->GetRowCount(), 2);
    EXPECT_EQ(ItemText(*loaded, 0, 0), L"Lap");
    EXPECT_EQ(ItemText(*loaded, 0, 1), L"Time");
    EXPECT_EQ(ItemText(*loaded, 1, 0), L"1");
    EXPECT_EQ(ItemText(*loaded, 1, 1), L"92.5");
    EXPECT_EQ(Cell(*loaded, 0, 1)->GetFormat(), static_cast<UINT>(DT_LEFT | DT_VCENTER | DT_SINGLELINE));
}

TEST(GridFile, FieldsThatNeedItAreQuoted)
{
    struct Case {
        std::wstring text;
        std::string written;
    };
    // A field is quoted if it holds the separator, a quote or a CR or LF, and quotes inside it are
    // doubled. A lone quote thus becomes four: the enclosing pair around a doubled one. The
    // semicolon stays bare because the separator in use is a comma, and an empty text is written
    // as nothing at all.
    const Case cases[] = {
        {L"a,b", "\"a,b\""},
        {L"say \"hi\"", "\"say \"\"hi\"\"\""},
        {L"\"", "\"\"\"\""},
        {L"one\r\ntwo", "\"one\r\ntwo\""},
        {L"lf\n", "\"lf\n\""},
        {L"cr\r", "\"cr\r\""},
        {L"semi;colon", "semi;colon"},
        {L" spaced ", " spaced "},
        {L"Z\u00fcrich", "Z\xC3\xBCrich"},
        {L"", ""},
    };
    TempFolder folder;
    const std::wstring path = folder.File(L"quoted.txt");
    for (const Case& c : cases) {
        // The plain neighbour shows that the quoted field ends where it should. The same path is
        // used for each case, so Save must also replace the whole of the earlier file.
        GridPtr grid = GridOf(1, 2, {c.text, L"x"});
        ASSERT_EQ(grid->Save(path.c_str(), L','), TRUE);
        EXPECT_EQ(ReadBytes(path), kBom + c.written + ",x\r\n");
    }
}

TEST(GridFile, AwkwardTextsSurviveARoundTrip)
{
    // Besides separators, quotes and line breaks, the list has a long text whose separator comes
    // after 5000 characters, a character that takes two UTF-16 units, and a text that begins with
    // U+FEFF. The last one, in the first cell, must not be swallowed together with the file's own
    // mark.
    const std::wstring texts[] = {
        L"a,b",       L"a;b",           L"a\tb",     L"say \"hi\"", L"\"leading", L"trailing\"", L"line1\r\nline2",
        L"\n",        L"\r",            L"\r\n\r\n", L"",           L" padded ",  std::wstring(5000, L'x') + L",end",
        L"Z\u00fcrich \u6771\u4eac", L"\U0001D11E clef", L"\uFEFFmark",
    };
    // With a space as separator, texts that are plain under the others, such as the padded one,
    // need quotes as well.
    const wchar_t separators[] = {L',', L';', L'\t', L' '};
    TempFolder folder;
    const std::wstring path = folder.File(L"round.txt");
    for (wchar_t separator : separators) {
        for (const std::wstring& text : texts) {
            // The text in the first and last field of the heading line and of
            // a later line, with plain neighbours.
            const std::vector<std::wstring> cells = {text, L"h1", text, L"r1", text, L"", L"r2", text, text};
            GridPtr grid = GridOf(3, 3, cells);
            ASSERT_EQ(grid->Save(path.c_str(), separator), TRUE);
            GridPtr loaded = MakeGrid();
            ASSERT_EQ(loaded->Load(path.c_str(), separator), TRUE);
            // The messages give the length of the text, since some texts are line breaks or run to
            // thousands of characters.
            EXPECT_EQ(loaded->GetRowCount(), 3) << "separator " << int(separator) << ", text of " << text.size();
            EXPECT_EQ(loaded->GetColumnCount(), 3) << "separator " << int(separator) << ", text of " << text.size();
            EXPECT_EQ(TextsOf(*loaded), cells) << "separator " << int(separator) << ", text of " << text.size();
        }
    }
}

TEST(GridFile, FilesAreReadRecordByRecord)
{
    struct Case {
        const char* name;
        std::string bytes;
        int rows;
        int columns;
        std::vector<std::wstring> texts;
    };
    const std::wstring longText(5000, L'q');
    // The first record sets the number of columns: later records lose their extra fields or are
    // filled up with empty ones. A line end closes a record and does not open another, so
    // "a,b\r\nc,d\r\n" has two rows, and one more "\r\n" adds an empty third.
    const Case cases[] = {
        {"no final line end", "a,b\r\nc,d", 2, 2, {L"a", L"b", L"c", L"d"}},
        {"final line end adds no row", "a,b\r\nc,d\r\n", 2, 2, {L"a", L"b", L"c", L"d"}},
        {"empty last line is a row", "a,b\r\nc,d\r\n\r\n", 3, 2, {L"a", L"b", L"c", L"d", L"", L""}},
        {"empty line between", "a,b\n\nc,d\n", 3, 2, {L"a", L"b", L"", L"", L"c", L"d"}},
        {"CR line ends", "a,b\rc,d\r", 2, 2, {L"a", L"b", L"c", L"d"}},
        {"extra fields ignored", "a,b\r\nc,d,e,f\r\n", 2, 2, {L"a", L"b", L"c", L"d"}},
        {"missing fields stay empty", "a,b,c\r\nx\r\n", 2, 3, {L"a", L"b", L"c", L"x", L"", L""}},
        {"separator at the end", "a,\r\nc,\r\n", 2, 2, {L"a", L"", L"c", L""}},
        {"quoted line break", "\"a\r\nb\",c\r\nd,\"e\"\"\"\r\n", 2, 2, {L"a\r\nb", L"c", L"d", L"e\""}},
        {"UTF-8 without mark", "Z\xC3\xBCrich,b\r\n", 1, 2, {L"Z\u00fcrich", L"b"}},
        {"UTF-8 with mark", kBom + "\xE6\x9D\xB1,b\r\n", 1, 2, {L"\u6771", L"b"}},
        {"long plain line", "a,b\r\nr," + std::string(5000, 'q') + "\r\n", 2, 2, {L"a", L"b", L"r", longText}},
        {"headings only", "a,b,c", 1, 3, {L"a", L"b", L"c"}},
        {"empty file", "", 0, 0, {}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::wstring path = folder.WriteFile(L"read.txt", c.bytes);
        GridPtr grid = MakeGrid();
        // The empty file counts as a successful load as well, and leaves a grid of 0 x 0.
        ASSERT_EQ(grid->Load(path.c_str(), L','), TRUE) << c.name;
        EXPECT_EQ(grid->GetRowCount(), c.rows) << c.name;
        EXPECT_EQ(grid->GetColumnCount(), c.columns) << c.name;
        EXPECT_EQ(TextsOf(*grid), c.texts) << c.name;
    }
}

TEST(GridFile, OldAnsiFilesAreRead)
{
    // Written by older versions in the ANSI code page; 0xE9 is not UTF-8.
    std::wstring expected(4, L'\0');
    // The expected text is made with the machine's own code page, so the test does not depend on a
    // particular one. The length 4 leaves out the terminator, and the check stops the test where
    // the bytes do not map to four characters.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xE9", 4, expected.data(), 4), 4);
    TempFolder folder;
    // In UTF-8, 0xE9 opens a three-byte sequence, which the semicolon after it cannot continue.
    // The file is therefore not valid UTF-8.
    const std::wstring path = folder.WriteFile(L"old.txt", "Name;Value\r\ncaf\xE9;1\r\n");
    GridPtr grid = MakeGrid();
    ASSERT_EQ(grid->Load(path.c_str(), L';'), TRUE);
    EXPECT_EQ(ItemText(*grid, 1, 0), expected);
    EXPECT_EQ(ItemText(*grid, 1, 1), L"1");
}

TEST(GridFile, SaveFailuresShowWhyAndKeepTheOldFile)
{
    TempFolder folder;
    GridPtr grid = GridOf(1, 1, {L"text"});

    {
        // The watcher looks for boxes of the thread that created it, so it is made here, before
        // Save can block.
        MessageBoxWatcher watcher;
        // The folder "missing" does not exist, and Save is expected to fail rather than create it.
        EXPECT_EQ(grid->Save(folder.File(L"missing\\grid.txt").c_str(), L','), FALSE);
        const auto texts = watcher.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], std::wstring(SystemErrorText(ERROR_PATH_NOT_FOUND)));
    }

    const std::wstring readOnly = folder.WriteFile(L"readonly.txt", "old");
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        MessageBoxWatcher watcher;
        EXPECT_EQ(grid->Save(readOnly.c_str(), L','), FALSE);
        const auto texts = watcher.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], std::wstring(SystemErrorText(ERROR_ACCESS_DENIED)));
    }
    // Windows refuses to delete a read-only file, so the attribute is taken off once the refusal
    // has been seen.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(readOnly), "old");

    // Separators no reader could tell from the text.
    for (wchar_t separator : {L'"', L'\r', L'\n', L'\0'}) {
        // A new watcher for each separator keeps the count of boxes to one round.
        MessageBoxWatcher watcher;
        const std::wstring path = folder.File(L"separator.txt");
        EXPECT_EQ(grid->Save(path.c_str(), separator), FALSE) << int(separator);
        // The separator has to be refused before a file is created.
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << int(separator);
        const auto texts = watcher.Texts();
        ASSERT_EQ(texts.size(), 1u) << int(separator);
        // No system call has failed in this case, so the box shows the grid's own text and not a
        // system error.
        EXPECT_EQ(texts[0], L"Unable to save grid list");
    }
}

TEST(GridFile, LoadOfAMissingFileChangesNothing)
{
    TempFolder folder;
    GridPtr grid = MakeGrid();
    Cell(*grid, 1, 1)->SetText(L"kept");
    MessageBoxWatcher watcher;
    EXPECT_EQ(grid->Load(folder.File(L"none.txt").c_str(), L','), FALSE);
    EXPECT_EQ(grid->Load(nullptr, L','), FALSE);
    // Load fails silently, unlike Save. A box would have blocked Load until the watcher had noted
    // its text, so an empty list here means that none was shown.
    EXPECT_TRUE(watcher.Texts().empty());
    EXPECT_EQ(grid->GetRowCount(), 10);
    EXPECT_EQ(ItemText(*grid, 1, 1), L"kept");
}

// A file whose cells would pass the grid's limit (some four million: each
// cell costs memory of its own, however short its text) is refused before
// the grid changes, however far into the file the limit is reached.
TEST(GridFile, LoadOfTooManyCellsChangesNothing)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"wide.txt");
    // 2100 columns; each empty line is a row of them: 2000 rows make 4.2
    // million cells, over the limit near the end of the file.
    std::string bytes;
    for (int column = 0; column < 2100; ++column) bytes += column ? ",c" : "c";
    // The heading and 2000 empty lines make 2001 rows of 2100 columns, 4,202,100 cells, from a
    // file of only a few kilobytes. The size of a file therefore says little about the cells it
    // needs.
    bytes += "\r\n" + std::string(2000, '\n');
    unsigned long error = 0;
    ASSERT_TRUE(WriteFileSafely(path, bytes.data(), bytes.size(), error)) << error;

    GridPtr grid = MakeGrid();
    // One text near the start and one in the last cell would show a grid that had been changed in
    // part.
    Cell(*grid, 1, 1)->SetText(L"kept");
    Cell(*grid, 9, 9)->SetText(L"also kept");
    MessageBoxWatcher watcher;
    EXPECT_EQ(grid->Load(path.c_str(), L','), FALSE);
    EXPECT_EQ(grid->GetRowCount(), 10);
    EXPECT_EQ(grid->GetColumnCount(), 10);
    EXPECT_EQ(ItemText(*grid, 1, 1), L"kept");
    EXPECT_EQ(ItemText(*grid, 9, 9), L"also kept");

    // Within the limit the same shape loads.
    bytes.resize(bytes.size() - 200);
    // The 200 bytes removed are 200 empty lines. What is left is the heading and 1800 rows,
    // 3,782,100 cells.
    ASSERT_TRUE(WriteFileSafely(path, bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(grid->Load(path.c_str(), L','), TRUE);
    EXPECT_EQ(grid->GetColumnCount(), 2100);
    EXPECT_EQ(grid->GetRowCount(), 1801);
}

// A file loaded into a grid with a window: the scroll bars span every
// loaded row and column once drawing is on again.
TEST(GridFile, LoadIntoAWindowSetsTheScrollBarsForTheWholeFile)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"long.txt");
    std::string bytes = "Lap,A,B,C\r\n";
    for (int row = 1; row <= 500; ++row) bytes += std::to_string(row) + ",1,2,3\r\n";
    unsigned long error = 0;
    ASSERT_TRUE(WriteFileSafely(path, bytes.data(), bytes.size(), error)) << error;

    ParentWindow parent(300, 200);
    GridPtr grid = MakeGrid();
    grid->Create(parent.Hwnd(), 7, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(grid->GetHwnd(), nullptr);
    // A new grid window measures 100 x 100, so it is enlarged to fill the parent. The 500 rows
    // still do not fit, and a vertical scroll bar is needed.
    MoveWindow(grid->GetHwnd(), 0, 0, 300, 200, TRUE);
    ASSERT_EQ(grid->Load(path.c_str(), L','), TRUE);
    ASSERT_EQ(grid->GetRowCount(), 501);

    int height = 0;
    // The fixed rows do not scroll, so the sum starts after them.
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) height += grid->GetRowHeight(row);
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
    ASSERT_TRUE(GetScrollInfo(grid->GetHwnd(), SB_VERT, &info));
    // The range starts at 0 and includes nMax, so 1000 pixels of rows would give an nMax of 999.
    EXPECT_EQ(info.nMax + 1, height);
    EXPECT_GT(static_cast<int>(info.nPage), 0);
}

} // namespace
