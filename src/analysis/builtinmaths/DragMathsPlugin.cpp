/*
 * Builds a speed and a distance for a drag run, correcting the speed where the driven wheels do
 * not show the car's real motion. Calculate first copies a speed from the configured list to the
 * output, then replaces stretches of it by integrated acceleration, integrates the distance, and
 * finally scales that distance to the nominal split lengths. The steps hand data on through the
 * published channels rather than through members, so their order matters. The splits come from a
 * range group named by the profile; without them both corrections are left out and the plain speed
 * and distance remain.
 */
#include "analysis/builtinmaths/DragMathsPlugin.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/DragPropPage.h"
#include "analysis/builtinmaths/FloatBuffer.h"
#include "analysis/profile/DelvarProfile.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/filters/SampleSpan.h"
#include "mathlang/items/IEditMathContext.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/functions/MathCallContext.h"
#include "platform/com/ComPtr.h"

using namespace builtinmaths;
using platform::ComPtr;

namespace {

constexpr const char* kCorrSpeed = "Corr Speed";
constexpr const char* kCorrDist = "Corr Dist";

constexpr OutputDescriptor kDescriptors[] = {
    {kCorrSpeed, "km/h", 1, 0, 0.0f, 0.0f},
    {kCorrDist, "m", 3, 0, 0.0f, 0.0f},
};
// This list and the descriptors are in different orders, so a position in one does not identify
// the same output in the other.
constexpr const char* kOutputs[] = {kCorrDist, kCorrSpeed};
constexpr CBuiltinMathsPlugin::Traits kTraits{IDS_BUILTIN_DRAG_NAME, IDS_BUILTIN_DRAG_SUMMARY, kDescriptors,
                                              std::size(kDescriptors), kOutputs, std::size(kOutputs)};

// Sample indexes limited to the array.
int Nearest(IDataArray* array, double time)
{
    // An empty array gives last = -1, and the result is then 0, which is not a valid index.
    // Callers must therefore still compare with the sample count.
    const int last = static_cast<int>(array->GetCount()) - 1;
    return std::clamp(array->GetNearestSampleIndex(time), 0, std::max(last, 0));
}

}  // namespace

CDragMathsPlugin::CDragMathsPlugin(CDelvarDragProfile* profile)
    : CBuiltinMathsPlugin(kProgId, kTraits), m_profile(profile), m_speedChannelList(DefaultSpeedChannels())
{
}

CDragMathsPlugin::~CDragMathsPlugin() = default;

tstring CDragMathsPlugin::GetParams()
{
    CSettingsWriter writer;
    // The length of the list precedes its names because the number of names varies. The fields
    // after it are found by position alone, so SetParams has to follow the same order.
    writer.Int(1).Int(static_cast<int>(m_speedChannelList.size()));
    for (const CQualifiedName& name : m_speedChannelList) writer.Name(name);
    writer.Int(m_alignSplits).Name(m_distanceSpeedChannel).Int(m_longGCorrection).Name(m_longGChannel);
    writer.Real(m_gSensorLag).Real(m_wheelAccelThreshold).Real(m_timeLimit).Int(m_straightLineWithoutG);
    return writer.Text();
}

void CDragMathsPlugin::SetParams(const tstring& params)
{
    CSettingsReader reader(params);
    reader.Int(0);
    reader.NameList(m_speedChannelList, DefaultSpeedChannels());
    m_alignSplits = reader.Bool(false);
    m_distanceSpeedChannel = reader.Name("Corr Speed");
    // An empty field switches the correction off, unlike a new plug-in.
    m_longGCorrection = reader.Bool(false);
    m_longGChannel = reader.Name("G Force Long");
    m_gSensorLag = reader.Real(0.0);
    m_wheelAccelThreshold = static_cast<float>(reader.Real(9.8));
    // Held in microseconds: 1500000 is the 1.5 that the settings page shows.
    m_timeLimit = reader.Real(1500000.0);
    m_straightLineWithoutG = reader.Bool(true);
}

bool CDragMathsPlugin::RunSettingsDialog(HWND parent, IEditMathContext* context)
{
    CDragPropPage dialog(this, context);
    return dialog.DoModal(parent) == IDOK;
}

bool CDragMathsPlugin::Calculate(const CMathEvalContext& context)
{
    CQualifiedName chosen;
    // The correction replaces the speed just put out and may add to its status text, so it runs
    // only after that speed was produced.
    if (ComputeDragSpeed(context, chosen)) ApplyWheelLiftCorrection(context);
    // The distance is integrated from m_distanceSpeedChannel. When that names "Corr Speed", it has
    // to see the speed after the correction above.
    if (ComputeDragDistance(context)) AlignDistanceWithSplits(context);
    if (chosen.IsValid()) FollowSpeedDisplayUnit(context, chosen, kCorrSpeed, {kCorrDist});
    return true;
}

std::vector<CRange*> CDragMathsPlugin::FindSplits(const CMathEvalContext& context) const
{
    CChannel* channel = context.GetChannel();
    CDataLayer* layer = channel ? channel->GetLayer() : nullptr;
    CRangeBlock* ranges = layer ? layer->GetRangeBlock() : nullptr;
    // Without a drag profile the name stays empty and no group is looked up; the callers take the
    // empty list as having no splits.
    const tstring name = m_profile ? m_profile->GetRuleGroupName(m_profile->GetSplitGroupName()) : tstring();
    CRangeGroup* group = ranges && !name.empty() ? ranges->FindRangeGroup(name) : nullptr;
    if (!group) return {};
    // Copies the pointers only; the ranges still belong to their group. Callers use the order as
    // it stands, taking the first entry as the start of the run and the last as its end.
    return std::vector<CRange*>(group->GetRanges().begin(), group->GetRanges().end());
}

bool CDragMathsPlugin::ComputeDragSpeed(const CMathEvalContext& context, CQualifiedName& chosen)
{
    CChannel* output = FindOutput(context, kCorrSpeed);
    if (!output) return false;
    ComPtr<IFloatDataArray> speed;
    tstring error;
    const int code = ReadFirstSpeed(context.GetRange(), m_speedChannelList, &speed, chosen, error);
    if (code != 0) {
        // A missing input gets a message about the whole list; other failures keep the text that
        // the read supplied.
        FailOutput(context, output, code == kInputMissing ? Text(IDS_BUILTIN_NO_SPEED_CHANNELS) : error);
        return false;
    }
    ComPtr<IFloatDataArray> result;
    if (!CreateFloatArray(speed.Get(), &result)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return false;
    }
    // The samples go into a new array so that the chosen channel's own data is not changed by
    // later steps.
    CopySamples(speed.Get(), result.Get());
    PutResult(context, output, result.Get(), "m/s", Text(IDS_BUILTIN_USING_CHANNEL, NameText(chosen)));
    return true;
}

void CDragMathsPlugin::ApplyWheelLiftCorrection(const CMathEvalContext& context)
{
    CChannel* output = FindOutput(context, kCorrSpeed);
    const std::vector<CRange*> splits = FindSplits(context);
    if (!m_longGCorrection || splits.empty() || !output) return;
    CRange* range = context.GetRange();
    ComPtr<IFloatDataArray> speed;
    tstring error;
    // If this speed cannot be read, the output simply keeps the uncorrected result.
    if (!GetInputArray(range, m_distanceSpeedChannel, "m/s", &speed, error)) return;
    ComPtr<IFloatDataArray> longG;
    if (!GetInputArray(range, m_longGChannel, "m/s/s", &longG, error)) {
        // An empty pointer from here on means a straight line in place of measured acceleration.
        longG.Reset();
        if (!m_straightLineWithoutG) {
            output->SetStatusText(output->GetStatusText() + Text(IDS_BUILTIN_NO_LONG_G));
            return;
        }
    }
    // The speed read may be another channel's own array: only "Corr Speed"
    // receives the correction.
    ComPtr<IFloatDataArray> corrected;
    if (!CreateFloatArray(speed.Get(), &corrected)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return;
    }
    CopySamples(speed.Get(), corrected.Get());

    const double runStart = splits.front()->GetStartTime();
    float sign = 1.0f;
    if (longG) {
        FloatBuffer g(longG.Get(), false);
        const int from = Nearest(longG.Get(), runStart);
        const int to = Nearest(longG.Get(), splits.back()->GetEndTime());
        double sum = 0.0;
        // The sensor may be mounted either way round. A run gains speed overall, so a negative sum
        // over the splits means that the readings must be negated.
        for (int i = from; i <= to && i < static_cast<int>(g.count); ++i) sum += g.values[i];
        sign = sum >= 0.0 ? 1.0f : -1.0f;
    }
    FloatBuffer v(corrected.Get(), true);
    const int n = static_cast<int>(v.count);
    // Needed before the indexes below are used, as Nearest returns 0 even for an empty array.
    if (n == 0) return;
    const int i0 = Nearest(corrected.Get(), runStart);
    const int i1 = std::min(Nearest(corrected.Get(), runStart + m_timeLimit), n - 1);
    // The wheel's acceleration and its rate of change (nine-point slopes)
    // are read inside the window only: they are worked out over it and the
    // samples their windows reach.
    const int lo = std::max(i0 - 8, 0);
    // A nine-point slope reaches four samples to each side and two in a row reach eight; hi is
    // exclusive, hence 9. With i0 = 100, i1 = 250 and enough samples, the slice runs from 92 to
    // 258 and sample 100 is found at a[8].
    const int hi = std::min(i1 + 9, n);
    // These are copies, so the slopes keep describing the measured wheel speed while the loop
    // below overwrites v.
    std::vector<float> slice(v.values + lo, v.values + hi), a(slice.size()), j(slice.size());
    std::vector<BYTE> valid(v.flags + lo, v.flags + hi), aValid(slice.size()), jValid(slice.size());
    const double period = corrected->GetPeriod();
    SampleSpan speedSpan{slice.data(), valid.data(), static_cast<uint32_t>(slice.size()), period};
    SampleSpan aSpan{a.data(), aValid.data(), static_cast<uint32_t>(a.size()), period};
    SampleSpan jSpan{j.data(), jValid.data(), static_cast<uint32_t>(j.size()), period};
    DerivativeOverPoints(speedSpan, aSpan, 9);
    DerivativeOverPoints(aSpan, jSpan, 9);
    const double dt = period;
    std::optional<TimedReader> gAt;
    if (longG) gAt.emplace(corrected.Get(), longG.Get(), m_gSensorLag);
    // The run is taken to start with the wheel speed unusable, so integration begins at i0 without
    // waiting for the threshold. From here on s is the first sample of the current stretch.
    bool lifted = true;
    int s = i0;
    float gPrevious = 0.0f;
    // Before the window there is no rate of change: with 0 the window's
    // first sample can never end the lift.
    float jerkPrevious = 0.0f;
    for (int i = i0; i <= i1; ++i) {
        // Stands in when there is no G channel. A constant acceleration raises the speed by equal
        // steps, and the linear adjustment at the end of the stretch keeps it a straight line.
        float g = 2.0f;
        if (gAt) {
            float value = 0.0f;
            gAt->At(static_cast<uint32_t>(i), value);
            g = sign * value;
        }
        // Wheel acceleration below the threshold starts a new stretch at this sample; while a
        // stretch is already running, s must stay where it is.
        if (a[i - lo] < m_wheelAccelThreshold) {
            if (!lifted) {
                lifted = true;
                s = i;
            }
        } else if (lifted && j[i - lo] < 0.0f && j[i - lo] > jerkPrevious && i > s) {
            // The stretch ends where the acceleration is at or above the threshold and its rate of
            // change is negative but rising again. The test i > s also keeps the division below
            // from dividing by zero.
            lifted = false;
            // The gap between the wheel speed here and the last integrated speed is spread over
            // the stretch. With s = 10, i = 14 and a gap of 2, the slope is 0.5 and samples 10 to
            // 13 gain 0, 0.5, 1 and 1.5, which leads up to the wheel speed at 14.
            const float slope = (v.values[i] - v.values[i - 1]) / static_cast<float>(i - s);
            for (int k = s; k < i; ++k) v.values[k] += static_cast<float>(k - s) * slope;
        }
        // The first sample of the log has no earlier speed to integrate from.
        if (lifted && i > 0) {
            // Trapezoidal rule: the mean of the previous and present acceleration times the sample
            // period, added to the previous speed.
            const float next = static_cast<float>(v.values[i - 1] + (g + gPrevious) * dt / 2.0);
            // The car is taken not to roll backwards, so a negative reading cannot pull the speed
            // below 0.
            v.values[i] = std::max(next, 0.0f);
        }
        gPrevious = g;
        jerkPrevious = j[i - lo];
    }
    // The buffer is given up before the array's unit is set and the array is passed on.
    v.Release();
    if (IUnit* unit = FindProfileUnit(context, "m/s")) corrected->SetUnit(unit);
    ReplaceResult(context, output, corrected.Get());
}

bool CDragMathsPlugin::ComputeDragDistance(const CMathEvalContext& context)
{
    CChannel* output = FindOutput(context, kCorrDist);
    return output && IntegrateSpeed(context, output, m_distanceSpeedChannel);
}

void CDragMathsPlugin::AlignDistanceWithSplits(const CMathEvalContext& context)
{
    CChannel* output = FindOutput(context, kCorrDist);
    const std::vector<CRange*> splits = FindSplits(context);
    if (splits.empty() || !output) return;
    ComPtr<IFloatDataArray> distance;
    tstring error;
    if (!GetInputArray(context.GetRange(), CQualifiedName(kCorrDist), "m", &distance, error)) {
        FailOutput(context, output, error);
        return;
    }
    // Created only after the last early return, so no path leaves it unattached.
    auto* record = new CDragStretchInfo(m_alignSplits);
    {
        // Writing is requested only when aligning. Otherwise the loop just measures the splits for
        // the record.
        FloatBuffer v(distance.Get(), m_alignSplits);
        const int n = static_cast<int>(v.count);
        const double t0 = splits.front()->GetStartTime();
        int index = Nearest(distance.Get(), t0);
        float base = index > 0 && index < n ? v.values[index] : 0.0f;
        // The nearest sample set above is only the fallback; the value at the exact time is
        // preferred, since a split rarely begins on a sample.
        distance->GetValueAtTime(t0, base);
        float previousNominal = 0.0f;
        for (CRange* split : splits) {
            const double te = split->GetEndTime();
            CMarker* end = split->GetEndMarker();
            const auto* carried = end ? static_cast<const float*>(end->GetUserData()) : nullptr;
            // The end marker's user data, if present, must point to a float holding the distance
            // from the start. Without it the nominal distance does not advance, so the expected
            // length is 0 and the split is not scaled.
            const float nominal = carried ? *carried : previousNominal;
            const float expected = nominal - previousNominal;
            const int endIndex = Nearest(distance.Get(), te);
            float dEnd = endIndex < n ? v.values[endIndex] : 0.0f;
            distance->GetValueAtTime(te, dEnd);
            const float measured = dEnd - base;
            // A split that measured nothing (or names no distance) gives no
            // factor: it stays as measured.
            const bool align = m_alignSplits && measured > 0.0f && expected > 0.0f;
            if (align) {
                // With base 2, an end at 100 and a nominal length of 100, the measured length is
                // 98. The factor 100 / 98 stretches the split about its start, so its end moves to
                // 102.
                const float factor = expected / measured;
                for (int k = index + 1; k <= endIndex && k < n; ++k) v.values[k] = base + (v.values[k] - base) * factor;
                // In the same example the shift is 100 + 2 - 100 = 2. Adding it to the samples
                // after the split keeps the distance continuous.
                const float shift = expected + base - dEnd;
                for (int k = endIndex + 1; k < n; ++k) v.values[k] += shift;
            }
            record->AddSplit({previousNominal, nominal, measured});
            index = endIndex;
            // The next split starts from the moved end (102 in the example), or from the measured
            // end if nothing was scaled.
            base = align ? base + expected : dEnd;
            previousNominal = nominal;
        }
    }
    // Unless aligning, the distance already put out stands and only the record is added.
    if (m_alignSplits) PutResult(context, output, distance.Get(), "m", Text(IDS_BUILTIN_SPLITS_ALIGNED));
    output->SetAttachment(record);
}
