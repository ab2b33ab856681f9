/*
 * Keeps channel descriptors in a tree of named blocks, where each block owns its descriptors by id
 * and its child blocks. Searches look in the block itself before descending into its children, and
 * change events climb from the block to its ancestors. A copy is built by cloning descriptors and
 * children through the normal add calls. Alias blocks use the same storage to produce pairs of
 * merged descriptors and alias channels.
 */
#include "data/ChannelDescriptorBlock.h"

#include <algorithm>

#include "data/AliasChannel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/DataLayer.h"

CChannelDescriptorBlock::CChannelDescriptorBlock(CDataBlock* owner, const tstring& name) : CBlock(owner), CBlockTree(name)
{
}

CChannelDescriptorBlock::~CChannelDescriptorBlock()
{
    // The map is emptied by the swap before any descriptor dies, so a descriptor that reaches back
    // into this block while being destroyed finds no half-cleared entries.
    DescriptorMap descriptors;
    descriptors.swap(m_descriptors);
    descriptors.clear();
    RemoveAllBlocks();
}

CChannelProfile* CChannelDescriptorBlock::GetProfile()
{
    CDataBlock* owner = GetDataBlock();
    return owner ? owner->GetProfile() : nullptr;
}

bool CChannelDescriptorBlock::AddBlock(std::unique_ptr<CChannelDescriptorBlock> block)
{
    return AttachChild(std::move(block));
}

bool CChannelDescriptorBlock::AddDescriptor(std::unique_ptr<CChannelDescriptor> descriptor)
{
    if (!descriptor) return false;
    // Ids are distinct in a block: a second descriptor of an id is refused.
    const std::string key = descriptor->GetId().GetNameA();
    if (m_descriptors.count(key)) return false;
    // key is a separate copy of the name, so it stays valid while the descriptor is moved into the
    // map in the same call.
    CChannelDescriptor* added = m_descriptors.emplace(key, std::move(descriptor)).first->second.get();
    added->SetDescriptorBlock(this);
    NotifyEvents(kDescriptorAdded, added);
    return true;
}

std::unique_ptr<CChannelDescriptorBlock> CChannelDescriptorBlock::RemoveBlock(CChannelDescriptorBlock* block)
{
    return DetachChild(block);
}

std::unique_ptr<CChannelDescriptor> CChannelDescriptorBlock::RemoveDescriptor(CChannelDescriptor* descriptor)
{
    if (!descriptor || descriptor->GetDescriptorBlock() != this) return nullptr;
    auto found = m_descriptors.find(descriptor->GetId().GetNameA());
    // The entry must hold this very object, not just one with the same id; otherwise a different
    // descriptor would be handed out.
    if (found == m_descriptors.end() || found->second.get() != descriptor) return nullptr;
    std::unique_ptr<CChannelDescriptor> removed = std::move(found->second);
    m_descriptors.erase(found);
    removed->SetDescriptorBlock(nullptr);
    // Listeners get a descriptor that is already out of the map and has no block, but is kept
    // alive by removed until the caller takes it.
    NotifyEvents(kDescriptorRemoved, descriptor);
    return removed;
}

bool CChannelDescriptorBlock::FindBlock(const tstring& path, CChannelDescriptorBlock** block)
{
    return FindPath(path, block);
}

// Passing null for descriptor turns this into a plain existence test. On failure the output is not
// written, so callers should initialise it.
bool CChannelDescriptorBlock::FindDescriptor(const CQualifiedName& id, CChannelDescriptor** descriptor)
{
    auto found = m_descriptors.find(id.GetNameA());
    if (found != m_descriptors.end()) {
        if (descriptor) *descriptor = found->second.get();
        return true;
    }
    for (const auto& child : m_children) {
        if (child->FindDescriptor(id, descriptor)) return true;
    }
    return false;
}

// Both sides are lowered, so the match ignores case. Titles need not be unique: the first match in
// map order wins, and this block's own descriptors come before those of its children.
bool CChannelDescriptorBlock::FindDescriptorByTitle(const tstring& title, CChannelDescriptor** descriptor)
{
    tstring wanted = title;
    wanted.MakeLower();
    for (auto& entry : m_descriptors) {
        tstring candidate = entry.second->GetTitle(false);
        if (candidate.MakeLower() == wanted) {
            if (descriptor) *descriptor = entry.second.get();
            return true;
        }
    }
    for (const auto& child : m_children) {
        if (child->FindDescriptorByTitle(title, descriptor)) return true;
    }
    return false;
}

void CChannelDescriptorBlock::RemoveAllDescriptors()
{
    DescriptorMap descriptors;
    descriptors.swap(m_descriptors);
    for (auto& entry : descriptors) entry.second->SetDescriptorBlock(nullptr);
    descriptors.clear();
    // One event with a null descriptor stands for the whole removal, and it is sent even if the
    // block was empty. Listeners have to accept null here.
    NotifyEvents(kDescriptorRemoved, nullptr);
}

void CChannelDescriptorBlock::RemoveAllBlocks()
{
    DeleteChildren();
}

int CChannelDescriptorBlock::Accept(IDescriptorAction* action)
{
    if (!action) return 0;
    // Only bit 0 of the answer opens the block: 1 or 3 visits the contents, 0 or 2 skips them.
    // LeaveBlock is called in both cases and supplies the result. The action must not remove the
    // descriptor being visited, since the loop still needs its map entry.
    if (action->EnterBlock(this) & 1) {
        for (auto& entry : m_descriptors) action->VisitDescriptor(entry.second.get());
        for (const auto& child : m_children) child->Accept(action);
    }
    return action->LeaveBlock(this);
}

// This block's listener hears the event before the parent does, and one call can carry several
// flags at once.
void CChannelDescriptorBlock::NotifyEvents(DWORD flags, CChannelDescriptor* descriptor)
{
    if (m_events) {
        if (flags & kDescriptorAdded) m_events->OnDescriptorAdded(descriptor);
        if (flags & kDescriptorRemoved) m_events->OnDescriptorRemoved(descriptor);
        if (flags & kDescriptorChanged) m_events->OnDescriptorChanged(descriptor);
    }
    if (m_parent) m_parent->NotifyEvents(flags, descriptor);
}

std::unique_ptr<CChannelDescriptorBlock> CChannelDescriptorBlock::Clone() const
{
    auto copy = std::make_unique<CChannelDescriptorBlock>(nullptr, m_name);
    copy->CopyFrom(*this);
    return copy;
}

void CChannelDescriptorBlock::CopyFrom(const CChannelDescriptorBlock& other)
{
    // Without this test a self-copy would delete the descriptors it is about to clone.
    if (&other == this) return;
    m_name = other.m_name;
    m_flags = other.m_flags;
    RemoveAllDescriptors();
    for (const auto& entry : other.m_descriptors) AddDescriptor(entry.second->Clone());
    RemoveAllBlocks();
    for (const auto& child : other.m_children) AddBlock(child->Clone());
    CBlock::CopyFrom(other);
}

bool CAliasBlock::CreateAliasChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    if (!descriptors || !channels) return false;
    CDataLayer* layer = channels->GetLayer();
    // Aliases are resolved against the layer's whole channel block when there is a layer, else
    // against the output block itself.
    CChannelBlock* search = layer ? layer->GetChannelBlock() : channels;
    descriptors->RemoveAllDescriptors();
    channels->RemoveAllChannels();
    for (const auto& entry : GetDescriptorMap()) {
        auto* alias = dynamic_cast<CChannelDescriptorAlias*>(entry.second.get());
        if (!alias) continue;
        auto merged = std::make_unique<CChannelDescriptorMergedAlias>(alias);
        std::unique_ptr<CAliasChannel> channel(merged->CreateAliasChannel(search));
        if (!channel) continue;
        // The descriptor is stored only after its channel has been accepted. If either step fails,
        // merged is destroyed at the end of the pass and its destructor drops the subscription to
        // the alias.
        if (!channels->AddChannel(std::move(channel))) continue;
        descriptors->AddDescriptor(std::move(merged));
    }
    return false;
}
