#pragma once
// The coded beacon stream of a logged-data file's beacon channel. Each word
// carries a tag in its top two bits: 0xC000 the low 14 bits of the beacon
// count, 0x8000 the high 14 bits, 0x4000 the milliseconds after the whole
// second (0 standing for 1000), and an untagged word that completes the
// beacon and identifies it.

#include <cstdint>
#include <vector>

#include "data/ldfile/LdSampleView.h"

// The tag bits of a beacon word; a word without them is untagged.
constexpr uint16_t kBeaconTagMask = 0xC000;

struct LdBeacon {
    double time;      // microseconds, whole milliseconds
    int32_t count;    // the 28-bit beacon count
    int32_t id;       // the untagged word (0 to 0x3FFF)
};

// Decodes the words at the given logged rate (samples per second) and time
// scale. A rate below 1 gives no beacons (the stream cannot be placed in
// time) and false.
bool DecodeBeaconStream(const CLdSampleView& words, int rate, double timeScale, std::vector<LdBeacon>& beacons);
