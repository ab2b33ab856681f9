#pragma once
// The version-2 track file (.vt2): the whole track as one blob chunk tree
// under the root "VexloTrackV2", written and read whole.

#include "trackmanager/TrackFileFormat.h"

class CTrackTrkV2Exporter : public CTrackExporter {
public:
    const wchar_t* GetExtension() override { return L"vt2"; }
    const wchar_t* GetFilterName() override;
    bool Write(std::string& bytes) override;

private:
    tstring m_filterName;
};

class CTrackTrkV2Importer : public CTrackImporter {
public:
    const wchar_t* GetExtension() override { return L"vt2"; }
    const wchar_t* GetFilterName() override;
    bool ImportBytes(const std::string& bytes) override;

private:
    tstring m_filterName;
};

// The version the writer stores, and the one a file without "Version" has.
constexpr int kTrackFileVersion = 220;
constexpr int kTrackFileVersionUnstated = 200;
