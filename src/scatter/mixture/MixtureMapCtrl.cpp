/*
 * Plots lambda channels against an x channel that starts as engine speed, and lays a trend line of
 * bin averages over the points. CMMTraceExtra::Process filters a trace's points in place and sorts
 * them into bins; DrawTrendLine draws from those bins, so it shows the result of the last Process.
 * The settings live in the control, whose setters store a value and raise an update flag for the
 * next pass. Default traces are made once, at the first main data layout that has a main range,
 * unless Load has run.
 */
#include "scatter/mixture/MixtureMapCtrl.h"

#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "display/bands/ColorBand.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/controls/ControlFactory.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/items/MathPlugin.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "scatter/axes/PlotTicks.h"
#include "scatter/data/PlotData.h"

namespace {

constexpr int kDisplayName = 11053;
constexpr int kNameFormat = 11027;
// Tried in this order; each name that has data in the main range becomes a default trace.
constexpr const wchar_t* kLambdaNames[] = {L"Lambda", L"Lambda Left", L"Lambda Right", L"Lambda 1", L"Lambda 2"};
constexpr wchar_t kEngineSpeed[] = L"Engine RPM";
constexpr wchar_t kLoad[] = L"Throttle Pos";
constexpr int kLoadBands = 11;

// An RPM rate in the engine-speed channel's unit per second.
float RateInUnitOf(float rpmPerSecond, IUnit* unit)
{
    // The conversion goes through SI: 3000 rpm per second for a unit of revolutions per second
    // comes out as 50. Without a unit, a quantity or an rpm entry in it, the number passes
    // unchanged. A rate can be converted like a speed because these units differ by a factor with
    // no offset.
    IQuantity* quantity = unit ? unit->GetQuantity() : nullptr;
    IUnit* rpm = quantity ? quantity->FindUnit("rpm") : nullptr;
    if (!rpm || rpm == unit) return rpmPerSecond;
    return unit->FromSI(rpm->ToSI(rpmPerSecond));
}

} // namespace

CMMMainTrace::CMMMainTrace(CMixtureMapCtrl* control, const tstring& channel) : CMMTrace(control, control, channel)
{
    // SetLambdaDelay reaches only the traces that exist when it is called, so a new one picks up
    // the current delay here.
    SetYDelay(control->GetLambdaDelay());
}

CPlotOverlayTrace* CMMMainTrace::CreateOverlayTrace(CRange* range)
{
    return new CMMOverlayTrace(this, static_cast<CMixtureMapCtrl*>(GetControl()), range);
}

CMMOverlayTrace::CMMOverlayTrace(CMMMainTrace* main, CMixtureMapCtrl* map, CRange* range)
    : CMMTrace(map, main, range, map->FindXData(range), main->FindRangeYData(range), map->FindZData(range),
               map->FindGatingData(range))
{
}

CMMAvMainTrace::CMMAvMainTrace(CMixtureMapCtrl* map) : CMMTrace(map, map) {}

CPlotOverlayTrace* CMMAvMainTrace::CreateOverlayTrace(CRange* range)
{
    return new CMMAvOverlayTrace(this, static_cast<CMixtureMapCtrl*>(GetControl()), range);
}

CMMAvOverlayTrace::CMMAvOverlayTrace(CMMAvMainTrace* main, CMixtureMapCtrl* map, CRange* range)
    : CMMTrace(map, main, range, map->FindXData(range), main->FindRangeYData(range), map->FindZData(range),
               map->FindGatingData(range))
{
}

void CMMTraceExtra::Process(CPlotTrace* trace, PlotPointSet& points)
{
    // Filtering comes first so that dropped points count in no bin; points is changed for the
    // caller too.
    FilterPoints(trace, points);
    m_bins.clear();
    float minimum = 0, maximum = 0;
    m_map->GetHorzTicks()->GetRange(minimum, maximum);
    // Kept because DrawTrendLine turns a column back into an x value, and needs the minimum the
    // bins were built with.
    m_binMinimum = minimum;
    CEvenWidthBandAxis* bands = m_map->GetBandAxis();
    // One row of bins per load band needs the gradient on, at least one band and z data on the
    // trace; otherwise all points share row 0.
    const bool byLoad = m_map->GetSettings().GetShowGradient() && bands && bands->GetBandCount() > 0 &&
                        trace->GetZData() && trace->GetZData()->GetDataArray();
    const int rows = byLoad ? bands->GetBandCount() : 1;
    m_bins = BuildMixtureBins(points, minimum, maximum, m_map->GetTrendInterval(), rows, [&](const PlotPoint& point) {
        return byLoad ? bands->FindBandIndex(point.z) : 0;
    });
}

void CMMTraceExtra::FilterPoints(CPlotTrace* trace, PlotPointSet& points)
{
    DropLeanReadings(points, m_map->GetLambdaThreshold());
    if (!m_map->GetGearChangeFilter() || points.Empty()) return;
    CPlotAxis* x = trace->GetXData();
    IFloatDataArray* speed = x ? x->GetDataArray() : nullptr;
    if (!speed) return;
    platform::ComPtr<IFloatDataArray> rate;
    if (!CDefaultMathsPlugin::CreateFloatArray(speed, &rate) || !rate) return;
    // The filter time is stored in millionths of the unit passed here, so 500000 goes in as 0.5.
    DerivativeOverTime(speed, rate.Get(), static_cast<float>(m_map->GetRPMFilterTime() / 1e6));
    GearChangeFilter filter;
    IUnit* unit = x->GetUnit();
    // The thresholds are set in rpm per second, while the derivative is in the x channel's own
    // unit, so they are converted before use.
    filter.minimumRate = RateInUnitOf(m_map->GetMinRPMRateThreshold(), unit);
    filter.maximumRate = RateInUnitOf(m_map->GetMaxRPMRateThreshold(), unit);
    filter.delay = m_map->GetGearChangeDelay();
    const int count = static_cast<int>(rate->GetCount());
    DropGearChanges(points, filter, [&](double time) {
        RateAtTime at;
        const int index = rate->GetNearestSampleIndex(time);
        // The first and last samples are reported as edges instead of giving a rate: of 5 samples,
        // only 1 to 3 give one. An empty array also ends here, as count - 1 is then -1.
        if (index <= 0 || index >= count - 1) {
            at.edge = true;
            return at;
        }
        float value = 0;
        if (rate->GetValueAtTime(rate->GetSampleTime(static_cast<uint32_t>(index)), value)) at.rate = value;
        return at;
    });
}

// Per load band, the bins' averages joined; a bin without points breaks
// the line.
void CMMTraceExtra::DrawTrendLine(CPlotTrace* trace, HDC dc, int output)
{
    if (m_bins.empty()) return;
    CEvenWidthBandAxis* bands = m_map->GetBandAxis();
    // A single row is drawn in the trace's colour with no band lookup. With more rows each one
    // needs its band, and a missing or hidden band is skipped.
    const bool rows = m_bins.size() > 1;
    const float interval = m_map->GetTrendInterval();
    for (size_t row = 0; row < m_bins.size(); ++row) {
        COLORREF colour = trace->GetColor(output);
        if (rows) {
            CColorBand* band = bands ? bands->GetBand(static_cast<int>(row)) : nullptr;
            if (!band || !band->GetVisible()) continue;
            // Overlays keep their trace's colour.
            if (!trace->IsOverlay()) colour = band->GetColor();
        }
        platform::Pen pen = platform::Pen::Make(PS_SOLID, m_map->GetTrendLineWidth(), colour);
        platform::ScopedSelectObject selected(dc, pen.Handle());
        bool drawing = false;
        for (size_t column = 0; column < m_bins[row].size(); ++column) {
            const MixtureBin& bin = m_bins[row][column];
            // With counts 4, 0, 2, 3 the line starts at column 0, breaks, starts again at column 2
            // and runs to column 3. A bin with gaps on both sides leaves no mark.
            if (bin.count == 0) {
                drawing = false;
                continue;
            }
            // With a minimum of 1000 and an interval of 100, column 3 stands at x 1300. The count
            // is not zero here, as empty bins were skipped above.
            const POINT at =
                trace->PixelOf(m_binMinimum + static_cast<float>(column) * interval, bin.sum / bin.count);
            if (drawing) ::LineTo(dc, at.x, at.y);
            else ::MoveToEx(dc, at.x, at.y, nullptr);
            drawing = true;
        }
    }
}

tstring CMixtureMapCtrl::GetTypeDisplayName()
{
    return LoadResourceString(kDisplayName);
}

tstring CMixtureMapCtrl::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

void CMixtureMapCtrl::Initialise()
{
    CPlotControl::Initialise();
    SetXChannel(kEngineSpeed);
    CPlotSettings& settings = GetSettings();
    settings.SetScaleMode(CPlotSettings::Axis::Y, scatter::kScaleManual);
    settings.SetScaleMin(CPlotSettings::Axis::Y, 0.7f);
    settings.SetScaleMax(CPlotSettings::Axis::Y, 1.2f);
    settings.SetShowGradient(true);
    ResetLoadSettings();
}

void CMixtureMapCtrl::ResetLoadSettings()
{
    SetZChannel(kLoad);
    CPlotSettings& settings = GetSettings();
    settings.SetScaleMode(CPlotSettings::Axis::Z, scatter::kScaleManual);
    settings.SetScaleMin(CPlotSettings::Axis::Z, 0);
    settings.SetScaleMax(CPlotSettings::Axis::Z, 100);
    if (CEvenWidthBandAxis* bands = GetBandAxis()) {
        bands->SetBandMode(1);
        bands->SetBandCount(kLoadBands);
        bands->SetCentredBands(true);
        bands->SetLessMinBand(false);
        bands->SetGreaterMaxBand(false);
    }
}

// Layout and style, then the legends: a mixture map has no cursor style
// item.
void CMixtureMapCtrl::BuildControlMenu(CVxlPopupMenu* menu)
{
    // The call names CTiledGraphCtrl and so bypasses any override in CPlotControl, the class the
    // other methods here call as their base.
    CTiledGraphCtrl::BuildControlMenu(menu);
    AddMenuRows(menu, {{scatter::kCmdCycleStyle, true}, {tdgraph::kCmdShowDataLegend, false},
                       {tdgraph::kCmdShowColorLegend, true}});
}

CPlotAvMainTrace* CMixtureMapCtrl::CreateAverageTrace()
{
    return new CMMAvMainTrace(this);
}

CPlotMainTrace* CMixtureMapCtrl::CreateMainTrace(const tstring& name)
{
    return new CMMMainTrace(this, name);
}

void CMixtureMapCtrl::Recalculate()
{
    AddUpdateFlags(tdgraph::kUpdateMainData);
}

void CMixtureMapCtrl::SetTrendInterval(float interval)
{
    // Negated so that NaN fails the test too; isfinite then stops infinity. A refused value leaves
    // the old interval and sets no flag, and the same holds for a value read by Load.
    if (!(interval > 0) || !std::isfinite(interval)) return;
    m_trendInterval = interval;
    Recalculate();
}

void CMixtureMapCtrl::SetTrendLineWidth(int width)
{
    m_trendLineWidth = width;
    Recalculate();
}

void CMixtureMapCtrl::SetLambdaThreshold(float threshold)
{
    m_lambdaThreshold = threshold;
    Recalculate();
}

void CMixtureMapCtrl::SetGearChangeFilter(bool on)
{
    m_gearChangeFilter = on;
    Recalculate();
}

void CMixtureMapCtrl::SetMinRPMRateThreshold(float rate)
{
    m_minRpmRate = rate;
    Recalculate();
}

void CMixtureMapCtrl::SetMaxRPMRateThreshold(float rate)
{
    m_maxRpmRate = rate;
    Recalculate();
}

void CMixtureMapCtrl::SetGearChangeDelay(double delay)
{
    m_gearChangeDelay = delay;
    Recalculate();
}

void CMixtureMapCtrl::SetRPMFilterTime(double time)
{
    m_rpmFilterTime = time;
    Recalculate();
}

void CMixtureMapCtrl::SetLambdaDelay(double delay)
{
    // Stored for traces made later, then pushed to those that exist.
    m_lambdaDelay = delay;
    for (const auto& trace : GetTraceList()) trace->SetYDelay(delay);
    Recalculate();
}

std::vector<tstring> CMixtureMapCtrl::FindDefaultLambdaChannels()
{
    std::vector<tstring> found;
    CRange* main = GetMainRange();
    if (!main) return found;
    for (const wchar_t* name : kLambdaNames) {
        CChannel* channel = main->FindChannel(name);
        IDataArray* data = nullptr;
        // A channel counts only if it returns a data array for the main range; GetDataArray gives
        // 0 on success.
        if (!channel || channel->GetDataArray(main, &data) != 0 || !data) continue;
        data->Release();
        found.push_back(name);
    }
    return found;
}

void CMixtureMapCtrl::CreateDefaultTraces()
{
    if (m_defaultTracesCreated) return;
    for (const tstring& name : FindDefaultLambdaChannels()) AddTraceForChannel(name);
    // Set even when no channel was found, so later layouts do not search again.
    m_defaultTracesCreated = true;
}

void CMixtureMapCtrl::UpdateLayout()
{
    // Waits for a main range, since the lambda channels are looked up there, and runs before the
    // base so that its layout includes the new traces.
    if ((GetUpdateFlags() & tdgraph::kUpdateMainData) && !m_defaultTracesCreated && GetMainRange()) CreateDefaultTraces();
    CPlotControl::UpdateLayout();
}

void CMixtureMapCtrl::Save(IChunkWriter* writer)
{
    CPlotControl::Save(writer);
    // Load takes a missing or zero MMVersion as the older form, so this must stay nonzero.
    writer->WriteInt("MMVersion", 1);
    writer->WriteFloat("TrendInterval", m_trendInterval);
    writer->WriteInt("TrendLineWidth", m_trendLineWidth);
    writer->WriteFloat("LambdaThreshold", m_lambdaThreshold);
    writer->WriteBool("GearChangeFilter", m_gearChangeFilter);
    writer->WriteFloat("MinRPMRateThreshold", m_minRpmRate);
    writer->WriteFloat("MaxRPMRateThreshold", m_maxRpmRate);
    writer->WriteDouble("GearChangeDelay", m_gearChangeDelay);
    writer->WriteDouble("RPMFilterTime", m_rpmFilterTime);
    writer->WriteDouble("LambdaDelay", m_lambdaDelay);
}

bool CMixtureMapCtrl::Load(IChunkReader* reader)
{
    // Set before anything can fail: a loaded map keeps the traces from its file, even if there are
    // none, and gets no defaults.
    m_defaultTracesCreated = true;
    if (!CPlotControl::Load(reader)) return false;
    float f = 0;
    int i = 0;
    bool b = false;
    double d = 0;
    // An absent key leaves the current value alone. Going through the setters applies their checks
    // and flags to stored values too.
    if (reader->ReadFloat("TrendInterval", f)) SetTrendInterval(f);
    if (reader->ReadInt("TrendLineWidth", i)) SetTrendLineWidth(i);
    if (reader->ReadFloat("LambdaThreshold", f)) SetLambdaThreshold(f);
    if (reader->ReadBool("GearChangeFilter", b)) SetGearChangeFilter(b);
    if (reader->ReadFloat("MinRPMRateThreshold", f)) SetMinRPMRateThreshold(f);
    if (reader->ReadFloat("MaxRPMRateThreshold", f)) SetMaxRPMRateThreshold(f);
    if (reader->ReadDouble("GearChangeDelay", d)) SetGearChangeDelay(d);
    if (reader->ReadDouble("RPMFilterTime", d)) SetRPMFilterTime(d);
    // Comes after the base has loaded, so the delay reaches traces already in the list.
    if (reader->ReadDouble("LambdaDelay", d)) SetLambdaDelay(d);
    int version = 0;
    if (!reader->ReadInt("MMVersion", version) || version == 0) {
        // Files of the older form: their interval and load settings are
        // not this form's.
        m_trendInterval = 100;
        ResetLoadSettings();
    }
    return true;
}

namespace scatter {

void RegisterMixtureMap()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kMixtureMapTypeName, [](IControlContainer* container) -> IControl* {
        auto* control = new CMixtureMapCtrl();
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterMixtureMap()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kMixtureMapTypeName);
}

} // namespace scatter
