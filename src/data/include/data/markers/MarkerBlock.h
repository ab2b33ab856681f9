#pragma once
// The markers of one data layer in named groups, and the range "All" from
// the log's start marker to its end marker.

#include <map>
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CDataLayer;
class CMarker;
class CMarkerGroup;
class IMarkerVisitor;
class COriginMarker;
class CRange;

class CMarkerBlock : public CSubject {
public:
    using GroupMap = std::map<tstring, std::unique_ptr<CMarkerGroup>>;

    // A rebuild of the layer's markers and ranges by the rules, for as long
    // as one lives: the markers the block's groups delete meanwhile are kept
    // until the last one ends (ranges hang from markers, and those rebuilt
    // inside it go before the markers do), and the layer is not written to
    // its side file half rebuilt.
    class CRebuild {
    public:
        explicit CRebuild(CMarkerBlock* block);
        ~CRebuild();
        CRebuild(const CRebuild&) = delete;
        CRebuild& operator=(const CRebuild&) = delete;

    private:
        CMarkerBlock* m_block;   // not owned
    };

    // Registers itself in the origin marker.
    CMarkerBlock(CDataLayer* layer, COriginMarker* origin);
    ~CMarkerBlock() override;
    CMarkerBlock(const CMarkerBlock&) = delete;
    CMarkerBlock& operator=(const CMarkerBlock&) = delete;

    int GetTypeId() override { return kMarkerBlockSubjectType; }
    INotifier* GetNotifier() override;
    INotifier* PeekNotifier() const { return m_notifier; }

    // Takes both markers over (in the group with the empty name) and builds
    // the range "All" between them.
    void SetLimits(std::unique_ptr<CMarker> start, std::unique_ptr<CMarker> end);
    CDataLayer* GetDataLayer() const { return m_layer; }
    COriginMarker* GetOriginMarker() const { return m_origin; }
    // Null before SetLimits.
    CRange* GetAllRange() const { return m_all.get(); }
    CMarker* GetStartMarker() const { return m_start; }
    CMarker* GetEndMarker() const { return m_end; }

    CMarkerGroup* GetOrCreateGroup(const tstring& name);
    CMarkerGroup* FindGroup(const tstring& name) const;
    const GroupMap& GetGroups() const { return m_groups; }
    // Takes the marker over and answers it.
    CMarker* AddMarker(const tstring& groupName, std::unique_ptr<CMarker> marker);
    // "Group:Marker": the group is the text before the first ":" (created
    // when missing); the marker is the first whose qualified name (as
    // CMarker::GetPath writes it), else whose name, equals the rest.
    CMarker* FindMarkerByPath(const tstring& path);
    void NotifyMarkerChanged(CMarker* marker, DWORD events);
    // Each group in name order.
    void Accept(IMarkerVisitor& visitor);
    // True when any group was changed by hand.
    bool IsModified() const;
    // Frees the markers a group deleted, at once or, during a rebuild, when
    // it ends. Markers of any group whose parent is among them first take
    // the nearest ancestor that stays, at the place they had.
    void Discard(std::vector<std::unique_ptr<CMarker>> markers);
    bool IsRebuilding() const { return m_rebuilds > 0; }

private:
    void KeepChildrenOf(const std::vector<std::unique_ptr<CMarker>>& going);

    CDataLayer* m_layer;          // not owned
    COriginMarker* m_origin;      // not owned: the data source's
    CMarker* m_start = nullptr;   // owned through the unnamed group
    CMarker* m_end = nullptr;
    std::unique_ptr<CRange> m_all;
    GroupMap m_groups;
    INotifier* m_notifier = nullptr;   // owned
    int m_rebuilds = 0;
    std::vector<std::unique_ptr<CMarker>> m_discarded;
};
