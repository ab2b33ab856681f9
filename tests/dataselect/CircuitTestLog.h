#pragma once
// A circuit log for the data-select tests: an 80-word beacon channel with
// groups at words 0, 20, 30 and 60 and a 20 s "Speed" channel that climbs
// and falls, so that a graph of it crosses many rows. The beacon record is
// shorter than the log, so its rate is corrected to 4 words a second, and
// each group's milliseconds (w * 100) count from the whole second it starts
// in: the beacons fall at 1, 6, 10 and 20 s, laps of 5, 4 and 10 s, so Lap 2
// is the fastest. With metresPerSample, a "Corr Dist" channel in m at the
// same rate climbs by that much a sample (and a "Ground Speed" in m/s gives
// the circuit maths the same distance). The driver is the log's; with
// lapSummary the log carries the logger's own summary of those laps, which
// counts the out lap (its lap 0) and the in lap: 5 laps, the fastest Lap 2
// in 4 s. The speed channel may be named otherwise and have a unit.
// With pitLimiter a status record "Pit Limiter" (mask 1) is set from 8 s to 9 s.
// With lapDistance the logger's own "Lap Distance" (m) climbs by
// metresPerSample a sample from each beacon on.

#include <cmath>
#include <string>
#include <vector>

#include "LdTestFile.h"

inline std::string CircuitTestLog(int metresPerSample = 0, const std::string& driver = "", bool lapSummary = false,
                                  const char* speedName = "Speed", const char* speedUnit = "",
                                  bool pitLimiter = false, bool lapDistance = false)
{
    constexpr int kBeaconWords[] = {0, 20, 30, 60};
    std::vector<int16_t> beacons(80, 0);
    uint32_t count = 0;
    for (int at : kBeaconWords) {
        const std::vector<int16_t> words = BeaconWords(++count, static_cast<uint16_t>(at * 100), 1);
        std::copy(words.begin(), words.end(), beacons.begin() + at);
    }
    std::vector<int16_t> speed(200);
    for (size_t i = 0; i < speed.size(); ++i) speed[i] = static_cast<int16_t>(100 + 80 * std::sin(i * 0.1));
    LdTestLog log;
    log.venue = "Spa";
    log.driver = driver;
    if (lapSummary) {
        log.lapSummaryOffset = 0x4000;
        log.lapCount = 4;   // read as its count plus one
        log.fastestLap = 2;   // numbered from the out lap, 0
        log.fastestTimeMs = 4000;
    }
    log.venueSection = false;
    LdTestChannel speedChannel;
    speedChannel.id = 1;
    speedChannel.name = speedName;
    speedChannel.unit = speedUnit;
    speedChannel.rate = 10;
    speedChannel.samples = std::move(speed);
    LdTestChannel beaconChannel;
    beaconChannel.id = 110;
    beaconChannel.name = "Beacon";
    beaconChannel.rate = 10;
    beaconChannel.samples = std::move(beacons);
    log.channels = {speedChannel, beaconChannel};
    if (metresPerSample) {
        LdTestChannel distance;
        distance.id = 2;
        distance.name = "Corr Dist";
        distance.unit = "m";
        distance.rate = 10;
        for (int i = 0; i < 200; ++i) distance.samples.push_back(static_cast<int16_t>(metresPerSample * i));
        log.channels.insert(log.channels.begin() + 1, distance);
        // The circuit maths' own "Corr Dist", found before the logged one,
        // integrates this speed into the same distances.
        LdTestChannel ground;
        ground.id = 3;
        ground.name = "Ground Speed";
        ground.unit = "m/s";
        ground.rate = 10;
        ground.samples.assign(200, static_cast<int16_t>(metresPerSample * 10));
        log.channels.push_back(ground);
    }
    if (pitLimiter) {
        LdTestChannel status;
        status.id = 4;
        status.kind = 0;
        status.name = "Pit Limiter";
        status.rate = 10;
        for (int i = 0; i < 200; ++i) status.samples.push_back(static_cast<int16_t>(i >= 80 && i < 90 ? 1 : 0));
        log.channels.push_back(status);
    }
    if (lapDistance) {
        LdTestChannel lap;
        lap.id = 5;
        lap.name = "Lap Distance";
        lap.unit = "m";
        lap.rate = 10;
        int start = 0;
        for (int i = 0; i < 200; ++i) {
            for (int at : {10, 60, 100})
                if (i == at) start = i;
            lap.samples.push_back(static_cast<int16_t>(metresPerSample * (i - start)));
        }
        log.channels.push_back(lap);
    }
    return LdTestFile(log).Bytes();
}
