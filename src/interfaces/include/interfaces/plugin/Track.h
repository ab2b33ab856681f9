#pragma once
// What of a track crosses modules: the track manager plug-in makes tracks,
// the host keeps them and shares them between sessions by name, the
// analysis plug-in draws them. The class itself (CTrack) lives in the
// tracks library that both plug-ins link; the host reaches a track only
// through these operations, which run in the module that made it.

#include <windows.h>

#include "interfaces/notify/Subject.h"

class ITrack : public ISubject {
public:
    // Destroys and frees the track (inside the module that made it).
    virtual void STDMETHODCALLTYPE Delete() = 0;
    // The folder the track is saved in.
    virtual void STDMETHODCALLTYPE SetFolder(const wchar_t* folder) = 0;
    // The checksum of the track's file as last read or written.
    virtual void STDMETHODCALLTYPE SetChecksum(int checksum) = 0;
    virtual int STDMETHODCALLTYPE GetChecksum() = 0;
    // The track's "TrackName".
    virtual void STDMETHODCALLTYPE SetName(const wchar_t* name) = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;

protected:
    ~ITrack() = default;
};
