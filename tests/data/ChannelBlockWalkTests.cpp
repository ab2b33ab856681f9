// A channel block walked by index, as the setup-sheet dialog and the channel
// views walk one: every channel once, the block's changes followed, at the
// cost of what the block holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Mutations.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"

namespace {

// Channels named "0", "1", ... and their descriptors, which outlive them.
class NumberedChannels {
public:
    // The name is the number of descriptors made so far, so it never repeats within one object and
    // the block has no reason to refuse it. The raw pointer is taken before the move and returned
    // only if the block accepted the channel.
    CChannel* Add(CChannelBlock& block)
    {
        m_descriptors.push_back(
            std::make_unique<CChannelDescriptor>(CQualifiedName(std::to_string(m_descriptors.size()).c_str())));
        auto channel = std::make_unique<CChannel>(m_descriptors.back().get());
        CChannel* added = channel.get();
        return block.AddChannel(std::move(channel)) ? added : nullptr;
    }

private:
    std::vector<std::unique_ptr<CChannelDescriptor>> m_descriptors;
};

// The result is sorted by address, so a comparison does not depend on the block's order.
// Duplicates are kept, which is how a channel met twice would show.
std::vector<CChannel*> WalkByIndex(CChannelBlock& block)
{
    std::vector<CChannel*> seen;
    for (int i = 0; i < block.GetChannelCount(); ++i) {
        CChannel* channel = nullptr;
        if (block.GetChannel(i, &channel)) seen.push_back(channel);
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

std::vector<CChannel*> Sorted(std::vector<CChannel*> channels)
{
    std::sort(channels.begin(), channels.end());
    return channels;
}

} // namespace

// A walk runs between the changes, so a position remembered from an earlier walk must not survive
// an addition or removal.
TEST(ChannelBlockWalk, EveryChannelOnceAfterEachChange)
{
    NumberedChannels channels;
    CChannelBlock block(nullptr, L"Setup");
    CChannel* a = channels.Add(block);
    CChannel* b = channels.Add(block);
    CChannel* c = channels.Add(block);
    EXPECT_EQ(Sorted({a, b, c}), WalkByIndex(block));

    const std::unique_ptr<CChannel> removed = block.RemoveChannel(b);
    EXPECT_EQ(Sorted({a, c}), WalkByIndex(block));
    CChannel* d = channels.Add(block);
    EXPECT_EQ(Sorted({a, c, d}), WalkByIndex(block));

    // From here on the pointers a, c and d are dead, and only e may be compared.
    block.RemoveAllChannels();
    CChannel* none = nullptr;
    EXPECT_FALSE(block.GetChannel(0, &none));
    CChannel* e = channels.Add(block);
    EXPECT_EQ(std::vector<CChannel*>({e}), WalkByIndex(block));
    EXPECT_FALSE(block.GetChannel(1, &none));
    EXPECT_FALSE(block.GetChannel(-1, &none));
}

// Compares 2000 channels with 16000, eight times as many. If each GetChannel started again from
// the front, the walk would take about 64 times as long instead of 8. Building the block is part
// of the measured work, so additions have to stay cheap too.
TEST(ChannelBlockWalk, AWalkCostsWhatTheBlockHolds)
{
    // The input's length is the number of channels.
    mutation::ExpectLinearCost("channel blocks walked by index", std::string(2000, 'c'), std::string(16000, 'c'), 8,
                               [](const std::string& input) {
                                   NumberedChannels channels;
                                   CChannelBlock block(nullptr, L"Setup");
                                   for (size_t i = 0; i < input.size(); ++i) channels.Add(block);
                                   WalkByIndex(block);
                               });
}
