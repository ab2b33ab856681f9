/*
 * Tests a log file's detail texts against reference texts regardless of case, singly or through a
 * list of filters that must all agree.
 */
#include "dataselect/openfile/DSFilter.h"

#include "dataselect/openfile/LogFileEntry.h"

bool CTStringDSFilter::Evaluate()
{
    // Both texts are changed in place, so the reference stays in upper case afterwards.
    m_reference.MakeUpper();
    m_candidate.MakeUpper();
    return CDSFilter<tstring>::Evaluate();
}

CUnloadDetailFilter::CUnloadDetailFilter(const tstring& reference, int columnId, int kind)
    : CTStringDSFilter(reference, tstring(), kind), m_columnId(columnId)
{
}

bool CUnloadDetailFilter::Matches(CLogFileEntry* entry)
{
    if (!entry) return false;
    tstring text;
    entry->GetText(m_columnId, text);
    m_candidate = text;
    return Evaluate();
}

bool CDSCompoundFilter::Matches(CLogFileEntry* entry)
{
    // Stops at the first filter that fails; an empty list matches, even for a null entry.
    for (const auto& filter : m_filters)
        if (!filter->Matches(entry)) return false;
    return true;
}

bool CDSCompoundFilter::Evaluate()
{
    for (const auto& filter : m_filters)
        if (!filter->Evaluate()) return false;
    return true;
}

void CDSCompoundFilter::Add(IDSFilter* filter)
{
    // A null is dropped, so the loops above can call each filter unchecked.
    if (filter) m_filters.emplace_back(filter);
}
