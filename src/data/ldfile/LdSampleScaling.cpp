/*
 * Converts between values and 16-bit raw samples under a record's scaling, and picks the nearest
 * sample rate from a fixed list. CValueToRaw works in float, RawToInteger goes back in integers.
 */
#include "data/ldfile/LdSampleScaling.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/devices/DeviceUnitTable.h"
#include "data/ldfile/LdChannelRecord.h"

namespace {

// Cuts toward zero, limiting first because an out-of-range cast is undefined.
int TruncateToRaw(float t)
{
    if (std::isnan(t)) return 0;
    if (t >= 32767.0f) return 32767;
    if (t <= -32768.0f) return -32768;
    return static_cast<int>(t);
}

}  // namespace

CValueToRaw::CValueToRaw(const CLdChannelRecord& record)
    : m_status(record.IsStatus()), m_multiplier(static_cast<float>(record.GetMultiplier()))
{
    // A status record uses its multiplier alone.
    if (m_status) return;
    m_offset = static_cast<float>(record.GetOffset());
    m_power = static_cast<float>(IntPower(10.0, record.GetExponent()));
    m_divisor = static_cast<float>(record.GetDivisor());
}

int CValueToRaw::operator()(float value) const
{
    if (m_status) return TruncateToRaw(value * m_multiplier);
    if (m_multiplier == 0) return 0;
    // With offset 10, exponent 1, divisor 2 and multiplier 4, value 12 gives 2 * 10 * 2 / 4 = 10;
    // RawToInteger turns 10 back into 12.
    float t = value - m_offset;
    t = t * m_power;
    t = t * m_divisor;
    t = t / m_multiplier;
    return TruncateToRaw(t);
}

int ValueToRaw(const CLdChannelRecord& record, float value)
{
    return CValueToRaw(record)(value);
}

int SnapRate(int rate)
{
    // Order decides ties, since only a strictly closer rate replaces the best: 225 gives 200 and
    // 375 gives 500.
    static const int kRates[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 25, 250};
    int best = kRates[0];
    long long bestDistance = std::llabs(static_cast<long long>(rate) - best);
    for (int candidate : kRates) {
        const long long distance = std::llabs(static_cast<long long>(rate) - candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

bool RawToInteger(const CLdChannelRecord& record, int16_t raw, int32_t& value)
{
    const int32_t divisor = record.GetDivisor();
    if (divisor == 0) return false;
    const int32_t t = record.GetMultiplier() * static_cast<int32_t>(raw) / divisor;
    int32_t scaled = 0;
    if (!ScaleByPowerOfTen(t, -record.GetExponent(), scaled)) return false;
    // Summed in 64 bits so that overflow is detected.
    const int64_t sum = static_cast<int64_t>(scaled) + record.GetOffset();
    if (sum < INT32_MIN || sum > INT32_MAX) return false;
    value = static_cast<int32_t>(sum);
    return true;
}
