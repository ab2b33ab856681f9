#pragma once
// The built-in track-section rule of circuit logs ("Track Sections"): it
// divides each lap into the sections of the log's track. Per section
// category it fills a composite group of the category, one per section type
// and a plain group per section, and places section markers; adjacent
// sections share their marker. The track is the log's venue, opened through
// the profile at every application of the rule tree.

#include <map>
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "markers/rules/RangeRule.h"

class CMarker;
class CMarkerGroup;
class CProfile;
class CRangeGroupComposite;
class ITrack;

class CTrackSectRangeRule : public CRangeRule {
public:
    CTrackSectRangeRule(CProfile* profile, const tstring& name, bool trackLength);

    // Opens the track and rebuilds the groups of its sections. Without a
    // track the groups and markers of an earlier application go: they hang
    // from laps that the enclosing rule has just made again.
    void Begin(CDataLayer* layer) override;
    // The sections of the lap (the parent range); the number of section
    // ranges made, 0 without a lap or a track.
    int Execute(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel) override;
    void End(CDataLayer* layer) override;

    // The composite group of that name, added to the block when missing; a
    // plain group of the name is replaced by one. With clear, an existing
    // composite first loses its ranges and its member groups.
    static CRangeGroupComposite* GetOrCreateComposite(const tstring& name, CRangeBlock* block, bool clear);
    ITrack* GetCurrentTrack() const { return m_track; }

private:
    using RangesByGroup = std::map<tstring, std::vector<std::unique_ptr<CRange>>>;

    int MakeSections(int category, CRange* lap, const tstring& ownerName, const tstring& ownerLabel,
                     CMarkerGroup* markerGroup, std::vector<std::unique_ptr<CMarker>>& markers,
                     RangesByGroup& ranges);
    // F ":" category (and ":" a type or section name).
    tstring CategoryName(int category) const;
    tstring MemberName(int category, const wchar_t* name) const;
    void RemoveEarlierOutput(CDataLayer* layer);

    CProfile* m_profile;         // not owned
    ITrack* m_track = nullptr;   // not owned: the project's; from Begin to End
    // The layer's maths were dropped once the laps of this application
    // stood, so that the lap distances come from those laps.
    bool m_distancesFresh = false;
};
