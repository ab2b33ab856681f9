#pragma once
// Conditions of range rules. A marker-pair condition waits for a marker of
// its start class and then one of its end class, and runs its script, which
// makes the range through the functions "CreateRange", "CreateOffsetRange",
// "TrustRange" and "EnableRange" and hands it back in "result".

#include "core/tstring.h"
#include "markers/ranges/ObjectHandles.h"
#include "markers/ranges/RangeFunction.h"

#include <memory>
#include <vector>

class CChannelBlock;
class CMarker;
class CRange;
class CRangeRule;

class CRangeCondition {
public:
    explicit CRangeCondition(const tstring& name) : m_name(name) {}
    virtual ~CRangeCondition() = default;
    CRangeCondition(const CRangeCondition&) = delete;
    CRangeCondition& operator=(const CRangeCondition&) = delete;

    virtual void Reset() {}
    // True when the marker completes a range to evaluate.
    virtual bool OnMarker(CMarker*) { return false; }
    virtual void ClearMarkers() {}
    virtual const CFunctionTable* GetFunctions() { return nullptr; }
    virtual void OnRangeCreated(CRangeCondition*, CRange*) {}
    // The range made, handed to the caller; null when none.
    virtual std::unique_ptr<CRange> Evaluate(CChannelBlock*);

    const tstring& GetName() const { return m_name; }
    const tstring& GetGroupName() const { return m_groupName; }
    void SetGroupName(const tstring& name) { m_groupName = name; }
    CRangeRule* GetRule() const { return m_rule; }
    void SetRule(CRangeRule* rule) { m_rule = rule; }

private:
    tstring m_name;
    tstring m_groupName;
    CRangeRule* m_rule = nullptr;   // not owned
};

class CMarkersRangeCondition : public CRangeCondition {
public:
    CMarkersRangeCondition(const tstring& startClass, const tstring& endClass, const tstring& script);
    ~CMarkersRangeCondition() override;

    void Reset() override;
    bool OnMarker(CMarker* marker) override;
    void ClearMarkers() override;
    const CFunctionTable* GetFunctions() override { return &m_functions; }
    void OnRangeCreated(CRangeCondition* producer, CRange* range) override;
    // Only a range this evaluation made, and no group holds yet, is handed
    // back: a "result" left over from an earlier script names nothing. The
    // other ranges the script made are freed.
    std::unique_ptr<CRange> Evaluate(CChannelBlock* channels) override;

    const tstring& GetStartClass() const { return m_startClass; }
    const tstring& GetEndClass() const { return m_endClass; }
    CMarker* GetStartMarker() const { return m_start; }
    CMarker* GetEndMarker() const { return m_end; }
    int GetState() const { return m_state; }

    // For the script functions.
    int32_t MakeRange(const tstring& name, const tstring& label, bool offset);
    CRange* FindRange(int32_t handle) const { return m_handles.FindRange(handle); }

private:
    void FreeUntaken();

    tstring m_startClass;
    tstring m_endClass;
    tstring m_script;
    int m_state = 0;
    CFunctionTable m_functions;
    CMarker* m_start = nullptr;   // not owned
    CMarker* m_end = nullptr;     // not owned
    CObjectHandles m_handles;     // the ranges this condition made in the current run
    struct Untaken {
        int32_t handle;
        std::unique_ptr<CRange> range;
    };
    std::vector<Untaken> m_untaken;   // made by a script, not yet handed out
};
