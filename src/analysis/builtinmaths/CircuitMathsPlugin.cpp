/*
 * Calculates a corrected speed and two corrected distances for a circuit, and saves and restores
 * the settings that control them. Calculate first makes the speed from the faster of two wheel
 * channels or from the first usable channel in a list, then optionally repairs it under braking
 * with longitudinal acceleration, and then computes the unstretched and stretched distances. That
 * order matters because later stages read what earlier ones stored. GetParams and SetParams
 * exchange the settings as a sequence of fields without names, so the two must stay in step.
 */
#include "analysis/builtinmaths/CircuitMathsPlugin.h"

#include <algorithm>

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/CircuitMathDialog.h"
#include "analysis/builtinmaths/FloatBuffer.h"
#include "data/ChannelBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/items/IEditMathContext.h"
#include "mathlang/functions/MathCallContext.h"
#include "platform/com/ComPtr.h"

using namespace builtinmaths;
using platform::ComPtr;

namespace {

// These names both declare the outputs and find them again during calculation, so a change has to
// be made here rather than at a use.
constexpr const char* kCorrSpeed = "Corr Speed";
constexpr const char* kCorrDist = "Corr Dist";
constexpr const char* kCorrDistUnstretched = "Corr Dist (Unstretched)";

constexpr OutputDescriptor kDescriptors[] = {
    {kCorrSpeed, "km/h", 1, 0, 0.0f, 0.0f},
    {kCorrDist, "m", 0, 0, 0.0f, 0.0f},
    {kCorrDistUnstretched, "m", 0, 0, 0.0f, 0.0f},
};
constexpr const char* kOutputs[] = {kCorrDist, kCorrSpeed, kCorrDistUnstretched};
constexpr CBuiltinMathsPlugin::Traits kTraits{IDS_BUILTIN_CIRCUIT_NAME, IDS_BUILTIN_CIRCUIT_SUMMARY, kDescriptors,
                                              std::size(kDescriptors), kOutputs, std::size(kOutputs)};

}  // namespace

CCircuitMathsPluginBase::CCircuitMathsPluginBase(const char* progId, CDelvarTrackProfile* profile, bool canStretch,
                                                 int helpId)
    : CBuiltinMathsPlugin(progId, kTraits), m_profile(profile), m_speedChannelList(DefaultSpeedChannels()),
      m_canStretch(canStretch), m_helpId(helpId)
{
}

// Runs the dialog modally. Its pages write to this object when applied, so settings can have
// changed through the Apply button even when the result is false.
bool CCircuitMathsPluginBase::RunSettingsDialog(HWND parent, IEditMathContext* context)
{
    CCircuitMathDialog dialog(this, context);
    dialog.SetSpeedPage(new CCircuitSpeedPP(this));
    dialog.SetDistancePage(new CCircuitDistPP(this));
    dialog.SetLabel(LoadResourceString(IDS_BUILTIN_CORRECTED_CAPTION).c_str());
    dialog.SetHelpId(m_helpId);
    return dialog.DoModal(parent) == IDOK;
}

CCircuitMathsPluginBase::~CCircuitMathsPluginBase() = default;

void CCircuitMathsPluginBase::ResetSpeedChannelList()
{
    m_speedChannelList = DefaultSpeedChannels();
}

void CCircuitMathsPluginBase::GetChannelNames(std::vector<CQualifiedName>& names)
{
    names.clear();
    // The two distances come as a pair: the unstretched one has to exist whenever "Corr Dist" is
    // wanted.
    if (m_distanceEnabled) {
        names.emplace_back(kCorrDist);
        names.emplace_back(kCorrDistUnstretched);
    }
    if (m_speedEnabled) names.emplace_back(kCorrSpeed);
}

void CCircuitMathsPluginBase::CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    // The base class creates the channels, so it has to run before the lookup below can find one.
    CDefaultMathsPlugin::CreateChannels(descriptors, channels);
    // Still calculated ("Corr Dist" is made from it), but not offered.
    CChannel* unstretched = nullptr;
    if (channels && channels->FindChannel(CQualifiedName(kCorrDistUnstretched), &unstretched) && unstretched)
        unstretched->SetEnabled(false);
}

tstring CCircuitMathsPluginBase::GetParams()
{
    // Fields are identified by position alone. The list is written as a count followed by that
    // many names, so its length can vary without upsetting the fields after it.
    CSettingsWriter writer;
    writer.Int(1).Int(m_useFastest).Int(m_useList).Name(m_speedChannel1).Name(m_speedChannel2);
    writer.Int(static_cast<int>(m_speedChannelList.size()));
    for (const CQualifiedName& name : m_speedChannelList) writer.Name(name);
    writer.Int(m_longGCorrection).Name(m_longGChannel).Real(m_brakeGThreshold).Real(m_gSensorLag);
    writer.Real(m_speedCorrectionThreshold).Name(m_distanceSpeedChannel).Int(m_stretchLaps);
    writer.Real(m_maxStretchPercent).Int(m_speedEnabled).Int(m_distanceEnabled);
    return writer.Text();
}

void CCircuitMathsPluginBase::SetParams(const tstring& params)
{
    CSettingsReader reader(params);
    // Steps over the leading 1 that GetParams writes; its value is not used. The reads below
    // follow the order of the writes, and each argument is the default for a field that the text
    // does not supply.
    reader.Int(0);
    m_useFastest = reader.Bool(true);
    m_useList = reader.Bool(true);
    m_speedChannel1 = reader.Name("Wheel Speed FL");
    m_speedChannel2 = reader.Name("Wheel Speed FR");
    reader.NameList(m_speedChannelList, DefaultSpeedChannels());
    m_longGCorrection = reader.Bool(false);
    m_longGChannel = reader.Name("G Force Long");
    m_brakeGThreshold = static_cast<float>(reader.Real(-1.0));
    m_gSensorLag = reader.Real(0.0);
    m_speedCorrectionThreshold = static_cast<float>(reader.Real(0.5));
    m_distanceSpeedChannel = reader.Name("Corr Speed");
    m_stretchLaps = reader.Bool(true);
    // Older settings without the limit refuse every lap.
    m_maxStretchPercent = static_cast<float>(reader.Real(-1.0));
    m_speedEnabled = reader.Bool(true);
    m_distanceEnabled = reader.Bool(true);
}

// Returns true even if a stage fails, since problems are reported on the output concerned. The
// distances are attempted whatever happened to the speed, as they may be set to use another
// channel.
bool CCircuitMathsPluginBase::Calculate(const CMathEvalContext& context)
{
    CQualifiedName chosen;
    // The correction runs only on a speed calculated in this pass, and before the distances so
    // that they can use the repaired values.
    if (ComputeCorrectedSpeed(context, chosen)) ApplyLongGCorrection(context);
    ComputeUnstretchedDistance(context);
    ComputeStretchedDistance(context);
    if (chosen.IsValid()) FollowSpeedDisplayUnit(context, chosen, kCorrSpeed, {kCorrDistUnstretched, kCorrDist});
    return true;
}

// Fills "Corr Speed" and reports in chosen which input it came from. False means there is no new
// speed, either because the output is off or absent or because an input failed, in which case the
// output carries the reason.
bool CCircuitMathsPluginBase::ComputeCorrectedSpeed(const CMathEvalContext& context, CQualifiedName& chosen)
{
    CChannel* output = m_speedEnabled ? FindOutput(context, kCorrSpeed) : nullptr;
    if (!output) return false;
    CRange* range = context.GetRange();
    ComPtr<IFloatDataArray> first;
    ComPtr<IFloatDataArray> second;
    bool fastest = false;
    tstring error;
    if (m_useFastest) {
        tstring error1, error2;
        const int c1 = ReadInputArray(range, m_speedChannel1, "m/s", &first, error1);
        const int c2 = ReadInputArray(range, m_speedChannel2, "m/s", &second, error2);
        if (c1 == 0 && c2 == 0) {
            fastest = true;
        } else if (c1 == kInputMissing || c2 == kInputMissing) {
            if (!m_useList) {
                FailOutput(context, output,
                           Text(IDS_BUILTIN_BOTH_CHANNELS_MISSING, NameText(m_speedChannel1), NameText(m_speedChannel2)));
                return false;
            }
        } else {
            FailOutput(context, output, c1 == kInputNotConvertible ? error1 : error2);
            return false;
        }
    }
    if (!fastest) {
        // One of the two reads may have succeeded, so its array is dropped before first is reused
        // for the list's channel.
        first.Reset();
        second.Reset();
        const int code = ReadFirstSpeed(range, m_speedChannelList, &first, chosen, error);
        if (code != 0) {
            FailOutput(context, output, code == kInputMissing ? Text(IDS_BUILTIN_NO_SPEED_CHANNELS) : error);
            return false;
        }
    } else {
        // The display unit later follows the first wheel channel, even where the second supplies
        // the faster samples.
        chosen = m_speedChannel1;
    }
    ComPtr<IFloatDataArray> result;
    if (!CreateFloatArray(first.Get(), &result)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return false;
    }
    if (fastest) {
        FloatBuffer source(first.Get(), false);
        FloatBuffer target(result.Get(), true);
        // The output is laid out like the first channel, so the second is looked up by the
        // output's sample index through a reader instead of being indexed directly.
        TimedReader secondAt(result.Get(), second.Get());
        const uint32_t count = std::min(source.count, target.count);
        for (uint32_t i = 0; i < count; ++i) {
            float other = 0.0f;
            const bool otherValid = secondAt.At(i, other);
            const bool firstValid = source.flags[i] != 0;
            if (!firstValid && !otherValid) continue;
            // A sample needs just one valid input. With 60.0 and 62.5 the result is 62.5; if the
            // second is invalid it is 60.0; if both are, the sample is skipped and its flag is not
            // set.
            target.values[i] = !otherValid ? source.values[i] : !firstValid ? other : std::max(source.values[i], other);
            target.flags[i] = 1;
        }
    } else {
        CopySamples(first.Get(), result.Get());
    }
    const tstring text = fastest ? Text(IDS_BUILTIN_USING_FASTEST, NameText(m_speedChannel1), NameText(m_speedChannel2))
                                 : Text(IDS_BUILTIN_USING_CHANNEL, NameText(chosen));
    PutResult(context, output, result.Get(), "m/s", text);
    return true;
}

// Replaces speed lost to braking wheels with an estimate integrated from long G, then spreads out
// the remaining error over each braking stretch. If an input cannot be read, the speed already
// stored stays in place.
void CCircuitMathsPluginBase::ApplyLongGCorrection(const CMathEvalContext& context)
{
    CChannel* output = m_longGCorrection ? FindOutput(context, kCorrSpeed) : nullptr;
    if (!output) return;
    CRange* range = context.GetRange();
    ComPtr<IFloatDataArray> speed;
    tstring error;
    if (!GetInputArray(range, m_distanceSpeedChannel, "m/s", &speed, error)) return;
    ComPtr<IFloatDataArray> longG;
    if (!GetInputArray(range, m_longGChannel, "m/s/s", &longG, error)) {
        // The speed is still usable, so the note is added to the existing status text instead of
        // failing the output.
        output->SetStatusText(output->GetStatusText() + Text(IDS_BUILTIN_NO_LONG_G));
        return;
    }
    // The speed read may be another channel's own array: the correction
    // works on a copy that only "Corr Speed" receives.
    ComPtr<IFloatDataArray> corrected;
    if (!CreateFloatArray(speed.Get(), &corrected)) return;
    CopySamples(speed.Get(), corrected.Get());
    FloatBuffer v(corrected.Get(), true);
    const uint32_t n = v.count;
    const double dt = speed->GetPeriod();
    // The reader applies the sensor lag, so the loop can pair acceleration and speed by the same
    // index.
    TimedReader gAt(corrected.Get(), longG.Get(), m_gSensorLag);
    bool braking = false;
    uint32_t start = 0;
    float gPrevious = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        if (!v.flags[i]) continue;
        float g = 0.0f;
        const bool gValid = gAt.At(i, g);
        // Braking is negative, so harder braking lies below the threshold: with -1.0, a reading of
        // -3.0 counts and -0.5 does not. A sample without a valid reading ends the braking
        // stretch.
        if (gValid && g < m_brakeGThreshold) {
            if (!braking) {
                braking = true;
                start = i;
            }
            // The first sample has no earlier speed to integrate from.
            if (i > 0) {
                // Trapezoidal step from the previous speed, which may itself be an estimate since
                // the array is changed in place. From 50.0 with readings of -8 and -12 and dt 0.1,
                // the estimate is 50.0 - 1.0 = 49.0.
                float c = static_cast<float>(v.values[i - 1] + (g + gPrevious) * dt / 2.0);
                if (c < 0.0f) c = 0.0f;
                // Acts only when the measured speed is below the estimate by more than the
                // threshold: with 0.5, 45.0 against 49.0 is replaced. Otherwise the measurement is
                // kept and start moves here, making it the latest trusted point for the ramp.
                if (c - v.values[i] > m_speedCorrectionThreshold)
                    v.values[i] = c;
                else
                    start = i;
            }
        } else if (braking) {
            braking = false;
            if (i > start) {
                // The jump between the last estimate and the first speed after braking is the
                // accumulated drift. With start 10, i 14 and speeds 44.0 then 40.0, the slope is
                // -1.0, so samples 10 to 13 change by 0, -1, -2 and -3 and sample 13 meets the
                // next at 41.0.
                const float slope = (v.values[i] - v.values[i - 1]) / static_cast<float>(i - start);
                for (uint32_t j = start; j < i; ++j) v.values[j] += static_cast<float>(j - start) * slope;
            }
        }
        gPrevious = g;
    }
    // The buffer is released before the array is given its unit and handed to the output.
    v.Release();
    if (IUnit* unit = FindProfileUnit(context, "m/s")) corrected->SetUnit(unit);
    ReplaceResult(context, output, corrected.Get());
}
