// The distance outputs of the circuit and rally maths: the integral of the
// corrected speed, and that integral stretched so that every trusted lap
// measures the track length.
#include <algorithm>
#include <cmath>

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/FloatBuffer.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "interfaces/plugin/Track.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/functions/MathCallContext.h"
#include "platform/com/ComPtr.h"

using namespace builtinmaths;
using platform::ComPtr;

namespace {

constexpr const char* kCorrDist = "Corr Dist";
constexpr const char* kCorrDistUnstretched = "Corr Dist (Unstretched)";

}  // namespace

// Each lap, in the group's order, scaled from its start value so that it
// measures the track length, and every later sample shifted by what that
// added. The shifts are carried as one running offset that reaches a sample
// just before the sample is read or scaled, so the laps cost one pass.
void CCircuitMathsPluginBase::StretchLaps(IFloatDataArray* distance, const std::vector<CRange*>& laps,
                                          float trackLength, CCircuitStretchInfo& record) const
{
    FloatBuffer v(distance, true);
    const int n = static_cast<int>(v.count);
    float offset = 0.0f;   // still to add to every sample from 'done' on
    int done = 0;
    auto reach = [&](int index) {
        for (; done <= index && done < n; ++done) v.values[done] += offset;
    };
    for (CRange* lap : laps) {
        const double ts = lap->GetStartTime();
        const double te = lap->GetEndTime();
        const int startIndex = distance->GetSampleIndex(ts);
        const int endIndex = distance->GetSampleIndex(te);
        const int first = startIndex < 0 ? 1 : startIndex + 1;
        const int last = std::min(endIndex + 1, n - 1);
        // The values read at the lap's ends lie within this.
        reach(std::max(startIndex, endIndex) + 1);
        float d0 = 0.0f;
        float d1 = 0.0f;
        const bool known = distance->GetValueAtTime(ts, d0) && distance->GetValueAtTime(te, d1);
        const float measured = known ? d1 - d0 : 0.0f;
        CCircuitStretchInfo::Lap entry;
        entry.name = lap->GetName();
        entry.measuredLength = measured;
        if (!m_stretchLaps) {
            entry.status = CCircuitStretchInfo::kStretchingOff;
        } else if (!lap->IsTrusted()) {
            entry.status = CCircuitStretchInfo::kUntrusted;
        } else if (measured <= 0.0f || trackLength <= 0.0f ||
                   std::fabs(trackLength - measured) * 100.0f / measured > m_maxStretchPercent) {
            // A lap that measured nothing, or a track of no known length,
            // gives no factor: the lap keeps its distance.
            entry.status = CCircuitStretchInfo::kOverLimit;
        } else {
            if (last >= 0 && last < n) {
                const float factor = trackLength / measured;
                const float old = v.values[last];
                for (int i = std::max(first + 1, 0); i <= last; ++i) v.values[i] = d0 + (v.values[i] - d0) * factor;
                const float shift = v.values[last] - old;
                // Samples already reached take the shift now, the rest later.
                for (int j = last + 1; j < done; ++j) v.values[j] += shift;
                offset += shift;
            }
            entry.status = CCircuitStretchInfo::kStretched;
            entry.stretched = true;
        }
        record.AddLap(entry);
    }
    reach(n - 1);
}

bool CCircuitMathsPluginBase::ComputeUnstretchedDistance(const CMathEvalContext& context)
{
    CChannel* output = m_distanceEnabled ? FindOutput(context, kCorrDistUnstretched) : nullptr;
    return output && IntegrateSpeed(context, output, m_distanceSpeedChannel);
}

bool CCircuitMathsPluginBase::FindLaps(const CMathEvalContext& context, std::vector<CRange*>& laps, float& trackLength)
{
    laps.clear();
    trackLength = 0.0f;
    CChannel* channel = context.GetChannel();
    CDataLayer* layer = channel ? channel->GetLayer() : nullptr;
    CRangeBlock* ranges = layer ? layer->GetRangeBlock() : nullptr;
    const tstring groupName = m_profile ? m_profile->GetLapGroupName() : tstring();
    CRangeGroup* group = ranges && !groupName.empty() ? ranges->FindRangeGroup(groupName) : nullptr;
    if (!group || group->GetRanges().empty()) return false;
    laps.assign(group->GetRanges().begin(), group->GetRanges().end());
    tstring trackName;
    CDelvarSession* session = m_profile->GetSession();
    IProject* project = session ? session->GetProject() : nullptr;
    if (project && m_profile->GetTrackName(layer->GetDataSource(), trackName)) {
        if (ITrack* track = project->OpenTrack(trackName.c_str())) trackLength = track->GetTrackLength();
    }
    return true;
}

void CCircuitMathsPluginBase::ComputeStretchedDistance(const CMathEvalContext& context)
{
    CChannel* output = FindOutput(context, kCorrDist);
    if (!output) return;
    output->SetAttachment(nullptr);
    ComPtr<IFloatDataArray> unstretched;
    tstring error;
    if (!GetInputArray(context.GetRange(), CQualifiedName(kCorrDistUnstretched), "m", &unstretched, error)) {
        FailOutput(context, output, error);
        return;
    }
    ComPtr<IFloatDataArray> result;
    if (!CreateFloatArray(unstretched.Get(), &result)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return;
    }
    result->SetInterpolation(kInterpolateLinear);
    CopySamples(unstretched.Get(), result.Get());
    CCircuitStretchInfo* record = nullptr;
    std::vector<CRange*> laps;
    float trackLength = 0.0f;
    if (m_canStretch && FindLaps(context, laps, trackLength)) {
        record = new CCircuitStretchInfo(trackLength);
        StretchLaps(result.Get(), laps, trackLength, *record);
    }
    tstring text;
    if (!m_canStretch)
        text = Text(IDS_BUILTIN_OK);
    else if (!record)
        text = Text(IDS_BUILTIN_NO_LAP_BEACONS);
    else if (m_stretchLaps)
        text = Text(IDS_BUILTIN_LAPS_STRETCHED);
    else
        text = Text(IDS_BUILTIN_OK);
    PutResult(context, output, result.Get(), "m", text);
    output->SetAttachment(record);
}
