/*
 * Lap and stage edits work on the beacon markers beneath the ranges, and the profile's range rules
 * then derive the ranges again. The beacons sit in the marker group the profile names, and a
 * range's start and end markers are children of them, so edits go from a range to the parents of
 * its markers. The member functions that add, move or remove beacons for laps end in RebuildLaps,
 * while InsertManualBeacon, InsertStage and AutoInsertBeacons leave that step to their caller. An
 * interactive edit runs between BeginLapEdit, which records the later laps' times, and EndLapEdit,
 * which uses them before the rebuild.
 */
#include "analysis/editors/LapEdits.h"

#include <algorithm>
#include <memory>

#include "analysis/profile/DelvarProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/ldfile/LdxFile.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/TimeText.h"
#include "interfaces/plugin/Track.h"
#include "markers/rules/BeaconMarkerRule.h"
#include "markers/rules/LogDetails.h"

namespace {

// A marker's position edited, as its group tells its observers.
constexpr unsigned long kPositionEdited = 0x400;

}  // namespace

// Builds the beacon as a child of the origin marker but does not add it to the group. The name
// takes the group's next number without advancing it, so two calls in a row give the same name
// until the caller moves the counter on. Null when the group, the layer or its marker block is
// missing.
std::unique_ptr<CMarker> MakeManualBeacon(CMarkerGroup* group, CDataLayer* layer, double time)
{
    if (!group || !layer || !layer->GetMarkerBlock()) return nullptr;
    std::unique_ptr<CMarker> beacon = layer->GetMarkerBlock()->GetOriginMarker()->CreateChild(time);
    beacon->SetClassName(L"BCN");
    beacon->SetName(FormatString(L"Manual.%d", group->GetNextNumber()));
    beacon->SetTrusted();
    // EndLapEdit shifts later laps only while their end beacons are adjustable; without this a
    // manual beacon would stop it.
    beacon->SetAdjustable();
    beacon->SetChannelBlock(layer->GetChannelBlock());
    return beacon;
}

CMarker* InsertManualBeacon(CDelvarTrackProfile* profile, CDataLayer* layer, double time)
{
    CMarkerBlock* markers = layer ? layer->GetMarkerBlock() : nullptr;
    CMarkerGroup* group = markers && profile ? markers->FindGroup(profile->GetMarkerGroupName()) : nullptr;
    std::unique_ptr<CMarker> beacon = MakeManualBeacon(group, layer, time);
    // A group that was not found also ends here, so the lines below can use it unchecked.
    if (!beacon) return nullptr;
    group->SetModified(true);
    // The name was made from the old number, so the counter moves afterwards: at 4 the beacon
    // becomes Manual.4 and the group is left at 5.
    group->SetNextNumber(group->GetNextNumber() + 1);
    return group->AddMarker(std::move(beacon), true);
}

// Clamps both ends of the stage to the log and succeeds if some length remains. In a log from 0 to
// 100, start 90 and length 20 give 90 to 100, while start 120 gives 100 to 100 and false. The
// outputs are written in that false case too, but not when the log has no overall range.
bool StageInsideLog(CDataLayer* layer, double start, double length, double* from, double* to)
{
    CMarkerBlock* markers = layer ? layer->GetMarkerBlock() : nullptr;
    CRange* all = markers ? markers->GetAllRange() : nullptr;
    if (!all) return false;
    const double lowest = all->GetStartTime();
    const double highest = all->GetEndTime();
    // The lower bound is applied last, so if the end lies before the start both results equal
    // lowest and the function returns false.
    const double first = std::max(std::min(start, highest), lowest);
    const double last = std::max(std::min(start + length, highest), lowest);
    if (from) *from = first;
    if (to) *to = last;
    return first < last;
}

// Marks a stage with a pair of beacons. Both are made before the counter advances, so they share
// one name and differ by class name; the number moves on once for the pair.
bool InsertStage(CDelvarTrackProfile* profile, CDataLayer* layer, double start, double length)
{
    CMarkerBlock* markers = layer ? layer->GetMarkerBlock() : nullptr;
    CMarkerGroup* group = markers && profile ? markers->FindGroup(profile->GetMarkerGroupName()) : nullptr;
    double from = 0, to = 0;
    // A group found here proves that the layer and its marker block exist, so neither
    // MakeManualBeacon call below can return null for want of them.
    if (!group || !StageInsideLog(layer, start, length, &from, &to)) return false;
    std::unique_ptr<CMarker> first = MakeManualBeacon(group, layer, from);
    std::unique_ptr<CMarker> last = MakeManualBeacon(group, layer, to);
    first->SetClassName(L"STGSTRT");
    last->SetClassName(L"STGEND");
    group->SetModified(true);
    group->SetNextNumber(group->GetNextNumber() + 1);
    group->AddMarker(std::move(first), true);
    group->AddMarker(std::move(last), true);
    return true;
}

// Reads one time per line. Empty lines are skipped but still counted, so failedLine is a
// zero-based line of the text, not an index into times: a good line, an empty one and a bad one
// leave one time and failedLine 2. After a failure, times keeps what was read before the bad line.
bool ParseLapTimes(const tstring& text, std::vector<double>& times, int* failedLine)
{
    times.clear();
    size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        const bool last = end == tstring::npos;
        if (last) end = text.size();
        const tstring piece = text.substr(start, end - start);
        double time = 0;
        if (!piece.empty()) {
            // A line of nothing but spaces, tabs or a carriage return is refused whatever the
            // parser makes of it.
            if (!ParseWholeTimeValue(piece, TF_MMSSHH, time) || piece.find_first_not_of(L" \t\r") == tstring::npos) {
                if (failedLine) *failedLine = line;
                return false;
            }
            times.push_back(time);
        }
        if (last) break;
        // After a closing newline start equals the text's size, which ends the loop without one
        // more line.
        start = end + 1;
        ++line;
    }
    return true;
}

CMarkerGroup* CLapEdits::FindBeaconGroup() const
{
    CMarkerBlock* markers = m_layer ? m_layer->GetMarkerBlock() : nullptr;
    return markers && m_profile ? markers->FindGroup(m_profile->GetMarkerGroupName()) : nullptr;
}

CRangeGroup* CLapEdits::FindLapGroup() const
{
    CRangeBlock* ranges = m_layer ? m_layer->GetRangeBlock() : nullptr;
    return ranges && m_profile ? ranges->FindRangeGroup(m_profile->GetLapGroupName()) : nullptr;
}

// Positions in this list are what LapEdit's index refers to.
std::vector<CRange*> CLapEdits::GetLaps() const
{
    CRangeGroup* laps = FindLapGroup();
    return laps ? laps->GetRanges() : std::vector<CRange*>();
}

// Ranges that meet share one beacon while each has its own marker under it, so the parent is what
// edits compare, move or remove.
CMarker* CLapEdits::StartBeaconOf(CRange* lap)
{
    CMarker* start = lap ? lap->GetStartMarker() : nullptr;
    return start ? start->GetParent() : nullptr;
}

CMarker* CLapEdits::EndBeaconOf(CRange* lap)
{
    CMarker* end = lap ? lap->GetEndMarker() : nullptr;
    return end ? end->GetParent() : nullptr;
}

// Measures from beacon to beacon, so any distance the lap's own markers keep from them does not
// count. The result is also 0 when a beacon or its time is missing.
double CLapEdits::BeaconTimeOf(CRange* lap)
{
    CMarker* start = StartBeaconOf(lap);
    CMarker* end = EndBeaconOf(lap);
    double from = 0, to = 0;
    if (!start || !end || !start->GetAbsoluteTime(from) || !end->GetAbsoluteTime(to)) return 0;
    return to - from;
}

void CLapEdits::RebuildLaps()
{
    if (m_profile && m_layer) m_profile->ApplyRangeRules(m_layer->GetRangeBlock());
}

// Chains the laps from the reference: at 100, times 60 and 62 put beacons at 160 and 222. A failed
// insertion ends the loop, the beacons made so far stay, and the count tells how many there are.
int CLapEdits::InsertLapTimes(CMarker* reference, const std::vector<double>& times)
{
    double time = 0;
    if (!reference || !reference->GetAbsoluteTime(time)) return 0;
    int made = 0;
    for (double lapTime : times) {
        CMarker* beacon = InsertManualBeacon(m_profile, m_layer, time + lapTime);
        // This also reads the new beacon's time back into time, the base for the next lap.
        if (!beacon || !beacon->GetAbsoluteTime(time)) break;
        ++made;
    }
    RebuildLaps();
    return made;
}

// A lap is removed by taking away the beacon it starts from. The start of the log, class SOL, is
// not removable, so a lap that begins there is refused.
bool CLapEdits::RemoveLap(CRange* lap)
{
    CMarker* beacon = StartBeaconOf(lap);
    if (!beacon || beacon->GetClassName() == L"SOL") return false;
    CMarkerGroup* group = beacon->GetMarkerGroup();
    if (!group) return false;
    // Holding the returned pointer keeps the beacon alive until the function returns; dropping it
    // here would destroy the parent of markers the rebuild still has to deal with.
    std::unique_ptr<CMarker> removed = group->RemoveMarker(beacon);
    group->SetModified(true);
    // The laps that hang from the beacon go before the beacon does.
    RebuildLaps();
    return true;
}

bool CLapEdits::RemoveStage(CRange* stage)
{
    CMarker* start = StartBeaconOf(stage);
    CMarker* end = EndBeaconOf(stage);
    if (!start || !end) return false;
    // The log's own ends stay. A stage from SOL to a manual mark loses just its end mark, and one
    // that spans SOL to EOL cannot be removed.
    const bool keepStart = start->GetClassName() == L"SOL";
    const bool keepEnd = end->GetClassName() == L"EOL";
    if (keepStart && keepEnd) return false;
    std::vector<std::unique_ptr<CMarker>> removed;
    for (CMarker* mark : {keepStart ? nullptr : start, keepEnd ? nullptr : end}) {
        CMarkerGroup* group = mark ? mark->GetMarkerGroup() : nullptr;
        if (!group) continue;
        removed.push_back(group->RemoveMarker(mark));
        group->SetModified(true);
    }
    // The stages that hang from the marks go before the marks do.
    RebuildLaps();
    return true;
}

// Tells in advance which stages RemoveStage would merge, using the same SOL and EOL exceptions.
// With A, B and C in a row, removing B gives A, B, C; if A starts at SOL, removing A gives A, B.
std::vector<CRange*> CLapEdits::StagesJoinedByRemoving(CRange* stage) const
{
    CMarker* start = StartBeaconOf(stage);
    CMarker* end = EndBeaconOf(stage);
    if (!start || !end) return {};
    CRange* before = nullptr;
    CRange* after = nullptr;
    for (CRange* other : GetLaps()) {
        if (other == stage) continue;
        // Neighbours are found by beacon identity, not by time, so stages that touch in time but
        // have separate marks are not joined.
        if (start->GetClassName() != L"SOL" && EndBeaconOf(other) == start) before = other;
        if (end->GetClassName() != L"EOL" && StartBeaconOf(other) == end) after = other;
    }
    std::vector<CRange*> joined;
    for (CRange* range : {before, stage, after})
        if (range) joined.push_back(range);
    return joined;
}

// Discards edits by letting the marker rules make the beacons again. The rebuild guard lives until
// the function returns, so it spans both the marker rules and RebuildLaps.
void CLapEdits::Restore()
{
    CMarkerBlock* markers = m_layer ? m_layer->GetMarkerBlock() : nullptr;
    if (!markers || !m_profile) return;
    // The beacons the rules replace stay until the laps over them are rebuilt.
    const CMarkerBlock::CRebuild rebuild(markers);
    const tstring name = m_profile->GetMarkerGroupName();
    CMarkerGroup* beacons = markers->GetOrCreateGroup(name);
    beacons->SetModified(false);
    m_profile->ApplyMarkerRules(markers);
    // A log without a beacon channel has the beacons its logger wrote into
    // the side file: those are its own, and come back.
    CDataSource* source = m_layer->GetDataSource();
    // The test comes after the rules have run: the side file is used only if they left the group
    // empty.
    if (beacons->GetMarkers().empty() && source) source->GetLdxFile()->RestoreMarkerGroup(m_layer, name);
    RebuildLaps();
}

// Takes the snapshot that EndLapEdit needs, so it must run before any beacon moves. The first
// entry of following belongs to the lap after index; an index outside the list yields a default
// LapEdit.
CLapEdits::LapEdit CLapEdits::BeginLapEdit(int index) const
{
    LapEdit edit;
    const std::vector<CRange*> laps = GetLaps();
    if (index < 0 || static_cast<size_t>(index) >= laps.size()) return edit;
    edit.index = index;
    for (size_t i = static_cast<size_t>(index) + 1; i < laps.size(); ++i) edit.following.push_back(BeaconTimeOf(laps[i]));
    edit.flags = laps[static_cast<size_t>(index)]->GetFlags();
    return edit;
}

// Finishes an edit whose end beacon has already moved. If laps ended at 60, 120 and 185 and the
// first end is now at 65, the recorded times 60 and 65 put the others at 125 and 190.
void CLapEdits::EndLapEdit(const LapEdit& edit, bool moveFollowing)
{
    std::vector<CRange*> laps = GetLaps();
    if (edit.index < 0 || static_cast<size_t>(edit.index) >= laps.size()) return;
    CRange* edited = laps[static_cast<size_t>(edit.index)];
    // The following laps keep their times as their manual end beacons move
    // with the edited one, up to the first logged beacon.
    for (size_t i = static_cast<size_t>(edit.index) + 1, k = 0; moveFollowing && i < laps.size() && k < edit.following.size();
         ++i, ++k) {
        CMarker* start = StartBeaconOf(laps[i]);
        CMarker* end = EndBeaconOf(laps[i]);
        if (!end || !end->IsAdjustable()) break;
        double time = 0;
        // The start beacon is the end beacon the previous pass moved, so reading its time here
        // carries the shift forward. An EOL end stays put.
        if (end->GetClassName() != L"EOL" && start && start->GetAbsoluteTime(time))
            end->SetAbsoluteTime(time + edit.following[k]);
    }
    CRangeBlock* ranges = m_layer->GetRangeBlock();
    // Flags changed since the snapshot are recorded before RebuildLaps applies the rules to the
    // ranges again.
    if (edited->GetFlags() != edit.flags && ranges) ranges->GetHandSetFlags().Keep(edited);
    MarkBeaconsChanged(EndBeaconOf(edited), kPositionEdited);
    RebuildLaps();
}

void CLapEdits::MarkBeaconsChanged(CMarker* beacon, unsigned long events)
{
    CMarkerGroup* group = beacon ? beacon->GetMarkerGroup() : nullptr;
    if (!group) return;
    // The group is flagged first, so an observer told of the change already finds it modified.
    group->SetModified(true);
    group->NotifyMarkerChanged(beacon, events);
}

float CLapEdits::GetBeaconOffset() const
{
    CRangeGroup* laps = FindLapGroup();
    return laps ? laps->GetOffset() : 0.0f;
}

// Without a lap group the value is dropped and GetBeaconOffset goes on returning 0.
void CLapEdits::SetBeaconOffset(float offset)
{
    if (CRangeGroup* laps = FindLapGroup()) laps->SetOffset(offset);
}

IUnit* CLapEdits::GetDistanceUnit() const
{
    CRange* all = m_layer && m_layer->GetMarkerBlock() ? m_layer->GetMarkerBlock()->GetAllRange() : nullptr;
    return all ? all->GetDistanceUnits() : nullptr;
}

int CLapEdits::GetDistancePrecision() const
{
    CRange* all = m_layer && m_layer->GetMarkerBlock() ? m_layer->GetMarkerBlock()->GetAllRange() : nullptr;
    return all && all->GetDistanceChannel() ? all->GetDistanceDecimals() : 2;
}

// The track is looked up by the log's Venue detail; 0 means that the venue, the profile or the
// track is missing.
float CLapEdits::GetTrackLength() const
{
    const tstring venue = m_layer ? GetTextDetail(m_layer->GetDataSource(), L"Venue") : tstring();
    ITrack* track = venue.empty() || !m_profile ? nullptr : m_profile->OpenTrack(venue);
    return track ? track->GetTrackLength() : 0.0f;
}

float CLapEdits::GetBeaconDistance() const
{
    if (!m_profile || !m_layer) return 0.0f;
    CAutoBeaconMarkerRule rule(m_profile->GetMarkerGroupName());
    return rule.EstimateLapLength(m_layer->GetMarkerBlock());
}

// Returns the number of beacons made and leaves the laps as they were.
int CLapEdits::AutoInsertBeacons(float length)
{
    if (!m_profile || !m_layer) return 0;
    CAutoBeaconMarkerRule rule(m_profile->GetMarkerGroupName());
    rule.SetLength(length);
    const int made = rule.Apply(m_layer->GetMarkerBlock());
    // A run that makes nothing does not mark the group as modified.
    if (made > 0) m_layer->GetMarkerBlock()->GetOrCreateGroup(m_profile->GetMarkerGroupName())->SetModified(true);
    return made;
}
