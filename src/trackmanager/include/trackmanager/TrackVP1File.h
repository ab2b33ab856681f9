#pragma once
// The older track-map file (.vp1): a 240-byte header, the map as distance
// steps and headings, and one table of section ends, the sections of the
// track's default category.

#include "trackmanager/TrackFileFormat.h"

class CTrackSectionCat;

// The most distance steps a file can hold: the offsets of the two point
// arrays are 16-bit fields.
constexpr size_t kVP1MaxSteps = 8116;

class CTrackVP1Exporter : public CTrackExporter {
public:
    const wchar_t* GetExtension() override { return L"vp1"; }
    const wchar_t* GetFilterName() override;
    // Also takes the track's default category of this moment: the one
    // written.
    void SetTrack(CTrack* track) override;
    // False (error kept) when the map has more steps than the file can hold.
    bool Write(std::string& bytes) override;

private:
    CTrackSectionCat* m_category = nullptr;   // not owned
    tstring m_filterName;
};

class CTrackVP1Importer : public CTrackImporter {
public:
    const wchar_t* GetExtension() override { return L"vp1"; }
    const wchar_t* GetFilterName() override;
    bool ImportBytes(const std::string& bytes) override;

private:
    tstring m_filterName;
};
