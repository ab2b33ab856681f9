#pragma once
// Conversions between values and the raw 16-bit samples of a channel record
// of a logged-data file.

#include <cstdint>

class CLdChannelRecord;

// The raw sample the writer stores for a value: for a status record the
// value times the mask; otherwise ((value - offset) x 10^exponent x divisor
// / multiplier), each step a 32-bit float, truncated toward zero. Results
// beyond the 16-bit range are clamped; a multiplier of 0 and a value that is
// not a number give 0.
int ValueToRaw(const CLdChannelRecord& record, float value);

// ValueToRaw for the many values of one record.
class CValueToRaw {
public:
    explicit CValueToRaw(const CLdChannelRecord& record);
    int operator()(float value) const;

private:
    bool m_status;
    float m_multiplier;
    float m_offset = 0;
    float m_power = 1;
    float m_divisor = 1;
};

// The nearest of the rates 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 25, 250;
// on a tie the earlier one in this list.
int SnapRate(int rate);

// multiplier x raw / divisor in 32-bit integers (truncating), scaled by
// 10^-exponent, plus the offset. False for a divisor of 0 or a scaling that
// leaves the 32-bit range.
bool RawToInteger(const CLdChannelRecord& record, int16_t raw, int32_t& value);
