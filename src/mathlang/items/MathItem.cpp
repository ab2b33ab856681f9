/*
 * Items reach their block, profile and data block through the list that owns them, so an unlisted
 * item gets null from these queries and its moves fail. Change events travel the other way, from
 * item to list to block. Each item also records its output channels per data layer, and the status
 * marks around a calculation work on that record.
 */
#include "mathlang/items/MathItem.h"

#include <algorithm>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/OwnedList.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/Channel.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/eval/MathChannel.h"

CMathBlock* CMathItem::GetBlock()
{
    return m_list ? m_list->GetBlock() : nullptr;
}

bool CMathItem::CanMoveUp()
{
    return m_list && m_list->CanMoveUp(this);
}

bool CMathItem::CanMoveDown()
{
    return m_list && m_list->CanMoveDown(this);
}

bool CMathItem::MoveUp()
{
    return m_list && m_list->MoveUp(this);
}

bool CMathItem::MoveDown()
{
    return m_list && m_list->MoveDown(this);
}

bool CMathItem::Load(IChunkReader* reader)
{
    bool value = false;
    if (reader->ReadBool("Active", value)) m_active = value;
    // Stored as a yes or no, so any nonzero flags come back as 1. The field is set directly,
    // without the cancelling that SetFlags does.
    if (reader->ReadBool("Flags", value)) m_flags = value ? 1 : 0;
    return true;
}

bool CMathItem::Save(IChunkWriter* writer)
{
    writer->WriteBool("Active", m_active);
    writer->WriteBool("Flags", m_flags != 0);
    return true;
}

// The caller becomes the owner; dropping the returned pointer destroys the item.
std::unique_ptr<IMathBase> CMathItem::Remove()
{
    return m_list ? m_list->RemoveItem(this) : nullptr;
}

CDataBlock* CMathItem::GetDataBlock()
{
    CMathBlock* block = GetBlock();
    return block ? block->GetDataBlock() : nullptr;
}

CChannelProfile* CMathItem::GetProfile()
{
    return m_list ? m_list->GetProfile() : nullptr;
}

void CMathItem::AddOutputChannel(CChannelDescriptorBlock* descriptors, CChannelBlock* channels,
                                 const CQualifiedName& name)
{
    CChannelDescriptor* descriptor = nullptr;
    // The descriptor has to exist before the channels are created; without one the output is
    // skipped silently.
    if (!descriptors->FindDescriptor(name, &descriptor)) return;
    CMathChannel* channel = AddOwned(channels, &CChannelBlock::AddChannel,
                                     std::make_unique<CMathChannel>(descriptor, this));
    if (!channel) return;
    // A plain pointer is kept, so the layer's list must be cleared before its channels are
    // rebuilt, as CMathExpression::CreateChannels does.
    ResultsFor(channels->GetLayer()).push_back(channel);
}

const std::vector<CMathChannel*>& CMathItem::GetResults(CDataLayer* layer)
{
    // Adds an empty entry for a layer not seen before, so there is always a list to return.
    return m_results[layer];
}

// Moves only channels whose status equals from; others keep theirs. The lookup uses find, so an
// unknown layer gets no entry.
void CMathItem::MarkResults(const CMathEvalContext& context, int from, int to)
{
    auto found = m_results.find(GetEvalDataLayer(context));
    if (found == m_results.end()) return;
    for (CMathChannel* channel : found->second) {
        if (channel->GetStatus() == from) channel->SetStatus(to);
    }
}

// First half of a pair: channels without a result are marked, and ResetStaleResults later turns
// those still marked into "nothing produced". A channel given another status in between is left
// alone.
void CMathItem::ResetPendingResults(const CMathEvalContext& context)
{
    MarkResults(context, kMathNoResult, kMathMarked);
}

void CMathItem::ResetStaleResults(const CMathEvalContext& context)
{
    MarkResults(context, kMathMarked, kMathNothingProduced);
}

void CMathItem::SetFlags(unsigned char flags)
{
    if (flags == m_flags) return;
    m_flags = flags;
    // Work begun under the old flags is dropped; setting the same flags again leaves it running.
    CancelCalculation();
}

void CMathItem::NotifyChanged()
{
    if (m_list) m_list->NotifyItemChanged(kMathItemChanged, this);
}

CMathItemList::~CMathItemList() = default;

void CMathItemList::Append(std::unique_ptr<CMathItem> item)
{
    if (!item) return;
    // Taken before the move, which empties the unique_ptr. The event comes last, so its receiver
    // finds the item already listed at the end.
    CMathItem* added = item.get();
    added->SetList(this);
    m_items.push_back(std::move(item));
    if (m_block) m_block->NotifyItemEvent(kMathItemAdded, added);
}

std::unique_ptr<CMathItem> CMathItemList::RemoveItem(CMathItem* item)
{
    // Refuses an item of another list, whose owner would otherwise be bypassed.
    if (!item || item->GetList() != this) return nullptr;
    std::unique_ptr<CMathItem> removed = TakeOwned(m_items, item);
    item->SetList(nullptr);
    // The item is already unlisted when the event is sent, so its GetBlock returns null, but it is
    // still alive because removed holds it.
    if (m_block) m_block->NotifyItemEvent(kMathItemRemoved, item);
    return removed;
}

CMathItem* CMathItemList::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

int CMathItemList::IndexOf(const CMathItem* item) const
{
    const auto found = std::ranges::find_if(m_items, [item](const auto& listed) { return listed.get() == item; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// End is called even when Begin declines the visit, but neither is called for an empty list. The
// action must not add or remove items during the loop, as that would invalidate its iterators.
void CMathItemList::Accept(IMathItemsAction* action)
{
    if (!action || m_items.empty()) return;
    if (action->Begin()) {
        for (const auto& item : m_items) item->Accept(action);
    }
    action->End();
}

bool CMathItemList::CanMoveUp(const CMathItem* item) const
{
    return IndexOf(item) > 0;
}

bool CMathItemList::CanMoveDown(const CMathItem* item) const
{
    const int index = IndexOf(item);
    // The test for -1 is needed: an unlisted item would otherwise pass the upper bound. With three
    // items, index 1 can move down and index 2 cannot.
    return index >= 0 && index < GetCount() - 1;
}

bool CMathItemList::MoveUp(CMathItem* item)
{
    if (!CanMoveUp(item)) return false;
    const int index = IndexOf(item);
    // Only the owning pointers swap; the items keep their addresses, so pointers to them stay
    // valid. No event is sent from here.
    std::swap(m_items[index], m_items[index - 1]);
    return true;
}

bool CMathItemList::MoveDown(CMathItem* item)
{
    if (!CanMoveDown(item)) return false;
    const int index = IndexOf(item);
    std::swap(m_items[index], m_items[index + 1]);
    return true;
}

void CMathItemList::CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    // Inactive items are called too, since each must clear its old results itself. Channels are
    // added in list order.
    for (const auto& item : m_items) item->CreateChannels(descriptors, channels);
}

void CMathItemList::NotifyItemChanged(DWORD event, CMathItem* item)
{
    if (m_block) m_block->NotifyItemEvent(event, item);
}

CChannelProfile* CMathItemList::GetProfile() const
{
    return m_block ? m_block->GetProfile() : nullptr;
}

CDataBlock* CMathItemList::GetDataBlock() const
{
    return m_block ? m_block->GetDataBlock() : nullptr;
}
