#pragma once
// Filters of the open-log-file dialog: a comparison of a reference text with
// a candidate, a variant that ignores the case of ASCII letters, one that
// takes its candidate from a detail of a log-file entry, and a compound
// filter that requires all of its members.

#include <memory>
#include <vector>

#include "core/tstring.h"

class CLogFileEntry;

class IDSFilter {
public:
    virtual ~IDSFilter() = default;
    // True when the entry passes.
    virtual bool Matches(CLogFileEntry* entry) = 0;
    // True when the filter's own comparison holds.
    virtual bool Evaluate() = 0;
};

template <class T>
class CDSFilter : public IDSFilter {
public:
    // Comparison kinds.
    enum Kind { kAlways = 0, kEqual, kNotEqual, kGreater, kLess, kNotLess, kCandidateNotLess };

    // The candidate starts as a copy of the reference; the second value is
    // not used.
    CDSFilter(const T& reference, const T& /*unused*/, int kind)
        : m_kind(kind), m_reference(reference), m_candidate(reference)
    {
    }

    bool Matches(CLogFileEntry*) override { return false; }
    bool Evaluate() override
    {
        switch (m_kind) {
        case kAlways: return true;
        case kEqual: return m_reference == m_candidate;
        case kNotEqual: return m_reference != m_candidate;
        case kGreater: return m_candidate < m_reference;
        case kLess: return m_reference < m_candidate;
        case kNotLess: return !(m_reference < m_candidate);
        case kCandidateNotLess: return !(m_candidate < m_reference);
        default: return false;
        }
    }

    void SetCandidate(const T& candidate) { m_candidate = candidate; }

protected:
    int m_kind;
    T m_reference;
    T m_candidate;
};

// Ignores the case of ASCII letters (other characters compare as they are).
class CTStringDSFilter : public CDSFilter<tstring> {
public:
    using CDSFilter<tstring>::CDSFilter;
    bool Evaluate() override;
};

// Compares one detail of the entry (by column id) with the reference.
class CUnloadDetailFilter : public CTStringDSFilter {
public:
    CUnloadDetailFilter(const tstring& reference, int columnId, int kind);
    bool Matches(CLogFileEntry* entry) override;

private:
    int m_columnId;
};

// Passes what every member passes (all when it has none).
class CDSCompoundFilter {
public:
    virtual ~CDSCompoundFilter() = default;
    virtual bool Matches(CLogFileEntry* entry);
    virtual bool Evaluate();
    // Takes ownership; null is ignored.
    void Add(IDSFilter* filter);
    void Clear() { m_filters.clear(); }
    bool IsEmpty() const { return m_filters.empty(); }

private:
    std::vector<std::unique_ptr<IDSFilter>> m_filters;
};
