#pragma once
// The export's side of the samples: raw values worked out once per scaling,
// and the samples of many channels gathered into few large writes.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/FileHandle.h"
#include "data/ArrayStorage.h"
#include "data/RawSampleView.h"
#include "data/ldfile/LdChannelRecord.h"
#include "data/ldfile/LdSampleScaling.h"

namespace ldexport {

// A raw value's value under the source's scaling, turned back into a raw
// value under the record's scaling; each raw value is worked out at most
// once, however many channels share the scaling.
class CRawRoundTrip {
public:
    CRawRoundTrip(const dataarray::CRawScaler& scaler, const CLdChannelRecord& record);

    bool Fits(const dataarray::CRawScaler& scaler, const CLdChannelRecord& record) const;
    int operator()(int16_t raw);
    // Every raw value from low to high comes back as itself.
    bool KeepsEvery(int low, int high);

private:
    static constexpr int32_t kUnknown = INT32_MIN;

    dataarray::CRawScaler m_scaler;
    CValueToRaw m_toRaw;
    int16_t m_multiplier, m_divisor, m_exponent, m_offset;
    bool m_status;
    std::vector<int32_t> m_raw;   // by raw value + 32768; kUnknown until worked out
};

// The round trips of an export's scalings.
class CRawRoundTrips {
public:
    CRawRoundTrip& For(const dataarray::CRawScaler& scaler, const CLdChannelRecord& record);

private:
    std::vector<std::unique_ptr<CRawRoundTrip>> m_trips;
};

// Gathers writes into a reused block of 4 MB, so that a file of many short
// channels costs few system calls; long runs go straight to the file.
class CGatheredWriter {
public:
    explicit CGatheredWriter(const CFileHandle& file) : m_file(file) {}

    bool Write(const void* bytes, size_t length);
    // Writes what is gathered; false when the file refused it.
    bool Flush();

private:
    static constexpr size_t kBlock = 4 << 20;

    const CFileHandle& m_file;
    dataarray::ArrayStorage<char> m_block;
    size_t m_used = 0;
};

}  // namespace ldexport
