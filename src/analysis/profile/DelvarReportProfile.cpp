/*
 * Gives the report code a view of a profile: flag and range queries are forwarded to the profile,
 * while its kind name picks the rules once, when the object is built.
 */
#include "analysis/profile/DelvarReportProfile.h"

#include "analysis/profile/DelvarProfile.h"

namespace {

CReportProfileRules::Kind KindOf(const tstring& name)
{
    using Kind = CReportProfileRules::Kind;
    if (_wcsicmp(name.c_str(), L"Circuit") == 0) return Kind::Circuit;
    if (_wcsicmp(name.c_str(), L"Rally") == 0) return Kind::Rally;
    if (_wcsicmp(name.c_str(), L"Drag") == 0) return Kind::Drag;
    if (_wcsicmp(name.c_str(), L"Engine") == 0) return Kind::Engine;
    return Kind::Base;
}

} // namespace

CDelvarReportProfile::CDelvarReportProfile(const CDelvarProfile* profile)
    : m_profile(profile), m_rules(KindOf(profile->GetKindName()))
{
}

bool CDelvarReportProfile::HasFlag(unsigned mask) const { return m_profile->HasFlag(mask); }

CRange* CDelvarReportProfile::GetFirstRange() const { return m_profile->GetFirstRange(); }

const IReportProfile* CDelvarProfile::GetReportProfile()
{
    // Built on the first call and kept, so later calls return the same object, which the profile
    // owns.
    if (!m_reportProfile) m_reportProfile = std::make_unique<CDelvarReportProfile>(this);
    return m_reportProfile.get();
}
