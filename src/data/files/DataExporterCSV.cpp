/*
 * Exports channels over a time range as CSV text: a header of session details, column titles with
 * units, then one row per time step. Write drives the whole run: it snaps the span to a channel's
 * samples and fixes the rate, looks up the distance source, then writes header and data. The
 * header and the rows both depend on the span, rate and distance found first, so that order
 * matters. Data arrays are held in members during the run and released at its end.
 */
#include "data/files/DataExporterCSV.h"

#include <algorithm>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/files/CsvLine.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "core/files/FileHandle.h"
#include "data/IDataArray.h"
#include "data/IDistanceProvider.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/UnitValueConverter.h"

namespace {

// Times are held in microseconds throughout and divided by this only for output.
constexpr double kMicroseconds = 1000000.0;

// The value in the target unit when both units exist and differ.
float ConvertValue(IUnit* from, IUnit* to, float value)
{
    // Goes through the SI value, so two units need no direct conversion between them. If either
    // unit is missing the number passes through unchanged.
    return from && to && from != to ? to->FromSI(from->ToSI(value)) : value;
}

std::string Fixed(int places, double value)
{
    return ToUtf8(FormatString(L"%.*f", places, value));
}

std::string Seconds(double microseconds)
{
    // Three decimals give milliseconds: 1234567 becomes 1.235.
    return Fixed(3, microseconds / kMicroseconds);
}

}  // namespace

CDataExporterCSV::CDataExporterCSV(const std::vector<CChannel*>& channels, CRange* range, const tstring& rangeName,
                                   const tstring& workbookName, const tstring& worksheetName, int requestedRate,
                                   unsigned columns)
    : CDataExporter(channels, range),
      m_rangeName(ToUtf8(rangeName)),
      m_workbookName(ToUtf8(workbookName)),
      m_worksheetName(ToUtf8(worksheetName)),
      m_requestedRate(requestedRate),
      m_columns(columns)
{
}

CDataExporterCSV::~CDataExporterCSV()
{
    ReleaseArrays();
}

// Runs before and after each export and from the destructor. Clearing the list and resetting the
// distance makes repeated calls harmless, as no array is released twice.
void CDataExporterCSV::ReleaseArrays()
{
    for (Column& column : m_arrays) {
        if (column.array) column.array->Release();
    }
    m_arrays.clear();
    if (m_distance.array) m_distance.array->Release();
    m_distance = Distance();
}

// The span follows the sample grid of the fastest channel; of equally fast
// channels the first decides.
void CDataExporterCSV::SnapToFastestChannel()
{
    // Copies of the original span, because the members are overwritten inside the loop and a
    // later, faster channel must search from the range itself and not from another channel's grid.
    const double rangeStart = m_startTime;
    const double rangeEnd = m_endTime;
    double fastest = 0.0;
    for (CChannel* channel : m_channels) {
        IDataArray* array = nullptr;
        if (channel->GetDataArray(m_range, &array) != 0 || !array) continue;
        if (array->GetRate() > fastest) {
            fastest = array->GetRate();
            // The clamp matters because a negative index would turn into a huge one when cast to
            // unsigned.
            m_startTime = array->GetSampleTime(static_cast<uint32_t>(std::max(0, array->GetSampleIndexAfter(rangeStart))));
            m_endTime = array->GetSampleTime(static_cast<uint32_t>(std::max(0, array->GetSampleIndex(rangeEnd))));
        }
        array->Release();
    }
    // A requested rate of 1 or more replaces the channel's rate but not the snapped span. With
    // neither, the rate is 0 and WriteData writes a single row at most.
    m_sampleRate = m_requestedRate >= 1 ? m_requestedRate : fastest;
}

// Follows the chain from the range's start marker to a distance channel and its unit; any missing
// link leaves the distance empty, which drops its column and header values.
void CDataExporterCSV::FindDistance()
{
    CMarker* start = m_range ? m_range->GetStartMarker() : nullptr;
    IDistanceProvider* converter = start ? start->GetDistanceConverter() : nullptr;
    CChannel* channel = converter ? converter->GetDistanceChannel() : nullptr;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    IQuantity* quantity = descriptor ? descriptor->GetQuantity() : nullptr;
    IUnit* display = quantity ? quantity->FindUnit(descriptor->GetDisplayUnitName()) : nullptr;
    // The array is fetched only once a display unit is known, so whenever m_distance.array is set,
    // displayUnit is set too. The header and the column titles use it without checking.
    IFloatDataArray* array = display ? converter->GetDistanceArray() : nullptr;
    if (!array) return;
    // This reference is given back in ReleaseArrays.
    m_distance.array = array;
    m_distance.arrayUnit = array->GetUnit();
    m_distance.displayUnit = display;
    m_distance.places = descriptor->GetDisplayDPS();
}

bool CDataExporterCSV::DistanceAt(double time, float& distance) const
{
    if (!m_distance.array || !m_distance.array->GetValueAtTime(time, distance)) return false;
    distance = ConvertValue(m_distance.arrayUnit, m_distance.displayUnit, distance);
    return true;
}

// Gives an empty text when the range, its source or the detail is missing, which becomes an empty
// cell next to its label.
tstring CDataExporterCSV::DetailText(const char* name) const
{
    CDataSource* source = m_range ? m_range->GetDataSource() : nullptr;
    auto* detail = source ? dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(CQualifiedName(name)))
                          : nullptr;
    tstring text;
    if (detail) detail->FormatValue(text);
    return text;
}

bool CDataExporterCSV::Write(const CFileHandle& file)
{
    // Drops whatever an earlier run left, since WriteData appends to m_arrays.
    ReleaseArrays();
    SnapToFastestChannel();
    FindDistance();
    const bool written = WriteHeader(file) && WriteData(file);
    ReleaseArrays();
    return written;
}

bool CDataExporterCSV::WriteHeader(const CFileHandle& file)
{
    const double rangeStart = m_range ? m_range->GetStartTime() : 0.0;
    auto distanceCells = [this](CCsvLine& line, double time) {
        float distance = 0;
        // No cells are added when the distance is unknown, so the line ends at its label.
        if (!DistanceAt(time, distance)) return;
        line.AddCell(Fixed(m_distance.places, distance)).AddCell(UnitDisplayText(m_distance.displayUnit));
    };
    CCsvLine lines[11];
    lines[0].AddCell(std::string("Format")).AddCell(std::string("Vexlo CSV")).AddEmpty().AddEmpty();
    lines[0].AddCell(std::string("Workbook")).AddCell(m_workbookName);
    lines[1].AddCell(std::string("Venue")).AddCell(DetailText("Venue")).AddEmpty().AddEmpty();
    lines[1].AddCell(std::string("Worksheet")).AddCell(m_worksheetName);
    lines[2].AddCell(std::string("Vehicle")).AddCell(DetailText("Vehicle Id")).AddEmpty().AddEmpty();
    lines[2].AddCell(std::string("Vehicle Desc")).AddCell(DetailText("Vehicle Desc"));
    lines[3].AddCell(std::string("Driver")).AddCell(DetailText("Driver")).AddEmpty().AddEmpty();
    lines[3].AddCell(std::string("Engine ID")).AddCell(DetailText("Engine Id"));
    lines[4].AddCell(std::string("Device")).AddCell(DetailText("Device Type"));
    lines[5].AddCell(std::string("Comment")).AddCell(DetailText("Short Comment")).AddEmpty().AddEmpty();
    lines[5].AddCell(std::string("Session")).AddCell(DetailText("Session"));
    lines[6].AddCell(std::string("Log Date")).AddCell(DetailText("Log Date")).AddEmpty().AddEmpty();
    // This is the start of the range as given; the Start Time on the next line is the one snapped
    // to a sample.
    lines[6].AddCell(std::string("Origin Time")).AddCell(Seconds(rangeStart)).AddCell(std::string("s"));
    lines[7].AddCell(std::string("Log Time")).AddCell(DetailText("Log Time")).AddEmpty().AddEmpty();
    lines[7].AddCell(std::string("Start Time")).AddCell(Seconds(m_startTime)).AddCell(std::string("s"));
    // One empty cell here and two elsewhere: the unit already fills the third cell, so the second
    // label still lands in the fifth.
    lines[8].AddCell(std::string("Sample Rate")).AddCell(Fixed(3, m_sampleRate)).AddCell(std::string("Hz")).AddEmpty();
    lines[8].AddCell(std::string("End Time")).AddCell(Seconds(m_endTime)).AddCell(std::string("s"));
    lines[9].AddCell(std::string("Duration")).AddCell(Seconds(m_endTime - m_startTime)).AddCell(std::string("s"));
    lines[9].AddEmpty().AddCell(std::string("Start Distance"));
    distanceCells(lines[9], m_startTime);
    lines[10].AddCell(std::string("Range")).AddCell(m_rangeName).AddEmpty().AddEmpty().AddCell(std::string("End Distance"));
    distanceCells(lines[10], m_endTime);
    for (int i = 0; i < 10; ++i) {
        if (!file.Write(lines[i].Finish())) return false;
    }
    // The extra line break sets the header apart from the table.
    return file.Write(lines[10].Finish() + "\r\n");
}

bool CDataExporterCSV::WriteData(const CFileHandle& file)
{
    const bool timeColumn = (m_columns & kTimeColumn) != 0;
    // The column needs both the option and an array, so the titles and rows below test this one
    // flag and stay in step.
    const bool distanceColumn = (m_columns & kDistanceColumn) && m_distance.array;
    CCsvLine names;
    CCsvLine units;
    if (timeColumn) {
        names.AddCell(std::string("Time"));
        units.AddCell(std::string("s"));
    }
    if (distanceColumn) {
        names.AddCell(std::string("Distance"));
        units.AddCell(m_distance.displayUnit->GetSymbol());
    }
    for (CChannel* channel : m_channels) {
        names.AddCell(channel->GetTitle(false));
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        Column column;
        // A channel without data still gets a column with a null array; skipping it would shift
        // later values under the wrong titles.
        column.array = GetFloatDataArray(channel, m_range);
        column.arrayUnit = column.array ? column.array->GetUnit() : nullptr;
        column.unit = descriptor ? descriptor->GetUnit() : nullptr;
        column.places = descriptor ? descriptor->GetDisplayDPS() : 2;
        units.AddCell(column.unit ? column.unit->GetSymbol() : std::string());
        // Once stored, the array is released by ReleaseArrays, even when a write fails and this
        // method returns early.
        m_arrays.push_back(column);
    }
    const std::string namesLine = names.Finish();
    // The title line is written twice, followed by the units and a blank line.
    if (!file.Write(namesLine) || !file.Write(namesLine) || !file.Write(units.Finish() + "\r\n\r\n")) return false;

    // Unknown at the start, distances are shown as they are.
    float startDistance = 0;
    // Rows show distance from the start of the export: with 1200 at the start, a value of 1250 is
    // written as 50. The header keeps the absolute distances.
    if (distanceColumn && !DistanceAt(m_startTime, startDistance)) startDistance = 0;
    // Without a rate there is the one row at the start.
    const bool oneRow = !(m_sampleRate > 0);
    for (int64_t n = 0;; ++n) {
        // Each time is computed from the row number, so rounding errors do not add up. At 100 Hz
        // row 3 lies 3 × 1000000 / 100 = 30000 microseconds after the start and shows 0.030.
        const double t = oneRow ? m_startTime : m_startTime + n * kMicroseconds / m_sampleRate;
        // The end is included: a span of 20000 microseconds at 100 Hz gives three rows, at 0,
        // 10000 and 20000.
        if (t > m_endTime || (oneRow && n > 0)) break;
        CCsvLine row;
        if (timeColumn) row.AddCell(Seconds(t - m_startTime));
        float value = 0;
        if (distanceColumn && DistanceAt(t, value)) {
            row.AddCell(Fixed(m_distance.places, value - startDistance));
        } else if (distanceColumn) {
            row.AddEmpty();
        }
        for (const Column& column : m_arrays) {
            // Every column is asked for its value at the row's time, whatever its own rate. Where
            // it has none, an empty cell keeps the columns aligned.
            if (column.array && column.array->GetValueAtTime(t, value)) {
                row.AddCell(Fixed(column.places, ConvertValue(column.arrayUnit, column.unit, value)));
            } else {
                row.AddEmpty();
            }
        }
        if (!file.Write(row.Finish())) return false;
    }
    return true;
}
