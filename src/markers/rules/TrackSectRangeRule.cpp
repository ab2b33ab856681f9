/*
 * Cuts laps into track sections, with markers at the section limits and a range between each pair.
 * Begin opens the track named in the log's details, removes earlier output and builds the groups;
 * Execute then fills them for one parent range at a time, and End lets the track go. They share
 * m_track, and without it Execute makes nothing. Group names join the rule's full name, the
 * category and the section or type with colons. A composite under the full name lists the groups,
 * which is how the next Begin finds the old ones to delete.
 */
#include "markers/rules/TrackSectRangeRule.h"

#include <algorithm>
#include <cwchar>

#include "core/notifier/ObserverEvents.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "interfaces/plugin/Track.h"
#include "markers/profile/Profile.h"
#include "markers/rules/LogDetails.h"

namespace {

tstring Text(const wchar_t* text)
{
    return text ? tstring(text) : tstring();
}

// "%s.%s.%s" with an optional letter after.
tstring DottedName(const tstring& lap, const tstring& category, const tstring& marker, const wchar_t* suffix = L"")
{
    return lap + L"." + category + L"." + marker + suffix;
}

// Unlists the groups from the block and deletes them, each once.
void DeleteGroups(std::vector<CRangeGroup*> groups, CRangeBlock* block)
{
    // Sorting puts equal pointers side by side for unique. A group listed twice would otherwise be
    // touched again after its deletion.
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    for (CRangeGroup* group : groups) {
        if (group->GetOwner() != block) continue;   // not the block's to delete
        block->RemoveRangeGroup(group);   // handed back, and gone at once
    }
}

}  // namespace

CTrackSectRangeRule::CTrackSectRangeRule(CProfile* profile, const tstring& name, bool trackLength)
    : CRangeRule(name, trackLength), m_profile(profile)
{
}

tstring CTrackSectRangeRule::CategoryName(int category) const
{
    return GetFullName() + L":" + Text(m_track->GetSectionCategoryName(category));
}

tstring CTrackSectRangeRule::MemberName(int category, const wchar_t* name) const
{
    return CategoryName(category) + L":" + Text(name);
}

// With clear set, a composite that is already there is emptied. Begin passes false for the rule's
// own composite, because it still needs the old member list to delete those groups.
CRangeGroupComposite* CTrackSectRangeRule::GetOrCreateComposite(const tstring& name, CRangeBlock* block, bool clear)
{
    CRangeGroup* found = block->FindRangeGroup(name);
    auto* composite = dynamic_cast<CRangeGroupComposite*>(found);
    if (found && !composite) {
        // Some lookup made a plain group of the name: it cannot gather
        // members, so a composite takes its place.
        block->RemoveRangeGroup(found);   // handed back, and gone at once
    }
    if (composite) {
        if (clear) {
            composite->RemoveAllRanges();
            composite->RemoveAllGroups();
        }
        return composite;
    }
    auto made = std::make_unique<CRangeGroupComposite>(name);
    composite = made.get();
    block->AddRangeGroup(std::move(made));
    return composite;
}

// Runs when no track is found, so that sections of an earlier track do not linger. The ranges go
// before the markers they refer to.
void CTrackSectRangeRule::RemoveEarlierOutput(CDataLayer* layer)
{
    CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
    if (!block) return;
    const tstring full = GetFullName();
    if (auto* all = dynamic_cast<CRangeGroupComposite*>(block->FindRangeGroup(full))) {
        const std::vector<CRangeGroup*> members = all->GetMemberGroups();
        all->RemoveAllGroups();
        DeleteGroups(members, block);
    }
    // The colon keeps other rules' groups out: for the name "Sections" the prefix "Sections:" does
    // not match "Sections 2:Turns". Groups are emptied here, not removed from the map being
    // walked.
    const tstring prefix = full + L":";
    for (const auto& [name, group] : block->GetMarkerBlock()->GetGroups()) {
        if (name.compare(0, prefix.size(), prefix) == 0 && !group->GetMarkers().empty()) {
            group->DeleteAllMarkers();
            group->NotifyMarkerChanged(nullptr, kEventContentChanged);
        }
    }
}

void CTrackSectRangeRule::Begin(CDataLayer* layer)
{
    m_track = nullptr;
    // Makes the next Execute refresh the layer; the calls after it share that result.
    m_distancesFresh = false;
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    const tstring trackName = GetTextDetail(source, L"Venue");
    if (!trackName.empty() && m_profile) m_track = m_profile->OpenTrack(trackName);
    if (!m_track) {
        RemoveEarlierOutput(layer);
        return;
    }
    CRangeBlock* block = layer->GetRangeBlock();
    CMarkerBlock* markers = block->GetMarkerBlock();
    CRangeGroupComposite* all = GetOrCreateComposite(GetFullName(), block, false);
    const std::vector<CRangeGroup*> old = all->GetMemberGroups();
    all->RemoveAllGroups();
    DeleteGroups(old, block);

    for (int category = 0; category < m_track->GetSectionCategoryCount(); ++category) {
        const tstring categoryName = CategoryName(category);
        // The ranges listed under the rule's composite were deleted above, before the markers they
        // refer to.
        markers->GetOrCreateGroup(categoryName)->DeleteAllMarkers();
        CRangeGroupComposite* categoryGroup = GetOrCreateComposite(categoryName, block, true);
        all->AddGroup(categoryGroup);

        std::map<tstring, CRangeGroupComposite*> typeGroups;
        for (int type = 0; type < m_track->GetSectionTypeCount(category); ++type) {
            const wchar_t* typeName = m_track->GetSectionTypeName(category, type);
            CRangeGroupComposite* typeGroup = GetOrCreateComposite(MemberName(category, typeName), block, true);
            all->AddGroup(typeGroup);
            typeGroups[Text(typeName)] = typeGroup;
        }
        for (int index = 0; index < m_track->GetSectionCount(category); ++index) {
            TrackSectionView section = {};
            if (!m_track->GetSection(category, index, &section)) continue;
            CRangeGroup* sectionGroup = block->GetOrCreateRangeGroup(MemberName(category, section.name));
            // A section named like a type of its category shares that type's
            // composite, which cannot hold itself.
            if (dynamic_cast<CRangeGroupComposite*>(sectionGroup)) continue;
            sectionGroup->RemoveAllRanges();
            // The full list, the category and the section's types all refer to this one group, so
            // Execute has to fill it just once.
            all->AddGroup(sectionGroup);
            categoryGroup->AddGroup(sectionGroup);
            for (int type = 0; type < section.typeCount; ++type) {
                auto it = typeGroups.find(Text(m_track->GetSectionTypeOf(category, index, type)));
                if (it != typeGroups.end()) it->second->AddGroup(sectionGroup);
            }
        }
    }
}

// From here on Execute returns 0 until a Begin finds a track again.
void CTrackSectRangeRule::End(CDataLayer*)
{
    m_track = nullptr;
}

int CTrackSectRangeRule::Execute(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel)
{
    if (!block || !parent || !m_track) return 0;
    // Sections are placed by the laps' distance channel, which maths may
    // make from the laps themselves (stretched to the track length): a
    // result computed before these laps stood, or while they were being
    // made, would place them (or leave out the last) by other laps.
    if (!m_distancesFresh) {
        if (CDataLayer* layer = block->GetDataLayer()) layer->Refresh(false);
        m_distancesFresh = true;
    }
    int count = 0;
    for (int category = 0; category < m_track->GetSectionCategoryCount(); ++category) {
        CMarkerGroup* markerGroup = block->GetMarkerBlock()->GetOrCreateGroup(CategoryName(category));
        // The vector owns the markers through pointers, so they stay in place when it grows, and
        // the plain pointers kept by MakeSections and the ranges remain valid.
        std::vector<std::unique_ptr<CMarker>> markers;
        RangesByGroup ranges;
        count += MakeSections(category, parent, ownerName, ownerLabel, markerGroup, markers, ranges);
        // The markers are handed over before the ranges that point to them, and after
        // MakeSections, whose search of the group therefore does not meet the markers it has just
        // made.
        if (!markers.empty()) markerGroup->AddMarkers(std::move(markers), false);
        for (auto& [name, list] : ranges) block->GetOrCreateRangeGroup(name)->AddRanges(std::move(list));
    }
    return count;
}

// Only collects markers and ranges for the caller to hand over, and returns the number of ranges.
// The base marker is added even when no section fits the lap.
int CTrackSectRangeRule::MakeSections(int category, CRange* lap, const tstring& ownerName, const tstring& ownerLabel,
                                      CMarkerGroup* markerGroup, std::vector<std::unique_ptr<CMarker>>& markers,
                                      RangesByGroup& ranges)
{
    const tstring categoryName = Text(m_track->GetSectionCategoryName(category));
    CMarker* base = markers.emplace_back(lap->GetStartMarker()->CreateChildAtDistance(0.0f)).get();
    base->SetClassName(L"SECT");
    base->SetName(lap->GetName());

    const float trackLength = m_track->GetTrackLength();
    const float lapLength = lap->GetLength();
    const int sectionCount = m_track->GetSectionCount(category);
    CMarker* previousEnd = nullptr;
    CMarker* firstStart = nullptr;
    tstring lastEndMarkerName;
    int count = 0;
    for (int index = 0; index < sectionCount; ++index) {
        TrackSectionView section = {};
        if (!m_track->GetSection(category, index, &section)) continue;
        const bool last = index == sectionCount - 1;
        // Taken before the checks below, so a last section that does not fit this lap still gives
        // its name for the alignment at the end.
        if (last) lastEndMarkerName = Text(section.endMarker);
        float start = section.start;
        const float end = section.end;
        // With a track length of 5000, a section from 4900 to 100 gets the start -100, which lies
        // in the lap before.
        if (start > end) start -= trackLength;   // the section crosses the line
        // A short lap gets only the sections that end within it: at a length of 3000, one from
        // 2900 to 3200 is left out. A negative start is allowed, since it comes from crossing the
        // line.
        if (!section.startMarker || !section.endMarker || start > lapLength || end < 0 || end > lapLength) continue;

        const tstring startName = DottedName(lap->GetName(), categoryName, section.startMarker);
        // The "e" keeps the last end apart from a first start at the same marker, as in "Lap
        // 2.Turns.Ae" and "Lap 2.Turns.A".
        const tstring endName = DottedName(lap->GetName(), categoryName, section.endMarker, last ? L"e" : L"");
        // Adjoining sections share one marker. The names decide, not the distances: if the end of
        // the section made before bears this start's name, its marker is used again.
        CMarker* startMarker = previousEnd && previousEnd->GetName() == startName ? previousEnd : nullptr;
        if (!startMarker) {
            startMarker = markers.emplace_back(base->CreateChildAtDistance(start)).get();
            startMarker->SetClassName(section.startMarker);
            startMarker->SetName(startName);
        }
        CMarker* endMarker = markers.emplace_back(base->CreateChildAtDistance(end)).get();
        endMarker->SetClassName(section.endMarker);
        endMarker->SetName(endName);

        auto range = std::make_unique<CRange>(startMarker, endMarker, Text(section.name));
        range->SetOwnerName(ownerName);
        range->SetOwnerLabel(ownerLabel);
        ranges[MemberName(category, section.name)].push_back(std::move(range));
        if (!firstStart) firstStart = startMarker;
        ++count;
        previousEnd = endMarker;
    }

    // On a closed track the last section of the lap before ends where this
    // lap's first section starts.
    CRange* previousLap = m_track->IsClosedTrack() && firstStart ? lap->GetPreviousRange() : nullptr;
    if (previousLap && !lastEndMarkerName.empty()) {
        // This finds a marker only if the lap before has already been executed; otherwise nothing
        // is moved. The marker found is the end of that lap's last section, so moving it changes
        // that range as well.
        CMarker* previousLast =
            markerGroup->FindMarker(DottedName(previousLap->GetName(), categoryName, lastEndMarkerName, L"e"));
        float distance = 0;
        if (previousLast && firstStart->GetAbsoluteDistance(distance)) previousLast->SetAbsoluteDistance(distance);
    }
    return count;
}
