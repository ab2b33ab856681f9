// The time report's table as the screen shows it: colour marks fill their
// cells with contrasting text, the fastest total is drawn bold, and the
// main and reference laps' headings carry the range key's swatches.
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "ReportSheet.h"
#include "WindowPicture.h"
#include "display/rangekey/RangeKey.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

namespace {

DWORD AsScreenPixel(COLORREF color)
{
    return (static_cast<DWORD>(GetRValue(color)) << 16) | (static_cast<DWORD>(GetGValue(color)) << 8) | GetBValue(color);
}

int Brightness(DWORD pixel)
{
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

struct Picture {
    explicit Picture(HWND window) : shot(window) {}
    DWORD At(int x, int y) const { return shot.pixels[static_cast<size_t>(y) * shot.width + x]; }
    // Pixels of the rectangle with that colour.
    int Count(const RECT& r, DWORD pixel) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == pixel;
        return n;
    }
    // Pixels of the rectangle much darker than its fill.
    int Ink(const RECT& r) const
    {
        const int fill = Brightness(At(r.left + 1, r.top + 1));
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Brightness(At(x, y)) < fill - 96;
        return n;
    }
    WindowPicture shot;
};

class TablePicture : public ReportSheet {
protected:
    CRptTblBodyCell* Body(CReportControl* report, const tstring& row, const tstring& column)
    {
        std::vector<CRptTblHeaderCell*> rows, columns;
        report->GetTable().GetRowLeafCells(rows);
        report->GetTable().GetColumnLeafCells(columns);
        CRptTblHeaderCell* r = Named(rows, row);
        CRptTblHeaderCell* c = Named(columns, column);
        return r && c ? report->GetTable().FindBodyCell(r, c) : nullptr;
    }
    static CRptTblHeaderCell* Named(const std::vector<CRptTblHeaderCell*>& cells, const tstring& name)
    {
        for (CRptTblHeaderCell* cell : cells) {
            tstring text;
            cell->GetText(text);
            if (text == name) return cell;
        }
        return nullptr;
    }
    // The cell inside its padding, away from grid lines.
    static RECT Inner(const RECT& r) { return r; }
};

} // namespace

TEST_F(TablePicture, MarksFillTheirCellsTheFastestTotalIsBoldAndLapHeadingsHaveSwatches)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 100, 60});
    ASSERT_NE(times, nullptr);
    auto* sections = times->GetGenerator()->AsSectionTimesReportGen();
    sections->SetReportGroup(kLaps);
    sections->SetRowGroupName(kSections);
    sections->GetConsistencyGen()->SetEnabled(false);
    CRangeKey key;
    key.BindDataPorts(data);
    data->main.m_getRangeKeyItem = [&](int, void* argument) {
        auto* query = static_cast<CRLDataPort::RangeKeyQuery*>(argument);
        query->result = key.FindItemForRange(query->range);
    };
    times->SetDataExtent(0);
    data->SetMain({laps[0]});
    data->SetReference({laps[1]});
    SetSource();
    PumpFor(20);
    Paint(times);
    CRangeKeyItem* mainItem = key.FindItemForRange(laps[0]);
    CRangeKeyItem* referenceItem = key.FindItemForRange(laps[1]);
    ASSERT_TRUE(mainItem && referenceItem);

    // Lap 1: 20.0, 30.5, 25.0 (75.5); Lap 2: 19.5, 31.0, 24.0 (74.5). The
    // row minimums are marked in the eclectic colour.
    const COLORREF marked = sections->GetEclecticGen()->GetColor();
    Picture body(times->GetTable().GetBody().m_hWnd);
    const struct {
        const wchar_t* row;
        const wchar_t* column;
        bool marked;
    } cells[] = {
        {L"S1", L"Lap 1", false}, {L"S1", L"Lap 2", true}, {L"S2", L"Lap 1", true},
        {L"S2", L"Lap 2", false}, {L"S3", L"Lap 1", false}, {L"S3", L"Lap 2", true},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::wstring(c.row) + L" " + c.column);
        CRptTblBodyCell* cell = Body(times, c.row, c.column);
        ASSERT_NE(cell, nullptr);
        const RECT inner = Inner(cell->GetBounds());
        const DWORD fill = body.At(inner.left, inner.top);
        EXPECT_EQ(fill == AsScreenPixel(marked), c.marked);
        // Text in the contrasting colour: dark on these light fills.
        EXPECT_GT(body.Ink(inner), 10);
    }

    // The smaller total is bold: more ink than the other total's digits of
    // the same count.
    CRptTblBodyCell* fastest = Body(times, L"Totals", L"Lap 2");
    CRptTblBodyCell* slower = Body(times, L"Totals", L"Lap 1");
    ASSERT_TRUE(fastest && slower);
    EXPECT_TRUE(fastest->IsBold());
    EXPECT_FALSE(slower->IsBold());
    EXPECT_GT(body.Ink(Inner(fastest->GetBounds())) * 10, body.Ink(Inner(slower->GetBounds())) * 12);

    // Each lap heading holds an 11 x 11 swatch in its key item's colour,
    // centred with the whole text "Lap n" 4 pixels right of it, in the
    // table's normal font.
    LOGFONTW tahoma{};
    tahoma.lfHeight = -11;
    tahoma.lfWeight = FW_NORMAL;
    tahoma.lfCharSet = DEFAULT_CHARSET;
    tahoma.lfPitchAndFamily = FF_SWISS;
    wcscpy_s(tahoma.lfFaceName, L"Tahoma");
    platform::Font font(::CreateFontIndirectW(&tahoma));
    platform::ClientDC screen(nullptr);
    platform::ScopedSelectObject selected(screen, font);
    std::vector<CRptTblHeaderCell*> columns;
    times->GetTable().GetColumnLeafCells(columns);
    Picture header(times->GetTable().GetColumnHeader().m_hWnd);
    for (auto [name, item] : {std::pair{L"Lap 1", mainItem}, std::pair{L"Lap 2", referenceItem}}) {
        SCOPED_TRACE(name);
        CRptTblHeaderCell* cell = Named(columns, name);
        ASSERT_NE(cell, nullptr);
        SIZE text{};
        ::GetTextExtentPoint32W(screen, name, 5, &text);
        // The atom lies one pixel right of and below the cell's bounds.
        const RECT& bounds = cell->GetBounds();
        const int left = bounds.left + 1, right = bounds.right + 1;
        const int start = (left + right - (static_cast<int>(text.cx) + 4 + 11)) / 2;
        const RECT swatch{start, bounds.top, start + 11, bounds.bottom + 1};
        // The swatch's letter covers part of it; more than half shows.
        EXPECT_GT(header.Count(swatch, AsScreenPixel(item->GetColor(0))), 11 * 11 / 2);
    }
    data->main.m_getRangeKeyItem = nullptr;
    key.UnbindDataPorts();
}
