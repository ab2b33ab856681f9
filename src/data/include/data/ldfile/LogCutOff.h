#pragma once
// What a read found past the end of a log file shorter than its own offsets
// say (cut short while it was copied or downloaded).

#include <cstdint>

struct LogCutOff {
    uint64_t fileSize = 0;
    int channels = 0;     // channel records whose samples run past the end
    bool parts = false;   // a section or channel record lies past the end
    bool IsCutShort() const { return channels > 0 || parts; }
};
