// What the cells of the cursor-values window show: each data column reads
// its range's samples at the cursor and the datum placed at the same offset
// from the range's start, in the row's display unit.
#include "dataselect/values/CursorValuesControl.h"

#include <algorithm>
#include <cmath>

#include "analysis/session/DelvarSession.h"
#include "data/Channel.h"
#include "data/IDataArray.h"
#include "data/UnitValueConverter.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "dataselect/ChannelHandOver.h"
#include "display/colors/ColorScheme.h"

namespace {

// Format code for time rows; FormatNumber adds TF_SIGN to it when the value is a difference
// against the reference column.
constexpr int kTimeCode = 8;
// Cursors closer than this (seconds) give no slope.
constexpr double kShortestSlopeTime = 0.0001;
// A bit channel's value counts as set when its magnitude is above this: 1 and -1 are highlighted,
// 0 and exactly 0.5 are not.
constexpr double kBitSet = 0.5;

tstring NotAvailable()
{
    return L"N/A";
}

// The sample in the row's display unit when the array keeps another.
double InRowUnit(IDataArray* array, IUnit* rowUnit, double value)
{
    // Each early return hands the sample back as it is: the row names no unit, the array has none,
    // both are the same unit object, or the two measure different quantities.
    if (!rowUnit) return value;
    platform::ComPtr<INumericArray> numeric;
    if (FAILED(array->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))) || !numeric)
        return value;
    IUnit* own = numeric->GetUnit();
    if (!own || own == rowUnit || !HaveSameQuantity(own, rowUnit)) return value;
    const CUnitValueConverter converter(own, rowUnit);
    // The converter takes single precision, so the value is narrowed before it is converted. A
    // pair of units that has no valid conversion leaves the number in the array's own unit.
    return converter.IsValid() ? converter.Convert(static_cast<float>(value)) : value;
}

// A range may begin a little before a channel's first sample: an exported
// lap's samples begin up to a period after its start. There the cursor reads
// the first sample, as past the last sample it reads the last.
double TimeWithinSamples(IDataArray* array, const CRange* range, double time)
{
    // The empty check comes first because the next lines ask for sample 0.
    if (!range || array->GetCount() == 0) return time;
    const double first = array->GetSampleTime(0);
    // Times are in microseconds and the period in seconds, hence the factor. With a range from
    // 1,000,000, a first sample at 1,040,000 and a period of 0.05 s, a cursor at 1,010,000 lies
    // 30,000 early, within 50,000, and reads the sample at 1,040,000. With a period of 0.02 s the
    // time would be returned unchanged.
    const double period = array->GetPeriod() * 1e6;
    // An infinite period would accept a gap of any length, so only a finite one moves the time.
    if (time < first && time >= range->GetStartTime() && std::isfinite(period) && first - time < period) return first;
    return time;
}

} // namespace

// Gives null for every row kind but kChannel, so the datum channel's own rows, group rows and the
// rest are not treated as channels that can be added or removed.
CChannel* CCursorValuesControl::GetRowChannel(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    const CursorValuesRow& values = m_rows[static_cast<size_t>(row)];
    return values.kind == CursorValuesRow::kChannel ? MainChannel(values) : nullptr;
}

// The channel is looked up by name in the main range on each call, so a changed main range is
// followed at once. A row whose name the main range lacks gives null.
CChannel* CCursorValuesControl::MainChannel(const CursorValuesRow& row) const
{
    CRange* main = GetMainRange();
    return main && !row.channelName.empty() ? main->FindChannel(row.channelName) : nullptr;
}

// The callbacks get this control as their context pointer, so the returned set must not be used
// after the control is gone.
ChannelEvents CCursorValuesControl::Events()
{
    return {QueryChannelEvent, AddChannelEvent, RemoveChannelEvent, this};
}

int CCursorValuesControl::QueryChannel(CChannel* channel)
{
    return Events().Query(channel);
}

// With a channel in the main range the row adds or removes it; any other row goes to ActivateTrace
// by its index.
void CCursorValuesControl::ActivateRow(int row)
{
    CChannel* channel = GetRowChannel(row);
    if (!channel) {
        // A trace without its channel: the trace becomes the active one.
        ActivateTrace(row);
        return;
    }
    AddOrRemoveChannel(channel);
}

// Fetches a channel's samples for one column at the first request and keeps them in the column, so
// cursor moves don't look the channel up again. The slot is marked as fetched before the lookup,
// so a channel missing from the range is also tried only once. The cache lasts until BuildColumns
// replaces the columns. The returned pointer is borrowed from the column; callers must not release
// it.
IDataArray* CCursorValuesControl::GetArray(const CursorValuesRow& row, CursorValuesColumn& column)
{
    const auto slot = static_cast<size_t>(row.channelIndex);
    // Rows without a channel have a negative index, and arrays and fetched share one index, so
    // both need the same length.
    if (row.channelIndex < 0 || slot >= column.arrays.size() || !column.range) return nullptr;
    if (!column.fetched[slot]) {
        column.fetched[slot] = true;
        CChannel* channel = column.range->FindChannel(row.channelName);
        IDataArray* fetched = nullptr;
        if (channel && channel->GetDataArray(column.range, &fetched) == 0 && fetched) {
            IDataArray* inner = nullptr;
            // Attach takes over the reference that came with the inner array, while the outer
            // array is released separately below.
            if (fetched->GetDataArray(&inner) && inner) column.arrays[slot].Attach(inner);
            fetched->Release();
        }
    }
    return column.arrays[slot].Get();
}

// Works out the number for a cell before any reference column is subtracted. A false result means
// that there is no number; value may have been written by then, so callers must look at the result
// first.
bool CCursorValuesControl::GetNumber(const CursorValuesRow& row, CursorValuesColumn& column, double& value)
{
    switch (row.kind) {
    case CursorValuesRow::kAtMarker:
        // Variant 0 of these rows reads at the cursor, any other at the datum, whatever measure is
        // chosen.
        return row.variant == 0 ? column.cursorValid && GetNumberAt(row, column, column.cursorTime, value)
                                : column.datumValid && GetNumberAt(row, column, column.datumTime, value);
    case CursorValuesRow::kMath: {
        double a = 0, b = 0;
        if (!column.cursorValid || !column.datumValid || !GetNumberAt(row, column, column.cursorTime, a) ||
            !GetNumberAt(row, column, column.datumTime, b))
            return false;
        // Datum minus cursor, in seconds, to match the order of the slope's subtraction. With 10
        // at the cursor at 2,000,000 and 16 at the datum at 4,000,000, the difference is -6, the
        // average 13 and the slope 6 / 2 = 3 per second.
        const double dt = (column.datumTime - column.cursorTime) / 1e6;
        // The values are single precision as the samples are.
        const float fa = static_cast<float>(a), fb = static_cast<float>(b);
        if (row.variant == CursorValuesRow::kDifference) value = fa - fb;
        else if (row.variant == CursorValuesRow::kAverage) value = (fa + fb) / 2.0f;
        else if (std::fabs(dt) > kShortestSlopeTime) value = (fb - fa) / static_cast<float>(dt);
        else return false;
        return true;
    }
    case CursorValuesRow::kRangeMath: {
        if (!GetIntervalStatistics(column)) return false;
        // The statistics are already in the row's unit, so the spread is simply the difference of
        // the two limits.
        switch (row.variant) {
        case CursorValuesRow::kMinimum: value = column.minimum; return true;
        case CursorValuesRow::kMaximum: value = column.maximum; return true;
        case CursorValuesRow::kSpread: value = column.maximum - column.minimum; return true;
        default: value = column.mean; return true;
        }
    }
    default:
        break;
    }
    // From here on the chosen measure decides: the datum's value, the cursor's value, or cursor
    // minus datum.
    if (m_measure == kDatumCursorValue)
        return column.datumValid && GetNumberAt(row, column, column.datumTime, value);
    if (!column.cursorValid || !GetNumberAt(row, column, column.cursorTime, value)) return false;
    if (m_measure != kDeltaValue) return true;
    double datum = 0;
    // A delta needs both ends; without a datum value the cell gets no number rather than the plain
    // cursor value.
    if (!column.datumValid || !GetNumberAt(row, column, column.datumTime, datum)) return false;
    value -= datum;
    return true;
}

// Reads one row at an absolute time. Time and distance come back relative to the range's start, so
// that columns of different laps compare: a distance of 5,250 in a range that starts at 5,000
// gives 250.
bool CCursorValuesControl::GetNumberAt(const CursorValuesRow& row, CursorValuesColumn& column, double time,
                                       double& value)
{
    if (!column.IsData() || !column.range) return false;
    switch (row.kind) {
    case CursorValuesRow::kTime:
        value = time - column.range->GetStartTime();
        return true;
    case CursorValuesRow::kDistance: {
        float at = 0;
        if (!column.range->TimeToDistance(time, at)) return false;
        value = static_cast<double>(at) - column.range->GetStartDistance();
        return true;
    }
    case CursorValuesRow::kChannel:
    case CursorValuesRow::kAtMarker:
    case CursorValuesRow::kMath:
        return GetChannelAt(row, column, time, value);
    default:
        return false;
    }
}

// Tries the array as floats and then as integers. An array that offers neither gives false, which
// makes GetCellText try it as text. An array that offers floats but has no value at the time fails
// without the integers being asked.
bool CCursorValuesControl::GetChannelAt(const CursorValuesRow& row, CursorValuesColumn& column, double time,
                                        double& value)
{
    IDataArray* array = GetArray(row, column);
    if (!array) return false;
    time = TimeWithinSamples(array, column.range, time);
    platform::ComPtr<IFloatDataArray> floats;
    if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats))) && floats) {
        float sample = 0;
        if (!floats->GetValueAtTime(time, sample)) return false;
        value = InRowUnit(array, row.unit, sample);
        return true;
    }
    platform::ComPtr<IIntDataArray> ints;
    if (SUCCEEDED(array->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&ints))) && ints) {
        int32_t sample = 0;
        if (!ints->GetValueAtTime(time, sample)) return false;
        value = InRowUnit(array, row.unit, sample);
        return true;
    }
    return false;
}

// String channels show their text at the cursor (or the datum with the
// "Datum Cursor Value" measure).
bool CCursorValuesControl::GetTextAt(const CursorValuesRow& row, CursorValuesColumn& column, double time,
                                     tstring& text)
{
    // Uses the same cached array as the numbers do, so trying text after a failed number costs no
    // second lookup.
    IDataArray* array = GetArray(row, column);
    platform::ComPtr<IStringDataArray> strings;
    if (!array || FAILED(array->QueryInterface(__uuidof(IStringDataArray), reinterpret_cast<void**>(&strings))) ||
        !strings)
        return false;
    return strings->GetValueAtTime(time, text);
}

// Statistics of the datum channel between cursor and datum, worked out once and shared by the
// column's minimum, maximum, spread and mean rows. A failure is remembered too. UpdateCursor and
// UpdateDatum clear statisticsTried; code that moves either time must do the same, or the rows
// keep the old interval's numbers.
bool CCursorValuesControl::GetIntervalStatistics(CursorValuesColumn& column)
{
    if (column.statisticsTried) return column.statisticsValid;
    column.statisticsTried = true;
    column.statisticsValid = false;
    if (!column.cursorValid || !column.datumValid || m_datumChannelIndex < 0) return false;
    // A made-up channel row is enough for GetArray, which needs only the name and the index, and
    // so shares the slot of the datum channel's other rows.
    CursorValuesRow datum{CursorValuesRow::kChannel, tstring(), m_datumChannelName};
    datum.channelIndex = m_datumChannelIndex;
    // Looks through m_allRows, not the m_rows that cells are drawn from; if several kAtMarker rows
    // exist, the last one's unit counts.
    for (const CursorValuesRow& row : m_allRows)
        if (row.kind == CursorValuesRow::kAtMarker) datum.unit = row.unit;
    IDataArray* array = GetArray(datum, column);
    platform::ComPtr<IFloatDataArray> floats;
    if (!array || FAILED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats))) ||
        !floats)
        return false;
    FloatArrayStatistics statistics;
    // The datum may lie on either side of the cursor, so the two times are put in order first.
    if (!floats->GetStatistics(std::min(column.cursorTime, column.datumTime),
                               std::max(column.cursorTime, column.datumTime), &statistics))
        return false;
    // In the unit the group's other rows show.
    column.minimum = InRowUnit(array, datum.unit, statistics.minimum);
    column.maximum = InRowUnit(array, datum.unit, statistics.maximum);
    column.mean = InRowUnit(array, datum.unit, statistics.mean);
    column.statisticsValid = true;
    return true;
}

// With precision 2, a channel value of 3.14159 becomes " 3.14 " and a difference "+3.14"; other
// rows get "3.14". The sign form wins over the padding.
tstring CCursorValuesControl::FormatNumber(const CursorValuesRow& row, double value, bool withSign) const
{
    if (row.kind == CursorValuesRow::kTime) return FormatTimeValue(value, kTimeCode | (withSign ? TF_SIGN : 0));
    if (row.kind == CursorValuesRow::kDistance) return FormatFloatValue(static_cast<float>(value), row.precision, withSign);
    // Channel values stand off the cell's edges, so a highlighted bit shows
    // as a box around its number.
    const bool padded = row.IsChannel();
    tstring text;
    text.Format(withSign ? L"%+.*f" : padded ? L" %.*f " : L"%.*f", row.precision, value);
    return text;
}

// Text for one cell; indexes out of range give an empty text. The number is tried first, then the
// string at the marker, and "N/A" is left when both fail.
tstring CCursorValuesControl::GetCellText(int rowIndex, int columnIndex)
{
    if (rowIndex < 0 || rowIndex >= static_cast<int>(m_rows.size()) || columnIndex < 0 ||
        columnIndex >= static_cast<int>(m_columns.size()))
        return tstring();
    const CursorValuesRow& row = m_rows[static_cast<size_t>(rowIndex)];
    CursorValuesColumn& column = m_columns[static_cast<size_t>(columnIndex)];
    if (column.kind == CursorValuesColumn::kLabel) return row.label;
    if (!column.IsData() || row.kind == CursorValuesRow::kGroup) return tstring();
    if (row.kind == CursorValuesRow::kRangeInfo) return column.range ? column.range->GetName() : tstring();
    double value = 0;
    if (!GetNumber(row, column, value)) {
        tstring text;
        if (row.IsChannel() && column.IsData()) {
            // Text has no difference, so under the delta measure a string channel shows its text
            // at the cursor.
            const bool datum = row.kind == CursorValuesRow::kAtMarker ? row.variant == 1 : m_measure == kDatumCursorValue;
            if (datum ? column.datumValid : column.cursorValid)
                if (GetTextAt(row, column, datum ? column.datumTime : column.cursorTime, text)) return text;
        }
        return NotAvailable();
    }
    // With no reference, or in the reference column itself, the plain value is shown. Other
    // columns show their distance from the reference with a sign: 125 against a reference of 120
    // gives +5.
    if (m_reference < 0 || m_reference == columnIndex) return FormatNumber(row, value, false);
    double base = 0;
    // Without a base there is no difference to show, even though this column has a value of its
    // own.
    if (!GetNumber(row, m_columns[static_cast<size_t>(m_reference)], base)) return NotAvailable();
    return FormatNumber(row, value - base, true);
}

// Decides from the same number the cell shows, so box and text agree. The color is set only when
// the result is true.
bool CCursorValuesControl::GetBitHighlight(int rowIndex, int columnIndex, COLORREF& color)
{
    if (rowIndex < 0 || rowIndex >= static_cast<int>(m_rows.size()) || columnIndex < 0 ||
        columnIndex >= static_cast<int>(m_columns.size()))
        return false;
    const CursorValuesRow& row = m_rows[static_cast<size_t>(rowIndex)];
    CursorValuesColumn& column = m_columns[static_cast<size_t>(columnIndex)];
    if (!row.bitChannel || !row.IsChannel() || !column.IsData()) return false;
    // Differences to a reference column are not bit values.
    if (m_reference >= 0 && m_reference != columnIndex) return false;
    double value = 0;
    // The magnitude counts because a delta can be negative: a bit that is 0 at the cursor and 1 at
    // the datum gives -1 and is highlighted.
    if (!GetNumber(row, column, value) || std::fabs(value) <= kBitSet) return false;
    color = row.color;
    return true;
}

// The session's color scheme comes first; without a session, a scheme or an entry for the kind,
// the Windows system colors stand in, so painting has a color in every case.
COLORREF CCursorValuesControl::GetSchemeColor(int kind) const
{
    CComponentColorScheme* scheme = m_session ? m_session->GetComponentColorScheme() : nullptr;
    if (CColorSchemeEntry* entry = scheme ? scheme->GetEntry(kind) : nullptr) return entry->GetScreenColor();
    switch (kind) {
    case kCptDataHeadingBackground: return ::GetSysColor(COLOR_BTNFACE);
    case kCptDataHeadingForeground: return ::GetSysColor(COLOR_BTNTEXT);
    case kCptDataRangeBackground: return ::GetSysColor(COLOR_INFOBK);
    case kCptDataForeground: return ::GetSysColor(COLOR_WINDOWTEXT);
    default: return ::GetSysColor(COLOR_WINDOW);
    }
}
