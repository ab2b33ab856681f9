#pragma once
// What report generators ask of the analysis profile: its flags, the
// upgrades of range-group names stored by older versions, and the default
// summary generators of a new section-times report.
#include "core/tstring.h"

class CRange;
class CSectionTimesReportGen;

namespace reports {
// The engine profile fixes the report group.
constexpr unsigned kProfileFixedReportGroup = 1;
// The drag and engine profiles fix the data extent to the selected range.
constexpr unsigned kProfileFixedDataExtent = 2;
// Track notes stand relative to the range's start distance.
constexpr unsigned kProfileNotesFromRangeStart = 0x80;
} // namespace reports

class IReportProfile {
public:
    virtual bool HasFlag(unsigned mask) const = 0;
    // Names stored by settings version 0, then by version 1.
    virtual tstring UpgradeGroupNameV0(const tstring& name) const = 0;
    virtual tstring UpgradeGroupNameV1(const tstring& name) const = 0;
    virtual void InitSectionTimesReportGen(CSectionTimesReportGen* generator) const = 0;
    // The main range of the analysis, whose log's range groups the report
    // pages offer; none without data.
    virtual CRange* GetFirstRange() const { return nullptr; }

protected:
    ~IReportProfile() = default;
};

// The report rules of each kind of analysis profile.
class CReportProfileRules : public IReportProfile {
public:
    enum class Kind { Base, Circuit, Rally, Drag, Engine };

    explicit CReportProfileRules(Kind kind, unsigned flags = 0) : m_kind(kind), m_flags(flags) {}
    bool HasFlag(unsigned mask) const override { return (m_flags & mask) != 0; }
    tstring UpgradeGroupNameV0(const tstring& name) const override;
    tstring UpgradeGroupNameV1(const tstring& name) const override;
    // Track-based profiles: Eclectic, Consistency (1 % and 2 %), Rolling
    // Minimum and Totals; drag and engine: no Rolling Minimum.
    void InitSectionTimesReportGen(CSectionTimesReportGen* generator) const override;

private:
    Kind m_kind;
    unsigned m_flags;
};
