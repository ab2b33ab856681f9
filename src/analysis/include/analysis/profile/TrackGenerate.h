#pragma once
// The analysis side of the track editor's generation: for the session's
// track profile and one log, the lap (or stage) to generate from, the
// lateral-G generation dialogs over the editor, and generation without
// dialogs. A generator lives for one editing of a track.

#include "tracks/TrackGenerate.h"

class CDataSource;
class CDelvarTrackProfile;
class CRange;
class CRangeGroup;
class CTrackGenParams;

class CTrackGenerate : public ITrackGenerate {
public:
    explicit CTrackGenerate(CDelvarTrackProfile* profile) : m_profile(profile) {}
    virtual ~CTrackGenerate() = default;

    void Release() override { delete this; }
    ISession* GetSession() override;
    CTrack* GetTrack() override { return m_track; }
    void SetTrack(CTrack* track) override { m_track = track; }
    IUnit* GetDistanceUnits() override;
    int GetDistanceQuantity() override;
    bool IsClosedTrack() override;

    // The lap generated from unless the user chooses another; the user's
    // last choice is forgotten.
    void SetSourceRange(CRange* range)
    {
        m_source = range;
        m_lastChosen = nullptr;
    }
    CRange* GetSourceRange() const { return m_source; }
    CRange* GetLastChosenRange() const { return m_lastChosen; }

protected:
    // The profile's lateral-G settings (with loop closing as the profile
    // allows it) for the track.
    void FillParams(CTrackGenParams& params) const;
    // A dialog's accepted settings go back to the profile.
    void KeepParams(const CTrackGenParams& params);
    // Track from the source range without dialogs; sections too when asked.
    int GenerateFromSource(bool sections);

    CDelvarTrackProfile* m_profile;   // not owned
    CTrack* m_track = nullptr;        // not owned
    CRange* m_source = nullptr;       // not owned
    CRange* m_lastChosen = nullptr;   // not owned
};

// Closed circuits: track and sections, from the fastest trusted lap.
class CCircuitTrackGenerate : public CTrackGenerate {
public:
    using CTrackGenerate::CTrackGenerate;
    int GenerateTrack(IVxlWindow* parent) override;
    int GenerateSections(IVxlWindow* parent, wchar_t* buffer, int size) override;
    int Generate() override;
    int GetHelpId() override { return 17; }
};

// Open stages: the track only, from the first stage.
class CRallyTrackGenerate : public CTrackGenerate {
public:
    using CTrackGenerate::CTrackGenerate;
    void SetStageGroup(CRangeGroup* group) { m_stages = group; }
    int GenerateTrack(IVxlWindow* parent) override;
    int GenerateSections(IVxlWindow*, wchar_t*, int) override { return 0; }
    int Generate() override;
    int GetHelpId() override { return 25; }

private:
    CRangeGroup* m_stages = nullptr;   // not owned
};

// The name into the buffer of size characters, cut to fit and ended; an
// empty or missing buffer takes nothing.
void CopyCategoryName(const wchar_t* name, wchar_t* buffer, int size);

// The profile's lap group of the log's main layer; none without it.
CRangeGroup* FindLapGroup(CDelvarTrackProfile* profile, CDataSource* source);
// The trusted lap of shortest duration (the earlier of equal ones); none
// without a trusted lap.
CRange* FindFastestTrustedLap(CDelvarTrackProfile* profile, CDataSource* source);
// The first stage; none without one.
CRange* FindFirstStage(CDelvarTrackProfile* profile, CDataSource* source);
