/*
 * Holds the constants and math items of a profile or a data block, and can contain further blocks
 * as a tree. Visitors, constant lookup and channel building all descend from a block to its
 * children, while item events climb from a child to its parents. Channel building turns the items
 * into descriptors and channels, and a cleanup pass removes descriptors that no item produces any
 * more. Each block owns its children and creates its notifier on first use.
 */
#include "mathlang/constants/MathBlock.h"

#include <algorithm>
#include <map>

#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/items/MathScaleOffset.h"

namespace {

// Erases from a working copy of the descriptors every name an item makes.
class CMarkOrphanedDescriptors : public IMathItemsAction {
public:
    explicit CMarkOrphanedDescriptors(std::map<std::string, CChannelDescriptor*, NameLess>& descriptors)
        : m_descriptors(descriptors)
    {
    }
    bool Begin() override { return true; }
    void End() override {}
    bool VisitExpression(CMathExpression* item) override { return Mark(item); }
    bool VisitPlugin(CMathItem* item) override { return Mark(item); }
    bool VisitScaleOffset(CMathScaleOffset* item) override { return Mark(item); }
    bool VisitFilter(CMathFilter* item) override { return Mark(item); }
    bool VisitTable2D(CMathItem* item) override { return Mark(item); }
    bool VisitTable3D(CMathItem* item) override { return Mark(item); }

private:
    // Names left in the map after all lists have been visited belong to no item. Returning true
    // keeps the visit going.
    bool Mark(CMathItem* item)
    {
        std::vector<CQualifiedName> names;
        item->GetOutputNames(names);
        for (const CQualifiedName& name : names) m_descriptors.erase(name.GetNameA());
        return true;
    }

    std::map<std::string, CChannelDescriptor*, NameLess>& m_descriptors;
};

}  // namespace

// A block made this way has no owning data block, so it has no source descriptors to copy and no
// plugin factory.
CMathBlock::CMathBlock(CChannelProfile* profile) : m_profile(profile)
{
    for (auto& list : m_lists) list = std::make_unique<CMathItemList>(this);
}

CMathBlock::CMathBlock(CDataBlock* owner, const tstring& name) : m_owner(owner), m_name(name)
{
    for (auto& list : m_lists) list = std::make_unique<CMathItemList>(this);
}

CMathBlock::~CMathBlock()
{
    // Observers hear of the end before the contents go.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    for (auto& list : m_lists) list.reset();
    m_children.clear();
    // Null when nobody asked for the notifier and no event was sent.
    if (m_notifier) ReleaseNotifier(m_notifier);
}

INotifier* CMathBlock::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

// A profile given directly takes precedence over the one of the owning data block.
CChannelProfile* CMathBlock::GetProfile() const
{
    if (m_profile) return m_profile;
    return m_owner ? m_owner->GetProfile() : nullptr;
}

// Searches depth first: the block's own constants hide those of its children, and an earlier child
// hides a later one.
CMathConstant* CMathBlock::FindConstant(const std::string& name) const
{
    if (CMathConstant* constant = m_constants.FindConstant(name)) return constant;
    for (const auto& child : m_children) {
        if (CMathConstant* constant = child->FindConstant(name)) return constant;
    }
    return nullptr;
}

// Looks at this block's own constants and lists, not at its children.
bool CMathBlock::HasNoItems() const
{
    if (m_constants.GetCount() != 0) return false;
    return std::all_of(std::begin(m_lists), std::end(m_lists), [](const auto& list) { return list->IsEmpty(); });
}

// A block with children only mirrors them as sub-blocks, and its own items make no channels. A
// block without children fills the two targets itself. In both cases the earlier contents are
// removed first, so building again does not pile up duplicates.
void CMathBlock::BuildChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    if (!descriptors || !channels) return;
    if (!m_children.empty()) {
        descriptors->RemoveAllBlocks();
        channels->RemoveAllBlocks();
        for (const auto& child : m_children) {
            CChannelDescriptorBlock* childDescriptors =
                AddOwned(descriptors, &CChannelDescriptorBlock::AddBlock,
                         std::make_unique<CChannelDescriptorBlock>(descriptors->GetDataBlock(), child->GetName()));
            CChannelBlock* childChannels = AddOwned(channels, &CChannelBlock::AddBlock,
                                                    std::make_unique<CChannelBlock>(channels->GetLayer(), child->GetName()));
            // The new sub-blocks already belong to their parents here, so plain pointers are
            // enough for the recursion.
            child->BuildChannels(childDescriptors, childChannels);
        }
        return;
    }
    descriptors->RemoveAllDescriptors();
    channels->RemoveAllChannels();
    if (CChannelDescriptorBlock* source = m_owner ? m_owner->GetDescriptorBlock() : nullptr) {
        // Sorting by NameLess gives the copies a fixed order, whatever order the source map uses.
        std::map<std::string, CChannelDescriptor*, NameLess> ordered;
        for (const auto& [name, descriptor] : source->GetDescriptorMap()) ordered.emplace(name, descriptor.get());
        // The target gets clones because the originals stay with the data block.
        for (auto& [name, descriptor] : ordered) descriptors->AddDescriptor(descriptor->Clone());
    }
    // Runs last, so that the items find the copied descriptors already in place.
    for (auto& list : m_lists) list->CreateChannels(descriptors, channels);
}

// Children are visited between BeginBlock and EndBlock of their parent. For a block P with child C
// the order is begin P, begin C, end C, end P. An action without a constants or items part skips
// that part but still sees every block.
void CMathBlock::Accept(IMathsAction* action)
{
    if (!action) return;
    IMathConstantsAction* constants = action->GetConstantsAction();
    IMathItemsAction* items = action->GetItemsAction();
    action->BeginBlock(this);
    if (constants && m_constants.GetCount() != 0) m_constants.Accept(constants);
    if (items) {
        for (auto& list : m_lists) list->Accept(items);
    }
    for (const auto& child : m_children) child->Accept(action);
    action->EndBlock(this);
}

void CMathBlock::NotifyConstantEvent(DWORD event, CMathConstant*)
{
    GetNotifier()->Notify(this, event | 0x100);
}

// Each block on the way up tells its own observers, so listening at the root is enough to hear of
// item changes anywhere below. Constant events are not passed up.
void CMathBlock::NotifyItemEvent(DWORD event, CMathItem* item)
{
    GetNotifier()->Notify(this, event | 0x100);
    if (m_parent) m_parent->NotifyItemEvent(event, item);
}

// Starts from all descriptors and strikes out the names that items produce. With descriptors A, B
// and C and items making A and C, only B is left and is removed.
void CMathBlock::CollectChannelDescriptors()
{
    CChannelDescriptorBlock* block = m_owner ? m_owner->GetDescriptorBlock() : nullptr;
    if (!block) return;
    std::map<std::string, CChannelDescriptor*, NameLess> orphans;
    for (const auto& [name, descriptor] : block->GetDescriptorMap()) orphans.emplace(name, descriptor.get());
    CMarkOrphanedDescriptors marker(orphans);
    for (auto& list : m_lists) list->Accept(&marker);
    // Walks the separate map, since removing while iterating over the block's own map would
    // invalidate the iterator.
    for (auto& [name, descriptor] : orphans) block->RemoveDescriptor(descriptor);
    if (orphans.empty()) return;
    GetNotifier()->Notify(this, kMathItemChanged);
    // The parent's observers receive 0 | 0x100, which is 0x100, and no item.
    if (m_parent) m_parent->NotifyItemEvent(0, nullptr);
}

// On success this block owns the child. On false the caller keeps it. A child that already has a
// parent is refused, as two owners would delete it twice.
bool CMathBlock::AddChildBlock(CMathBlock* child)
{
    if (!child || child->m_parent || child == this) return false;
    child->m_parent = this;
    // Every block has the same priority, so the attach order is kept.
    m_children.emplace_back(child);
    return true;
}

// Ownership goes back to the caller, who must delete the child or attach it elsewhere.
bool CMathBlock::RemoveChildBlock(CMathBlock* child)
{
    if (!child || child->m_parent != this) return false;
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() != child) continue;
        // Without the release, the erase would delete the child.
        it->release();
        m_children.erase(it);
        child->m_parent = nullptr;
        return true;
    }
    return false;
}

IQuantityMgr* CMathBlock::GetQuantityMgr() const
{
    CChannelProfile* profile = GetProfile();
    return profile ? profile->GetQuantityMgr() : nullptr;
}

// Letter case is ignored in the comparison, and the first match in list order is returned.
CMathPlugin* CMathBlock::FindPlugin(const std::string& progId) const
{
    const CMathItemList& plugins = *m_lists[kPlugins];
    for (int i = 0; i < plugins.GetCount(); ++i) {
        auto plugin = dynamic_cast<CMathPlugin*>(plugins.GetItem(i));
        if (plugin && _stricmp(plugin->GetProgId().c_str(), progId.c_str()) == 0) return plugin;
    }
    return nullptr;
}

// The factory is asked first, and a general plugin object is made for what it does not supply. The
// result belongs to the caller and is not yet in the plugin list.
std::unique_ptr<CMathPlugin> CMathBlock::CreatePlugin(const std::string& progId) const
{
    IMathPluginFactory* factory = m_owner ? m_owner->GetPluginFactory() : nullptr;
    if (std::unique_ptr<CMathPlugin> builtIn = factory ? factory->CreatePlugin(progId.c_str()) : nullptr)
        return builtIn;
    return std::make_unique<CMathPlugin>(progId);
}

void CMathBlock::ReloadPlugins()
{
    const CMathItemList& plugins = *m_lists[kPlugins];
    for (int i = 0; i < plugins.GetCount(); ++i) {
        if (auto plugin = dynamic_cast<CMathPlugin*>(plugins.GetItem(i))) plugin->Register();
    }
}
