#pragma once
// Range rules divide a log into ranges of one kind (outings, laps, splits)
// in the range group of the rule's full name ("Outings:Laps"). A rule offers
// the log's markers in time order to its conditions, adds the ranges they
// make, and runs its child rules inside each enabled range. Rules of one set
// run in ascending name order.

#include <map>
#include <memory>
#include <vector>

#include "core/tstring.h"

struct _xmlNode;
class CDataLayer;
class CMarker;
class CRange;
class CRangeBlock;
class CRangeCondition;
class CRangeRule;
class CSimpleVariableMgr;

class CRangeRuleSet {
public:
    explicit CRangeRuleSet(CRangeRule* owner = nullptr) : m_owner(owner) {}
    ~CRangeRuleSet();
    CRangeRuleSet(const CRangeRuleSet&) = delete;
    CRangeRuleSet& operator=(const CRangeRuleSet&) = delete;

    using RuleMap = std::map<tstring, std::unique_ptr<CRangeRule>>;

    // Takes the rule over and answers it; null (the rule dropped) when the
    // name is taken.
    CRangeRule* AddRule(std::unique_ptr<CRangeRule> rule);
    // Unlists the rule and hands it back; null when not listed.
    std::unique_ptr<CRangeRule> RemoveRule(CRangeRule* rule);
    // This set first, then each rule's children, depth first.
    CRangeRule* FindRule(const tstring& name) const;
    void BeginAll(CDataLayer* layer);
    void EndAll(CDataLayer* layer);
    int ApplyAll(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel);

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    CRangeRule* GetOwner() const { return m_owner; }
    const RuleMap& GetRules() const { return m_rules; }

private:
    CRangeRule* m_owner;   // not owned
    RuleMap m_rules;
    bool m_enabled = true;
};

class CRangeRule {
public:
    CRangeRule(const tstring& name, bool trackLength = false);
    virtual ~CRangeRule();
    CRangeRule(const CRangeRule&) = delete;
    CRangeRule& operator=(const CRangeRule&) = delete;

    // Begin, Execute and End: the rule's ranges made afresh.
    virtual int Apply(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel);
    // Empties the output group, and the children's.
    virtual void Begin(CDataLayer* layer);
    virtual int Execute(CRangeBlock* block, CRange* parent, const tstring& ownerName, const tstring& ownerLabel);
    virtual void End(CDataLayer* layer);
    // Settings of built-in kinds; the plain rule has none.
    virtual bool Load(_xmlNode*) { return true; }

    const tstring& GetName() const { return m_name; }
    // The parent's full name, ":" and the name.
    tstring GetFullName() const;
    CRangeRule* GetParent() const { return m_parent; }
    void SetParent(CRangeRule* parent) { m_parent = parent; }
    bool GetTrackLength() const { return m_trackLength; }
    void SetTrackLength(bool on) { m_trackLength = on; }
    void SetStartScript(const tstring& script) { m_startScript = script; }
    void SetAfterRangeScript(const tstring& script) { m_afterRangeScript = script; }
    void AddMarkerGroup(const tstring& name) { m_markerGroups.push_back(name); }
    void RemoveMarkerGroup(const tstring& name);
    using ConditionMap = std::map<tstring, std::unique_ptr<CRangeCondition>>;

    // Takes the condition over and answers it; null (the condition dropped)
    // for a name already held.
    CRangeCondition* AddCondition(std::unique_ptr<CRangeCondition> condition);
    // Unlists the condition and hands it back; null when not listed.
    std::unique_ptr<CRangeCondition> RemoveCondition(CRangeCondition* condition);
    CRangeCondition* FindCondition(const tstring& name) const;
    const ConditionMap& GetConditions() const { return m_conditions; }
    CRangeRuleSet* GetChildRules();
    // The current execution's variables; null before the first.
    CSimpleVariableMgr* GetVariableMgr() const { return m_variables.get(); }
    void ClearOutput(CRangeBlock* block);

protected:
    int Run(CRangeBlock* block, const std::vector<CMarker*>& window, CRange* parent, const tstring& ownerName,
            const tstring& ownerLabel);
    // Tells the conditions, then the rule's group takes the range over;
    // answers the range as listed, null when none or refused.
    CRange* OnRangeMade(CRangeBlock* block, CRangeCondition* producer, std::unique_ptr<CRange> range);

private:
    tstring m_name;
    CRangeRule* m_parent = nullptr;          // not owned
    std::unique_ptr<CRangeRuleSet> m_children;
    ConditionMap m_conditions;
    std::unique_ptr<CSimpleVariableMgr> m_variables;
    tstring m_startScript;
    tstring m_afterRangeScript;
    std::vector<tstring> m_markerGroups;
    bool m_trackLength;
};

// The first range of the list whose display name is the text.
CRange* FindRangeByDisplayName(const std::vector<CRange*>& ranges, const tstring& displayName);
// The markers of the unnamed group and of the groups named, by absolute time.
std::vector<CMarker*> CollectMarkers(class CMarkerBlock* block, const std::vector<tstring>& groupNames);
