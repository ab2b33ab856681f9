#pragma once
// A reference lap: one lap of a log reduced to a ".td1" table of elapsed
// time (hundredths of a second) against distance along the lap (tenths of a
// metre), with the log's details in a fixed header and, optionally, the raw
// samples of chosen logged channels at the same instants. Loggers predict
// lap gain or loss against it. The distance axis is the range's distance
// channel stretched to the length the logged "Lap Distance" channel
// measured.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/tstring.h"
#include "data/ChannelFilter.h"
#include "data/SampleBlockReader.h"

class CChannel;
class CRange;
class IFloatDataArray;

class CRefLapExporter {
public:
    // At most this many points, the closing one included.
    static constexpr uint32_t kMaxPoints = 5000;

    // What the lap lacks for an export.
    enum class Lack { Nothing, LapDistance, LoggedLapDistance, Distance };

    explicit CRefLapExporter(CRange* range) : m_range(range) {}

    CRange* GetRange() const { return m_range; }
    // Offered to the channel selection: only logged channels are written.
    CChannelFilter* GetChannelFilter() { return &m_filter; }
    // Only logged channels among them are written.
    void SetChannels(const std::vector<CChannel*>& channels) { m_channels = channels; }
    // A logged "Lap Distance" and a distance channel are needed.
    Lack FindLack() const;
    // The same, with a message over the owner for what is missing; true
    // when the export can go on.
    bool CheckLapDistance(HWND owner) const;
    // "<Venue> (<min>-<s>-<ms>).td1" in the folder.
    tstring GetDefaultFileName(const tstring& folder) const;
    // The lap's length in metres by the logged "Lap Distance" channel; 0
    // without it.
    float GetLapLength() const;
    float GetRangeLength() const;
    // The whole-metre step that keeps a lap of that many metres within the
    // point limit.
    static int FitStep(double metres);
    // True when the file was written completely; a missing folder is made.
    bool Write(const tstring& path) const;

private:
    CRange* m_range;                    // not owned
    std::vector<CChannel*> m_channels;  // not owned
    CMeasuredChannelFilter m_filter;
};

// Times at distances of a range's distance channel, whose samples may be
// stretched over a span so that the span covers another length.
class CDistanceTimeLookup {
public:
    explicit CDistanceTimeLookup(IFloatDataArray* distances);
    CDistanceTimeLookup(const CDistanceTimeLookup&) = delete;
    CDistanceTimeLookup& operator=(const CDistanceTimeLookup&) = delete;

    // The samples from start to end read as if amount x (t - start) / (end
    // - start) were added to them; the array is not changed. A further
    // stretch replaces this one.
    void Stretch(float amount, double start, double end);
    // The time (µs) at which the samples low .. high reach the distance.
    bool FindTime(float distance, uint32_t low, uint32_t high);
    double GetTime() const { return m_time; }

private:
    IFloatDataArray* m_array;   // not owned
    // The few samples each search reads, read where they lie.
    CSampleBlockReader<float> m_samples;
    uint32_t m_count = 0;
    // The stretch, applied to the samples first .. last - 1 as they are read.
    float m_amount = 0;
    double m_start = 0, m_end = 0;
    int64_t m_first = 0, m_last = 0;
    double m_time = 0;
};
