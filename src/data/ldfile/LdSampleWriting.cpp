/*
 * Caches raw-to-raw conversions per scaling and buffers sample writes. CRawRoundTrips reuses a
 * trip whose scaler and record scaling both fit. After the last Write a Flush is needed, since
 * bytes may still sit in the block.
 */
#include "LdSampleWriting.h"

#include <cstring>

namespace ldexport {

CRawRoundTrip::CRawRoundTrip(const dataarray::CRawScaler& scaler, const CLdChannelRecord& record)
    : m_scaler(scaler),
      m_toRaw(record),
      m_multiplier(record.GetMultiplier()),
      m_divisor(record.GetDivisor()),
      m_exponent(record.GetExponent()),
      m_offset(record.GetOffset()),
      m_status(record.IsStatus()),
      m_raw(65536, kUnknown)
{
}

bool CRawRoundTrip::Fits(const dataarray::CRawScaler& scaler, const CLdChannelRecord& record) const
{
    return m_scaler == scaler && m_multiplier == record.GetMultiplier() && m_divisor == record.GetDivisor() &&
           m_exponent == record.GetExponent() && m_offset == record.GetOffset() && m_status == record.IsStatus();
}

int CRawRoundTrip::operator()(int16_t raw)
{
    // Raw -32768 maps to index 0 and 32767 to 65535.
    int32_t& known = m_raw[raw + 32768];
    if (known == kUnknown) known = m_toRaw(m_scaler(raw));
    return known;
}

// Stops at the first mismatch; an empty range gives true. Both bounds must fit 16 bits.
bool CRawRoundTrip::KeepsEvery(int low, int high)
{
    for (int raw = low; raw <= high; ++raw) {
        if ((*this)(static_cast<int16_t>(raw)) != raw) return false;
    }
    return true;
}

CRawRoundTrip& CRawRoundTrips::For(const dataarray::CRawScaler& scaler, const CLdChannelRecord& record)
{
    for (const auto& trip : m_trips) {
        if (trip->Fits(scaler, record)) return *trip;
    }
    // Held by pointer, so returned references survive the vector's growth.
    m_trips.push_back(std::make_unique<CRawRoundTrip>(scaler, record));
    return *m_trips.back();
}

bool CGatheredWriter::Write(const void* bytes, size_t length)
{
    // Flushing first keeps the byte order, also for long runs written directly.
    if (m_used + length > kBlock && !Flush()) return false;
    if (length >= kBlock) return m_file.Write(bytes, length);
    if (m_block.empty()) m_block.resize(kBlock);
    std::memcpy(m_block.data() + m_used, bytes, length);
    m_used += length;
    return true;
}

bool CGatheredWriter::Flush()
{
    const size_t used = m_used;
    // Reset before writing, so a failed block isn't written again.
    m_used = 0;
    return used == 0 || m_file.Write(m_block.data(), used);
}

}  // namespace ldexport
