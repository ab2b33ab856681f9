#pragma once
// The writers of one stint's files: the binary logged-data file (.ld), its
// XML side file (.ldx) and the CSV file. Each returns false with
// lastWriteError set when it fails, and makes the stint current for the
// channel getters.

#include <string>

#include "telvane/sampling/Stint.h"

bool WriteLdFile(const std::string& path, const Stint& stint);
bool WriteLdxFile(const std::string& path, const Stint& stint);
bool WriteCsvFile(const std::string& path, const Stint& stint);

// The shortest lap between consecutive beacon times: its time (0 when there
// are fewer than two beacons) and the index of its first beacon (-1 then).
struct FastestLap {
    float time = 0;
    int index = -1;
};
FastestLap FindFastestLap(const std::vector<float>& beaconTimes);

// The plug-in library's own product version, for the file comments.
void SetPluginProductVersion(const std::string& version);
const std::string& PluginProductVersion();
void DestroyPluginProductVersion();
