// The histogram's Text style: the active channel's bins as a table, one
// column per bin, one row per lap (or per colour band, with a sub-row per
// lap), each cell the count in the current value unit.
#include "histogram/histo/HistoControl.h"

#include <algorithm>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/bands/ColorBand.h"
#include "histogram/histo/HistoTextView.h"
#include "reports/table/ReportTable.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

// Values this small show as an empty cell.
constexpr double kSmallest = 0.005;

// A centred band with both limits is named by its midpoint: 10 to 20 with one decimal gives 15.0.
// A band open at one end has no midpoint, so it falls through to the range text, as do bands that
// are not centred.
tstring BandLabel(const CColorBand* band, bool centred, int decimals)
{
    tstring text;
    if (centred && band->GetUseMin() && band->GetUseMax()) {
        text.Format(L"%.*f", decimals, (static_cast<double>(band->GetMin()) + band->GetMax()) / 2);
        return text;
    }
    band->FormatRange(text, decimals);
    return text;
}

// Returns empty text for zero and for values that would read as 0.00 or barely more.
// FillColorTableRows tests for that empty text to leave such cells unpainted.
tstring CellText(double value)
{
    tstring text;
    if (value > kSmallest) text.Format(L"%.2f", value);
    return text;
}

// Compares the squared distances to black and to white; the nearer one decides. Pure red gives
// 65025 against 130050 and is dark, while yellow gives 130050 against 65025 and is light.
bool IsDark(COLORREF color)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    return r * r + g * g + b * b < (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
}

} // namespace

// The trace's class decides which port's key item is used. The fallthrough case asks for the
// control's current main range, not the trace's own, which is only checked for null.
CRangeKeyItem* CHistoControl::KeyItemOf(CHistoTrace* trace)
{
    CRange* range = trace->GetRange();
    if (!range) return nullptr;
    if (dynamic_cast<CHistoRefTrace*>(trace)) return GetRangeKeyItem(GetReferencePortRef(), range);
    if (dynamic_cast<CHistoOverlayTrace*>(trace)) return GetRangeKeyItem(GetOverlayPortRef(), range);
    return GetRangeKeyItem(GetMainPortRef(), GetCurrentMainRange());
}

// A trace without a range still gets its heading atom, with an empty name and a null key item.
void CHistoControl::AddSeriesHeading(CRptTblHeaderCell* cell, CHistoTrace* trace)
{
    CRange* range = trace->GetRange();
    cell->AddAtom(std::make_unique<CRptTblCellKeyItemAtom>(cell, range ? range->GetName() : tstring(), KeyItemOf(trace)));
}

// Rebuilds the table from nothing. Clearing comes before the channel test, so an active trace
// without a channel leaves an empty table instead of old rows. Columns are collected in band
// order, and both row fillers use a column's position as its bin index.
void CHistoControl::FillTable()
{
    if (!m_textView) return;
    CVxlReportTable& table = m_textView->GetTable();
    table.Clear();
    table.BeginUpdate();
    CHistoTrace* active = GetActiveTraceObject();
    if (active && active->GetChannel()) {
        const int decimals = GetBinDecimals();
        std::vector<CRptTblHeaderCell*> columns;
        for (int i = 0; i < m_binAxis.GetBandCount(); ++i) {
            CRptTblHeaderCell* column = table.AddColumnHeaderCell();
            column->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(
                column, BandLabel(m_binAxis.GetBand(i), m_binAxis.GetCentredBands(), decimals)));
            columns.push_back(column);
        }
        if (m_settings.GetUseColors() && CanUseColorBands())
            FillColorTableRows(columns);
        else
            FillTableRows(columns);
    }
    table.EndUpdate();
}

// Adds a row for each series that has samples. Counts are converted with the trace's own sample
// count and duration, so in percent laps of different length can be compared.
void CHistoControl::FillTableRows(const std::vector<CRptTblHeaderCell*>& columns)
{
    CVxlReportTable& table = m_textView->GetTable();
    for (CHistoTrace* trace : SeriesOf(GetActiveTraceObject())) {
        if (trace->GetSampleCount() <= 0) continue;
        CRptTblHeaderCell* row = table.AddRowHeaderCell();
        AddSeriesHeading(row, trace);
        const std::vector<int>& bins = trace->GetBins();
        // Counts made for other bins than shown now are not read.
        for (size_t i = 0; i < columns.size() && i < bins.size(); ++i) {
            const double value = ToDisplayValue(bins[i], trace->GetSampleCount(), trace->GetDuration());
            table.AddBodyCell(row, columns[i])->SetText(CellText(value));
        }
    }
}

// Builds a row per colour band. Until the colour channel, the active trace and its companion's
// samples are confirmed nothing is added, so an early return leaves the column headings without
// rows.
void CHistoControl::FillColorTableRows(const std::vector<CRptTblHeaderCell*>& columns)
{
    CHistoTrace* active = GetActiveTraceObject();
    CRange* range = GetWorkingRange();
    CChannel* color = range ? range->FindChannel(tdgraph::StoredChannelName(m_colorChannel)) : nullptr;
    if (!active || !color || !color->GetDescriptor() || !active->IsVisible()) return;
    // Companions are looked up by the active trace's index, so m_seconds has to keep the order of
    // the traces.
    const int index = GetActiveTrace();
    if (index < 0 || index >= static_cast<int>(m_seconds.size())) return;
    CHistoSecondTrace* companion = m_seconds[index].get();
    if (companion->GetSampleCount() <= 0) return;
    // The overlays' companions are counted for the table only.
    std::vector<std::unique_ptr<CHistoSecondTrace>> others;
    // Holds plain pointers, with the active pair first. The extra companions are owned by the
    // vector above, which must live until the rows are filled; its growth moves the owners, not
    // the objects.
    std::vector<std::pair<CHistoTrace*, CHistoSecondTrace*>> series{{active, companion}};
    for (CHistoTrace* trace : SeriesOf(active)) {
        if (trace == active) continue;
        others.push_back(std::make_unique<CHistoSecondTrace>(this, m_colorChannel, active));
        others.back()->SetRange(trace->GetRange(), GetLinkZoom());
        others.back()->AccumulateColorBins(m_binAxis, m_colorAxis, m_gatingChannel);
        series.emplace_back(trace, others.back().get());
    }
    m_colorAxis.SetAxisChanColor(active->GetColor(0));
    m_colorAxis.SetBandChanColor(companion->GetColor(0));
    CVxlReportTable& table = m_textView->GetTable();
    // The descriptor's decimals are held within 0 to 10 before they reach the label format.
    const int decimals = std::clamp(color->GetDescriptor()->GetDisplayDPS(), 0, 10);
    for (int j = 0; j < m_colorAxis.GetBandCount(); ++j) {
        const CColorBand* band = m_colorAxis.GetBand(j);
        CRptTblHeaderCell* bandRow = table.AddRowHeaderCell();
        bandRow->AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(
            bandRow, BandLabel(band, m_colorAxis.GetCentredBands(), decimals)));
        for (const auto& [trace, second] : series) {
            CRptTblHeaderCell* row = bandRow;
            // With the active series alone the band's row takes the cells itself; otherwise each
            // series gets a child row under it.
            if (series.size() > 1) {
                row = bandRow->AddChildCell();
                AddSeriesHeading(row, trace);
            }
            const auto& counts = second->GetColorBins();
            for (size_t i = 0; i < columns.size() && i < counts.size(); ++i) {
                // Counts are indexed by bin first and colour band second, so the table's row
                // number j is the inner index. A bin counted with fewer bands than the axis has
                // now gets no cell here.
                if (j >= static_cast<int>(counts[i].size())) continue;
                const double value = ToDisplayValue(counts[i][j], second->GetSampleCount(), second->GetDuration());
                CRptTblBodyCell* cell = table.AddBodyCell(row, columns[i]);
                const tstring text = CellText(value);
                cell->SetText(text);
                // The text is already set at this point, so a hidden band still shows its numbers,
                // just without colours.
                if (text.empty() || !band->GetVisible()) continue;
                cell->SetBackgroundColor(band->GetColor());
                cell->SetTextColor(IsDark(band->GetColor()) ? RGB(255, 255, 255) : RGB(0, 0, 0));
            }
        }
    }
}
