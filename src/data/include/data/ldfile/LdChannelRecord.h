#pragma once
// One 124-byte channel record of a logged-data file: the chain links, where
// and how many samples there are, and how a raw 16-bit sample becomes a
// value. Measured channels keep a copy of their record.

#include "data/ldfile/LdFormat.h"
#include "data/ldfile/LdSection.h"

class CLdChannelRecord : public CLdSection {
public:
    CLdChannelRecord() : CLdSection(ldformat::kChannelRecordSize) {}

    uint32_t GetPreviousOffset() const { return GetU32(ldformat::record::kPrevious); }
    void SetPreviousOffset(uint32_t offset) { SetU32(ldformat::record::kPrevious, offset); }
    uint32_t GetNextOffset() const { return GetU32(ldformat::record::kNext); }
    void SetNextOffset(uint32_t offset) { SetU32(ldformat::record::kNext, offset); }
    uint32_t GetDataOffset() const { return GetU32(ldformat::record::kDataOffset); }
    void SetDataOffset(uint32_t offset) { SetU32(ldformat::record::kDataOffset, offset); }
    int32_t GetSampleCount() const { return GetI32(ldformat::record::kSampleCount); }
    void SetSampleCount(int32_t count) { SetI32(ldformat::record::kSampleCount, count); }

    int16_t GetChannelId() const { return GetI16(ldformat::record::kChannelId); }
    void SetChannelId(int16_t id) { SetI16(ldformat::record::kChannelId, id); }
    int16_t GetKind() const { return GetI16(ldformat::record::kKind); }
    void SetKind(int16_t kind) { SetI16(ldformat::record::kKind, kind); }
    bool IsStatus() const { return GetKind() == ldformat::kStatusKind; }
    bool IsBeacon() const { return GetChannelId() == ldformat::kBeaconChannelId; }
    int16_t GetSampleSize() const { return GetI16(ldformat::record::kSampleSize); }
    void SetSampleSize(int16_t size) { SetI16(ldformat::record::kSampleSize, size); }
    int16_t GetRate() const { return GetI16(ldformat::record::kRate); }
    void SetRate(int16_t rate) { SetI16(ldformat::record::kRate, rate); }

    int16_t GetOffset() const { return GetI16(ldformat::record::kOffset); }
    void SetOffset(int16_t offset) { SetI16(ldformat::record::kOffset, offset); }
    int16_t GetMultiplier() const { return GetI16(ldformat::record::kMultiplier); }
    void SetMultiplier(int16_t multiplier) { SetI16(ldformat::record::kMultiplier, multiplier); }
    // A status channel's bit mask shares the multiplier field.
    uint16_t GetMask() const { return GetU16(ldformat::record::kMultiplier); }
    int16_t GetDivisor() const { return GetI16(ldformat::record::kDivisor); }
    void SetDivisor(int16_t divisor) { SetI16(ldformat::record::kDivisor, divisor); }
    int16_t GetExponent() const { return GetI16(ldformat::record::kExponent); }
    void SetExponent(int16_t exponent) { SetI16(ldformat::record::kExponent, exponent); }

    // Raw limits are sign-extended 16-bit values in 32-bit fields.
    int32_t GetHighestRaw() const { return GetI32(ldformat::record::kHighestRaw); }
    void SetHighestRaw(int16_t raw) { SetI32(ldformat::record::kHighestRaw, raw); }
    int32_t GetLowestRaw() const { return GetI32(ldformat::record::kLowestRaw); }
    void SetLowestRaw(int16_t raw) { SetI32(ldformat::record::kLowestRaw, raw); }
    int32_t GetTimeOffset() const { return GetI32(ldformat::record::kTimeOffset); }
    void SetTimeOffset(int32_t microseconds) { SetI32(ldformat::record::kTimeOffset, microseconds); }

    // The name field may fill its whole width; a name beginning with a zero
    // byte marks a record to be ignored.
    std::string GetNameField() const { return GetFieldBytes(ldformat::record::kName); }
    std::string GetUnitField() const { return GetFieldBytes(ldformat::record::kUnit); }
    bool HasEmptyName() const { return GetBytes()[ldformat::record::kName.offset] == 0; }
};
