#pragma once
// The logged-data file reader: turns one .ld file into the content of a data
// source: details from the descriptive sections, the main layer with its
// start and end markers, and one measured channel per channel record, each
// loading its samples from the source's read-only mapping on first use.
// Everything the file states is untrusted: sections and records outside the
// file, record chains that loop, zero rates and divisors are reported through
// the host's log manager and left out.

#include <cstdint>
#include <optional>
#include <string>

#include "core/tstring.h"
#include "data/Channel.h"
#include "core/files/FileHandle.h"
#include "data/ldfile/LdChannelRecord.h"
#include "data/ldfile/LdSection.h"
#include "data/ldfile/LogCutOff.h"
#include "data/ldfile/LoggedStatistics.h"

namespace dataarray {
class CRawIntScaler;
}

class CChannelBlock;
class CChannelDescriptor;
class CChannelDescriptorBlock;
class CDataBlock;
class CDataLayer;
class CDataSource;
class CDeviceBitChannelInfo;
class CImportMap;
class CLdSampleView;
class IQuantityMgr;

namespace vxlver0 {

class CLogFileReader {
public:
    // Reader flags.
    static constexpr unsigned kFullRead = 0x08;
    static constexpr unsigned kLapInformation = 0x10;
    static constexpr unsigned kDragRun = 0x20;

    // A numeric channel record (also the beacon's integer companion).
    class CMeasuredChannel : public CChannel {
    public:
        CMeasuredChannel(CChannelDescriptor* descriptor, const CLdChannelRecord& record, const std::string& unitText);
        ~CMeasuredChannel() override;

        int GetDataArray(CRange* range, IDataArray** array) override;
        double GetRate() override;

        int GetLoggedRate() const { return m_record.GetRate(); }
        int32_t GetSampleCount() const { return m_record.GetSampleCount(); }
        int GetChannelNumber() const { return m_record.GetChannelId(); }
        const CLdChannelRecord& GetRecord() const { return m_record; }
        void SetLoggedRate(int rate) { m_record.SetRate(static_cast<int16_t>(rate)); }
        CLdSampleView GetSamples();
        // The raw sample scaled in integers; 0 when the scaling fails.
        int RawToInteger(int16_t raw) const;
        // The record's samples and their scaling to floats.
        RawSampleBlock GetRawBlock(const int16_t* words, uint32_t count) const;
        // The statistics of every sample scaled to floats, known before the
        // array is made; handed to the array that views those samples so.
        void SetLoggedStatistics(const ldstatistics::Statistics& statistics) { m_statistics = statistics; }

    private:
        CLdChannelRecord m_record;
        std::string m_unitText;
        IDataArray* m_array = nullptr;   // owned reference
        std::optional<ldstatistics::Statistics> m_statistics;
    };

    // A status record, or one status bit of a numeric record.
    class CMeasuredBitChannel : public CBitChannel {
    public:
        CMeasuredBitChannel(CChannelDescriptor* descriptor, const CLdChannelRecord& record, bool everySampleValid);
        ~CMeasuredBitChannel() override;

        int GetDataArray(CRange* range, IDataArray** array) override;
        double GetRate() override;
        bool IsActive() override;

        const CLdChannelRecord& GetRecord() const { return m_record; }
        CLdSampleView GetSamples();

    private:
        // Words at an odd offset of the file: decoded into memory at once.
        IDataArray* DecodeBits(const CLdSampleView& samples, const DataArrayDesc& description,
                               const dataarray::CRawIntScaler& bit);

        CLdChannelRecord m_record;
        IDataArray* m_array = nullptr;   // owned reference
        bool m_notScanned = true;
        bool m_active = false;
        bool m_everySampleValid;
    };

    // The beacon record: its words decode into a beacon array.
    class CMeasuredBeaconChannel : public CChannel {
    public:
        CMeasuredBeaconChannel(CChannelDescriptor* descriptor, const CLdChannelRecord& record);
        ~CMeasuredBeaconChannel() override;

        int GetDataArray(CRange* range, IDataArray** array) override;

        int GetLoggedRate() const { return m_rate; }
        const CLdChannelRecord& GetRecord() const { return m_record; }
        CLdSampleView GetSamples();
        // Corrects the rate when the stream does not span the log's duration
        // (microseconds).
        void FixRate(double logDuration);

    private:
        CLdChannelRecord m_record;
        uint32_t m_dataOffset;
        int32_t m_rate;
        uint32_t m_count;
        IDataArray* m_array = nullptr;   // owned reference
    };

    CLogFileReader(const tstring& path, unsigned flags, IQuantityMgr* quantities, CImportMap* importMap);
    ~CLogFileReader();
    CLogFileReader(const CLogFileReader&) = delete;
    CLogFileReader& operator=(const CLogFileReader&) = delete;

    // False when the block is not a data source or the file cannot be
    // opened; true otherwise, whatever the file held.
    bool Read(CDataBlock* block);

private:
    void ReadLapSummary(int32_t offset);
    void ReadHeader(uint32_t offset, const tstring& layerName, uint32_t fallbackFirstRecord);
    void ReadEvent(uint32_t offset);
    void ReadVenue(uint32_t offset);
    void ReadVehicle(uint32_t offset);
    void ReadWeather(uint32_t offset);
    void ReadDragRun(uint32_t offset);
    void ReadChannels(uint32_t firstOffset, CDataLayer* layer, int version, int recordCount);
    // The statistics of the float channels' samples, kept from an earlier
    // open of the unchanged file or read in one pass over it.
    void ReadChannelStatistics(CChannelBlock* channels);

    void AddStringDetail(const tstring& name, const tstring& text);
    void AddTextDetail(const tstring& name, const CLdSection& section, const LdTextField& field);
    void AddNumericDetail(const tstring& name, float value, const std::string& unitName, int decimalPlaces);
    void AddValueDetail(const tstring& name, const CLdSection& section, const LdTextField& value, const LdTextField& unit);
    tstring GetDetailText(const tstring& name);

    std::unique_ptr<CMeasuredChannel> MakeBeaconCompanion(CChannelDescriptorBlock* descriptors,
                                                          CChannelDescriptor* beaconDescriptor,
                                                          const CLdChannelRecord& record, const std::string& unitSymbol);
    const CDeviceBitChannelInfo* FindBitChannels(const tstring& deviceType, const tstring& deviceVersion);
    bool AddBitChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels, const CDeviceBitChannelInfo* info,
                        const CLdChannelRecord& record, bool everySampleValid);

    // Reads a section that must lie wholly inside the file; warns otherwise.
    bool ReadSection(uint64_t offset, CLdSection& section, const wchar_t* sectionName);

    CLdSection m_header;
    CLdSection m_vehicle;
    CLdSection m_event;
    CLdSection m_venue;
    CLdSection m_lapSummary;
    tstring m_path;
    CDataSource* m_source = nullptr;   // not owned; set during Read
    CFileHandle m_file;
    uint64_t m_fileSize = 0;
    bool m_haveFileSize = false;
    LogCutOff m_cutOff;                // handed to the source at the end
    unsigned m_flags;
    IQuantityMgr* m_quantities;        // not owned
    CImportMap* m_importMap;           // not owned
};

}  // namespace vxlver0
