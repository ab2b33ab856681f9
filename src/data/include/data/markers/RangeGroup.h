#pragma once
// A named list of ranges of one range block, in the order they were added.
// Every range has one owner, the group that listed it. A composite group
// shows the ranges of several member groups as one list without owning
// them: one member group may sit in several composites at once (a track
// section in its category's and in each of its types'), so a range is
// reached through several groups but owned by one.

#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CRange;
class CRangeBlock;

// Visits the ranges of a group in order.
class CRangeAction {
public:
    virtual void BeginGroup(const tstring& name) = 0;
    virtual void VisitItem(CRange* range) = 0;
    virtual void EndGroup(const tstring& name) = 0;

protected:
    ~CRangeAction() = default;
};

class CRangeGroup : public CSubject {
public:
    explicit CRangeGroup(const tstring& name);
    ~CRangeGroup() override;
    CRangeGroup(const CRangeGroup&) = delete;
    CRangeGroup& operator=(const CRangeGroup&) = delete;

    int GetTypeId() override { return kRangeGroupSubjectType; }
    INotifier* GetNotifier() override;

    // Deletes every range; no notification.
    virtual void RemoveAllRanges();
    // Takes the range over and answers it; null (the range dropped) for
    // none, or when the group lists no ranges of its own.
    virtual CRange* AddRange(std::unique_ptr<CRange> range);
    virtual void AddRanges(std::vector<std::unique_ptr<CRange>> ranges);
    // Unlists the range and hands it back; null when the group does not
    // list it.
    [[nodiscard]] virtual std::unique_ptr<CRange> RemoveRange(CRange* range);
    // The first range of that name; null when none.
    virtual CRange* FindRange(const tstring& name);
    // False (index = the number of ranges) when the range is not listed.
    virtual bool GetRangeIndex(CRange* range, int& index);
    virtual const std::vector<CRange*>& GetRanges();
    virtual void Accept(CRangeAction& action);
    // 0x100 to the group's observers, then the owner's.
    virtual void NotifyRangeChanged(CRange* range, DWORD events);

    const tstring& GetName() const { return m_name; }
    CRangeBlock* GetOwner() const { return m_owner; }
    void SetOwner(CRangeBlock* owner) { m_owner = owner; }
    bool IsTrackLength() const { return m_trackLength; }
    void SetTrackLength(bool on) { m_trackLength = on; }
    float GetOffset() const { return m_offset; }
    // A distance added to every offset range of the group; the ranges and
    // the group announce it.
    void SetOffset(float offset);

private:
    void Append(std::unique_ptr<CRange> range);

    std::vector<std::unique_ptr<CRange>> m_owned;
    std::vector<CRange*> m_ranges;   // the owned ranges in order, as readers take them
    INotifier* m_notifier = nullptr;   // owned
    CRangeBlock* m_owner = nullptr;    // not owned
    tstring m_name;
    bool m_trackLength = false;
    float m_offset = 0.0f;
};

// The members' ranges merged (each once), rebuilt only when the membership
// changes or a member goes away. The members and their ranges stay their
// owners'; only ranges given through AddRanges are the composite's own.
class CRangeGroupComposite : public CRangeGroup, public IObserver {
public:
    explicit CRangeGroupComposite(const tstring& name) : CRangeGroup(name) {}
    ~CRangeGroupComposite() override;

    void AddGroup(CRangeGroup* group);
    void RemoveGroup(CRangeGroup* group);
    void RemoveAllGroups();
    const std::vector<CRangeGroup*>& GetMemberGroups() const { return m_members; }

    void RemoveAllRanges() override;
    CRange* AddRange(std::unique_ptr<CRange> range) override;
    std::unique_ptr<CRange> RemoveRange(CRange* range) override;
    CRange* FindRange(const tstring& name) override;
    const std::vector<CRange*>& GetRanges() override;
    void Accept(CRangeAction& action) override;
    void NotifyRangeChanged(CRange*, DWORD) override {}

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    std::vector<CRangeGroup*> m_members;   // not owned
    std::vector<CRange*> m_merged;         // not owned
    bool m_dirty = false;
};
