#pragma once
// The aliases of a descriptor block as a tree: the root "My Aliases", one
// bold item per alias (sorted by title) and under each alias its channel
// names in the alias's order, titled by a lookup block where it knows them.
// Its owner asks what the selected node allows (remove, move up, move
// down) and has it done; channel descriptors dropped on an alias join it
// (a drop target of the CDragCursor protocol).
// The tree keeps itself up to date by observing the aliases and the block.

#include <memory>
#include <vector>

#include "core/TextConversion.h"
#include "core/notifier/Notifier.h"
#include "data/ChannelDescriptorBlock.h"
#include "display/window/DragCursor.h"
#include "ui/controls/VxlTree.h"

class CChannelDescriptor;
class CChannelDescriptorAlias;
class IQuantity;

class CChannelAliasTree : public CVxlTree {
public:
    // The node actions.
    static constexpr int kRemove = 4;
    static constexpr int kMoveUp = 8;
    static constexpr int kMoveDown = 16;

    class CRootNode;
    class CAliasNode;

    class CNode {
    public:
        explicit CNode(CNode* parent) : m_parent(parent) {}
        virtual ~CNode() = default;
        CNode(const CNode&) = delete;
        CNode& operator=(const CNode&) = delete;

        virtual void Build() {}
        // Makes the missing tree items.
        virtual void Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree) = 0;
        virtual CChannelAliasTree* GetTree() { return m_parent ? m_parent->GetTree() : nullptr; }
        virtual void Refresh();
        virtual bool CanDo(int action) { return false; }
        virtual bool Do(int action) { return false; }

        CNode* GetParent() const { return m_parent; }
        HTREEITEM GetItem() const { return m_item; }
        // Removes the node's tree item (and the items below it).
        void DeleteItem();

    protected:
        CNode* m_parent;              // not owned
        HTREEITEM m_item = nullptr;
    };

    class CItemNode : public CNode {
    public:
        CItemNode(CAliasNode* parent, const CQualifiedName& name) : CNode(parent), m_name(name) {}
        void Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree) override;
        bool CanDo(int action) override;
        bool Do(int action) override;
        const CQualifiedName& GetName() const { return m_name; }

    private:
        CChannelDescriptorAlias* Alias();
        CQualifiedName m_name;
    };

    class CAliasNode : public CNode, public IObserver {
    public:
        static constexpr DWORD kObservedEvents = 0x20104;

        CAliasNode(CRootNode* parent, CChannelDescriptorAlias* alias);
        ~CAliasNode() override;
        void Build() override;
        void Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree) override;
        void Refresh() override;
        bool CanDo(int action) override;
        bool Do(int action) override;
        // IObserver: names added or removed (0x100), moved (0x20000), the
        // alias going away (4).
        void OnNotify(ISubject* subject, DWORD events) override;

        CChannelDescriptorAlias* GetAlias() const { return m_alias; }
        bool SelectChannelName(const CQualifiedName& name);
        const std::vector<std::unique_ptr<CItemNode>>& GetItems() const { return m_items; }

    private:
        CChannelDescriptorAlias* m_alias;   // not owned; null once it is gone
        std::vector<std::unique_ptr<CItemNode>> m_items;
    };

    class CRootNode : public CNode {
    public:
        explicit CRootNode(CChannelAliasTree* tree) : CNode(nullptr), m_tree(tree) {}
        void Build() override;
        void Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree) override;
        CChannelAliasTree* GetTree() override { return m_tree; }
        void Refresh() override;
        CAliasNode* FindAliasNode(CChannelDescriptorAlias* alias) const;
        const std::vector<std::unique_ptr<CAliasNode>>& GetAliases() const { return m_aliases; }

    private:
        CChannelAliasTree* m_tree;   // not owned
        std::vector<std::unique_ptr<CAliasNode>> m_aliases;
    };

    // The alias block's one events sink: an added or removed descriptor
    // refreshes the whole tree, a changed one does not.
    class CAliasEvents : public CChannelDescriptorBlock::IEvents {
    public:
        explicit CAliasEvents(CChannelAliasTree* tree) : m_tree(tree) {}
        void OnDescriptorAdded(CChannelDescriptor*) override;
        void OnDescriptorRemoved(CChannelDescriptor*) override;
        void OnDescriptorChanged(CChannelDescriptor*) override {}

    private:
        CChannelAliasTree* m_tree;   // not owned
    };

    CChannelAliasTree();
    ~CChannelAliasTree() override;

    // Every node and item goes; Refresh builds them again.
    void SetAliasBlock(CChannelDescriptorBlock* block);
    CChannelDescriptorBlock* GetAliasBlock() const { return m_aliasBlock; }
    void SetLookupBlock(CChannelDescriptorBlock* block);
    CChannelDescriptorBlock* GetLookupBlock() const { return m_lookupBlock; }
    void Refresh();

    // The caret item's node; none for the root item.
    CNode* GetSelectedNode();
    // The alias of the selected node or of the nearest alias above it.
    CChannelDescriptorAlias* GetSelectedAlias();
    void SelectAlias(CChannelDescriptorAlias* alias);
    // The selected channel-name node's name; null for other nodes.
    const CQualifiedName* GetSelectedChannelName();
    CRootNode* GetRootNode() const { return m_root.get(); }

    // The quantity the alias's channels share: its own unit's, else that of
    // its first name the lookup block knows; none for an empty alias.
    IQuantity* GetAliasQuantity(CChannelDescriptorAlias* alias);
    // Whether every descriptor may join the alias: the same quantity as the
    // alias's channels and as one another.
    bool SharesQuantity(CChannelDescriptorAlias* alias, CChannelDescriptor* const* descriptors, int count);
    // Adds the descriptors' names to the alias; a name it lists already, or
    // of another quantity, is refused with a message. Refreshes.
    void AddToAlias(CChannelDescriptorAlias* alias, CChannelDescriptor* const* descriptors, int count);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    CAliasNode* AliasNodeAt(POINT screen);
    void OnDragOver(CDragCursor* drag);
    void OnDrop(CDragCursor* drag);
    void ForgetNodes();

    CChannelDescriptorBlock* m_aliasBlock = nullptr;    // not owned
    CChannelDescriptorBlock* m_lookupBlock = nullptr;   // not owned
    CAliasEvents m_events{this};
    std::unique_ptr<CRootNode> m_root;
};
