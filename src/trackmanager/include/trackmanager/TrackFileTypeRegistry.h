#pragma once
// The track file formats by extension: readers and writers in order, the
// first of each list being the default (version 2). One object for the
// process, made on first use.

#include <memory>
#include <vector>

#include "trackmanager/TrackFileFormat.h"

class CTrackFileTypeRegistry {
public:
    static CTrackFileTypeRegistry& Instance();
    // Frees the process's registry (the plug-in's finalisation).
    static void Destroy();

    // The format for the path's extension (the text after its last ".",
    // compared without case); the default one without a path; none when
    // nothing matches.
    CTrackImporter* FindImporter(const wchar_t* path) const;
    CTrackExporter* FindExporter(const wchar_t* path) const;
    CTrackImporter* GetDefaultImporter() const { return m_importers.empty() ? nullptr : m_importers.front().get(); }
    CTrackExporter* GetDefaultExporter() const { return m_exporters.empty() ? nullptr : m_exporters.front().get(); }
    // The open dialog's filter: "<name> (*.<ext>)" and "*.<ext>" for each
    // reader, each ending in a zero, in a zeroed buffer of 1024 characters.
    std::vector<wchar_t> BuildImportFilter() const;

private:
    CTrackFileTypeRegistry();

    std::vector<std::unique_ptr<CTrackImporter>> m_importers;
    std::vector<std::unique_ptr<CTrackExporter>> m_exporters;
};

// Attaches the track to a reader or writer for one call and detaches it
// again however the call ends.
template <class Format>
class CAttachedTrack {
public:
    CAttachedTrack(Format* format, CTrack* track) : m_format(format) { m_format->SetTrack(track); }
    ~CAttachedTrack() { m_format->SetTrack(nullptr); }
    CAttachedTrack(const CAttachedTrack&) = delete;
    CAttachedTrack& operator=(const CAttachedTrack&) = delete;

private:
    Format* m_format;
};
