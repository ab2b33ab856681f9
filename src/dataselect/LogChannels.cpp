/*
 * Flattens a tree of channel blocks into one list and orders such a list by title. Collecting
 * appends to what the list already holds, a block's own channels before those of its child blocks,
 * and leaves out the internal beacon channel.
 */
#include "dataselect/LogChannels.h"

#include <algorithm>
#include <utility>

#include "core/GlobalNames.h"
#include "core/tstring.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"

void CollectLogChannels(CChannelBlock* block, std::vector<CChannel*>& channels)
{
    // Also ends the recursion for a child block that comes back null.
    if (!block) return;
    for (int i = 0; i < block->GetChannelCount(); ++i) {
        CChannel* channel = nullptr;
        if (block->GetChannel(i, &channel) && channel && !(channel->GetId() == ChannelNames().BeaconInternal))
            channels.push_back(channel);
    }
    for (int i = 0; i < block->GetBlockCount(); ++i) {
        CChannelBlock* child = nullptr;
        if (block->GetBlock(i, &child)) CollectLogChannels(child, channels);
    }
}

void SortChannelsByTitle(std::vector<CChannel*>& channels)
{
    // Each title is lowered once, not at every comparison. The stable sort keeps titles that
    // differ only in case, such as "Speed" and "speed", in their incoming order.
    std::vector<std::pair<tstring, CChannel*>> named;
    named.reserve(channels.size());
    for (CChannel* channel : channels) named.emplace_back(channel->GetTitle(false).ToLower(), channel);
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < named.size(); ++i) channels[i] = named[i].second;
}
