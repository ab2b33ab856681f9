#pragma once
// The fixed-record channel-list file (.chl): a file head with the record
// count N, then N - 1 records, each a 16-byte header and, for a channel
// record, an 80-byte (layout 1) or 128-byte (layout 2) body. Layout-1 bodies
// are mapped into layout 2 before use.

#include <cstdint>
#include <functional>
#include <string>

#include "core/files/FileHandle.h"

class CChlChannelBody {
public:
    static constexpr uint32_t kSize = 128;
    static constexpr uint32_t kLayout1Size = 80;

    CChlChannelBody() = default;
    // Fills the body from the bytes of a record of that layout (1 or 2); any
    // other layout leaves it all zero.
    void Assign(int layout, const uint8_t* bytes);

    int16_t GetTypeCode() const { return Get(0); }
    // The channel name: apostrophes dropped, ending at the first NUL, blanks
    // at the very end of a full field removed.
    std::string GetName() const;
    int16_t GetQuantityIndex() const { return Get(40); }
    int16_t GetUnitIndex() const { return Get(42); }
    int16_t GetLimitDecimals() const { return Get(44); }
    int16_t GetDisplayDecimals() const { return Get(80); }
    int16_t GetDisplayMinimum() const { return Get(86); }
    int16_t GetDisplayMaximum() const { return Get(88); }
    int16_t GetInterpolationSwitch() const { return Get(90); }

private:
    int16_t Get(uint32_t offset) const
    {
        return static_cast<int16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }

    uint8_t m_bytes[kSize] = {};
};

// Reads the channel records of the open file in order; the callback gets
// the record number (1 to N - 1) and the body. Stops at the end of the file.
// False when the file head cannot be read.
bool ReadChlChannels(const CFileHandle& file, const std::function<void(int, const CChlChannelBody&)>& onChannel);
