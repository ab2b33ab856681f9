/*
 * Gathers what went wrong while a workbook was read and turns it into sentences for the user. The
 * loading code reports each problem as it meets it, and Lines is asked once at the end, giving one
 * line for each kind of problem that occurred. Long lists are cut short by CNamedCount, which
 * keeps the first names and counts the rest.
 */
#include "analysis/workbooks/WorkbookLoadReport.h"

#include "display/worksheet/Worksheet.h"

namespace {

// Bounds the length of a message when a file has very many problems.
constexpr size_t kNamedAtMost = 10;

const wchar_t* Why(CWorkbookLoadReport::SheetProblem problem)
{
    switch (problem) {
    case CWorkbookLoadReport::SheetProblem::NoName:
        return L"it has no name";
    case CWorkbookLoadReport::SheetProblem::NameWithColon:
        return L"a worksheet name cannot hold ':'";
    case CWorkbookLoadReport::SheetProblem::NameTaken:
        return L"another worksheet has that name";
    case CWorkbookLoadReport::SheetProblem::Unreadable:
        break;
    }
    // Reached by Unreadable and by any value outside the enum, so the caller always gets a text to
    // append.
    return L"it could not be read";
}

} // namespace

void CWorkbookLoadReport::CNamedCount::Add(const tstring& what)
{
    if (m_named.size() < kNamedAtMost) m_named.push_back(what);
    ++m_count;
}

// Joins with commas and puts "and" before the last name if none were left out: three names give
// "a, b and c". With twelve added, the ten kept are joined by commas alone and " and 2 more"
// follows.
tstring CWorkbookLoadReport::CNamedCount::Text() const
{
    tstring text;
    for (size_t i = 0; i < m_named.size(); ++i) {
        if (i > 0) text += i + 1 == m_named.size() && m_count == static_cast<int>(m_named.size()) ? L" and " : L", ";
        text += m_named[i];
    }
    if (m_count > static_cast<int>(m_named.size()))
        text += FormatString(L" and %d more", m_count - static_cast<int>(m_named.size()));
    return text;
}

// An unnamed sheet is told by its place, as in "worksheet 3 (it has no name)".
void CWorkbookLoadReport::SheetNotLoaded(int place, const tstring& name, SheetProblem problem)
{
    const tstring which = name.empty() ? FormatString(L"worksheet %d", place) : L"'" + CWorksheet::LoadedName(name) + L"'";
    m_notLoaded.Add(which + L" (" + Why(problem) + L")");
}

// Called once for each sheet beyond the limit; the calls add up to the number shown.
void CWorkbookLoadReport::SheetPastLimit(int limit)
{
    m_limit = limit;
    ++m_pastLimit;
}

void CWorkbookLoadReport::ComponentsLeftOut(const tstring& sheet, const std::vector<tstring>& components)
{
    for (const tstring& component : components) m_componentsLeftOut.Add(L"'" + component + L"' on '" + sheet + L"'");
}

// Gives an empty list when nothing was reported, so the caller can tell from it that there is
// nothing to say.
std::vector<tstring> CWorkbookLoadReport::Lines(const tstring& workbook) const
{
    // Names go in whole: formatting would cut a long list.
    const tstring lead = L"The workbook '" + workbook + L"' ";
    std::vector<tstring> lines;
    if (m_notLoaded.GetCount() > 0)
        lines.push_back(lead + L"did not load these worksheets, which stay in its file as they are: " + m_notLoaded.Text() + L".");
    if (m_pastLimit > 0)
        lines.push_back(lead + FormatString(L"holds more than %d worksheets; the last %d were not read and stay in its file as they are.",
                                            m_limit, m_pastLimit));
    if (m_namesCut > 0)
        lines.push_back(lead + FormatString(L"names worksheets with more than %d characters; their names were cut to %d (%d of them).",
                                            static_cast<int>(CWorksheet::kMaxLoadedNameLength),
                                            static_cast<int>(CWorksheet::kMaxLoadedNameLength), m_namesCut));
    if (m_componentsLeftOut.GetCount() > 0)
        lines.push_back(lead +
                        L"did not show these components, whose worksheet already held one of their name; they stay in "
                        L"its file as they are: " +
                        m_componentsLeftOut.Text() + L".");
    return lines;
}
