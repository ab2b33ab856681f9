#pragma once
// What of a track crosses modules: the track manager plug-in makes tracks,
// the host keeps them and shares them between sessions by name, the
// analysis plug-in draws them and divides laps into their sections. The
// class itself (CTrack) lives in the tracks library that both plug-ins link;
// the host and the range rules reach a track only through these operations,
// which run in the module that made it.

#include <windows.h>

#include "interfaces/notify/Subject.h"

// One section of a category as readers outside the track's module see it:
// its name, the names and track positions (m) of its two markers (a null
// name: the marker is missing) and how many type names it carries. The texts
// belong to the track and stay valid until the track changes.
struct TrackSectionView {
    const wchar_t* name;
    const wchar_t* startMarker;
    float start;
    const wchar_t* endMarker;
    float end;
    int typeCount;
};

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
    // The official length (m) and whether the track closes on itself.
    virtual float STDMETHODCALLTYPE GetTrackLength() = 0;
    virtual bool STDMETHODCALLTYPE IsClosedTrack() = 0;
    // The section categories in the track's order, each with its section
    // type names and its sections; indexes outside the lists give 0, null
    // or false.
    virtual int STDMETHODCALLTYPE GetSectionCategoryCount() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetSectionCategoryName(int category) = 0;
    virtual int STDMETHODCALLTYPE GetSectionTypeCount(int category) = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetSectionTypeName(int category, int type) = 0;
    virtual int STDMETHODCALLTYPE GetSectionCount(int category) = 0;
    virtual bool STDMETHODCALLTYPE GetSection(int category, int section, TrackSectionView* view) = 0;
    // The section's type names, in its own order.
    virtual const wchar_t* STDMETHODCALLTYPE GetSectionTypeOf(int category, int section, int type) = 0;

protected:
    ~ITrack() = default;
};
