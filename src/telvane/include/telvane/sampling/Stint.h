#pragma once
// One continuous stretch of logging inside one visit to realtime: its
// identity, the vehicle's dimensions, the lap-crossing times, and its
// samples raw and resampled.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "telvane/sampling/TelemetryRecord.h"

// Lap distance and the four damper velocities of one resampled record.
struct DerivedRecord {
    float lapDistance = 0;
    float damperVelocity[4] = {0, 0, 0, 0};
};
static_assert(sizeof(DerivedRecord) == 20);

struct Stint {
    int number = 0;
    std::string trackName;
    std::string vehicleName;
    double trackWidth1 = 0;
    double trackWidth2 = 0;
    double wheelbase1 = 0;
    double wheelbase2 = 0;
    double steeringLock = 0;
    std::string driverName;
    int64_t startTime = 0;
    std::string startDate;
    std::string startClockTime;
    std::vector<float> beaconTimes;
    float sampleInterval = 0;
    std::vector<telemetry::Record> rawSamples;
    std::vector<telemetry::Record> resampled;
    std::vector<DerivedRecord> derived;
};
