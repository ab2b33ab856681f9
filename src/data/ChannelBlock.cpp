/*
 * Keeps a tree of named blocks that own their channels and child blocks, and lets callers search,
 * walk and refresh it. Channels sit in a map keyed by their id's name; a second list of pointers
 * in map order serves access by index and must be cleared whenever the map changes. Changes climb
 * from a block through its parents, so an observer of the root hears of changes further down,
 * though without the channel's pointer.
 */
#include "data/ChannelBlock.h"

#include <algorithm>
#include <utility>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/IChannelAction.h"

CChannelBlock::CChannelBlock(CDataLayer* layer, const tstring& name) : CBlockTree(name), m_layer(layer) {}

CChannelBlock::~CChannelBlock()
{
    // Sent while channels and children still exist, so observers can still look at them.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    DeleteChannels();
    DeleteChildren();
    ReleaseNotifier(m_notifier);
}

CRange* CChannelBlock::GetLayerRange() const
{
    return m_layer ? m_layer->GetAllRange() : nullptr;
}

INotifier* CChannelBlock::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

// A whole block added or removed adds or removes its channels: observers
// that keep channels hear of it as of channels added or removed.
bool CChannelBlock::AddBlock(std::unique_ptr<CChannelBlock> block)
{
    if (!AttachChild(std::move(block))) return false;
    NotifyChanged(kEventItemAdded, nullptr);
    return true;
}

bool CChannelBlock::AddChannel(std::unique_ptr<CChannel> channel)
{
    if (!channel) return false;
    // Ids are distinct in a block: a second channel of an id is refused.
    const std::string key = channel->GetId().GetNameA();
    // A refused channel is destroyed with the parameter; the caller does not get it back.
    if (m_channels.count(key)) return false;
    const int index = static_cast<int>(m_channels.size());
    CChannel* added = m_channels.emplace(key, std::move(channel)).first->second.get();
    // The list lacks the new channel from here on; GetChannel rebuilds it.
    m_positions.clear();
    added->SetChannelBlock(this);
    added->SetIndex(index);
    NotifyChanged(kEventItemAdded, added);
    return true;
}

std::unique_ptr<CChannelBlock> CChannelBlock::RemoveBlock(CChannelBlock* block)
{
    std::unique_ptr<CChannelBlock> removed = DetachChild(block);
    if (removed) NotifyChanged(kEventItemRemoved, nullptr);
    return removed;
}

std::unique_ptr<CChannel> CChannelBlock::RemoveChannel(CChannel* channel)
{
    if (!channel || channel->GetChannelBlock() != this) return nullptr;
    auto found = m_channels.find(channel->GetId().GetNameA());
    // The name may lead to a different object, so the pointer is compared as well.
    if (found == m_channels.end() || found->second.get() != channel) return nullptr;
    std::unique_ptr<CChannel> removed = std::move(found->second);
    m_channels.erase(found);
    m_positions.clear();
    removed->SetChannelBlock(nullptr);
    // The local owner keeps the channel alive here, so observers get a valid pointer.
    NotifyChanged(kEventItemRemoved, channel);
    return removed;
}

bool CChannelBlock::FindBlock(const tstring& path, CChannelBlock** block)
{
    return FindPath(path, block);
}

// Own channels come first, then the children depth first, and the first hit wins, so the same id
// deeper down stays hidden. A miss leaves *channel untouched; passing null just asks whether the
// id exists.
bool CChannelBlock::FindChannel(const CQualifiedName& id, CChannel** channel)
{
    auto found = m_channels.find(id.GetNameA());
    if (found != m_channels.end()) {
        if (channel) *channel = found->second.get();
        return true;
    }
    for (const auto& child : m_children) {
        if (child->FindChannel(id, channel)) return true;
    }
    return false;
}

bool CChannelBlock::GetBlock(int index, CChannelBlock** block)
{
    if (index < 0 || index >= static_cast<int>(m_children.size())) return false;
    if (block) *block = m_children[index].get();
    return true;
}

// A walk by index reads the map's order once, not up to each index again.
bool CChannelBlock::GetChannel(int index, CChannel** channel)
{
    // The index is the place in the map, not the channel's GetIndex().
    if (index < 0 || index >= static_cast<int>(m_channels.size())) return false;
    // Empty means not built yet, since an empty map has already failed the range test.
    if (m_positions.empty()) {
        m_positions.reserve(m_channels.size());
        for (const auto& entry : m_channels) m_positions.push_back(entry.second.get());
    }
    if (channel) *channel = m_positions[static_cast<size_t>(index)];
    return true;
}

void CChannelBlock::RemoveAllChannels()
{
    DeleteChannels();
    NotifyChanged(kEventItemRemoved, nullptr);
}

// The channels go out of the map before they are deleted: none of them is
// found while it is being torn down.
void CChannelBlock::DeleteChannels()
{
    ChannelMap channels;
    channels.swap(m_channels);
    m_positions.clear();
}

void CChannelBlock::RemoveAllBlocks()
{
    if (m_children.empty()) return;
    DeleteChildren();
    NotifyChanged(kEventItemRemoved, nullptr);
}

void CChannelBlock::CollectBlocks(std::vector<CChannelBlock*>& blocks)
{
    // A parent comes before its children in the list.
    blocks.push_back(this);
    for (const auto& child : m_children) child->CollectBlocks(blocks);
}

int CChannelBlock::Accept(IChannelAction* action)
{
    if (!action) return 0;
    const int flags = action->EnterBlock(this);
    // Without kVisitContents the channels and the whole subtree are skipped, yet LeaveBlock still
    // follows.
    if (flags & kVisitContents) {
        // Each index is asked once, not at every comparison of the sort.
        std::vector<std::pair<int, CChannel*>> channels;
        channels.reserve(m_channels.size());
        const bool byIndex = (flags & kVisitSortedByIndex) != 0;
        // Without sorting the key is 0 and the map's order stands; with it, channels of equal
        // index come in no fixed order. Pointers are copied out before the visits, so an action
        // does not disturb an iterator, but a channel still listed must stay alive.
        for (auto& entry : m_channels) channels.emplace_back(byIndex ? entry.second->GetIndex() : 0, entry.second.get());
        if (byIndex)
            std::sort(channels.begin(), channels.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, channel] : channels) channel->Accept(action);
        std::vector<CChannelBlock*> blocks;
        blocks.reserve(m_children.size());
        for (const auto& child : m_children) blocks.push_back(child.get());
        for (CChannelBlock* child : blocks) child->Accept(action);
    }
    return action->LeaveBlock(this);
}

void CChannelBlock::Refresh(bool recompute)
{
    for (auto& entry : m_channels) entry.second->Refresh(recompute);
    for (const auto& child : m_children) child->Refresh(recompute);
}

CDataSource* CChannelBlock::GetDataSource() const
{
    return m_layer ? m_layer->GetDataSource() : nullptr;
}

CChannelProfile* CChannelBlock::GetProfile() const
{
    return m_layer ? m_layer->GetProfile() : nullptr;
}

void CChannelBlock::NotifyChanged(DWORD flags, CChannel* channel)
{
    constexpr DWORD kListingEvents = kEventItemAdded | kEventItemRemoved | kEventTitleChanged | kEventDisplayChanged;
    // Data or status changes alone do not raise the count. Relaxed order makes the count itself
    // atomic and orders no other data.
    if (flags & kListingEvents) m_revision.fetch_add(1, std::memory_order_relaxed);
    if (m_notifier) m_notifier->Notify(this, flags | kEventContentChanged);
    // The parent gets the flags as they came, adds kEventContentChanged for its own observers and
    // raises its own revision.
    if (m_parent) m_parent->NotifyChanged(flags, nullptr);
}
