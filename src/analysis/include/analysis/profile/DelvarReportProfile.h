#pragma once
// What the report generators ask of an analysis profile, answered by the
// profile: its flags, and by its kind the name upgrades and the default
// summary generators.
#include "reports/ReportProfile.h"

class CDelvarProfile;

class CDelvarReportProfile : public IReportProfile {
public:
    explicit CDelvarReportProfile(const CDelvarProfile* profile);
    bool HasFlag(unsigned mask) const override;
    tstring UpgradeGroupNameV0(const tstring& name) const override { return m_rules.UpgradeGroupNameV0(name); }
    tstring UpgradeGroupNameV1(const tstring& name) const override { return m_rules.UpgradeGroupNameV1(name); }
    void InitSectionTimesReportGen(CSectionTimesReportGen* generator) const override
    {
        m_rules.InitSectionTimesReportGen(generator);
    }
    CRange* GetFirstRange() const override;

private:
    const CDelvarProfile* m_profile;   // not owned: the profile owns this
    CReportProfileRules m_rules;
};
