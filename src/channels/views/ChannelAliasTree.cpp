/*
 * Keeps two structures in step: node objects that mirror the alias block, and the items of the
 * tree control. Build brings the nodes in line with the data, then Insert creates the items that
 * are missing, parents before children. Each node remembers its item handle, and alias and
 * channel-name items carry their node's address as item data, so an item must go whenever its node
 * does. User actions change only the alias or the block; the resulting notice comes back through
 * OnNotify or CAliasEvents and updates the tree, sometimes destroying the node that started the
 * action.
 */
#include "channels/views/ChannelAliasTree.h"

#include <algorithm>

#include "../res/ChannelStrings.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorAlias.h"

namespace {

// Gives null for the root item, whose data is 0; callers must allow for that.
CChannelAliasTree::CNode* NodeOf(LPARAM data)
{
    return reinterpret_cast<CChannelAliasTree::CNode*>(data);
}

// Takes a CNode pointer on purpose: CAliasNode has a second base, so its address has to be
// converted to CNode before it becomes a number, or NodeOf could read the wrong subobject.
LPARAM DataOf(CChannelAliasTree::CNode* node)
{
    return reinterpret_cast<LPARAM>(node);
}

// Channel names in the alias's order.
int CALLBACK CompareNamePositions(LPARAM a, LPARAM b, LPARAM aliasData)
{
    auto* alias = reinterpret_cast<CChannelDescriptorAlias*>(aliasData);
    auto* first = dynamic_cast<CChannelAliasTree::CItemNode*>(NodeOf(a));
    auto* second = dynamic_cast<CChannelAliasTree::CItemNode*>(NodeOf(b));
    if (!alias || !first || !second) return 0;
    // A negative result puts the first name higher: positions 0 and 2 give -2.
    return alias->IndexOfAlias(first->GetName()) - alias->IndexOfAlias(second->GetName());
}

} // namespace

// ---- nodes ----

void CChannelAliasTree::CNode::Refresh()
{
    // For a channel-name node this ends in CAliasNode::Refresh, whose Build destroys that very
    // node; a caller must not touch it afterwards.
    if (m_parent) m_parent->Refresh();
}

// The control drops the items below as well, but nodes below keep their old handles. Both callers
// destroy the node and its children right after, so no stale handle is used.
void CChannelAliasTree::CNode::DeleteItem()
{
    CChannelAliasTree* tree = GetTree();
    if (m_item && tree && tree->GetHwnd()) tree->CVxlTree::DeleteItem(m_item);
    m_item = nullptr;
}

CChannelDescriptorAlias* CChannelAliasTree::CItemNode::Alias()
{
    return static_cast<CAliasNode*>(m_parent)->GetAlias();
}

void CChannelAliasTree::CItemNode::Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree)
{
    // An item is made once. The parent's item must exist, because the control takes a null parent
    // as the top level and the name would land beside the root.
    if (m_item || !m_parent->GetItem()) return;
    CChannelDescriptor* descriptor = nullptr;
    tstring text;
    if (lookup && lookup->FindDescriptor(m_name, &descriptor) && descriptor) text = descriptor->GetTitle(false);
    else m_name.GetName(text);
    m_item = tree->InsertItem(text.c_str(), 0, 0, m_parent->GetItem(), TVI_LAST, DataOf(this));
}

bool CChannelAliasTree::CItemNode::CanDo(int action)
{
    CChannelDescriptorAlias* alias = Alias();
    if (!alias) return false;
    switch (action) {
    case kRemove:
        return true;
    case kMoveUp:
        // Position 0 is the top, so the first name cannot move up.
        return alias->IndexOfAlias(m_name) > 0;
    case kMoveDown:
        return alias->IndexOfAlias(m_name) < alias->GetLastAliasIndex();
    default:
        return false;
    }
}

bool CChannelAliasTree::CItemNode::Do(int action)
{
    CChannelDescriptorAlias* alias = Alias();
    if (!alias) return false;
    // The alias tells its node, which updates the items (this node may go).
    const CQualifiedName name = m_name;
    // Removing a name makes CAliasNode::Build destroy this node, m_name included, while the call
    // is still running; hence the local copy is what gets passed. No member may be used after the
    // switch.
    switch (action) {
    case kRemove:
        alias->RemoveAlias(name);
        return true;
    case kMoveUp:
        alias->MoveAliasUp(name);
        return true;
    case kMoveDown:
        alias->MoveAliasDown(name);
        return true;
    default:
        return false;
    }
}

CChannelAliasTree::CAliasNode::CAliasNode(CRootNode* parent, CChannelDescriptorAlias* alias) : CNode(parent), m_alias(alias)
{
    // The mask 0x20104 is 0x20000 + 0x100 + 4, the three notices OnNotify acts on.
    if (m_alias) m_alias->Subscribe(this, kObservedEvents);
}

CChannelAliasTree::CAliasNode::~CAliasNode()
{
    // When the alias went first, OnNotify has already set the pointer to null and there is nothing
    // to unsubscribe from.
    if (m_alias) m_alias->Unsubscribe(this, 0);
    m_items.clear();
}

// Replaces the channel-name nodes but leaves the alias's own item in place. The items are deleted
// before their nodes, since their data points at them. With the alias gone the node ends up
// without children.
void CChannelAliasTree::CAliasNode::Build()
{
    for (auto& item : m_items) item->DeleteItem();
    m_items.clear();
    if (!m_alias) return;
    for (const CQualifiedName& name : m_alias->GetAliases()) m_items.push_back(std::make_unique<CItemNode>(this, name));
}

void CChannelAliasTree::CAliasNode::Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree)
{
    if (!m_item && m_alias && m_parent->GetItem()) {
        m_item = tree->InsertItem(m_alias->GetTitle(false).c_str(), 0, 0, m_parent->GetItem(), TVI_SORT, DataOf(this));
        tree->SetItemState(m_item, TVIS_BOLD, TVIS_BOLD);
    }
    for (auto& item : m_items) item->Insert(lookup, tree);
    if (!m_item) return;
    // New items were appended at the end, so this sort gives them the alias's order. After a move
    // no item is missing and the sort alone shows the change.
    tree->SortChildren(m_item, &CompareNamePositions, reinterpret_cast<LPARAM>(m_alias));
    tree->Expand(m_item, TVE_EXPAND);
}

void CChannelAliasTree::CAliasNode::Refresh()
{
    CChannelAliasTree* tree = GetTree();
    Build();
    if (tree) Insert(tree->GetLookupBlock(), tree);
}

bool CChannelAliasTree::CAliasNode::CanDo(int action)
{
    // Tests the action as bits: 4 and 6 pass, while 12 fails because 8 is left after masking.
    return action != 0 && (action & ~(2 | kRemove)) == 0;
}

bool CChannelAliasTree::CAliasNode::Do(int action)
{
    CChannelAliasTree* tree = GetTree();
    if (action != kRemove || !m_alias || !tree) return false;
    // An empty alias is removed without a question; one with names needs a Yes.
    if (m_alias->GetAliasCount() > 0) {
        const int answer = ::MessageBoxW(tree->GetHwnd(), LoadResourceString(IDS_REMOVE_ALIAS_QUESTION).c_str(),
                                         LoadResourceString(IDS_REMOVE_ALIAS_CAPTION).c_str(), MB_ICONWARNING | MB_YESNO);
        if (answer != IDYES) return false;
    }
    CChannelDescriptorAlias* alias = m_alias;
    CChannelDescriptorBlock* block = alias->GetDescriptorBlock();
    // The block tells the tree, which drops this node: nothing of it is used
    // after this.
    if (block) block->RemoveDescriptor(alias);
    return true;
}

void CChannelAliasTree::CAliasNode::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != m_alias) return;
    // Cleared before Build, which would otherwise read the names of a dying alias. The node itself
    // stays until CRootNode::Build finds no alias for it.
    if (events & kNotifyDestroyed) m_alias = nullptr;
    if (events & (kNotifyDestroyed | kEventContentChanged)) Build();
    CChannelAliasTree* tree = GetTree();
    // A move skips Build and only sorts again. If the tree has had no window yet, the root has no
    // item and Insert does nothing.
    if (tree && (events & (kNotifyDestroyed | kEventContentChanged | kEventStatusChanged)))
        Insert(tree->GetLookupBlock(), tree);
}

bool CChannelAliasTree::CAliasNode::SelectChannelName(const CQualifiedName& name)
{
    CChannelAliasTree* tree = GetTree();
    if (!name.IsValid() || !tree) return false;
    for (auto& item : m_items) {
        if (!(item->GetName() == name) || !item->GetItem()) continue;
        tree->SelectItem(item->GetItem());
        return true;
    }
    return false;
}

// Reuses the node of an alias that is still in the block, which keeps its item and subscription.
// If A and B become B and C, B's node moves over, C gets a new one, and A's stays aside and is
// dropped. Kept nodes rebuild their names too, so handles of channel-name items do not survive a
// refresh.
void CChannelAliasTree::CRootNode::Build()
{
    std::vector<std::unique_ptr<CAliasNode>> aside;
    aside.swap(m_aliases);
    CChannelDescriptorBlock* block = m_tree->GetAliasBlock();
    if (block) {
        for (const auto& [name, descriptor] : block->GetDescriptorMap()) {
            auto* alias = dynamic_cast<CChannelDescriptorAlias*>(descriptor.get());
            if (!alias) continue;
            auto found = std::find_if(aside.begin(), aside.end(), [alias](const auto& node) { return node->GetAlias() == alias; });
            std::unique_ptr<CAliasNode> node;
            if (found != aside.end()) {
                node = std::move(*found);
                aside.erase(found);
            } else {
                node = std::make_unique<CAliasNode>(this, alias);
            }
            node->Build();
            m_aliases.push_back(std::move(node));
        }
    }
    // The items go before aside is destroyed, or they would point at freed nodes.
    for (auto& node : aside) node->DeleteItem();
}

void CChannelAliasTree::CRootNode::Insert(CChannelDescriptorBlock* lookup, CChannelAliasTree* tree)
{
    if (!m_item) {
        m_item = tree->InsertItem(LoadResourceString(IDS_MY_ALIASES).c_str(), 0, 0, TVI_ROOT, TVI_LAST, 0);
        tree->SetItemState(m_item, TVIS_BOLD, TVIS_BOLD);
    }
    // The root item has to exist by now: alias nodes insert nothing under a parent without an
    // item.
    for (auto& node : m_aliases) node->Insert(lookup, tree);
    // Comes after the children, as the control does not expand an item that has none.
    if (m_item) tree->Expand(m_item, TVE_EXPAND);
}

void CChannelAliasTree::CRootNode::Refresh()
{
    m_tree->Refresh();
}

CChannelAliasTree::CAliasNode* CChannelAliasTree::CRootNode::FindAliasNode(CChannelDescriptorAlias* alias) const
{
    for (const auto& node : m_aliases)
        if (node->GetAlias() == alias) return node.get();
    return nullptr;
}

void CChannelAliasTree::CAliasEvents::OnDescriptorAdded(CChannelDescriptor*)
{
    // Runs for any descriptor added; CRootNode::Build picks out the aliases.
    m_tree->Refresh();
}

void CChannelAliasTree::CAliasEvents::OnDescriptorRemoved(CChannelDescriptor*)
{
    m_tree->Refresh();
}

// ---- the tree ----

CChannelAliasTree::CChannelAliasTree()
{
    m_defaultCX.Assign(180);
    m_linesAtRoot.Assign(false);
}

CChannelAliasTree::~CChannelAliasTree()
{
    // The block is not owned, yet it is used here, so it must still exist or have been replaced
    // through SetAliasBlock.
    if (m_aliasBlock) m_aliasBlock->RemoveEvents(&m_events);
    m_root.reset();
}

void CChannelAliasTree::ForgetNodes()
{
    // Destroying nodes does not delete their items, so the control is emptied separately.
    m_root.reset();
    if (m_hWnd) DeleteAllItems();
}

void CChannelAliasTree::SetAliasBlock(CChannelDescriptorBlock* block)
{
    if (block == m_aliasBlock) return;
    // The old block must still be alive here; without this step it would go on calling a tree that
    // no longer shows it.
    if (m_aliasBlock) m_aliasBlock->RemoveEvents(&m_events);
    m_aliasBlock = block;
    if (m_aliasBlock) m_aliasBlock->SetEvents(&m_events);
    ForgetNodes();
}

void CChannelAliasTree::SetLookupBlock(CChannelDescriptorBlock* block)
{
    if (block == m_lookupBlock) return;
    m_lookupBlock = block;
    // Existing items keep their text, so titles from the new block appear only once the items are
    // made afresh.
    ForgetNodes();
}

void CChannelAliasTree::Refresh()
{
    if (!m_root) m_root = std::make_unique<CRootNode>(this);
    m_root->Build();
    // Without a window the nodes are still brought up to date; a later Refresh gives them items.
    if (!m_hWnd) return;
    SetRedraw(false);
    m_root->Insert(m_lookupBlock, this);
    SetRedraw(true);
    // Changes made while redrawing was off were not painted.
    Invalidate();
}

CChannelAliasTree::CNode* CChannelAliasTree::GetSelectedNode()
{
    if (!m_hWnd) return nullptr;
    HTREEITEM caret = GetSelectedItem();
    return caret ? NodeOf(GetItemData(caret)) : nullptr;
}

CChannelDescriptorAlias* CChannelAliasTree::GetSelectedAlias()
{
    // Climbs from a channel name to its alias.
    for (CNode* node = GetSelectedNode(); node; node = node->GetParent()) {
        if (auto* alias = dynamic_cast<CAliasNode*>(node)) return alias->GetAlias();
    }
    return nullptr;
}

void CChannelAliasTree::SelectAlias(CChannelDescriptorAlias* alias)
{
    CAliasNode* node = m_root ? m_root->FindAliasNode(alias) : nullptr;
    if (node && node->GetItem()) SelectItem(node->GetItem());
}

const CQualifiedName* CChannelAliasTree::GetSelectedChannelName()
{
    auto* item = dynamic_cast<CItemNode*>(GetSelectedNode());
    // Points into the node, so it is valid only until the next rebuild; copy the name before
    // changing the alias.
    return item ? &item->GetName() : nullptr;
}

IQuantity* CChannelAliasTree::GetAliasQuantity(CChannelDescriptorAlias* alias)
{
    if (!alias || alias->GetAliasCount() == 0) return nullptr;
    // An alias given a unit of its own says its quantity; one without (the
    // usual case) has that of its channels.
    if (!alias->GetDisplayUnitName().empty()) return alias->GetQuantity();
    // Names the lookup block does not know are passed over; if it knows none, the result is null.
    for (const CQualifiedName& name : alias->GetAliases()) {
        CChannelDescriptor* descriptor = nullptr;
        if (m_lookupBlock && m_lookupBlock->FindDescriptor(name, &descriptor) && descriptor) return descriptor->GetQuantity();
    }
    return nullptr;
}

bool CChannelAliasTree::SharesQuantity(CChannelDescriptorAlias* alias, CChannelDescriptor* const* descriptors, int count)
{
    if (count <= 0 || !descriptors) return false;
    const bool empty = !alias || alias->GetAliasCount() == 0;
    // An empty alias takes the first descriptor as the measure: speed, speed, temperature fails at
    // the third. Quantities are compared by address.
    IQuantity* shared = empty ? descriptors[0]->GetQuantity() : GetAliasQuantity(alias);
    for (int i = 0; i < count; ++i)
        if (descriptors[i]->GetQuantity() != shared) return false;
    return true;
}

void CChannelAliasTree::AddToAlias(CChannelDescriptorAlias* alias, CChannelDescriptor* const* descriptors, int count)
{
    if (!alias) return;
    // Descriptors are tested one at a time against the alias as the earlier ones left it. A
    // refused one brings its own message and the rest still get their turn.
    for (int i = 0; i < count; ++i) {
        const bool fits = SharesQuantity(alias, &descriptors[i], 1);
        if (!fits || !alias->AddAliasOf(descriptors[i], -1))
            ::MessageBoxW(m_hWnd, LoadResourceString(IDS_ADD_TO_ALIAS_REFUSED).c_str(),
                          LoadResourceString(IDS_ADD_TO_ALIAS_CAPTION).c_str(), MB_OK);
    }
    Refresh();
}

CChannelAliasTree::CAliasNode* CChannelAliasTree::AliasNodeAt(POINT screen)
{
    if (!m_hWnd) return nullptr;
    TVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(&hit.pt);
    HTREEITEM item = HitTest(&hit);
    // Over a channel name or the root the cast gives null, so only an alias's own row is a target.
    return item ? dynamic_cast<CAliasNode*>(NodeOf(GetItemData(item))) : nullptr;
}

void CChannelAliasTree::OnDragOver(CDragCursor* drag)
{
    drag->accepted = drag->Carries(CDragCursor::kDescriptors);
    SelectDropTarget(nullptr);
    // The carried items may be read as descriptors only once their kind is confirmed.
    if (!drag->accepted) return;
    CAliasNode* node = AliasNodeAt(drag->position);
    // The descriptors are tested together, so a mixed set is refused even over an empty alias.
    drag->accepted = node && node->GetAlias() &&
                     SharesQuantity(node->GetAlias(), reinterpret_cast<CChannelDescriptor* const*>(drag->items), drag->count);
}

void CChannelAliasTree::OnDrop(CDragCursor* drag)
{
    CAliasNode* node = AliasNodeAt(drag->position);
    if (!node || !drag->Carries(CDragCursor::kDescriptors)) return;
    AddToAlias(node->GetAlias(), reinterpret_cast<CChannelDescriptor* const*>(drag->items), drag->count);
}

bool CChannelAliasTree::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId == 0 && (message == WM_DRAG_OVER || message == WM_DRAG_DROP)) {
        if (CDragCursor* drag = CDragCursor::FromParam(lParam)) {
            if (message == WM_DRAG_OVER) OnDragOver(drag);
            else OnDrop(drag);
        }
        // Marks the message as handled in either case; whether a drop is welcome is told by the
        // accepted field.
        result = 1;
        return true;
    }
    return CVxlTree::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
