/*
 * Turns a channel's 16-bit words into beacons, with 14 bits of payload in each tagged word. Low
 * count, high count and milliseconds must come in that order, since a low word drops the later
 * flags and a high word drops the time. The next untagged word closes the group and is stored with
 * the beacon.
 */
#include "data/ldfile/LdBeaconStream.h"

#include <cmath>

namespace {

constexpr uint16_t kValueMask = 0x3FFF;
constexpr uint16_t kCountLowTag = 0xC000;
constexpr uint16_t kCountHighTag = 0x8000;
constexpr uint16_t kMillisecondsTag = 0x4000;

}  // namespace

bool DecodeBeaconStream(const CLdSampleView& words, int rate, double timeScale, std::vector<LdBeacon>& beacons)
{
    // The rate is a divisor below; this is the sole failure, as incomplete groups are just
    // skipped.
    if (rate < 1) return false;
    const uint32_t unsignedRate = static_cast<uint32_t>(rate);
    uint32_t count = 0;
    uint32_t start = 0;
    uint32_t milliseconds = 0;
    bool armed = true;
    bool gotLow = false;
    bool gotHigh = false;
    bool gotTime = false;
    for (uint32_t i = 0; i < words.GetCount(); ++i) {
        const uint16_t word = words.GetWord(i);
        const uint32_t value = word & kValueMask;
        switch (word & kBeaconTagMask) {
        case kCountLowTag:
            count |= value;
            // Only the first low word of a run sets the start: at rate 100, index 250 gives 200.
            if (armed) {
                // The index rounded down to a whole second of the channel's rate.
                start = i == 0 ? 0 : ((i - 1) / unsignedRate) * unsignedRate;
                armed = gotHigh = gotTime = false;
                gotLow = true;
            }
            break;
        case kCountHighTag:
            // High 2 and low 5 make 2 * 16384 + 5 = 32773.
            count |= value << 14;
            gotHigh = armed = true;
            gotTime = false;
            break;
        case kMillisecondsTag:
            milliseconds = value == 0 ? 1000 : value;
            gotTime = armed = true;
            break;
        default: {
            // Every untagged word ends a group, complete or not: a group cut
            // short by one never joins the parts of the next.
            const bool complete = gotLow && gotHigh && gotTime;
            gotLow = gotHigh = gotTime = false;
            armed = true;
            if (complete) {
                // Microseconds: start 200 at rate 100 plus 250 ms gives 2250000 at scale 1.
                double t = (start * 1000000.0 / rate + milliseconds * 1000.0) * timeScale;
                t = std::floor(t / 1000.0 + 0.5) * 1000.0;
                if (t < 0) t = 0;
                beacons.push_back({t, static_cast<int32_t>(count), static_cast<int32_t>(word)});
                count = start = milliseconds = 0;
            }
            break;
        }
        }
    }
    return true;
}
