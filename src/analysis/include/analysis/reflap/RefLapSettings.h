#pragma once
// The reference-lap dialog's choices kept per project ("RefLap.xml" in the
// project's analysis folder): whether extra channels are exported, and the
// listed channel names in list order.

#include <vector>

#include "core/tstring.h"

struct RefLapSettings {
    bool enabled = false;
    std::vector<tstring> channels;

    // False (enabled false, no names) when the file cannot be read.
    bool Load(const tstring& path);
    // False when the file could not be written.
    bool Save(const tstring& path) const;
};
