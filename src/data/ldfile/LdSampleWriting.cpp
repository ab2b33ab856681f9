#include "LdSampleWriting.h"

#include <algorithm>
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
    int32_t& known = m_raw[raw + 32768];
    if (known == kUnknown) known = m_toRaw(m_scaler(raw));
    return known;
}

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
    m_trips.push_back(std::make_unique<CRawRoundTrip>(scaler, record));
    return *m_trips.back();
}

CLogWordReader::CLogWordReader(const tstring& path, const BYTE* mapping, uint64_t mappingSize)
    : m_mapping(mapping), m_size(mappingSize)
{
    uint64_t size = 0;
    if (m_file.OpenForReading(path) && (!m_file.GetSize(size) || size != mappingSize)) m_file.Close();
}

const int16_t* CLogWordReader::Words(const int16_t* words, size_t count)
{
    const BYTE* at = reinterpret_cast<const BYTE*>(words);
    if (!m_file.IsOpen() || !m_mapping || at < m_mapping || at > m_mapping + m_size) return words;
    const uint64_t offset = static_cast<uint64_t>(at - m_mapping);
    const uint64_t bytes = count * sizeof(int16_t);
    if (bytes > m_size - offset || bytes > kWindow) return words;
    if (offset < m_windowStart || offset + bytes > m_windowStart + m_windowLength) {
        if (m_window.empty()) m_window.resize(kWindow);
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset));
        if (!m_file.ReadAt(offset, m_window.data(), static_cast<uint32_t>(length))) {
            m_windowLength = 0;
            return words;
        }
        m_windowStart = offset;
        m_windowLength = length;
    }
    // Words lie at even offsets, so they stay 2-byte aligned in the window.
    return reinterpret_cast<const int16_t*>(m_window.data() + (offset - m_windowStart));
}

bool CGatheredWriter::Write(const void* bytes, size_t length)
{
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
    m_used = 0;
    return used == 0 || m_file.Write(m_block.data(), used);
}

}  // namespace ldexport
