#pragma once
// What the host keeps of a track that the track manager plug-in made: the
// project owns each track it is handed and shares it between its sessions
// by name. The track manager's tracks implement these operations.

#include <windows.h>

class CTrack {
public:
    // Destroys and frees the track (inside the module that made it).
    virtual void STDMETHODCALLTYPE Delete() = 0;
    // The folder the track is saved in.
    virtual void STDMETHODCALLTYPE SetFolder(const wchar_t* folder) = 0;
    // The checksum stored for the track's file.
    virtual int STDMETHODCALLTYPE GetChecksum() = 0;
    // The track's "TrackName".
    virtual void STDMETHODCALLTYPE SetName(const wchar_t* name) = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;

protected:
    ~CTrack() = default;
};
