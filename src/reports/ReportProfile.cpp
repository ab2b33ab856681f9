/*
 * Holds the report rules that depend on m_kind: how older range group names are brought up to
 * date, and which summary generators a section times report gets. Renaming goes through fixed
 * tables, one set per upgrade step, and CReportGenerator::UpgradeGroupName runs the steps in
 * order.
 */
#include "reports/ReportProfile.h"

#include "reports/SectionTimesReportGen.h"
#include "reports/SummaryGenerators.h"

namespace {

struct Rename {
    const wchar_t* from;
    const wchar_t* to;
};

constexpr Rename kCircuitV0[] = {
    {L"Laps", L"Outings:Laps"},
    {L"Splits", L"Outings:Laps:Splits"},
    {L"Default Sections", L"Outings:Laps:Track:Sections"},
    {L"Default Sections - Corners", L"Outings:Laps:Track:Sections:Corners"},
    {L"Default Sections - Straights", L"Outings:Laps:Track:Sections:Straights"},
};
constexpr Rename kDragV0[] = {
    {L"Runs", L"Outings:Runs"},
    {L"Splits", L"Outings:Runs:Splits"},
};
// The names on the left are ones that kCircuitV0 produces, so this step must follow that one for
// the oldest names.
constexpr Rename kCircuitV1[] = {
    {L"Outings:Laps:Track:Sections", L"Outings:Laps:Track Sections:Default"},
    {L"Outings:Laps:Track:Sections:Corners", L"Outings:Laps:Track Sections:Default:Corners"},
    {L"Outings:Laps:Track:Sections:Straights", L"Outings:Laps:Track Sections:Default:Straights"},
};

// Whole names are compared, so a group below a listed one needs its own row. Names not in the
// table come back unchanged.
template <size_t N>
tstring Apply(const Rename (&table)[N], const tstring& name)
{
    for (const Rename& rename : table)
        if (name == rename.from) return rename.to;
    return name;
}

} // namespace

tstring CReportProfileRules::UpgradeGroupNameV0(const tstring& name) const
{
    if (m_kind == Kind::Circuit) return Apply(kCircuitV0, name);
    if (m_kind == Kind::Drag) return Apply(kDragV0, name);
    return name;
}

tstring CReportProfileRules::UpgradeGroupNameV1(const tstring& name) const
{
    return m_kind == Kind::Circuit ? Apply(kCircuitV1, name) : name;
}

void CReportProfileRules::InitSectionTimesReportGen(CSectionTimesReportGen* generator) const
{
    // The base kind leaves the generator's summaries as they were.
    if (m_kind == Kind::Base) return;
    const bool trackBased = m_kind == Kind::Circuit || m_kind == Kind::Rally;
    generator->SetEclecticGen(std::make_unique<CReportSumGenRowMin>());
    auto consistency = std::make_unique<CReportSumGenRowNearMin>();
    consistency->SetBands({{10, RGB(0, 200, 0)}, {20, trackBased ? RGB(0, 150, 0) : RGB(0, 100, 0)}});
    generator->SetConsistencyGen(std::move(consistency));
    // Only circuit and rally reports get the contiguous minimum; drag reports have the other three
    // summaries.
    if (trackBased) generator->SetRollingMinGen(std::make_unique<CReportSumGenContigMin>());
    generator->SetTotalsGen(std::make_unique<CReportSumGenTotal>());
}
