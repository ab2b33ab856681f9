#pragma once
// A named list of markers of one marker block; the group owns its markers.
// It has no notifier of its own: observers subscribe at the block's notifier
// with the group as subject.

#include <memory>
#include <ranges>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CMarker;
class CMarkerBlock;

// Visits the markers of a group in order.
class IMarkerVisitor {
public:
    virtual void BeginGroup(const tstring& name) = 0;
    virtual void VisitItem(CMarker* marker) = 0;
    virtual void EndGroup(const tstring& name) = 0;

protected:
    ~IMarkerVisitor() = default;
};

class CMarkerGroup : public CSubject {
public:
    CMarkerGroup(CMarkerBlock* block, const tstring& name);
    ~CMarkerGroup() override;
    CMarkerGroup(const CMarkerGroup&) = delete;
    CMarkerGroup& operator=(const CMarkerGroup&) = delete;

    int GetTypeId() override { return kMarkerGroupSubjectType; }
    INotifier* GetNotifier() override;

    CMarkerBlock* GetMarkerBlock() const { return m_block; }
    const tstring& GetName() const { return m_name; }
    // The markers in order, as plain pointers.
    auto GetMarkers() const
    {
        return m_markers | std::views::transform([](const std::unique_ptr<CMarker>& marker) { return marker.get(); });
    }
    // Takes the marker over and answers it; sorted keeps the list in order of
    // absolute time.
    CMarker* AddMarker(std::unique_ptr<CMarker> marker, bool sorted);
    // Takes all the markers over with one sort and one notification (sent
    // also for an empty list).
    void AddMarkers(std::vector<std::unique_ptr<CMarker>> markers, bool sorted);
    // Deletes every marker; no notification.
    void DeleteAllMarkers();
    // Unlists the marker and hands it back; null when not listed.
    std::unique_ptr<CMarker> RemoveMarker(CMarker* marker);
    // Deletes the markers whose parent is the given marker; notifies once
    // when any went.
    void DeleteChildrenOf(CMarker* parent);
    // The first marker of that name (case-sensitive); null when none.
    CMarker* FindMarker(const tstring& name) const;
    CMarker* FindMarker(const tstring& name, const tstring& className) const;
    void NotifyMarkerChanged(CMarker* marker, DWORD events);
    void Accept(IMarkerVisitor& visitor);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    int GetNextNumber() const { return m_nextNumber; }
    void SetNextNumber(int number) { m_nextNumber = number; }

private:
    void SortByTime();

    CMarkerBlock* m_block;            // not owned
    tstring m_name;
    std::vector<std::unique_ptr<CMarker>> m_markers;
    bool m_modified = false;
    int m_nextNumber = 1;
};
