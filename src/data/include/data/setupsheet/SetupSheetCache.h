#pragma once
// The setup-sheet cache: the values a setup-sheet script took from one
// spreadsheet, by the date and time from which they apply, in a small binary
// file beside it (<folder>\Cache\<title>.vss).
//
// Layout (little-endian, positions are byte offsets, 0 = none):
//   head     32 bytes: magic "FSSV" as bytes, version 101, 16-byte digest of
//                      the spreadsheet, position of the first date record
//   date     24 bytes: next date, moment (OLE date), first channel
//   channel 144 bytes: next channel, name (128 bytes), value
//   numeric  32 bytes: kind 0, 3 zero bytes, value, unit (16 bytes), places
//   text     49 bytes: kind 1, text (48 bytes)
// Text fields are UTF-8, NUL-padded, with no terminator when full.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/tstring.h"

namespace setupsheet {

constexpr uint32_t kMagic = 0x56535346;
constexpr uint32_t kVersion = 101;
constexpr size_t kHeadSize = 32;
constexpr size_t kDateSize = 24;
constexpr size_t kChannelSize = 144;
constexpr size_t kNumericSize = 32;
constexpr size_t kTextSize = 49;
constexpr size_t kNameWidth = 128;
constexpr size_t kUnitWidth = 16;
constexpr size_t kTextWidth = 48;
constexpr size_t kDigestSize = 16;

struct CachedValue {
    enum class Kind : uint8_t { Numeric = 0, Text = 1 };
    Kind kind = Kind::Numeric;
    double number = 0.0;
    std::string unit;   // UTF-8
    int32_t places = 0;
    std::string text;   // UTF-8
};

struct CachedChannel {
    std::string name;   // UTF-8
    std::optional<CachedValue> value;
};

struct CachedDate {
    double moment = 0.0;   // OLE automation date
    std::vector<CachedChannel> channels;
};

struct CacheContent {
    unsigned char digest[kDigestSize] = {};
    std::vector<CachedDate> dates;   // in the order they were added
};

// <folder of the spreadsheet>\Cache\<spreadsheet title>.vss
tstring CachePathFor(const tstring& spreadsheetPath);

// The file's bytes: the head, then for each date its values and channel
// records, then the date records; every record follows what it points to.
// Texts are cut to their fields at a character boundary.
std::vector<uint8_t> EncodeCache(const CacheContent& content);

// False when the head is not a cache head. A damaged chain (short record,
// position outside the file, repeated position) ends its walk; what was read
// before stays. Value records of an unknown kind are left out. All dates
// together yield no more channel records than the file has room for: dates
// that share records (which the writer never makes) get what is left.
bool DecodeCache(const uint8_t* bytes, size_t size, CacheContent& content);

// Replaces the file only when every byte was written; on failure the old file
// stays as it was.
bool WriteCacheFile(const tstring& path, const std::vector<uint8_t>& bytes);

// The whole file, or false when it cannot be read (or is implausibly large).
bool ReadCacheFile(const tstring& path, std::vector<uint8_t>& bytes);

// The last-added date whose moment is the latest not after the target, or null.
const CachedDate* SelectDate(const CacheContent& content, double target);

}  // namespace setupsheet
