#pragma once
// The abstract analysis profile as the rules and the profile file see it:
// the profile's display name, its kind, its rule sets and what the profile
// file adds besides rules (data views and the names of the groups that the
// profile's own code works on).

#include "core/CachedTexts.h"
#include "core/tstring.h"
#include "markers/rules/RuleReader.h"

class CMarkerBlock;
class ITrack;
class CProfileDataView;
class CRangeBlock;
class CRangeRuleSet;

// The group names a profile file can set; which ones a profile takes
// depends on its kind.
enum class ProfileGroup { Markers, Ranges, Runs, Splits };

class CProfile {
public:
    virtual ~CProfile() = default;
    CProfile() = default;
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // "Circuit", "Rally", "Drag", "Engine".
    virtual const wchar_t* GetTypeName() const = 0;
    virtual CRangeRuleSet* GetRangeRules() = 0;
    virtual MarkerRuleMap* GetMarkerRules() = 0;
    virtual void ApplyRangeRules(CRangeBlock* block) = 0;
    virtual void ApplyMarkerRules(CMarkerBlock* block) = 0;

    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }

    // A new data view appended to the profile's list; never none.
    virtual CProfileDataView* AddDataView(const tstring& title) = 0;
    // Only the kinds that keep such a group take the name.
    virtual void SetGroupName(ProfileGroup, const tstring&) {}
    // The name the profile file set; empty until set.
    virtual const tstring& GetGroupName(ProfileGroup) const { return EmptyText(); }
    // The track of that name as the session's project opens it; none where
    // the profile has no project or the track cannot be opened.
    virtual ITrack* OpenTrack(const tstring&) { return nullptr; }

private:
    tstring m_name;
};
