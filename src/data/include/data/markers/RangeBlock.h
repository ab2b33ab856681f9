#pragma once
// The ranges of one data layer in named range groups ("Laps", "Stages",
// "Outings:Laps" ...). Lookups by name create a missing group, except
// FindRangeGroup.

#include <map>
#include <memory>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "data/markers/HandSetRangeFlags.h"
#include "interfaces/notify/SubjectTypes.h"

class CDataLayer;
class CMarker;
class CMarkerBlock;
class CRange;
class CRangeAction;
class CRangeGroup;

class CRangeBlock : public CSubject {
public:
    using GroupMap = std::map<tstring, std::unique_ptr<CRangeGroup>>;

    CRangeBlock(CDataLayer* layer, CMarkerBlock* markers);
    ~CRangeBlock() override;
    CRangeBlock(const CRangeBlock&) = delete;
    CRangeBlock& operator=(const CRangeBlock&) = delete;

    int GetTypeId() override { return kRangeBlockSubjectType; }
    INotifier* GetNotifier() override;

    CDataLayer* GetDataLayer() const { return m_layer; }
    CMarkerBlock* GetMarkerBlock() const { return m_markers; }
    const GroupMap& GetRangeGroups() const { return m_groups; }

    // A new plain range, listed nowhere.
    std::unique_ptr<CRange> CreateRange(const tstring& name, CMarker* start, CMarker* end);
    // Takes the group over and answers it. A group whose name is taken is
    // refused (null, the group dropped), and the listed group stays as it is.
    CRangeGroup* AddRangeGroup(std::unique_ptr<CRangeGroup> group);
    // Unlists a group this block owns and hands it back; null when the
    // block does not list it.
    std::unique_ptr<CRangeGroup> RemoveRangeGroup(CRangeGroup* group);
    CRangeGroup* GetOrCreateRangeGroup(const tstring& name);
    CRangeGroup* FindRangeGroup(const tstring& name) const;
    // The group of the name (made when missing) takes the range over; see
    // CRangeGroup::AddRange.
    CRange* AddRange(const tstring& groupName, std::unique_ptr<CRange> range);
    [[nodiscard]] std::unique_ptr<CRange> RemoveRange(const tstring& groupName, CRange* range);
    CRange* FindRange(const tstring& groupName, const tstring& rangeName);
    void NotifyRangeChanged(CRange* range, DWORD events);
    bool HasGroupOffset() const;
    void Accept(CRangeAction& action);
    // The flags the user set on ranges of this block; the profile gives them
    // back after the rules divide the log.
    CHandSetRangeFlags& GetHandSetFlags() { return m_handSetFlags; }
    const CHandSetRangeFlags& GetHandSetFlags() const { return m_handSetFlags; }

private:
    CDataLayer* m_layer;         // not owned
    CMarkerBlock* m_markers;     // not owned
    GroupMap m_groups;
    CHandSetRangeFlags m_handSetFlags;
    INotifier* m_notifier = nullptr;   // owned
};
