/*
 * Turns one channel's samples in a time range into a power spectrum and draws it against the
 * control's axes. SetRange drops the former channel and spectrum; the channel is looked up by name
 * when first needed, and Recalculate transforms and smooths its samples between m_start and m_end.
 * Drawing and the lookups of bins and powers work on that stored spectrum, which is empty when
 * nothing could be computed. Notices from the range or the channel do not recompute anything
 * themselves: they flag the control and invalidate it.
 */
#include "histogram/fft/FFTTrace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/SampleWindow.h"
#include "data/markers/Range.h"
#include "histogram/fft/FFTAxis.h"
#include "histogram/fft/FFTControl.h"
#include "histogram/PlotTraceHelpers.h"
#include "histogram/fft/FFTProgressScreen.h"
#include "interfaces/notify/SubjectTypes.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedClip.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace {

constexpr DWORD kDestroyed = 0x4;
constexpr DWORD kRangeEvents = 0x4004;
constexpr DWORD kRangeChanged = 0x4000;
constexpr DWORD kChannelEvents = 0x1040C;
constexpr DWORD kChannelTitleChanged = 0x400;
constexpr DWORD kChannelDataChanged = 0x10000;

} // namespace

CFFTTrace::CFFTTrace(CFFTControl* control, const tstring& channelName)
    : m_control(control), m_channelName(channelName)
{
}

CFFTTrace::~CFFTTrace()
{
    // Both subjects were given this trace as their observer, so it has to leave them before it
    // goes.
    if (m_range) m_range->Unsubscribe(this, 0);
    if (m_channel) m_channel->Unsubscribe(this, 0);
}

void CFFTTrace::CopyFrom(CFFTTrace* other)
{
    m_control = other->m_control;
    m_channelName = other->m_channelName;
    m_visible = other->m_visible;
    // Goes through SetRange so that this trace subscribes for itself. The other's spectrum is not
    // copied: this one starts empty.
    SetRange(other->m_range, other->m_linkZoom);
}

void CFFTTrace::ForgetChannel()
{
    if (m_channel) m_channel->Unsubscribe(this, 0);
    m_channel = nullptr;
}

void CFFTTrace::SetRange(CRange* range, bool linkZoom)
{
    if (m_range) m_range->Unsubscribe(this, 0);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kRangeEvents);
    // The channel was found in the former range; GetChannel looks the name up again in the new
    // one.
    ForgetChannel();
    m_linkZoom = linkZoom;
    m_spectrum.clear();
    m_spectrumRate = 0;
    UpdateTimes();
}

void CFFTTrace::UpdateTimes()
{
    plot::TraceWindow(m_control, m_range, m_linkZoom, &m_start, &m_end);
}

CChannel* CFFTTrace::GetChannel()
{
    // A failed lookup leaves m_channel null, so the next call tries again.
    if (m_channel || !m_range) return m_channel;
    const CQualifiedName name(m_channelName.c_str());
    if (!name.IsValid()) return nullptr;
    m_channel = m_range->FindChannel(m_channelName);
    if (m_channel) m_channel->Subscribe(this, kChannelEvents);
    return m_channel;
}

bool CFFTTrace::GetDataArray(IFloatDataArray** array)
{
    *array = nullptr;
    CChannel* channel = GetChannel();
    if (!channel || !m_range) return false;
    // Producing the data may raise a change of it: not one to recompute for.
    channel->Unsubscribe(this, kChannelDataChanged);
    IDataArray* data = nullptr;
    if (channel->GetDataArray(m_range, &data) == 0 && data)
        data->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(array));
    // Gives up only the reference from GetDataArray; the one QueryInterface added goes to the
    // caller with *array.
    if (data) data->Release();
    channel->Subscribe(this, kChannelDataChanged);
    return *array != nullptr;
}

CFFTTrace::Span CFFTTrace::SpanOf(IFloatDataArray* array) const
{
    // The first sample after the start and the last one up to the end, both inclusive: 10 and 19
    // make 10 samples. In an array of 15 the last is cut to 14, which leaves 5. An end before the
    // first sample gives a count of 0.
    int first = array->GetSampleIndexAfter(m_start);
    if (first < 0) first = 0;
    int last = array->GetSampleIndex(m_end);
    const int count = static_cast<int>(array->GetCount());
    if (last >= count) last = count - 1;
    Span span;
    span.first = first;
    span.count = last >= first ? last - first + 1 : 0;
    return span;
}

unsigned CFFTTrace::CountSingleWindowSteps(int minPoints, int)
{
    platform::ComPtr<IFloatDataArray> array;
    if (!GetDataArray(&array)) return 0;
    const Span span = SpanOf(array.Get());
    // The same limit as in ComputeSingleWindow, so that no steps are announced for a spectrum that
    // will not be made.
    if (span.count <= 4) return 0;
    // The point count doubles from the minimum until it holds the samples: a minimum of 1000 with
    // 3000 samples goes to 2000, then 4000.
    return aflibFFT::CountSteps(FFTPointCount(minPoints > 0 ? minPoints : 1, span.count));
}

unsigned CFFTTrace::CountTransformSteps()
{
    switch (m_control->GetWindowMode()) {
    case 0:
        return CountSingleWindowSteps(m_control->GetMinSamplePts(), 0);
    case 1:
        return CountSingleWindowSteps(m_control->GetMinSamplePts(), m_control->GetWindowType());
    default:
        return 0; // several windows are not computed
    }
}

unsigned CFFTTrace::GetPendingSteps()
{
    // A spectrum already at hand needs no transform, so it adds nothing to the progress total.
    return m_spectrum.empty() ? CountTransformSteps() : 0;
}

void CFFTTrace::Recalculate(FFTProgressScreen* screen)
{
    // Cleared first: each early return further on then leaves an empty spectrum rather than one of
    // former data.
    m_spectrum.clear();
    m_spectrumRate = 0;
    switch (m_control->GetWindowMode()) {
    case 0:
        ComputeSingleWindow(m_control->GetMinSamplePts(), 0, screen);
        break;
    case 1:
        ComputeSingleWindow(m_control->GetMinSamplePts(), m_control->GetWindowType(), screen);
        break;
    default:
        break;
    }
}

void CFFTTrace::ComputeSingleWindow(int minPoints, int windowType, FFTProgressScreen* screen)
{
    platform::ComPtr<IFloatDataArray> array;
    if (!GetDataArray(&array)) return;
    const Span span = SpanOf(array.Get());
    if (span.count <= 4) return;
    if (screen) {
        tstring title = m_channel ? m_channel->GetTitle(false) : m_channelName;
        if (IsOverlay()) title += L" (overlay)";
        tstring text;
        text.Format(L"FFT processing %s", title.c_str());
        screen->SetText(text.c_str());
    }
    IUnit* dataUnit = array->GetUnit();
    IUnit* displayUnit = GetUnit();
    FFTSamples samples;
    samples.rate = array->GetRate();
    // Values go through SI from the data's unit to the channel's. With equal or unknown units
    // convert stays empty and the samples are used as they are.
    if (dataUnit && displayUnit && dataUnit != displayUnit)
        samples.convert = [dataUnit, displayUnit](float y) { return displayUnit->FromSI(dataUnit->ToSI(y)); };
    {
        // The transform reads the values and flags through this window, so it must run inside the
        // window's scope.
        const CSampleWindow window(array.Get(), static_cast<uint32_t>(span.first), static_cast<uint32_t>(span.count));
        samples.values = window.Values();
        samples.valid = window.Flags();
        samples.count = window.GetCount();
        ComputePowerSpectrum(samples, minPoints > 0 ? minPoints : 1, windowType, screen, m_spectrum);
    }
    m_spectrumRate = samples.rate;
    SmoothSpectrum(m_spectrum, m_control->GetSmoothFactor());
}

double CFFTTrace::GetSampleRate()
{
    platform::ComPtr<IFloatDataArray> array;
    return GetDataArray(&array) ? array->GetRate() : 0.0;
}

float CFFTTrace::GetNyquistFrequency()
{
    const double rate = GetSampleRate();
    // Without data or a usable rate the limit is still a positive number.
    return rate > 0 ? static_cast<float>(rate / 2) : 10.0f;
}

float CFFTTrace::GetFrequencyStep() const
{
    // Bins are evenly spaced, so the first gap stands for all of them; a single bin has none.
    return m_spectrum.size() < 2 ? 0.0f : m_spectrum[1].frequency - m_spectrum[0].frequency;
}

int CFFTTrace::GetSampleCount()
{
    platform::ComPtr<IFloatDataArray> array;
    return GetDataArray(&array) ? SpanOf(array.Get()).count : 0;
}

float CFFTTrace::GetPeakPower(float lowest, float highest, FFTProgressScreen* screen)
{
    if (m_spectrum.empty()) Recalculate(screen);
    if (m_spectrum.empty()) return 0.0f;
    int lo = 0, hi = static_cast<int>(m_spectrum.size()) - 1;
    // FindBin leaves the index alone when it fails; a limit outside the spectrum then falls back
    // to the end on its own side.
    if (!FindBin(lowest, &lo)) lo = 0;
    if (!FindBin(highest, &hi)) hi = static_cast<int>(m_spectrum.size()) - 1;
    float peak = 0;
    for (int i = lo; i <= hi; ++i) peak = std::max(peak, m_spectrum[i].power);
    // Power that is zero throughout gives 100, so a result of 0 is left to mean that there is no
    // spectrum.
    return peak == 0 ? 100.0f : peak;
}

// The rate is the one the spectrum was computed from: kept with it, so that
// drawing each column does not fetch the data again.
double CFFTTrace::SpectrumRate()
{
    return m_spectrum.empty() ? 0.0 : m_spectrumRate;
}

bool CFFTTrace::FindBin(float frequency, int* index)
{
    const double rate = SpectrumRate();
    // The rate is 0 for an empty spectrum, so this test must come before back() is read.
    if (rate <= 0 || frequency < 0 || frequency > m_spectrum.back().frequency) return false;
    const int count = static_cast<int>(m_spectrum.size());
    // N points give N/2 + 1 bins, so for an even N the factor 2·count − 2 is N again. With 513
    // bins and a rate of 2048, 5 Hz gives 5·1024/2048 = 2.5, hence bin 2 at 4 Hz.
    int i = static_cast<int>(std::floor(frequency * (2.0 * count - 2) / rate));
    // Bin frequencies are rounded to float, so the estimate can lie above the one asked for; the
    // loop then steps back.
    i = std::clamp(i, 0, count - 1);
    while (i > 0 && frequency < m_spectrum[i].frequency) --i;
    *index = i;
    return true;
}

bool CFFTTrace::GetPowerAt(float frequency, float* power)
{
    const double rate = SpectrumRate();
    if (rate <= 0 || frequency < 0 || frequency > m_spectrum.back().frequency) return false;
    const int count = static_cast<int>(m_spectrum.size());
    const int i = std::clamp(static_cast<int>(std::floor(frequency * (2.0 * count - 2) / rate)), 0, count - 1);
    // The two loops widen the estimate to the bins on either side of the frequency; on a bin's
    // exact frequency both stay on it.
    int lo = i, hi = i;
    while (lo > 0 && frequency < m_spectrum[lo].frequency) --lo;
    while (hi < count - 1 && frequency > m_spectrum[hi].frequency) ++hi;
    if (lo == hi || m_spectrum[hi].frequency == m_spectrum[lo].frequency) {
        *power = m_spectrum[hi].power;
    } else {
        // Linear between the two bins: with powers 10 at 4 Hz and 20 at 6 Hz, 5 Hz gives 20 + (5 −
        // 6)·10/2 = 15.
        const FFTPoint& a = m_spectrum[lo];
        const FFTPoint& b = m_spectrum[hi];
        *power = b.power + (frequency - b.frequency) * (b.power - a.power) / (b.frequency - a.frequency);
    }
    return true;
}

// Null when the channel is not found or has no descriptor; callers must allow for that.
IUnit* CFFTTrace::GetUnit()
{
    CChannel* channel = GetChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetUnit() : nullptr;
}

COLORREF CFFTTrace::GetColor(int output)
{
    return plot::MainTraceColor(m_control, GetChannel(), output);
}

// Only the channel name comes from the main trace; the overlay gets a range of its own through
// SetRange or CopyFrom.
CFFTOverlayTrace::CFFTOverlayTrace(CFFTControl* control, CFFTTrace* main)
    : CFFTTrace(control, main->GetChannelName()), m_main(main)
{
}

COLORREF CFFTOverlayTrace::GetColor(int output)
{
    return plot::OverlayTraceColor(GetControl(), plot::RangePort::Overlay, GetRange(), output);
}

COLORREF CFFTReferenceTrace::GetColor(int output)
{
    return plot::OverlayTraceColor(GetControl(), plot::RangePort::Reference, GetRange(), output);
}

void CFFTTrace::OnNotify(ISubject* subject, DWORD events)
{
    bool recompute = false;
    if (m_channel && subject == static_cast<ISubject*>(m_channel)) {
        // The channel is going away, so the pointer is just dropped; GetChannel may find a new one
        // of that name later.
        if (events & kDestroyed) m_channel = nullptr;
        recompute = (events & (kDestroyed | kChannelTitleChanged | kChannelDataChanged)) != 0;
    } else if (m_range && subject == static_cast<ISubject*>(m_range)) {
        if (events & kDestroyed) {
            // The channel was found through this range, so it is given up along with it.
            ForgetChannel();
            m_range = nullptr;
        }
        recompute = (events & (kDestroyed | kRangeChanged)) != 0;
    }
    if (recompute && m_control) {
        // The present spectrum stays in place until Recalculate replaces it.
        m_control->AddUpdateFlags(kFFTRecompute);
        m_control->Invalidate();
    }
}

void CFFTTrace::Draw(HDC dc, const RECT& rect, int output)
{
    if (m_spectrum.empty()) return;
    platform::ScopedRectClip clip(dc, RECT{rect.left, rect.top + 1, rect.right + 1, rect.bottom});
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, GetColor(output));
    platform::ScopedSelectObject usePen(dc, pen.Handle());
    platform::ScopedSelectObject noBrush(dc, ::GetStockObject(NULL_BRUSH));
    const CFFTAxis& xAxis = *m_control->GetXAxis();
    const CFFTAxis& yAxis = *m_control->GetYAxis();
    const int width = rect.right - rect.left - 2;
    const int height = rect.bottom - rect.top;
    // A power with no place on a log axis lies below the plot: the clip cuts it.
    auto rowOf = [&](float power) {
        int offset = 0;
        return yAxis.ValueToPixel(power, height, &offset) ? rect.bottom - offset : rect.bottom + 10000;
    };
    auto columnOf = [&](float frequency) {
        int offset = 0;
        // A frequency with no place on the axis goes far to the left, so the loop over the bins
        // passes it at once and does not stall there.
        return xAxis.ValueToPixel(frequency, width, &offset) ? rect.left + 1 + offset : rect.left - 10000;
    };
    int i = 0;
    if (!FindBin(xAxis.GetMin(), &i)) i = 0;
    const int count = static_cast<int>(m_spectrum.size());
    // The column of the first bin not yet drawn. Columns before it hold no bin and are
    // interpolated; from it on, bins are gathered by column.
    int next = rect.left + 1;
    bool drawing = false;
    POINT previous{0, 0};
    for (int x = rect.left + 1; x <= rect.right - 1; ++x) {
        // With bins at columns 10 and 14, columns 11 to 13 take interpolated powers and the line
        // has no gaps.
        if (x < next) {
            float power = 0;
            if (!GetPowerAt(xAxis.PixelToValue(x - rect.left - 1, width), &power)) {
                drawing = false;
                continue;
            }
            const int y = rowOf(power);
            // LineTo leaves out its end pixel, so a line's first point starts one row higher to be
            // visible at all.
            if (drawing)
                ::MoveToEx(dc, previous.x, previous.y, nullptr);
            else
                ::MoveToEx(dc, x, y - 1, nullptr);
            ::LineTo(dc, x, y);
            previous = {x, y};
            drawing = true;
            continue;
        }
        float lowest = FLT_MAX, highest = -FLT_MAX;
        bool taken = false;
        // Bins sharing a column are reduced to their extremes: powers 2, 9 and 5 become one
        // vertical bar from 9 to 2, so no peak is lost.
        while (i < count && columnOf(m_spectrum[i].frequency) <= x) {
            lowest = std::min(lowest, m_spectrum[i].power);
            highest = std::max(highest, m_spectrum[i].power);
            taken = true;
            ++i;
        }
        // After the last bin this stays at that bin's column; the columns that follow then take
        // nothing and the trace ends.
        next = columnOf(m_spectrum[std::min(i, count - 1)].frequency);
        if (!taken) {
            drawing = false;
            continue;
        }
        // Rows grow downwards, so the highest power has the smaller row.
        const int yMin = rowOf(lowest);
        const int yMax = rowOf(highest);
        if (yMin == yMax) {
            if (drawing)
                ::MoveToEx(dc, previous.x, previous.y, nullptr);
            else
                ::MoveToEx(dc, x, yMin - 1, nullptr);
            ::LineTo(dc, x, yMin);
        } else {
            if (drawing) {
                ::MoveToEx(dc, previous.x, previous.y, nullptr);
                ::LineTo(dc, x, (yMax + yMin) / 2);
            }
            ::MoveToEx(dc, x, yMax, nullptr);
            ::LineTo(dc, x, yMin);
        }
        // The next column joins at the bar's middle: rows 20 and 60 give 40.
        previous = {x, (yMax + yMin) / 2};
        drawing = true;
    }
}
