/*
 * Runs a histogram of damper velocities on an axis symmetric about zero and keeps statistics for
 * each trace beside it. Largest speed, bin width and high/low boundary are each held twice, in mm
 * and in inches, and the first trace's channel decides which set applies. The speed and width
 * setters end in ApplyVelocityAxis, which fits the axis and announces the change. On a recount
 * UpdateLayout adds the default channels if that is still due, lets the base class lay out, then
 * fills the statistics that the key draws.
 */
#include "histogram/suspension/SuspensionHistoControl.h"

#include <algorithm>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "display/bands/ColorBand.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "histogram/PlotDrawing.h"
#include "histogram/suspension/SuspensionHistoPages.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Brush.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {

constexpr int kDisplayName = 11058;
constexpr int kNameFormat = 12920;
constexpr int kLabelStep = 5;
constexpr UINT kPropertiesTitle = 6190;
constexpr int kHelpId = 34;
// The suspension maths' damper velocities, in the order a new histogram
// takes them.
constexpr const wchar_t* kDefaultChannels[] = {L"Damper Vel Rear", L"Damper Vel Front", L"Damper Vel RR",
                                               L"Damper Vel RL",   L"Damper Vel FR",    L"Damper Vel FL"};

// One table shared by all histograms of this type. It is not owned: whoever passes it to
// SetMathsPages must keep it alive while it is set. Null means there are no extra pages and no
// callback.
const CSuspensionHistoControl::MathsPages* g_mathsPages = nullptr;

bool IsFinite(float value)
{
    return std::isfinite(value);
}

// A boundary or sum carried from one unit to another through SI.
float Convert(float value, IUnit* from, IUnit* to)
{
    // With a unit missing, or the same one on both sides, the value passes unchanged. Otherwise 50
    // mm/s, for example, becomes 0.05 in SI and stays 0.05 if the target is m/s.
    if (!from || !to || from == to) return value;
    return to->FromSI(from->ToSI(value));
}

} // namespace

CSuspensionHistoControl::CSuspensionHistoControl()
{
    CEvenWidthBandAxis* axis = GetBinAxis();
    axis->SetBandMode(0);
    // Centred bands put zero in the middle of a band instead of on an edge; DrawPlotExtras relies
    // on this for its zero line.
    axis->SetCentredBands(true);
    axis->SetLessMinBand(false);
    axis->SetGreaterMaxBand(false);
    axis->SetBandWidth(kBinWidthMm);
    axis->SetDataRange(-kMaxSpeedMm, kMaxSpeedMm);
    // Mode 1 gives each trace its own tile. The key code tests for the same number when it counts
    // rows and finds traces.
    SetTileMode(1);
    CHistoSettings& settings = GetSettings();
    settings.SetXScaleMode(1);
    settings.SetStyle(kBar);
    settings.SetBinLabelStep(kLabelStep);
}

tstring CSuspensionHistoControl::GetTypeDisplayName()
{
    return LoadResourceString(kDisplayName);
}

tstring CSuspensionHistoControl::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

int CSuspensionHistoControl::ShowProperties(HWND owner)
{
    return AfterProperties(CHistoControl::ShowProperties(owner));
}

int CSuspensionHistoControl::ShowPropertiesAtFirstPage(HWND owner)
{
    return AfterProperties(CHistoControl::ShowPropertiesAtFirstPage(owner));
}

// The maths settings may have changed: the damper velocities follow them.
int CSuspensionHistoControl::AfterProperties(int result)
{
    // The callback needs a confirmed dialog, a table and a filled entry in it. The dialog's result
    // goes back to the caller unchanged either way.
    if (result == IDOK && g_mathsPages && g_mathsPages->confirmed) g_mathsPages->confirmed(this);
    return result;
}

bool CSuspensionHistoControl::AcceptsChannel(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    IQuantity* quantity = descriptor ? descriptor->GetQuantity() : nullptr;
    // The quantity decides, not the unit the channel is shown in. A channel without a descriptor
    // or quantity is refused before the base class is asked.
    return quantity && quantity->GetSymbol() == "m/s" && CHistoControl::AcceptsChannel(channel);
}

bool CSuspensionHistoControl::IsImperialChannel(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    IUnit* unit = descriptor ? descriptor->GetUnit() : nullptr;
    // Only in/s counts, in upper or lower case. Every other unit, and a missing one, falls to the
    // mm settings.
    return unit && _stricmp(unit->GetSymbol().c_str(), "in/s") == 0;
}

bool CSuspensionHistoControl::IsImperial()
{
    CRange* range = GetWorkingRange();
    // Without a range or traces the histogram counts as metric, so the mm settings apply until a
    // first channel can be found.
    if (!range || GetTraces().empty()) return false;
    tstring name;
    GetTraces().front()->GetChannelName().GetName(name);
    return IsImperialChannel(range->FindChannel(name));
}

void CSuspensionHistoControl::SetMathsPages(const MathsPages* pages)
{
    g_mathsPages = pages;
}

void CSuspensionHistoControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    // The channels page is made first because the display page needs its pointer. Pages from the
    // hook table come last.
    auto* channels = new CSuspensionHistoChannelsPP(this);
    dialog->AddPage(channels);
    dialog->AddPage(new CSuspensionHistoDisplayPP(this, channels));
    if (g_mathsPages && g_mathsPages->add) g_mathsPages->add(this, dialog);
    dialog->SetLabel(FormatResourceString(kPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kHelpId);
}

float CSuspensionHistoControl::GetHiLoSpeed()
{
    return IsImperial() ? m_hiLoSpeedIn : m_hiLoSpeedMm;
}

void CSuspensionHistoControl::SetBumpPositive(bool positive)
{
    if (positive == m_bumpPositive) return;
    m_bumpPositive = positive;
    Invalidate();
}

void CSuspensionHistoControl::SetMaxSpeed(float& setting, float value)
{
    // The sign is dropped, so -300 is stored as 300. NaN and infinity are refused, and an
    // unchanged value skips the axis work.
    const float speed = std::fabs(value);
    if (!IsFinite(speed) || speed == setting) return;
    setting = speed;
    ApplyVelocityAxis();
}

// A width that is not above 0 would give no bins (and divide by nothing):
// the setting keeps what it had.
void CSuspensionHistoControl::SetBinWidth(float& setting, float value)
{
    // NaN compares false with everything, so the test against 0 would let it through; IsFinite is
    // what stops it.
    if (!IsFinite(value) || value <= 0 || value == setting) return;
    setting = value;
    ApplyVelocityAxis();
}

void CSuspensionHistoControl::SetHiLoSpeed(float& setting, float value)
{
    // The boundary is cut to the end of the current axis: 400 on an axis that ends at 300 becomes
    // 300. The bins do not depend on it, so UpdateBinRange is not needed afterwards.
    const float speed = std::min(std::fabs(value), GetBinAxis()->GetDataMax());
    if (!IsFinite(speed) || speed == setting) return;
    setting = speed;
    OnAxisChanged();
    Invalidate();
}

void CSuspensionHistoControl::ApplyVelocityAxis()
{
    // The axis is fitted first, so that whatever reacts to OnAxisChanged already sees the new
    // bins.
    UpdateBinRange();
    OnAxisChanged();
    Invalidate();
}

// The axis from -M to M, M the largest speed rounded up to whole bins.
void CSuspensionHistoControl::UpdateBinRange()
{
    const bool imperial = IsImperial();
    const float width = imperial ? m_binWidthIn : m_binWidthMm;
    const float speed = imperial ? m_maxSpeedIn : m_maxSpeedMm;
    // Example: width 20 and speed 290 give 14.5 bins, rounded up to 15, so the axis runs from -300
    // to 300. The division relies on SetBinWidth refusing widths of 0 or less.
    const float maximum = width * std::ceil(speed / width);
    CEvenWidthBandAxis* axis = GetBinAxis();
    // Width and range are set only when they differ, so a repeated call leaves a fitting axis
    // untouched.
    if (axis->GetBandWidth() != width) axis->SetBandWidth(width);
    if (axis->GetDataMax() != maximum || axis->GetDataMin() != -maximum) axis->SetDataRange(-maximum, maximum);
}

void CSuspensionHistoControl::UpdateLayout()
{
    // Kept in a local, so that the second test does not depend on what the base class leaves in
    // the flags.
    const bool recount = (GetUpdateFlags() & (kHistoRecount | kHistoOverlays | kHistoSettings)) != 0;
    // Defaults go in before the base class runs, so that its layout and the statistics after it
    // already include them.
    if (recount && !m_channelsAdded) AddDefaultChannels();
    CHistoControl::UpdateLayout();
    if (recount) ComputeStatistics();
}

void CSuspensionHistoControl::AddDefaultChannels()
{
    CRange* range = GetWorkingRange();
    if (!range) return;   // tried again at the next update
    for (const wchar_t* name : kDefaultChannels) {
        CChannel* channel = range->FindChannel(name);
        IDataArray* data = nullptr;
        // A default is taken only if the range has the channel and the channel has data there. The
        // array is fetched just for this test, which is why its reference is released at once.
        if (!channel || channel->GetDataArray(range, &data) != 0 || !data) continue;
        data->Release();
        AddChannel(name);
    }
    // Set even when none of the names was found. From then on the defaults are not added again, so
    // a channel the user removes does not come back.
    m_channelsAdded = true;
}

void CSuspensionHistoControl::ComputeStatistics()
{
    // The list is rebuilt with one entry per trace in trace order, because the key looks entries
    // up by trace index. A trace without data still gets a default entry, or the later ones would
    // shift.
    m_statistics.clear();
    CRange* range = GetWorkingRange();
    const double start = range ? range->GetStartTime() : 0, end = range ? range->GetEndTime() : 0;
    const float boundary = GetHiLoSpeed();
    for (const auto& trace : GetTraces()) {
        SuspensionStats stats;
        platform::ComPtr<IFloatDataArray> data;
        if (range && trace->GetDataArray(&data) && data) {
            platform::ComPtr<IFloatDataArray> gate;
            // Without a valid gating channel the gate stays null, and TallyStretch then counts
            // every valid sample.
            if (GetGatingChannelName().IsValid()) trace->GetGatingData(GetGatingChannelName(), &gate);
            IUnit* display = trace->GetUnit();
            IUnit* stored = data->GetUnit();
            const SampleSpan span = SpanOfWindow(data.Get(), start, end);
            CSampleBlockReader<float> reader(data.Get());
            // A span reaching past the reader's last sample is not read at all; the trace keeps
            // its default statistics. The boundary is converted once to the stored unit, which
            // spares converting each sample.
            if (span.last < static_cast<int>(reader.GetCount()))
                stats = ComputeSuspensionStats(reader, span, Convert(boundary, display, stored), data.Get(), gate.Get());
            // The averages come back in the stored unit and are shown in the display unit. The
            // shares are percentages and need no conversion.
            stats.negativeAverage = Convert(stats.negativeAverage, stored, display);
            stats.positiveAverage = Convert(stats.positiveAverage, stored, display);
        }
        m_statistics.push_back(stats);
    }
}

void CSuspensionHistoControl::CycleStyle()
{
    // Any style other than bars, not just lines, switches back to bars.
    GetSettings().SetStyle(GetSettings().GetStyle() == kBar ? kLine : kBar);
}

COLORREF CSuspensionHistoControl::GetBarColor(CHistoTrace* trace, int bin, int output)
{
    const COLORREF colour = CHistoControl::GetBarColor(trace, bin, output);
    CColorBand* band = GetBinAxis()->GetBand(bin);
    if (!band) return colour;
    float low = 0, high = 0;
    band->GetRange(low, high);
    return IsHighSpeedBin(low, high, GetHiLoSpeed()) ? LightenedBinColour(colour) : colour;
}

// The low-speed zone, -boundary to +boundary, shaded behind the grid and
// bars.
void CSuspensionHistoControl::DrawGrid(HDC dc, const RECT& rect, int output)
{
    const CEvenWidthBandAxis* axis = GetBinAxis();
    const double low = axis->GetBandsMin(), high = axis->GetBandsMax();
    // An axis without extent would divide by zero below, so the zone is skipped and only the grid
    // is drawn.
    if (high - low > 0) {
        const double width = rect.right - rect.left, boundary = GetHiLoSpeed();
        // Example: an axis from -300 to 300 across 600 pixels with a boundary of 50 puts the left
        // edge at 250 and the right at 352, counted from rect.left. The right edge includes 2
        // extra pixels, and FillRect leaves out the right and bottom edges themselves.
        const RECT zone{rect.left - static_cast<LONG>(std::lround((low + boundary) * width / (high - low))), rect.top + 1,
                        rect.left - static_cast<LONG>(std::lround((low - boundary) * width / (high - low))) + 2,
                        rect.bottom + 1};
        const platform::Brush brush = platform::Brush::Solid(GetKindColor(kCptDataRangeBackground, output));
        ::FillRect(dc, &zone, brush.Handle());
    }
    CHistoControl::DrawGrid(dc, rect, output);
}

// The zero line through the middle bin, after the bars.
void CSuspensionHistoControl::DrawPlotExtras(HDC dc, const RECT& rect, int output)
{
    const int bins = GetBinAxis()->GetBandCount();
    if (bins <= 0) return;
    const double width = rect.right - rect.left;
    // The integer division picks the middle of an odd count: 31 bins over 620 pixels are 20 wide,
    // and 15.5 of them end at 310.
    const int x = rect.left + static_cast<int>(std::lround(width / bins * (bins / 2 + 0.5)));
    platform::Pen pen = plot::DottedPen(GetKindColor(kCptDataForeground2, output));
    // Declared after the pen and so destroyed before it: the old pen is back in the DC by the time
    // this one is deleted.
    platform::ScopedSelectObject selected(dc, pen.Handle());
    plot::Line(dc, x, rect.top + 1, x, rect.bottom);
}

void CSuspensionHistoControl::Save(IChunkWriter* writer)
{
    CHistoControl::Save(writer);
    writer->WriteInt("SuspVersion", 1);
    writer->WriteBool("BumpPositive", m_bumpPositive);
    // Both unit sets are saved whichever is in use, so a first channel in the other unit finds its
    // own values after loading.
    writer->WriteFloat("MaxSpeed_in", m_maxSpeedIn);
    writer->WriteFloat("MaxSpeed_mm", m_maxSpeedMm);
    writer->WriteFloat("BinWidth_in", m_binWidthIn);
    writer->WriteFloat("BinWidth_mm", m_binWidthMm);
    writer->WriteFloat("HiLoSpeed_in", m_hiLoSpeedIn);
    writer->WriteFloat("HiLoSpeed_mm", m_hiLoSpeedMm);
}

bool CSuspensionHistoControl::Load(IChunkReader* reader)
{
    // A loaded component keeps exactly its saved traces.
    m_channelsAdded = true;
    if (!CHistoControl::Load(reader)) return false;
    bool flag = false;
    if (reader->ReadBool("BumpPositive", flag)) SetBumpPositive(flag);
    // Order matters: the HiLo setters cut their value to the axis as it stands, so speeds and
    // widths, which shape it, come first.
    const struct {
        const char* key;
        void (CSuspensionHistoControl::*set)(float);
    } settings[] = {
        {"MaxSpeed_in", &CSuspensionHistoControl::SetMaxSpeedIn}, {"MaxSpeed_mm", &CSuspensionHistoControl::SetMaxSpeedMm},
        {"BinWidth_in", &CSuspensionHistoControl::SetBinWidthIn}, {"BinWidth_mm", &CSuspensionHistoControl::SetBinWidthMm},
        {"HiLoSpeed_in", &CSuspensionHistoControl::SetHiLoSpeedIn},
        {"HiLoSpeed_mm", &CSuspensionHistoControl::SetHiLoSpeedMm},
    };
    for (const auto& [key, set] : settings) {
        float value = 0;
        // A missing key leaves the setting as it was, and the setters apply the same checks to
        // saved numbers as to typed ones.
        if (reader->ReadFloat(key, value)) (this->*set)(value);
    }
    // The base read its own axis: the velocity axis holds again.
    ApplyVelocityAxis();
    return true;
}

namespace histo {

void RegisterSuspensionHistogram()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kSuspensionHistoTypeName,
                        [](IControlContainer* container) -> IControl* {
                            auto* control = new CSuspensionHistoControl();
                            // The reference is taken before the control is used or handed out, so
                            // the caller receives it already counted.
                            control->AddRef();
                            control->SetWorksheet(container);
                            return control;
                        });
}

void UnregisterSuspensionHistogram()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kSuspensionHistoTypeName);
}

} // namespace histo
