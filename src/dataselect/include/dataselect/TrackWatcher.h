#pragma once
// Keeps the tracks of the open logs in step with them, in sessions whose
// profile works on tracks: a log whose track has no map yet gets one
// generated from its own laps as it opens, and when a track changes (edited
// or generated) the logs recorded on it are divided by the rules again, so
// that their laps take its new sections. Each open log is held to the track
// it was divided by, until it closes or its venue names another track.
#include <map>
#include <vector>

#include "dataselect/DataSelectControl.h"
#include "interfaces/notify/Subject.h"

class CDelvarTrackProfile;
class CTrack;
class ITrack;

class CDataSelectControl::CTrackWatcher : public IObserver {
public:
    // The open logs are the data-select control's list.
    CTrackWatcher(CDelvarSession* session, const std::vector<CDataSource*>& sources)
        : m_session(session), m_sources(sources)
    {
    }
    ~CTrackWatcher();
    CTrackWatcher(const CTrackWatcher&) = delete;
    CTrackWatcher& operator=(const CTrackWatcher&) = delete;

    // A log opened: its track is watched, and made from the log when it has
    // no map.
    void AddDataSource(CDataSource* source);
    // A log closes: its track is let go with the last of its logs.
    void RemoveDataSource(CDataSource* source);
    // The log's details changed (and the rules divided it by them): when
    // its venue names another track now, it leaves its track for that one,
    // which is made from the log when it has no map.
    void FollowVenue(CDataSource* source);
    ITrack* GetTrackOf(CDataSource* source) const;
    int GetUses(ITrack* track) const;

    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

private:
    // Null unless the session's profile works on tracks.
    CDelvarTrackProfile* TrackProfile() const;
    // The log's track in the session's project, read from the project's
    // folders or made empty when the project has none of that name.
    ITrack* FindTrack(CDataSource* source) const;
    void Release(ITrack* track);
    // The track's map (and sections) from the log; true when made, or when
    // the track changed on the way.
    bool Generate(CTrack* track, CDataSource* source);
    // True when a log was divided.
    bool DivideLogsOn(ITrack* track);

    CDelvarSession* m_session;   // not owned
    const std::vector<CDataSource*>& m_sources;
    std::map<ITrack*, int> m_uses;   // the tracks subscribed to
    std::map<CDataSource*, ITrack*> m_trackOf;   // the track each open log was divided by
    bool m_generating = false;
    bool m_changedWhileGenerating = false;
};
