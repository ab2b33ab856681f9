#pragma once
// What report results need of a track map to show their values as notes
// along the track: the track displays of a later library answer it.
#include <string>

#include "core/tstring.h"

namespace reports {
// No colour of the channel colours, or no formula marker.
constexpr int kNoNoteColor = -1;
constexpr int kNoNoteMarker = -1;
} // namespace reports

class IReportNote {
public:
    // The distance along the track from its start.
    virtual void SetPosition(float distance) = 0;
    // A new line of the note: its text, the channel colour of that index
    // and the formula's marker, each when given.
    virtual void AddLine(const tstring& text, int colorIndex, int marker) = 0;

protected:
    ~IReportNote() = default;
};

class IReportNoteMap {
public:
    virtual float GetTrackLength() = 0;
    // The note of a channel formula ("channel:formula key") over the named
    // range, made when the map has none yet; the same pair finds it again.
    virtual IReportNote* AddNote(const std::string& channelFormula, const tstring& rangeName) = 0;
    // A note of its own.
    virtual IReportNote* AddUniqueNote() = 0;

protected:
    ~IReportNoteMap() = default;
};
