#pragma once
// Exports the channels of one range of a log as comma-separated text: a
// header block with the log's details and the span written, the channel
// names and units, and one row per sample time at a fixed rate with each
// channel's value at that time.

#include <string>
#include <vector>

#include "data/ldfile/DataExporter.h"

class IUnit;
struct IFloatDataArray;

class CDataExporterCSV : public CDataExporter {
public:
    // Column options.
    static constexpr unsigned kTimeColumn = 0x1;
    static constexpr unsigned kDistanceColumn = 0x2;

    // A requested rate below 1 asks for the rate of the fastest channel.
    CDataExporterCSV(const std::vector<CChannel*>& channels, CRange* range, const tstring& rangeName,
                     const tstring& workbookName, const tstring& worksheetName, int requestedRate, unsigned columns);
    ~CDataExporterCSV() override;

    bool Write(const CFileHandle& file) override;

    // Set by Write before anything is written.
    double GetSampleRate() const { return m_sampleRate; }

private:
    // The range's distance channel as the columns show it.
    struct Distance {
        IFloatDataArray* array = nullptr;   // owned reference
        IUnit* arrayUnit = nullptr;         // not owned
        IUnit* displayUnit = nullptr;       // not owned
        int places = 0;
    };
    // One channel's array over the range, asked once for every row.
    struct Column {
        IFloatDataArray* array = nullptr;   // owned reference
        IUnit* arrayUnit = nullptr;         // not owned
        IUnit* unit = nullptr;              // the descriptor's, not owned
        int places = 0;
    };

    void SnapToFastestChannel();
    void FindDistance();
    // The distance at the time in the display unit; false when unknown.
    bool DistanceAt(double time, float& distance) const;
    tstring DetailText(const char* name) const;
    bool WriteHeader(const CFileHandle& file);
    bool WriteData(const CFileHandle& file);
    void ReleaseArrays();

    std::string m_rangeName;
    std::string m_workbookName;
    std::string m_worksheetName;
    int m_requestedRate;
    double m_sampleRate = 0.0;
    unsigned m_columns;
    Distance m_distance;
    std::vector<Column> m_arrays;
};
