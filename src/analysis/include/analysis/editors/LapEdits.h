#pragma once
// The lap editor's changes to the laps of a circuit log. Laps are not edited
// themselves: they are the ranges the profile's rules build between the
// log's beacon markers. Each change here inserts, removes or moves beacons
// (marking the beacon group changed by hand, which keeps the beacon rule
// and the side file from losing it) and has the profile rebuild the laps at
// once. There is no undo.

#include <memory>
#include <vector>

#include "core/tstring.h"

class CDataLayer;
class IUnit;
class CDelvarTrackProfile;
class CMarker;
class CMarkerGroup;
class CRange;
class CRangeGroup;

// A manual beacon at the absolute time (µs): a trusted, adjustable child of
// the layer's origin named "Manual.%d" with the group's next number, added
// in time order to the profile's beacon group. None when the layer has no
// beacon group. The laps are not rebuilt.
CMarker* InsertManualBeacon(CDelvarTrackProfile* profile, CDataLayer* layer, double time);
// The same marker, made but listed nowhere: the caller adds it (and counts
// the number) or lets it go.
std::unique_ptr<CMarker> MakeManualBeacon(CMarkerGroup* group, CDataLayer* layer, double time);

// A manual stage from the absolute time start (µs) for the length, both
// ends kept inside the log: two trusted, adjustable marks ("STGSTRT" and
// "STGEND") named "Manual.%d" with the group's next number, added to the
// profile's stage marker group. False, making nothing, without the group or
// when nothing of the stage lies inside the log. The stages are not rebuilt.
bool InsertStage(CDelvarTrackProfile* profile, CDataLayer* layer, double start, double length);
// Whether some of the stage from start (µs) for the length lies inside the
// log; its ends, kept inside the log, in from and to.
bool StageInsideLog(CDataLayer* layer, double start, double length, double* from = nullptr, double* to = nullptr);

// Lap times typed one a line as minutes, seconds and a fraction ("1:24.367";
// "1:24" is 84 s), in microseconds. A line that holds anything else, or
// only blanks between two times, fails: false with the 0-based index of the
// line in failedLine. A last line break adds no line.
bool ParseLapTimes(const tstring& text, std::vector<double>& times, int* failedLine = nullptr);

class CLapEdits {
public:
    CLapEdits(CDelvarTrackProfile* profile, CDataLayer* layer) : m_profile(profile), m_layer(layer) {}

    CDataLayer* GetDataLayer() const { return m_layer; }
    CDelvarTrackProfile* GetProfile() const { return m_profile; }
    // None when the log has no such group.
    CMarkerGroup* FindBeaconGroup() const;
    CRangeGroup* FindLapGroup() const;
    // The laps in group order; empty without the group.
    std::vector<CRange*> GetLaps() const;
    // The beacons a lap runs between: the markers its ends hang from.
    static CMarker* StartBeaconOf(CRange* lap);
    static CMarker* EndBeaconOf(CRange* lap);
    // The beacon to beacon time of a lap (µs); 0 when either is unknown.
    static double BeaconTimeOf(CRange* lap);

    // Laps of the times given after the reference beacon, each beacon one
    // lap time after the one before; the number of beacons made.
    int InsertLapTimes(CMarker* reference, const std::vector<double>& times);
    // Joins the lap to the one before it by removing its start beacon.
    // False, changing nothing, for a lap that starts at the start of the log.
    bool RemoveLap(CRange* lap);
    // Removes a stage's marks (other than the log's own limits) and
    // rebuilds the stages. False, changing nothing, for a stage from the
    // start to the end of the log.
    bool RemoveStage(CRange* stage);
    // The stages that become one when the stage's marks go: the stage, with
    // the one before that ends at its start mark and the one after that
    // starts at its end mark, in order (the log's own limits stay).
    std::vector<CRange*> StagesJoinedByRemoving(CRange* stage) const;
    // Drops the manual beacons and moved positions: the beacon rule builds
    // the group from the logged beacons again.
    void Restore();

    // An edit of one lap's time and flags by the range dialog: Begin keeps
    // the beacon to beacon times of the laps after it and the lap's flags;
    // End moves the following manual end beacons by the same amount (up to
    // the first that is not adjustable), keeps the flags the dialog changed
    // as set by hand (the range block gives them back after every division
    // of the log) and rebuilds the laps.
    struct LapEdit {
        int index = -1;
        std::vector<double> following;   // beacon to beacon times after the lap
        unsigned flags = 0;              // the lap's before the dialog
    };
    LapEdit BeginLapEdit(int index) const;
    // Stages move no other marker: moveFollowing false.
    void EndLapEdit(const LapEdit& edit, bool moveFollowing = true);

    // Has the profile rebuild the laps.
    void RebuildLaps();

    // The distance offset every lap of the lap group shares (SI); 0 and
    // nothing without the group.
    float GetBeaconOffset() const;
    void SetBeaconOffset(float offset);
    // The display unit and decimals of the log's distance channel; none and
    // 2 without it.
    IUnit* GetDistanceUnit() const;
    int GetDistancePrecision() const;
    // Lap lengths for automatic insertion: the log's venue track's length
    // (0 without a track), the typical distance between consecutive beacons.
    float GetTrackLength() const;
    float GetBeaconDistance() const;
    // Beacons where consecutive ones lie over 1.1 lengths apart, a length
    // apart; the number made. The beacon group counts as changed by hand
    // when any was.
    int AutoInsertBeacons(float length);

private:
    void MarkBeaconsChanged(CMarker* beacon, unsigned long events);

    CDelvarTrackProfile* m_profile;   // not owned
    CDataLayer* m_layer;              // not owned
};
