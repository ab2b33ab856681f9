#pragma once
// Exports channels of one data source over one time range as a new
// logged-data file that the log reader opens again. The header starts from
// the source's own file; descriptive sections come from the source's
// details; records are rebuilt from the channels; samples are copied (the
// beacon stream) or turned back into raw 16-bit values.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/ArrayStorage.h"

#include "data/ldfile/DataExporter.h"
#include "data/ldfile/LdChannelRecord.h"
#include "data/ldfile/LdSection.h"

class CDataSource;
namespace ldexport {
class CLogWordReader;
class CRawRoundTrips;
}
class CDetailChannel;
struct IFloatDataArray;

class CDataExporterLD : public CDataExporter {
public:
    // Options.
    static constexpr int kWriteVehicle = 0x20;   // vehicle and engine ids and the vehicle section
    static constexpr int kAllowDragRun = 0x10;
    // Analysis profile flags.
    static constexpr int kProfileBeacons = 0x1;  // include the beacon channel, keep beacons whole
    static constexpr int kProfileDragRun = 0x2;

    CDataExporterLD(const std::vector<CChannel*>& channels, CRange* range, int options, int profileFlags);
    ~CDataExporterLD() override;

    // A side file left beside an earlier file of the target's name is
    // removed once the new file is in place.
    bool Export(const tstring& path) override;
    bool Write(const CFileHandle& file) override;

private:
    // One channel's share of the file.
    struct ChannelPlan {
        IFloatDataArray* array = nullptr;   // owned reference; the resampled one when there is one
        int first = 0;
        int count = 0;
        // Of samples still read in place: how many of first on the log
        // holds, and the lowest and highest of their words (read once).
        uint32_t rawCount = 0;
        int16_t rawLowest = 0;
        int16_t rawHighest = -1;
        CLdChannelRecord record;
    };

    void AdjustToBeaconWords(CChannel* beacon);
    void WriteHeader(CLdSection& header);
    void WriteEvent(CLdSection& event);
    void WriteVenue(CLdSection& venue);
    bool WriteVehicle(CLdSection& vehicle);
    bool WriteWeather(CLdSection& weather);
    bool WriteDragRun(CLdSection& dragRun);
    void BuildRecord(size_t index, CLdChannelRecord& record);
    void BuildBeaconRecord(size_t index, CLdChannelRecord& record);
    // The plan's raw count and limits, from the words of its array's view.
    void ScanRawWords(ChannelPlan& plan);
    // The lowest and highest valid values of the plan's samples; both 0
    // when none is.
    void ValidLimits(const ChannelPlan& plan, float& lowest, float& highest);
    // The channel's raw samples: its words where they lie when the export
    // keeps them as they are, else built in the buffer.
    bool BuildSamples(size_t index, const CLdChannelRecord& record, dataarray::ArrayStorage<int16_t>& buffer,
                      std::span<const int16_t>& samples);
    bool Resample(IFloatDataArray* array, double rate, IFloatDataArray** resampled);
    int FileRate(CChannel* channel);

    CDetailChannel* FindDetail(const char* name) const;
    // Copies a string detail into the field; false when there is none.
    bool CopyStringDetail(const char* name, CLdSection& section, const LdTextField& field, uint32_t maxLength);
    // A numeric detail converted into the unit; false when there is none.
    bool NumericDetail(const char* name, const char* unit, double& value) const;
    // A numeric detail as value text and unit texts.
    bool CopyValueDetail(const char* name, CLdSection& section, const LdTextField& value, const LdTextField& unit);

    int m_options;
    int m_profileFlags;
    CDataSource* m_source;   // not owned
    float m_timeScale;
    int m_nextChannelId = 0;
    std::vector<ChannelPlan> m_plans;
    std::unique_ptr<ldexport::CRawRoundTrips> m_roundTrips;
    std::unique_ptr<ldexport::CLogWordReader> m_words;   // from Write to the end of Export
};
