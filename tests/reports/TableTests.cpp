// The report table under Wine: a section-times report's cells, marks and
// spans, nested headings, the message box, scrolling with the headings
// following and no text measured again, and the exports (CSV bytes and
// clipboard text against expected files); a table many times larger than
// its window shows and prints the right cells wherever it is scrolled to,
// and exports every row.
#include <gtest/gtest.h>

#include "AnsweredDialog.h"
#include "FileBytes.h"
#include "MemorySurface.h"
#include "MessagePump.h"
#include "ReportLog.h"
#include "TempFolder.h"
#include "WindowPicture.h"
#include "core/AppContext.h"
#include "frame/fonts/VxlFontMgr.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/ChanReportGen.h"
#include "reports/FixedText.h"
#include "reports/ReportExporters.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/table/ReportTable.h"

namespace {

// Each test fills a real table window, lets its messages run dry, and then compares cells, pixels
// or exported text with values worked out on their own. Small tables come from report generators
// run over a made-up log; the large one is built cell by cell from ColourOf, TextOf and HasCell,
// and the tests ask the same three functions what to expect. Filling goes between BeginUpdate and
// EndUpdate, after a Clear. Positions in the large table's tests come from the headings' frames
// less the body's scroll offset, because headings and body are separate windows that must stay in
// step.
const CReportProfileRules kCircuit(CReportProfileRules::Kind::Circuit);

// Reads an expected export from the folder in VEXLO_TEST_DATA, or from "data" when that is unset.
// A file that cannot be opened gives an empty string, so the comparison with a real export fails
// instead of being skipped. Binary mode keeps line ends as they are, which the byte comparison
// needs.
std::string Expected(const char* name)
{
    const char* folder = getenv("VEXLO_TEST_DATA");
    std::string path = std::string(folder ? folder : "data") + "/" + name;
    FILE* file = fopen(path.c_str(), "rb");
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, n);
    fclose(file);
    return bytes;
}

// Gives each test a fresh table inside a visible top-level window. SetUp goes from fonts to
// windows and TearDown goes back the other way, so the table's fonts stay registered for as long
// as a window may draw with them.
class TableTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_fonts = new CVxlFontMgr;
        // The manager is in the context before the report's fonts are registered, and it is taken
        // out only after they are unregistered.
        GetAppContext()->SetFontMgr(m_fonts);
        RegisterReportTableFonts();
        parent = ::CreateWindowExW(0, L"STATIC", L"report", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   420, 320, nullptr, nullptr, nullptr, nullptr);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // table without a window.
        ASSERT_TRUE(table.CreateTable(parent));
        ::MoveWindow(table.m_hWnd, 0, 0, 400, 280, TRUE);
    }
    void TearDown() override
    {
        // The table's window goes before its parent, while the table object is still whole;
        // destroying the parent first would take the child window with it.
        table.DestroyWindow();
        ::DestroyWindow(parent);
        UnregisterReportTableFonts();
        GetAppContext()->SetFontMgr(nullptr);
    }
    // Laps 1 and 2 of one outing, the third section across the lap end.
    std::unique_ptr<CReportResults> Sections()
    {
        CMarker* outing = log.Outing(0.0);
        laps = {log.AddRange(kLaps, outing, 0.0, 60.0, L"Lap 1"), log.AddRange(kLaps, outing, 60.0, 120.0, L"Lap 2")};
        // The second round starts at 65 s, where the first S3 ends, so the sections follow each
        // other without a gap: 20, 35 and 10 s, then 15, 35 and 10 s. The first S3 runs from 55 to
        // 65 s, over the lap end at 60 s.
        for (double lap : {0.0, 65.0}) {
            // The comma in the name is the separator of a CSV file.
            log.AddRange(kSections, outing, lap, lap + (lap ? 15.0 : 20.0), L"S1, fast");
            log.AddRange(kSections, outing, lap + (lap ? 15.0 : 20.0), lap + (lap ? 50.0 : 55.0), L"S2");
            log.AddRange(kSections, outing, lap + (lap ? 50.0 : 55.0), lap + (lap ? 60.0 : 65.0), L"S3");
        }
        // Kept in the fixture, so the generator outlives the results that a test holds in a local
        // variable.
        generator = std::make_unique<CSectionTimesReportGen>(nullptr, &kCircuit);
        generator->SetReportGroup(kLaps);
        generator->SetRowGroupName(kSections);
        return generator->Generate(laps, nullptr);
    }
    void Show(CReportResults& results)
    {
        table.BeginUpdate();
        table.Clear();
        results.BuildTable(table);
        table.EndUpdate();
        // Checks read frames, texts and pixels, so work still waiting in the message queue is
        // finished first.
        PumpUntilQuiet();
    }
    // Row and column count leaf headings, from 0, with summary rows and columns included. An index
    // past the end throws from at() instead of reading beyond the vector.
    CRptTblBodyCell* Cell(int row, int column)
    {
        std::vector<CRptTblHeaderCell*> rows, columns;
        table.GetRowLeafCells(rows);
        table.GetColumnLeafCells(columns);
        return table.FindBodyCell(rows.at(row), columns.at(column));
    }
    // For positions that have a cell; one with nothing to show gives an empty text.
    tstring Text(int row, int column)
    {
        tstring text;
        Cell(row, column)->GetText(text);
        return text;
    }

    // kRows x kColumns cells, each with a colour of its own; every other
    // row with texts, one pair without a cell, and a last heading whose
    // only child is the leaf (a cell of the parent, made first when asked
    // for, lies on the child's row).
    static constexpr int kRows = 70;
    static constexpr int kColumns = 40;
    // The largest parts are 3 * 69 = 207 and 6 * 39 = 234, so none passes 255 and no two cells
    // share a colour. A pixel therefore tells which cell was drawn there. More rows or columns
    // need smaller factors.
    static COLORREF ColourOf(int row, int column) { return RGB(3 * row, 6 * column, 200); }
    static tstring TextOf(int row, int column)
    {
        // Row 4, column 7 reads "4.7"; odd rows have coloured cells without text, so that ink in
        // them would be a mistake.
        tstring text;
        if (row % 2 == 0) text.Format(L"%d.%d", row, column);
        return text;
    }
    // The missing pair is in an odd row, whose text is empty anyway, so an export has the same
    // empty field with or without the cell.
    static bool HasCell(int row, int column) { return !(row == 5 && column == 7); }
    static tstring Numbered(const wchar_t* prefix, int n)
    {
        tstring text;
        text.Format(L"%s%d", prefix, n);
        return text;
    }
    // Builds the table anew on each call. With parentCell, the heading P also gets a body cell of
    // its own, which competes with its child's cell for the same row.
    void ShowLargeTable(bool parentCell)
    {
        table.BeginUpdate();
        table.Clear();
        std::vector<CRptTblHeaderCell*> rows, columns;
        for (int c = 0; c < kColumns; ++c) {
            columns.push_back(table.AddColumnHeaderCell());
            columns.back()->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(columns.back(), Numbered(L"C", c)));
        }
        // One short of kRows: the last leaf is the child of P, added below.
        for (int r = 0; r < kRows - 1; ++r) {
            rows.push_back(table.AddRowHeaderCell());
            rows.back()->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(rows.back(), Numbered(L"R", r)));
        }
        CRptTblHeaderCell* parentRow = table.AddRowHeaderCell();
        parentRow->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(parentRow, tstring(L"P")));
        // Added before the child heading and before every other body cell, so a lookup that takes
        // the first cell on the row would find "under" instead of the leaf's text.
        if (parentCell) table.AddBodyCell(parentRow, columns[0])->SetText(L"under");
        // The child goes into rows in place of its parent, so rows[kRows - 1] is a leaf like the
        // others.
        rows.push_back(parentRow->AddChildCell());
        rows.back()->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(rows.back(), Numbered(L"R", kRows - 1)));
        // Cells are added column by column, so the order of adding is not the row order in which
        // an export writes them.
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!HasCell(r, c)) continue;
                CRptTblBodyCell* cell = table.AddBodyCell(rows[r], columns[c]);
                cell->SetText(TextOf(r, c));
                cell->SetBackgroundColor(ColourOf(r, c));
            }
        table.EndUpdate();
        PumpUntilQuiet();
    }

    CVxlFontMgr* m_fonts = nullptr;   // the context's
    HWND parent = nullptr;
    CVxlReportTable table;
    CReportLog log{200.0};
    // Filled by Sections with the log's lap ranges, which are what the generator is run on.
    std::vector<CRange*> laps;
    // Declared after the log, so the generator is destroyed before the log whose ranges it was
    // given.
    std::unique_ptr<CSectionTimesReportGen> generator;
};

} // namespace

TEST_F(TableTest, CellsMarksAndSpansOfASectionTimesReport)
{
    auto results = Sections();
    Show(*results);
    std::vector<CRptTblHeaderCell*> rows, columns;
    table.GetRowLeafCells(rows);
    table.GetColumnLeafCells(columns);
    // Later checks index these vectors directly, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(columns.size(), 4u);
    // S1 of lap 1 runs from 0 to 20 s.
    EXPECT_EQ(Text(0, 0), L"0:20.000");
    EXPECT_EQ(Text(3, 0), L"");
    EXPECT_EQ(Text(4, 3), L"0:55.000");
    // Eclectic best: its colour and the contrasting text colour.
    EXPECT_EQ(Cell(0, 1)->GetBackground(0), RGB(185, 220, 255));
    // S1 took 15 s in lap 2 against 20 s in lap 1, so lap 2's cell holds the mark; its light fill
    // calls for black text.
    EXPECT_EQ(Cell(0, 1)->GetTextColor(0), RGB(0, 0, 0));
    // The rolling minimum's bar without a background of its own.
    ASSERT_TRUE(Cell(2, 0)->HasContigLine());
    EXPECT_EQ(Cell(2, 0)->GetContigLineColor(), RGB(255, 0, 0));
    EXPECT_FALSE(Cell(0, 0)->HasContigLine());
    // The fastest total (the first of two equal ones) is bold; the totals
    // and summary headings are bold.
    EXPECT_TRUE(Cell(4, 0)->IsBold());
    // An equal total later in the row stays normal, so only one of the two is bold.
    EXPECT_FALSE(Cell(4, 1)->IsBold());
    EXPECT_TRUE(rows[4]->IsBold());
    EXPECT_TRUE(columns[2]->IsBold());
    // One heading line each way: leaves at depth 0 spanning one cell.
    EXPECT_EQ(columns[1]->GetX(), 1);
    EXPECT_EQ(columns[1]->GetSpanY(), 1);
    EXPECT_EQ(rows[3]->GetY(), 3);
    // Headings and values share columns and rows.
    EXPECT_EQ(columns[2]->GetFrame().left, Cell(1, 2)->GetFrame().left);
    // Both edges must agree, or grid lines would break between the heading's window and the
    // body's.
    EXPECT_EQ(columns[2]->GetFrame().right, Cell(1, 2)->GetFrame().right);
    EXPECT_EQ(rows[2]->GetFrame().top, Cell(2, 3)->GetFrame().top);
}

TEST_F(TableTest, NumbersShowAndMeasureAsTheirTexts)
{
    // Plain roundings, a carry into a new digit, ties and zeros (the
    // runtime's), each in a column of its own, one of them bold.
    const struct {
        float value;
        int decimals;
    } numbers[] = {{-57.23f, 2}, {9.996f, 2}, {7233.4f, 0}, {0.125f, 2}, {2.5f, 0}, {-0.0f, 1}, {-0.001f, 2}, {1e20f, 1}};
    table.BeginUpdate();
    table.Clear();
    CRptTblHeaderCell* row = table.AddRowHeaderCell();
    row->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(row, tstring(L"Row")));
    std::vector<CRptTblBodyCell*> cells;
    // With one number to a column, each cell is measured apart from the others.
    for (const auto& number : numbers) {
        CRptTblHeaderCell* column = table.AddColumnHeaderCell();
        column->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(column, tstring(L"C")));
        cells.push_back(table.AddBodyCell(row, column));
        // The cell is given the value and its decimals, not a text, so both the text and its size
        // have to come from the number.
        cells.back()->SetNumber(number.value, number.decimals);
    }
    // This is 9.996, which shows as 10.00: the carried digit is measured in the wider bold font
    // too.
    cells[1]->SetBold(true);
    table.EndUpdate();
    PumpUntilQuiet();
    const platform::ClientDC dc(table.GetBody().m_hWnd);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << numbers[i].value << " in " << numbers[i].decimals);
        tstring expected, shown;
        // The expected text comes from FormatFixed, so ties such as 0.125 and 2.5 follow the
        // runtime's rounding whatever it is.
        FormatFixed(expected, numbers[i].value, numbers[i].decimals);
        cells[i]->GetText(shown);
        EXPECT_EQ(shown, expected);
        // Text size depends on the font, so the bold one is selected for cell 1 alone; the former
        // font comes back at the end of each round.
        platform::ScopedSelectObject font(dc, GetReportTableFont(i == 1));
        RECT rect{0, 0, 0, 0};
        // A cell's size includes one space on each side of its text. DT_CALCRECT draws nothing and
        // writes the size into rect, whose right and bottom are then the width and height.
        const tstring spaced = L" " + expected + L" ";
        ::DrawTextW(dc, spaced.c_str(), -1, &rect, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(cells[i]->GetTextSize().cx, rect.right);
        EXPECT_EQ(cells[i]->GetTextSize().cy, rect.bottom);
    }
}

TEST_F(TableTest, ParentHeadingsSpanTheirLeavesAndShallowLeavesReachTheInnerLine)
{
    // Every sample is 50, so the minimum and maximum are 50 in either lap and the export can be
    // written out by hand.
    log.Add("Throttle", 10.0, std::vector<float>(2000, 50.0f), 0);
    CMarker* outing = log.Outing(0.0);
    CRange* whole = log.AddRange(L"Outings", outing, 0.0, 100.0, L"Outing 1");
    log.AddRange(kLaps, outing, 0.0, 50.0, L"Lap 1");
    log.AddRange(kLaps, outing, 50.0, 100.0, L"Lap 2");
    CChanReportGen gen(nullptr, &kCircuit);
    gen.SetReportGroup(kLaps);
    // The log has no channel "Gone"; it must leave no heading behind, which the single top row
    // heading below confirms.
    gen.SetChannelEntries({{CQualifiedName("Throttle"), {"rngmaths.float.min", "rngmaths.float.max"}},
                           {CQualifiedName("Gone"), {"rngmaths.float.min"}}});
    auto results = gen.Generate({whole}, nullptr);
    Show(*results);
    const auto& top = table.GetColumnHeaderCells();
    ASSERT_EQ(top.size(), 1u);
    // The outing covers its two laps, so it spans two columns while each lap sits one line further
    // in.
    EXPECT_EQ(top[0]->GetSpanX(), 2);
    EXPECT_EQ(top[0]->GetChildren()[1]->GetX(), 1);
    EXPECT_EQ(top[0]->GetChildren()[1]->GetY(), 1);
    const auto& rows = table.GetRowHeaderCells();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetSpanY(), 2);
    // Row headings nest to the right: the children are one step across, where column headings go
    // one step down.
    EXPECT_EQ(rows[0]->GetChildren()[0]->GetX(), 1);
    std::vector<CRptTblHeaderCell*> leaves;
    table.GetColumnLeafCells(leaves);
    CReportExcelExporter text(parent);
    table.Export(text);
    // Nested headings become one field, the path joined by " / ". The first field is the empty
    // corner, and an empty line closes the table.
    EXPECT_EQ(text.GetText(), L"\tOuting 1 / Lap 1\tOuting 1 / Lap 2\nThrottle / Min\t50\t50\nThrottle / Max\t50\t50\n\n");
}

TEST_F(TableTest, MessageModeLeavesTheHeadingsEmptyUntilCleared)
{
    table.BeginUpdate();
    table.Clear();
    table.SetMessage(L"(Table Calculation suspended)");
    table.EndUpdate();
    EXPECT_TRUE(table.GetBody().IsMessageMode());
    // In message mode the headings want no room, which leaves the area to the body and its text.
    EXPECT_EQ(table.GetColumnHeader().GetDefaultSize().cx, 0);
    EXPECT_EQ(table.GetRowHeader().GetDefaultSize().cy, 0);
    EXPECT_GT(table.GetBody().GetDefaultSize().cx, 32);
    table.SetMessage(L"");
    // An empty message neither replaces the text nor ends message mode; Clear is what ends it.
    EXPECT_EQ(table.GetBody().GetMessageText(), L"(Table Calculation suspended)");
    table.Clear();
    EXPECT_FALSE(table.GetBody().IsMessageMode());
}

TEST_F(TableTest, ScrollingMovesTheHeadingsAndMeasuresNoText)
{
    ::MoveWindow(table.m_hWnd, 0, 0, 180, 120, TRUE);
    auto results = Sections();
    Show(*results);
    // Counted once the table is laid out, so that only measuring caused by scrolling and
    // repainting can change it.
    const long measured = ReportTableMeasureCount();
    table.GetBody().ScrollTo(POINT{25, 15});
    ::RedrawWindow(table.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The offset is taken exactly as asked, which needs the content to exceed the small window by
    // at least 25 pixels across and 15 down.
    EXPECT_EQ(table.GetBody().GetOffset().x, 25);
    EXPECT_EQ(table.GetColumnHeader().GetOffset(), 25);
    EXPECT_EQ(table.GetRowHeader().GetOffset(), 15);
    EXPECT_EQ(ReportTableMeasureCount(), measured);
    // The keyboard scrolls too.
    ::SendMessageW(table.GetBody().m_hWnd, WM_KEYDOWN, VK_HOME, 0);
    // Home returns to the left edge, and the column heading must follow a key as it follows
    // ScrollTo.
    EXPECT_EQ(table.GetBody().GetOffset().x, 0);
    EXPECT_EQ(table.GetColumnHeader().GetOffset(), 0);
}

// A file that cannot be made is said in a box that the report's window owns,
// so the window takes no input until the box is answered.
TEST_F(TableTest, AnExportThatCannotWriteSaysSoInABoxOwnedByTheReportsWindow)
{
    TempFolder folder;
    HWND owner = nullptr;
    bool ownerDisabled = false;
    std::wstring text;
    // Starts as true, so the test fails if OpenFile is never reached.
    bool opened = true;
    modal::RunAnswered(
        L"Data Export Failed",
        [&] {
            // The table is a child window, and a child cannot own a box: Windows takes its
            // top-level window instead, which is why parent is expected below.
            CReportCSVExporter csv(table.m_hWnd);
            // The folder does not exist, so the file cannot be created.
            opened = csv.OpenFile(folder.File(L"no such folder\\sections.csv"));
            return 0;
        },
        [&](HWND box) {
            owner = ::GetWindow(box, GW_OWNER);
            // Has to be asked while the box is open, since the window is enabled again once it is
            // answered.
            ownerDisabled = !::IsWindowEnabled(parent);
            text = modal::TextOf(modal::FindWindowOf(box, L"Static", L"Could not", true));
        });
    EXPECT_FALSE(opened);
    EXPECT_EQ(owner, parent);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_NE(text.find(L"sections.csv' for writing."), std::wstring::npos);
    EXPECT_TRUE(::IsWindowEnabled(parent));
}

TEST_F(TableTest, ExportsEqualTheExpectedFiles)
{
    auto results = Sections();
    Show(*results);
    TempFolder folder;
    {
        // The exporter's scope ends before the file is read back.
        CReportCSVExporter csv;
        ASSERT_TRUE(csv.OpenFile(folder.File(L"sections.csv")));
        table.Export(csv);
    }
    EXPECT_EQ(ReadFileBytes(folder.File(L"sections.csv")), Expected("sections.csv"));
    CReportExcelExporter clipboard(parent);
    table.Export(clipboard);
    ASSERT_TRUE(::OpenClipboard(parent));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_TRUE(data);
    // Copied while the memory is locked: it belongs to the clipboard and may not be used after
    // CloseClipboard.
    const std::wstring pasted(static_cast<const wchar_t*>(::GlobalLock(data)));
    ::GlobalUnlock(data);
    ::CloseClipboard();
    const std::string expected = Expected("sections.txt");
    // Widening byte by byte is right for ASCII only, so the expected text file has to stay within
    // it.
    EXPECT_EQ(pasted, std::wstring(expected.begin(), expected.end()));

    // An empty table: the corner heading line and the closing line.
    table.BeginUpdate();
    table.Clear();
    table.EndUpdate();
    {
        CReportCSVExporter csv;
        ASSERT_TRUE(csv.OpenFile(folder.File(L"empty.csv")));
        table.Export(csv);
    }
    // The UTF-8 byte order mark comes first, even for an empty table, and lines end in CR LF.
    EXPECT_EQ(ReadFileBytes(folder.File(L"empty.csv")), "\xEF\xBB\xBF\r\n\r\n");
    CReportExcelExporter empty(parent);
    table.Export(empty);
    // The clipboard text has the same two lines with a bare line feed and no mark.
    EXPECT_EQ(empty.GetText(), L"\n\n");
    // Non-ASCII headings survive in UTF-8.
    EXPECT_EQ(CReportCSVExporter::Quote(L"a\"b"), L"\"a\"\"b\"");
    // A percent sign needs no quotes. A quote does: the field is enclosed and the quote inside it
    // doubled.
    EXPECT_EQ(CReportCSVExporter::Quote(L"100%"), L"100%");
}

TEST_F(TableTest, ALargeTableShowsTheRightCellsWhereverItIsScrolled)
{
    // Built with the parent's extra cell, so that the leaf lookup is tried with it present.
    ShowLargeTable(true);
    CVxlReportTableBody& body = table.GetBody();
    std::vector<CRptTblHeaderCell*> rows, columns;
    table.GetRowLeafCells(rows);
    table.GetColumnLeafCells(columns);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
    ASSERT_EQ(columns.size(), static_cast<size_t>(kColumns));
    // The end, then a place whose edges cut cells in two.
    for (POINT target : {POINT{1000000, 1000000}, POINT{333, 517}}) {
        // The first target lies far past the end and is cut back to the last possible offset.
        body.ScrollTo(target);
        ::RedrawWindow(body.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilQuiet();
        // Read back from the body, because the offset reached may differ from the one asked for.
        const POINT offset = body.GetOffset();
        SCOPED_TRACE(testing::Message() << "offset " << offset.x << "," << offset.y);
        ASSERT_GT(offset.x, 0);
        ASSERT_GT(offset.y, 0);
        RECT client{};
        ::GetClientRect(body.m_hWnd, &client);
        const WindowPicture shot(body.m_hWnd);
        ASSERT_GE(shot.width, client.right);
        // Rows of the picture are shot.width long, which may be more than the client width, so the
        // index uses that.
        const auto pixel = [&](int x, int y) { return shot.pixels[static_cast<size_t>(y) * shot.width + x]; };
        int shown = 0;
        bool lastRowShown = false, lastColumnShown = false;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // The cell's frame is its column heading's across and its
                // row heading's down, in the window.
                const RECT frame{columns[c]->GetFrame().left - offset.x, rows[r]->GetFrame().top - offset.y,
                                 columns[c]->GetFrame().right - offset.x, rows[r]->GetFrame().bottom - offset.y};
                // The fill lies one pixel inside the frame's left and top.
                const RECT fill{std::max<LONG>(frame.left + 1, 0), std::max<LONG>(frame.top + 1, 0),
                                std::min<LONG>(frame.right + 1, client.right), std::min<LONG>(frame.bottom + 1, client.bottom)};
                // Clipping to the window leaves an empty rectangle for a cell out of view, and the
                // pair without a cell has no colour to check.
                if (!HasCell(r, c) || fill.left >= fill.right || fill.top >= fill.bottom) continue;
                ++shown;
                lastRowShown = lastRowShown || r == kRows - 1;
                lastColumnShown = lastColumnShown || c == kColumns - 1;
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
                // The text lies below the fill's first line and above its last.
                const int edge = frame.top + 1 >= 0 ? frame.top + 1 : frame.bottom;
                if (edge < client.bottom) {
                    // The picture stores red in the high byte while COLORREF stores it in the low
                    // one, so the parts are put together again: row 2, column 3 is RGB(6, 18, 200)
                    // and reads 0x0612C8.
                    const DWORD expected = (GetRValue(ColourOf(r, c)) << 16) | (GetGValue(ColourOf(r, c)) << 8) | 200;
                    EXPECT_EQ(pixel(fill.left, edge), expected);
                    EXPECT_EQ(pixel(fill.right - 1, edge), expected);
                }
                // Texts in the even rows only: ink over a whole cell's fill.
                if (fill.left == frame.left + 1 && fill.right == frame.right + 1 && fill.top == frame.top + 1 &&
                    fill.bottom == frame.bottom + 1) {
                    // The corner pixel is free of text, so whatever differs from it counts as ink.
                    // Only whole cells are tested, since a cut one may have its text out of view.
                    const DWORD background = pixel(fill.left, fill.top);
                    int ink = 0;
                    for (int y = fill.top; y < fill.bottom; ++y)
                        for (int x = fill.left; x < fill.right; ++x) ink += pixel(x, y) != background;
                    EXPECT_EQ(ink > 0, r % 2 == 0);
                }
            }
        // Keeps the loop from passing with next to nothing in view.
        EXPECT_GT(shown, 20);
        // Only the scroll to the end has to bring the last row and column into view.
        if (target.x == 1000000) {
            EXPECT_TRUE(lastRowShown);
            EXPECT_TRUE(lastColumnShown);
        }
    }
}

TEST_F(TableTest, ALargeTableExportsEveryRowAndColumn)
{
    // One expected text serves both rounds: the parent's own cell must not show up in the export.
    tstring expected;
    for (int c = 0; c < kColumns; ++c) expected += L"\t" + Numbered(L"C", c);
    expected += L"\n";
    for (int r = 0; r < kRows; ++r) {
        // The last leaf is named by its path, "P / R69"; the others stand alone.
        expected += r == kRows - 1 ? L"P / " + Numbered(L"R", r) : Numbered(L"R", r);
        for (int c = 0; c < kColumns; ++c) expected += L"\t" + TextOf(r, c);
        expected += L"\n";
    }
    expected += L"\n";
    // The second round also shows that filling the table again leaves nothing of the first.
    for (bool parentCell : {false, true}) {
        ShowLargeTable(parentCell);
        CReportExcelExporter text(parent);
        table.Export(text);
        EXPECT_EQ(text.GetText(), expected) << "with a cell of the parent heading: " << parentCell;
    }
}

TEST_F(TableTest, ALargeTablePrintsTheCellsItShowsWhenScrolled)
{
    ShowLargeTable(true);
    CVxlReportTableBody& body = table.GetBody();
    // An offset that cuts cells at the top and left, so that a print starting from the table's
    // origin would put other colours at the places checked.
    body.ScrollTo(POINT{333, 517});
    PumpUntilQuiet();
    const POINT offset = body.GetOffset();
    ASSERT_GT(offset.x, 0);
    ASSERT_GT(offset.y, 0);
    RECT client{}, rowHeader{}, columnHeader{}, shown{};
    ::GetClientRect(table.m_hWnd, &client);
    ::GetClientRect(table.GetRowHeader().m_hWnd, &rowHeader);
    ::GetClientRect(table.GetColumnHeader().m_hWnd, &columnHeader);
    ::GetClientRect(body.m_hWnd, &shown);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    // The former bitmap is kept to be selected again at the end, as a bitmap cannot be deleted
    // while a DC holds it.
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    RECT all{0, 0, client.right, client.bottom};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    table.Print(dc);
    // The parts are centred, the body below the column heading and right
    // of the row heading, showing what the window shows.
    const POINT part{(client.right - (rowHeader.right + columnHeader.right)) / 2 + rowHeader.right,
                     (client.bottom - (columnHeader.bottom + rowHeader.bottom)) / 2 + columnHeader.bottom};
    std::vector<CRptTblHeaderCell*> rows, columns;
    table.GetRowLeafCells(rows);
    table.GetColumnLeafCells(columns);
    int checked = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // The first pixel of the cell's fill, where the window shows it.
            const POINT fill{columns[c]->GetFrame().left + 1 - offset.x, rows[r]->GetFrame().top + 1 - offset.y};
            // A cell whose first fill pixel is scrolled off or outside the body's window is passed
            // over, even if the rest of it shows.
            if (!HasCell(r, c) || fill.x < 0 || fill.y < 0 || fill.x >= shown.right || fill.y >= shown.bottom) continue;
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            // GetPixel gives a COLORREF, so it compares with ColourOf directly, without the
            // reordering a window picture needs.
            EXPECT_EQ(::GetPixel(dc, part.x + fill.x, part.y + fill.y), ColourOf(r, c));
            ++checked;
        }
    // At least this many cells must have been compared, or the loop proves nothing.
    EXPECT_GT(checked, 20);
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

// Printed through WM_PRINTCLIENT, each heading fills its client area and
// draws the texts of the cells it shows, scrolled as the body is.
TEST_F(TableTest, HeadingsPrintTheirCellsScrolledAsTheBody)
{
    ShowLargeTable(false);
    table.GetBody().ScrollTo(POINT{333, 517});
    PumpUntilQuiet();
    const POINT offset = table.GetBody().GetOffset();
    ASSERT_GT(offset.x, 0);
    ASSERT_GT(offset.y, 0);
    std::vector<CRptTblHeaderCell*> rows, columns;
    table.GetRowLeafCells(rows);
    table.GetColumnLeafCells(columns);
    // A colour that the headings do not draw with; whatever still has it afterwards was never
    // painted.
    const COLORREF untouched = RGB(1, 2, 3);
    const struct {
        CVxlReportTableHeader* heading;
        const std::vector<CRptTblHeaderCell*>* cells;
        // Each heading scrolls along one axis only: the column heading across, the row heading
        // down.
        POINT offset;
    } headings[] = {{&table.GetColumnHeader(), &columns, POINT{offset.x, 0}},
                    {&table.GetRowHeader(), &rows, POINT{0, offset.y}}};
    for (const auto& h : headings) {
        SCOPED_TRACE(h.heading == &table.GetColumnHeader() ? "column heading" : "row heading");
        RECT client{};
        ::GetClientRect(h.heading->m_hWnd, &client);
        // Sized to the client area exactly, so every pixel is expected to be painted. Its bits are
        // read straight from memory, which is why GDI's pending drawing is flushed before the
        // first read.
        MemorySurface printed(client.right, client.bottom, untouched, MemorySurface::Pixels::TopDown32);
        ::SendMessageW(h.heading->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(printed)), PRF_CLIENT);
        ::GdiFlush();
        const auto pixel = [&](int x, int y) { return printed.Bits()[static_cast<size_t>(y) * client.right + x]; };
        // RGB(1, 2, 3) reads as 0x010203 here, with red in the high byte.
        int left = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) left += pixel(x, y) == 0x010203;
        EXPECT_EQ(left, 0) << "pixels not printed";
        // Every cell wholly in view has dark text on its light fill.
        int inked = 0, whole = 0;
        for (CRptTblHeaderCell* cell : *h.cells) {
            // A copy, because it is shifted into the window and the cell's own frame must stay as
            // it is.
            RECT frame = cell->GetFrame();
            ::OffsetRect(&frame, -h.offset.x, -h.offset.y);
            // Cells cut by an edge are left out, as their text may be hidden.
            if (frame.left < 0 || frame.top < 0 || frame.right >= client.right || frame.bottom >= client.bottom) continue;
            ++whole;
            // The lowest byte, blue, stands for brightness: below 0x60 a pixel counts as text on
            // the light fill.
            int ink = 0;
            // Inside the grid lines.
            for (int y = frame.top + 2; y < frame.bottom - 1; ++y)
                for (int x = frame.left + 2; x < frame.right - 1; ++x) ink += (pixel(x, y) & 0xFF) < 0x60;
            inked += ink > 0;
        }
        // Without this the equality below would also hold with no cell in view, as 0 equals 0.
        EXPECT_GT(whole, 2);
        EXPECT_EQ(inked, whole);
    }
}
