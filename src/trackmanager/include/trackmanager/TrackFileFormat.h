#pragma once
// The base of every track file reader and writer: the track to fill or to
// write from, attached before Import or Export and detached after, and the
// text of the last failure for the caller's message.

#include "core/tstring.h"
#include "data/files/IExporter.h"
#include "data/files/IImporter.h"

class CTrack;

class CTrackImporter : public IImporter {
public:
    virtual ~CTrackImporter() = default;
    // Reads the whole file and imports its bytes.
    bool Import(const wchar_t* path) override;
    // The same from bytes already read; false, the track unchanged, when the
    // bytes are not a whole file of the format.
    virtual bool ImportBytes(const std::string& bytes) = 0;
    virtual CTrack* GetTrack() const { return m_track; }
    virtual void SetTrack(CTrack* track) { m_track = track; }

protected:
    CTrack* m_track = nullptr;   // not owned
};

class CTrackExporter : public IExporter {
public:
    virtual ~CTrackExporter() = default;
    bool Export(const wchar_t* path) override;
    // Exports and gives the bytes written (for their checksum).
    bool Export(const wchar_t* path, std::string& bytes);
    // The file's bytes; false (error kept) when the track cannot be written
    // in the format.
    virtual bool Write(std::string& bytes) = 0;
    virtual CTrack* GetTrack() const { return m_track; }
    virtual void SetTrack(CTrack* track) { m_track = track; }
    // Why the last Export returned false; empty after a success.
    const tstring& GetLastError() const { return m_error; }

protected:
    // Writes the bytes through a temporary file that replaces the target
    // only once all of it is on disk; false with the error kept.
    bool WriteWhole(const wchar_t* path, const void* bytes, size_t size);

    CTrack* m_track = nullptr;   // not owned
    tstring m_error;
};

// The whole file, when it exists and holds more than 0 and less than 4 GiB.
bool ReadTrackFile(const wchar_t* path, std::string& bytes);
