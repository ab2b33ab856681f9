#pragma once
// A rule that fills the marker group named after it with markers computed
// from the log. The plain rule runs its marker conditions in name order; the
// beacon rules and the start-of-run detectors derive from it. The profile
// runs its rules in ascending name order.

#include <map>
#include <memory>
#include <vector>

#include "core/tstring.h"

struct _xmlNode;
class CMarkerBlock;
class CMarkerRule;
class CSimpleVariableMgr;

class CMarkerCondition {
public:
    CMarkerCondition(CMarkerRule* rule, const tstring& name) : m_rule(rule), m_name(name) {}
    virtual ~CMarkerCondition() = default;
    CMarkerCondition(const CMarkerCondition&) = delete;
    CMarkerCondition& operator=(const CMarkerCondition&) = delete;

    // The number of markers made.
    virtual int Evaluate(CMarkerBlock* block) = 0;
    CMarkerRule* GetRule() const { return m_rule; }
    const tstring& GetName() const { return m_name; }

private:
    CMarkerRule* m_rule;   // not owned
    tstring m_name;
};

// A marker wherever the integer value of a maths expression over the log
// steps to a new value that is not 0. Its class name is the pattern with
// the rule's variables expanded; markers are named 1, 2, 3 ... per
// evaluation.
class CMathMarkerCondition : public CMarkerCondition {
public:
    CMathMarkerCondition(CMarkerRule* rule, const tstring& expression, const tstring& pattern);

    // The maths engine computes the expression over the layer through a
    // maths channel that exists only while it runs.
    int Evaluate(CMarkerBlock* block) override;
    // The markers of the steps of these samples (times in microseconds from
    // the log's origin).
    int PlaceMarkers(CMarkerBlock* block, const std::vector<double>& times, const std::vector<int32_t>& values);

    const tstring& GetExpression() const { return GetName(); }
    const tstring& GetPattern() const { return m_pattern; }

private:
    tstring m_pattern;
};

class CMarkerRule {
public:
    explicit CMarkerRule(const tstring& name);
    virtual ~CMarkerRule();
    CMarkerRule(const CMarkerRule&) = delete;
    CMarkerRule& operator=(const CMarkerRule&) = delete;

    // Empties the group and runs the conditions; the number of markers the
    // rule leaves or makes.
    virtual int Apply(CMarkerBlock* block);
    // Reads one maths condition from each child element whose name begins
    // with "M" and that has the attribute "Marker" (the class pattern; the
    // element's text is the expression).
    virtual bool Load(_xmlNode* element);

    const tstring& GetName() const { return m_name; }
    // Takes the condition over and answers it; null (the condition dropped)
    // for a name already held.
    CMarkerCondition* AddCondition(std::unique_ptr<CMarkerCondition> condition);
    bool HasCondition(const CMarkerCondition* condition) const;
    CMarkerCondition* FindCondition(const tstring& name) const;
    CSimpleVariableMgr* GetVariableMgr() const { return m_variables.get(); }

private:
    tstring m_name;
    std::map<tstring, std::unique_ptr<CMarkerCondition>> m_conditions;
    std::unique_ptr<CSimpleVariableMgr> m_variables;
};
