// The histogram's data export: the active trace's bins (with its overlays)
// or its colour-band counts as a CSV file.
#include "histogram/histo/HistoControl.h"

#include <commdlg.h>

#include "core/SafeFile.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/bands/ColorBand.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

constexpr int kIdsError = 22;
constexpr int kIdsCouldNotWrite = 12836;

// A CSV field: always quoted, quotes inside doubled.
std::string Field(const std::string& text)
{
    // For example, the text 5" pipe becomes "5"" pipe", so a comma or quote in a name cannot split
    // the field.
    std::string field = "\"";
    for (char c : text) {
        field += c;
        if (c == '"') field += '"';
    }
    return field + "\"";
}

std::string Number(int decimals, double value)
{
    // The largest double has 309 digits before the point, so with a sign, the point and ten
    // decimals it needs 321 characters and fits; snprintf would cut anything longer.
    char text[400];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

void AddLine(std::string& out, const std::vector<std::string>& fields)
{
    // The comma goes before every field but the first, so no line ends in one; an empty list gives
    // just the line break.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += Field(fields[i]);
    }
    out += "\r\n";
}

std::string BandLabel(const CColorBand* band, bool centred, int decimals)
{
    // Only a band closed on both sides has a centre: limits 2 and 4 give 3. An open band falls
    // through to the range text, even on a centred axis.
    if (centred && band->GetUseMin() && band->GetUseMax())
        return Number(decimals, (static_cast<double>(band->GetMin()) + band->GetMax()) / 2);
    tstring text;
    band->FormatRange(text, decimals);
    return ToUtf8(text);
}

// A name the save dialog can propose: no character a file name cannot hold.
tstring ProposedFileName(const tstring& name)
{
    tstring proposed;
    // Each barred character is replaced one for one, so "a/b:c" becomes "a_b_c".
    for (wchar_t c : name) proposed += (c < 32 || wcschr(L"\\/:*?\"<>|", c)) ? L'_' : c;
    while (!proposed.empty() && (proposed.back() == L'.' || proposed.back() == L' ')) proposed.pop_back();
    // Leaves room for the terminating null in the MAX_PATH buffer that OnExportData copies the
    // name into.
    if (proposed.size() > MAX_PATH - 1) proposed.resize(MAX_PATH - 1);
    return proposed;
}

} // namespace

// Adds one row per band, in axis order, holding one cell when centred and two otherwise.
// FormatExport's heading makes the same choice, so the two must change together.
void CHistoControl::FormatBinCells(std::vector<std::vector<std::string>>& rows, bool centred, int decimals)
{
    for (int i = 0; i < m_binAxis.GetBandCount(); ++i) {
        const CColorBand* band = m_binAxis.GetBand(i);
        std::vector<std::string> cells;
        const bool lower = band->GetUseMin(), upper = band->GetUseMax();
        if (centred) {
            // A band open on one side has no middle, so the limit it does have stands in for the
            // centre.
            const double value = lower && upper ? (static_cast<double>(band->GetMin()) + band->GetMax()) / 2
                                 : upper       ? band->GetMax()
                                               : band->GetMin();
            cells.push_back(Number(decimals, value));
        } else {
            // An open side still gets its cell, left empty, so the value columns after it stay
            // aligned.
            cells.push_back(lower ? Number(decimals, band->GetMin()) : std::string());
            cells.push_back(upper ? Number(decimals, band->GetMax()) : std::string());
        }
        rows.push_back(std::move(cells));
    }
}

// Builds the whole file in memory. The rows start out with only their bin cells; each value column
// is then appended under its heading, and a row is written out once it is complete.
std::string CHistoControl::FormatExport()
{
    std::string out;
    const bool centred = m_binAxis.GetCentredBands();
    std::vector<std::string> heading;
    if (centred) {
        heading.push_back("Bin Centre");
    } else {
        heading.push_back("Bin Start (>=)");
        heading.push_back("Bin End (<)");
    }
    std::vector<std::vector<std::string>> rows;
    FormatBinCells(rows, centred, GetBinDecimals());
    // The doubled percent sign prints as one, so 12.5 comes out as "12.50%" in this mode and
    // "12.50" in the others.
    const char* format = m_settings.GetYUnitMode() == 1 ? "%.2f%%" : "%.2f";
    auto valueText = [&](double count, int samples, double seconds) {
        char text[400];
        std::snprintf(text, sizeof(text), format, ToDisplayValue(count, samples, seconds));
        return std::string(text);
    };
    CHistoTrace* active = GetActiveTraceObject();
    if (m_settings.GetUseColors() && CanUseColorBands()) {
        // Leaves before any heading is added, so the result is an empty string.
        if (!active) return out;
        // m_seconds is indexed by the active trace's position, so it has to run parallel to the
        // traces.
        CHistoSecondTrace* second = m_seconds[GetActiveTrace()].get();
        CRange* range = GetWorkingRange();
        CChannel* color = range ? range->FindChannel(tdgraph::StoredChannelName(m_colorChannel)) : nullptr;
        // Two decimals are used when the range, the channel or its descriptor is missing. The
        // clamp below holds the result to 0 to 10, so 12 would become 10.
        const int decimals = color && color->GetDescriptor() ? color->GetDescriptor()->GetDisplayDPS() : 2;
        for (int j = 0; j < m_colorAxis.GetBandCount(); ++j)
            heading.push_back(BandLabel(m_colorAxis.GetBand(j), m_colorAxis.GetCentredBands(), std::clamp(decimals, 0, 10)));
        AddLine(out, heading);
        const auto& colorBins = second->GetColorBins();
        for (size_t e = 0; e < rows.size(); ++e) {
            for (int j = 0; j < m_colorAxis.GetBandCount(); ++j) {
                // The counts may have fewer rows or columns than the axes have bands; a missing
                // cell is passed on as a count of 0, which keeps every row as long as the heading.
                const bool has = e < colorBins.size() && j < static_cast<int>(colorBins[e].size());
                rows[e].push_back(valueText(has ? colorBins[e][j] : 0, second->GetSampleCount(), second->GetDuration()));
            }
            AddLine(out, rows[e]);
        }
        return out;
    }
    const std::vector<CHistoTrace*> series = SeriesOf(active);
    // A trace without a range gets an empty heading rather than none, because its values still
    // fill a column below.
    for (CHistoTrace* trace : series) heading.push_back(trace->GetRange() ? ToUtf8(trace->GetRange()->GetName()) : std::string());
    AddLine(out, heading);
    for (size_t e = 0; e < rows.size(); ++e) {
        for (CHistoTrace* trace : series) {
            const std::vector<int>& bins = trace->GetBins();
            // Each count is converted with its own trace's sample count and duration, not those of
            // the active trace.
            rows[e].push_back(valueText(e < bins.size() ? bins[e] : 0, trace->GetSampleCount(), trace->GetDuration()));
        }
        AddLine(out, rows[e]);
    }
    return out;
}

bool CHistoControl::ExportTo(const tstring& path)
{
    // Has to come before FormatExport, which reads the bands and counts as they stand and recounts
    // nothing.
    UpdateLayout();
    const std::string text = FormatExport();
    unsigned long error = 0;
    SafeWriteStep step = SafeWriteStep::Open;
    if (WriteFileSafely(path, text.data(), text.size(), error, &step)) return true;
    tstring message;
    // Only a failure at the open step names the path; a failure at any later step gets the general
    // message.
    if (step == SafeWriteStep::Open)
        message.Format(LoadResourceString(kIdsCouldNotWrite).c_str(), path.c_str());
    else
        message = L"File could not be written";
    ::MessageBoxW(GetWindow(), message.c_str(), LoadResourceString(kIdsError).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

int CHistoControl::OnExportData(CVxlAction*)
{
    // The dialog expects label and pattern as a pair, each ended by a null, with one more null
    // closing the list. The nulls are added as characters because a plain literal would be read
    // only up to its first null.
    const tstring filter = tstring(L"Comma Separated Values (*.csv)") + L'\0' + L"*.csv" + L'\0' + L'\0';
    wchar_t path[MAX_PATH] = {};
    const tstring proposed = ProposedFileName(GetName());
    ::lstrcpynW(path, proposed.c_str(), MAX_PATH);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetWindow();
    dialog.lpstrFilter = filter.c_str();
    // The buffer works both ways: it carries the proposed name in and the chosen path out.
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"csv";
    // The question about replacing an existing file is asked here by the dialog; ExportTo does not
    // ask.
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // Cancelling writes nothing, and the method returns 1 whether the export was cancelled, failed
    // or succeeded.
    if (::GetSaveFileNameW(&dialog)) ExportTo(path);
    return 1;
}
