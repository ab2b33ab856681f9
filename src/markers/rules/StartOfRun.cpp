/*
 * Finds the moment a run starts from the samples of a speed channel; each Apply stores it in
 * m_startTime and returns 1, or returns 0 and leaves the time as it was. The automatic detector
 * looks forward for the peak of the speed sustained above a threshold, then walks back from that
 * peak to the standstill before it. The edge detector takes the first sample above zero. Both read
 * through SpeedSamples, which has no array when the block, its layer, the channel block or the
 * range is missing.
 */
#include "markers/rules/StartOfRun.h"

#include <algorithm>
#include <cmath>

#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/IDataArray.h"
#include "data/SampleCursor.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "platform/com/ComPtr.h"

namespace {

// Just below zero, so a sample of exactly zero still counts as above it.
constexpr float kNoThreshold = -1.1754944e-38f;
constexpr float kStandstill = 9.99999997e-07f;
constexpr double kSustainedSeconds = 0.5;

// The channel's float samples over the layer's range, read at any index a
// block at a time.
class SpeedSamples {
public:
    SpeedSamples(CMarkerBlock* block, const tstring& channelName) : m_array(FindArray(block, channelName)),
                                                                     m_samples(m_array.Get())
    {
    }

    IFloatDataArray* Array() const { return m_array.Get(); }
    bool Valid(uint32_t i) { return m_samples.IsValid(i); }
    float Value(uint32_t i) { return m_samples.GetValue(i); }
    uint32_t Count() const { return m_samples.GetCount(); }

private:
    static platform::ComPtr<IFloatDataArray> FindArray(CMarkerBlock* block, const tstring& channelName)
    {
        platform::ComPtr<IFloatDataArray> array;
        CDataLayer* layer = block ? block->GetDataLayer() : nullptr;
        CChannelBlock* channels = layer ? layer->GetChannelBlock() : nullptr;
        CRange* range = channels ? channels->GetLayerRange() : nullptr;
        if (range) array.Attach(GetFloatDataArray(range->FindChannel(channelName), range));
        return array;
    }

    platform::ComPtr<IFloatDataArray> m_array;   // outlives the cursor
    CSampleCursor<float> m_samples;
};

}  // namespace

CAutoDetectSOR::CAutoDetectSOR(const tstring& name) : CMarkerRule(name) {}

void CAutoDetectSOR::SetLimits(bool limited, double first, double second)
{
    m_limited = limited;
    m_firstLimit = std::min(first, second);
    m_secondLimit = std::max(first, second);
}

int CAutoDetectSOR::Apply(CMarkerBlock* block)
{
    SpeedSamples samples(block, m_channelName);
    IFloatDataArray* array = samples.Array();
    if (!array || samples.Count() == 0) return 0;
    const double rate = array->GetRate();
    const uint32_t count = samples.Count();
    uint32_t begin = 0;
    uint32_t end = count;
    // The search takes begin but not end. An index before the data becomes 0 and an end past it
    // becomes count; a begin at or past end leaves nothing to search.
    if (m_limited) {
        begin = static_cast<uint32_t>(std::max(array->GetSampleIndex(m_firstLimit), 0));
        end = static_cast<uint32_t>(std::clamp(array->GetSampleIndex(m_secondLimit), 0, static_cast<int>(count)));
    }

    // The threshold comes from the whole channel, limits or not.
    FloatArrayStatistics statistics;
    // A tenth of the maximum: with a top speed of 200, only samples above 20 count as moving.
    const float threshold = array->GetStatistics(array->GetStartTime(), array->GetEndTime(), &statistics)
                                ? 0.1f * statistics.maximum
                                : kNoThreshold;

    // Rising must last more than half a second before it becomes Moving, so short spikes never
    // touch the peak: at 100 samples per second that takes until 51 samples after runStart. An
    // invalid sample breaks the stretch. The peak is kept across stretches, so the highest one
    // counts.
    enum { Idle, Rising, Moving } state = Idle;
    uint32_t runStart = 0;
    float peak = kNoThreshold;
    uint32_t peakIndex = 0;
    for (uint32_t i = begin; i < end; ++i) {
        if (!samples.Valid(i)) {
            state = Idle;
            continue;
        }
        const float value = samples.Value(i);
        switch (state) {
        case Idle:
            if (value > threshold) {
                runStart = i;
                state = Rising;
            }
            break;
        case Rising:
            if (value <= threshold) {
                state = Idle;
            } else if ((i - runStart) / rate > kSustainedSeconds) {
                // Catches up on the samples passed while Rising; they are all valid, since an
                // invalid one would have reset the state.
                for (uint32_t j = runStart; j <= i; ++j) {
                    if (samples.Value(j) > peak) {
                        peak = samples.Value(j);
                        peakIndex = j;
                    }
                }
                state = Moving;
            }
            break;
        case Moving:
            if (value <= threshold) {
                state = Idle;
            } else if (value > peak) {
                peak = value;
                peakIndex = i;
            }
            break;
        }
    }

    // Back from the peak to the last standstill longer than the quiet length.
    const long long quiet = std::max<long long>(std::llround(0.2 * rate), 3);
    // If no stretch was sustained, peakIndex is still 0 and the walk below does not start.
    float lowest = peak;
    uint32_t result = peakIndex;
    long long h = peakIndex;
    while (h > static_cast<long long>(begin)) {
        if (samples.Valid(static_cast<uint32_t>(h))) {
            const float value = samples.Value(static_cast<uint32_t>(h));
            if (value <= lowest) {
                lowest = value;
                result = static_cast<uint32_t>(h);
            }
            if (value <= kStandstill) {
                // Looks back up to quiet samples, 20 at a rate of 100, for movement. If there is
                // some, this was only a dip, and the walk goes on from before the moving sample,
                // which is faster than the lowest so far and could not become the result. Invalid
                // samples do not count as movement.
                long long j = h - 1;
                bool moving = false;
                for (; j > static_cast<long long>(begin) && h - j <= quiet; --j) {
                    if (samples.Valid(static_cast<uint32_t>(j)) && samples.Value(static_cast<uint32_t>(j)) > kStandstill) {
                        moving = true;
                        break;
                    }
                }
                if (!moving) break;
                h = j - 1;
                continue;
            }
        }
        --h;
    }
    if (result == 0) return 0;
    m_startTime = array->GetSampleTime(result);
    return 1;
}

// A channel that is valid and above zero at its very first sample shows no edge and gives 0, as
// does one that never rises above zero.
int CEdgeDetectSOR::Apply(CMarkerBlock* block)
{
    SpeedSamples samples(block, m_channelName);
    IFloatDataArray* array = samples.Array();
    if (!array) return 0;
    uint32_t first = 0;
    for (uint32_t i = 0; i < samples.Count(); ++i) {
        if (samples.Valid(i) && samples.Value(i) > 0.0f) {
            first = i;
            break;
        }
    }
    if (first == 0) return 0;
    m_startTime = array->GetSampleTime(first);
    return 1;
}
