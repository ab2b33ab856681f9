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
// single-sample and bulk forms give the same floats. Every sample is valid
// (raw values beyond the logged range are clamped into it).
class CRawScaler {
public:
    explicit CRawScaler(const RawSampleBlock& block);

    // A divisor of 0, or a power of ten beyond float, cannot be applied in
    // place.
    bool IsValid() const { return m_divisor != 0.0; }
    bool IsFinite() const { return std::isfinite(m_scale); }
    bool CanView() const { return IsValid() && IsFinite(); }
    float operator()(int raw) const
    {
        raw = raw < m_minimum ? m_minimum : raw;
        raw = raw > m_maximum ? m_maximum : raw;
        return static_cast<float>((m_multiplier * raw / m_divisor) * m_scale + m_offset);
    }
    // The value, and whether the sample is valid (always).
    bool Read(int raw, float& value) const
    {
        value = (*this)(raw);
        return true;
    }
    // The raw values whose samples are valid: all.
    int ValidLowest() const { return INT16_MIN; }
    int ValidHighest() const { return INT16_MAX; }
    // Values never fall as raw values rise (or never rise, for a negative
    // slope), so the extremes of the values are those of the raw words.
    bool KeepsOrder() const { return true; }
    bool IsRising() const { return (m_multiplier >= 0) == (m_divisor > 0); }
    bool operator==(const CRawScaler& other) const = default;
    // Many samples at once (SIMD), with the same operations in the same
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

// The scaling of raw samples to whole numbers: 64-bit arithmetic truncated
// towards zero and saturated to 32 bits, or one bit of a status word (1
// where the mask meets the word). A sample is valid while its raw word lies
// in the logged range, so validity is a range of raw values checked on
// read, never a byte per sample.
class CRawIntScaler {
public:
    explicit CRawIntScaler(const RawSampleBlock& block);
    static CRawIntScaler Bit(uint16_t mask, int validLowest, int validHighest);

    // A divisor of 0, or a power of ten beyond 64 bits, cannot be applied.
    bool IsValid() const { return m_divisor != 0; }
    bool CanView() const { return IsValid(); }
    bool IsValidRaw(int raw) const { return raw >= m_validLowest && raw <= m_validHighest; }
    int32_t operator()(int raw) const
    {
        if (m_bit) return (static_cast<uint16_t>(raw) & m_mask) != 0 ? 1 : 0;
        if (m_wide) return Saturate((static_cast<__int128>(m_multiplier) * raw) / m_divisor + m_offset);
        const int64_t product = m_multiplier * raw;
        return Saturate((m_divisor == 1 ? product : product / m_divisor) + m_offset);
    }
    bool Read(int raw, int32_t& value) const
    {
        value = (*this)(raw);
        return IsValidRaw(raw);
    }
    int ValidLowest() const { return m_validLowest; }
    int ValidHighest() const { return m_validHighest; }
    // Whole-number scaling keeps the order of the raw values (or turns it
    // round); a bit of a word does not.
    bool KeepsOrder() const { return !m_bit; }
    bool operator==(const CRawIntScaler& other) const = default;
    // Many samples at once, without a division per sample: a slope where
    // the divisor divides the multiplier, else for long runs (count, or the
    // whole run the words belong to) a table of every raw value's number,
    // kept for the last few scalings.
    void Decode(const int16_t* words, size_t count, int32_t* values, BYTE* flags, size_t run = 0) const;

private:
    friend class CIntValueTable;

    CRawIntScaler() = default;
    template <class Wide>
    static int32_t Saturate(Wide value)
    {
        return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value));
    }

    int64_t m_multiplier = 1;
    int64_t m_divisor = 1;
    int64_t m_offset = 0;
    bool m_bit = false;
    uint16_t m_mask = 0;
    bool m_wide = false;   // a product of a sample can pass 64 bits (10^14 and more)
    int m_validLowest = INT16_MIN;
    int m_validHighest = INT16_MAX;
};

// The lowest and highest of the words that lie within [low, high] (SSE2);
// false when none does.
bool RawMinMax(const int16_t* words, size_t count, int16_t& lowest, int16_t& highest, int low = INT16_MIN,
               int high = INT16_MAX);

// Decodes count words into values. Long runs (count, or the whole run that
// a block belongs to) go through a decoder fitted to the scaling, kept for
// the last few scalings: the cheapest arithmetic that gives every raw
// value's float exactly as CRawScaler does, else a table of them. Shorter
// runs of a scaling already fitted use its decoder too.
void DecodeRaw(const CRawScaler& scaler, const int16_t* words, size_t count, float* values, size_t run = 0);

template <class Scaler>
struct RawView {
    RawView(const int16_t* samples, uint32_t size, const Scaler& scaling) : words(samples), count(size), scaler(scaling) {}

    const int16_t* words;             // 2-byte aligned, inside the owner's mapping
    uint32_t count;
    Scaler scaler;
    std::shared_ptr<const void> owner;
};
using RawSampleView = RawView<CRawScaler>;
using RawIntSampleView = RawView<CRawIntScaler>;

// Decodes count samples of a view from first on into values, and their valid
// flags where asked for.
void DecodeView(const RawSampleView& view, size_t first, size_t count, float* values, BYTE* flags);
void DecodeView(const RawIntSampleView& view, size_t first, size_t count, int32_t* values, BYTE* flags);

} // namespace dataarray
