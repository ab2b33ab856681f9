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
    bool Export(const wchar_t* path) override;
    // Also takes the track's default category of this moment: the one
    // written.
    void SetTrack(CTrack* track) override;
    // The file's bytes; false (error kept) when the map has more steps than
    // the file can hold.
    bool Write(std::string& bytes);

private:
    CTrackSectionCat* m_category = nullptr;   // not owned
    tstring m_filterName;
};

class CTrackVP1Importer : public CTrackImporter {
public:
    const wchar_t* GetExtension() override { return L"vp1"; }
    const wchar_t* GetFilterName() override;
    bool Import(const wchar_t* path) override;
    // The same from bytes already read; false, the track unchanged, when the
    // bytes are not a whole track map.
    bool ImportBytes(const std::string& bytes);

private:
    tstring m_filterName;
};
