#include "markers/rules/RunRangeRule.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/xml/XmlAttribute.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/OffsetRange.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/profile/Profile.h"
#include "markers/rules/LogDetails.h"

namespace {

// Plain values only: the table outlives every marker that points at a row.
constexpr RunSplit kSplits[kRunSplitCount] = {
    {L"Time 60 ft", L"60FT", 18.288f, L"60ft"},
    {L"Time 330 ft", L"330FT", 100.584f, L"330ft"},
    {L"Time 660 ft", L"660FT", 201.168f, L"660ft"},
    {L"Time 1000 ft", L"1000FT", 304.804f, L"1000ft"},
    {L"Time 1320 ft", L"1320FT", 402.341f, L"1320ft"},
};

const wchar_t* SplitRangeName(const tstring& markerClass)
{
    for (const RunSplit& split : kSplits)
        if (markerClass == split.markerClass) return split.rangeName;
    return L"";
}

std::unique_ptr<COffsetRange> MakeRange(CMarker* start, CMarker* end, const tstring& name, const tstring& label,
                                        const tstring& ownerName, const tstring& ownerLabel)
{
    auto range = std::make_unique<COffsetRange>(start, end, name);
    range->SetLabel(label);
    range->SetOwnerName(ownerName);
    range->SetOwnerLabel(ownerLabel);
    return range;
}

// Deletes the markers of the group that hang from one of the starts (other
// than starts themselves).
void DeleteMarkersMadeFrom(CMarkerGroup* group, const std::vector<CMarker*>& starts)
{
    std::vector<CMarker*> made;
    for (CMarker* marker : group->GetMarkers()) {
        if (marker->GetClassName() == L"SOR") continue;
        if (std::find(starts.begin(), starts.end(), marker->GetParent()) != starts.end()) made.push_back(marker);
    }
    for (CMarker* marker : made) group->RemoveMarker(marker);
}

}  // namespace

const RunSplit* GetRunSplits()
{
    return kSplits;
}

CRunRangeRule::CRunRangeRule(CProfile* profile, const tstring& name, bool trackLength)
    : CRangeRule(name, trackLength), m_profile(profile)
{
}

tstring CRunRangeRule::Lookup(const std::map<int, tstring>& map, int position)
{
    auto it = map.find(position);
    return it == map.end() ? tstring() : it->second;
}

bool CRunRangeRule::Load(_xmlNode* element)
{
    for (xmlNodePtr child = element ? element->children : nullptr; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !child->name) continue;
        const char* name = reinterpret_cast<const char*>(child->name);
        int position = -1;
        if (_stricmp(name, "None") == 0) position = kNone;
        if (_stricmp(name, "Pre") == 0) position = kPre;
        if (_stricmp(name, "Post") == 0) position = kPost;
        if (position < 0) continue;
        CXmlAttribute rangeName(child, "Name");
        if (rangeName.IsPresent()) m_names[position] = rangeName.GetText();
        CXmlAttribute label(child, "Abbrev");
        if (label.IsPresent()) m_labels[position] = label.GetText();
    }
    return true;
}

int CRunRangeRule::Execute(CRangeBlock* block, CRange*, const tstring& ownerName, const tstring& ownerLabel)
{
    CMarkerBlock* markers = block ? block->GetMarkerBlock() : nullptr;
    if (!markers || !markers->GetAllRange() || !m_profile) return 0;
    const tstring runGroupName = m_profile->GetGroupName(ProfileGroup::Runs);
    const tstring splitGroupName = m_profile->GetGroupName(ProfileGroup::Splits);
    // The marker group without a name holds the log's own limits: a profile
    // that names no run or split group has no runs.
    if (runGroupName.empty() || splitGroupName.empty()) return 0;
    CRangeGroup* runs = block->GetOrCreateRangeGroup(runGroupName);
    CRangeGroup* splits = block->GetOrCreateRangeGroup(splitGroupName);
    runs->RemoveAllRanges();
    splits->RemoveAllRanges();
    CMarkerGroup* runMarkers = markers->GetOrCreateGroup(runGroupName);
    CMarkerGroup* splitMarkers = markers->GetOrCreateGroup(splitGroupName);

    // The starts, copied: each run adds its reaction marker to the group.
    std::vector<CMarker*> starts;
    for (CMarker* marker : runMarkers->GetMarkers())
        if (marker->GetClassName() == L"SOR") starts.push_back(marker);
    // The reaction and split markers of an earlier execution hang from the
    // starts; they go before the runs are built again, now that no range
    // refers to them.
    DeleteMarkersMadeFrom(runMarkers, starts);
    DeleteMarkersMadeFrom(splitMarkers, starts);

    CRange* all = markers->GetAllRange();
    if (runMarkers->GetMarkers().empty()) {
        runs->AddRange(MakeRange(all->GetStartMarker(), all->GetEndMarker(), GetRangeName(kNone),
                                 GetRangeLabel(kNone), ownerName, ownerLabel));
        return 1;
    }
    int count = 0;
    for (CMarker* marker : starts) {
        BuildRun(marker, nullptr, ownerName, ownerLabel, markers, block);
        ++count;
    }
    return count;
}

bool CRunRangeRule::BuildRun(CMarker* startOfRun, CRange*, const tstring& ownerName, const tstring& ownerLabel,
                             CMarkerBlock* markers, CRangeBlock* ranges)
{
    const tstring runGroupName = m_profile->GetGroupName(ProfileGroup::Runs);
    const tstring splitGroupName = m_profile->GetGroupName(ProfileGroup::Splits);
    CDataLayer* layer = markers->GetDataLayer();
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;

    tstring runName = GetTextDetail(source, L"Run Name");
    if (runName.empty()) runName = L"Run";
    const double reaction = GetTimeDetail(source, L"Reaction Time");

    std::unique_ptr<CMarker> reactionMarker = startOfRun->CreateChild(-reaction);
    reactionMarker->SetClassName(L"SOC");
    reactionMarker->SetTrusted();
    markers->GetOrCreateGroup(runGroupName)->AddMarker(std::move(reactionMarker), false);

    std::vector<CMarker*> splitMarkers;
    CMarkerGroup* splitGroup = markers->GetOrCreateGroup(splitGroupName);
    for (const RunSplit& split : kSplits) {
        const double time = GetTimeDetail(source, split.detail);
        if (time <= 0) continue;
        std::unique_ptr<CMarker> marker = startOfRun->CreateChild(time);
        // The split's nominal distance (m) goes with its marker: the drag
        // maths align the distance with it.
        marker->SetUserData(&split.distance);
        marker->SetClassName(split.markerClass);
        marker->SetTrusted();
        splitMarkers.push_back(splitGroup->AddMarker(std::move(marker), false));
    }
    CMarker* runEnd = splitMarkers.empty() ? startOfRun : splitMarkers.back();

    CRange* all = markers->GetAllRange();
    CRangeGroup* runs = ranges->GetOrCreateRangeGroup(runGroupName);
    std::unique_ptr<COffsetRange> before =
        MakeRange(all->GetStartMarker(), startOfRun, GetRangeName(kPre), GetRangeLabel(kPre), ownerName, ownerLabel);
    before->ClearFlags(CRange::kEnabled);
    runs->AddRange(std::move(before));
    std::unique_ptr<COffsetRange> run = MakeRange(startOfRun, runEnd, runName, runName, ownerName, ownerLabel);
    // Read before the group takes the run: a group that lists no ranges drops it.
    const tstring runDisplayName = run->GetDisplayName();
    const tstring runLabel = run->GetLabelText(false);
    runs->AddRange(std::move(run));
    std::unique_ptr<COffsetRange> after =
        MakeRange(runEnd, all->GetEndMarker(), GetRangeName(kPost), GetRangeLabel(kPost), ownerName, ownerLabel);
    after->ClearFlags(CRange::kEnabled);
    runs->AddRange(std::move(after));

    // Each split runs from the one before it (the start for the first), so a
    // missing split time merges its stretch into the next split.
    CRangeGroup* splits = ranges->GetOrCreateRangeGroup(splitGroupName);
    CMarker* previous = startOfRun;
    for (CMarker* marker : splitMarkers) {
        auto range = std::make_unique<CRange>(previous, marker, SplitRangeName(marker->GetClassName()));
        range->SetOwnerName(runDisplayName);
        range->SetOwnerLabel(runLabel);
        splits->AddRange(std::move(range));
        previous = marker;
    }
    return true;
}
