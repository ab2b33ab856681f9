#pragma once
// Logged 16-bit samples read in place: a view of the words inside the log's
// read-only mapping with the channel's scaling applied on read. The owner
// keeps the mapping alive for as long as the view exists.

#include <cmath>
#include <cstdint>
#include <memory>

#include "data/IDataArray.h"

namespace dataarray {

// The scaling of raw samples to engineering values, one sample or many; the
// single-sample and bulk forms give the same floats.
class CRawScaler {
public:
    explicit CRawScaler(const RawSampleBlock& block);

    // A divisor of 0, or a power of ten beyond float, cannot be applied in
    // place.
    bool IsValid() const { return m_divisor != 0.0; }
    bool IsFinite() const { return std::isfinite(m_scale); }
    float operator()(int raw) const
    {
        raw = raw < m_minimum ? m_minimum : raw;
        raw = raw > m_maximum ? m_maximum : raw;
        return static_cast<float>((m_multiplier * raw / m_divisor) * m_scale + m_offset);
    }
    // Values never fall as raw values rise (or never rise, for a negative
    // slope), so the extremes of the values are those of the raw words.
    bool IsRising() const { return (m_multiplier >= 0) == (m_divisor > 0); }
    bool operator==(const CRawScaler& other) const = default;
    // Many samples at once (SSE2), with the same operations in the same
    // order as one at a time, so the floats are the same.
    void Decode(const int16_t* words, size_t count, float* values) const;

private:
    friend class CFittedDecoder;

    double m_scale = 1.0;
    double m_multiplier = 1.0;
    double m_divisor = 1.0;
    double m_offset = 0.0;
    int m_minimum = INT16_MIN;
    int m_maximum = INT16_MAX;
};

// The lowest and highest of the words (SSE2).
void RawMinMax(const int16_t* words, size_t count, int16_t& lowest, int16_t& highest);

// Decodes count words into values. Long runs (count, or the whole run that
// a block belongs to) go through a decoder fitted to the scaling, kept per
// thread for the last few scalings: the cheapest arithmetic that gives
// every raw value's float exactly as CRawScaler does, else a table of them.
// Shorter runs of a scaling already fitted use its decoder too.
void DecodeRaw(const CRawScaler& scaler, const int16_t* words, size_t count, float* values, size_t run = 0);

struct RawSampleView {
    explicit RawSampleView(const RawSampleBlock& block) : words(block.samples), count(block.count), scaler(block) {}

    const int16_t* words;             // 2-byte aligned, inside the owner's mapping
    uint32_t count;
    CRawScaler scaler;
    std::shared_ptr<const void> owner;
};

} // namespace dataarray
