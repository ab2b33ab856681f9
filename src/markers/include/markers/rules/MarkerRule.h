#pragma once
// A rule that places markers in a layer's marker block; the profile runs its
// rules in ascending name order.

#include "core/tstring.h"

class CMarkerBlock;

class CMarkerRule {
public:
    explicit CMarkerRule(const tstring& name) : m_name(name) {}
    virtual ~CMarkerRule() = default;
    CMarkerRule(const CMarkerRule&) = delete;
    CMarkerRule& operator=(const CMarkerRule&) = delete;

    const tstring& GetName() const { return m_name; }
    // The number of markers the rule leaves or makes.
    virtual int Apply(CMarkerBlock* block) = 0;

private:
    tstring m_name;
};
