#pragma once
// The built-in run rule of drag logs ("Runs"): each start-of-run marker
// ("SOR") of the profile's run marker group becomes a run. The rule places
// the reaction marker ("SOC") before it and split markers at the split times
// the log's details record, and makes the run, the disabled ranges before and
// after it, and one range per split. A log without a start of run gets one
// range over all of it.

#include <map>

#include "core/tstring.h"
#include "markers/rules/RangeRule.h"

class CMarker;
class CMarkerBlock;
class CProfile;

// One row of the fixed split table: the detail holding the split time, the
// split marker's class, the nominal distance (m) the marker carries as user
// data, and the split range's name.
struct RunSplit {
    const wchar_t* detail;
    const wchar_t* markerClass;
    float distance;
    const wchar_t* rangeName;
};
constexpr int kRunSplitCount = 5;
// The five rows, 60 ft to 1320 ft.
const RunSplit* GetRunSplits();

class CRunRangeRule : public CRangeRule {
public:
    // Positions of the names and labels read by Load.
    enum Position { kNone = 0, kPre = 1, kPost = 2 };

    CRunRangeRule(CProfile* profile, const tstring& name, bool trackLength);

    int Execute(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel) override;
    // "None", "Pre" and "Post" children (any case) set the name ("Name") and
    // label ("Abbrev") of the range over a log without a run, and of the
    // ranges before and after a run.
    bool Load(_xmlNode* element) override;
    // One run from the start-of-run marker; always true.
    bool BuildRun(CMarker* startOfRun, CRange* parent, const tstring& ownerName, const tstring& ownerLabel,
                  CMarkerBlock* markers, CRangeBlock* ranges);

    tstring GetRangeName(Position position) const { return Lookup(m_names, position); }
    tstring GetRangeLabel(Position position) const { return Lookup(m_labels, position); }

private:
    static tstring Lookup(const std::map<int, tstring>& map, int position);

    CProfile* m_profile;   // not owned
    std::map<int, tstring> m_names;
    std::map<int, tstring> m_labels;
};
