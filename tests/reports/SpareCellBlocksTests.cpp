// The blocks a generator keeps for its next report: a report larger than
// the least kept finds all its storage in the blocks of the report before
// the one shown, and no more is kept than was lent at once.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "reports/CellArena.h"

namespace {

using Block = CSpareCellBlocks::Block;

std::vector<Block> TakeReport(CSpareCellBlocks& spares, size_t count)
{
    std::vector<Block> blocks;
    for (size_t i = 0; i < count; ++i) blocks.push_back(spares.Take(CCellArena::kBlock));
    return blocks;
}

} // namespace

TEST(SpareCellBlocks, AReportLargerThanTheLeastKeptFindsItsStorageKept)
{
    constexpr size_t kReport = CSpareCellBlocks::kKeptAtLeast + 64;
    CSpareCellBlocks spares;
    std::vector<Block> first = TakeReport(spares, kReport);
    std::set<const std::byte*> firstStorage;
    for (const Block& block : first) firstStorage.insert(block.get());
    // The next is made while the first is shown; then the first goes.
    std::vector<Block> second = TakeReport(spares, kReport);
    spares.Give(first);
    EXPECT_EQ(kReport, spares.GetKeptCount());

    std::vector<Block> third = TakeReport(spares, kReport);
    size_t reused = 0;
    for (const Block& block : third) reused += firstStorage.count(block.get());
    EXPECT_EQ(kReport, reused) << "blocks of the third report in fresh storage: " << kReport - reused;

    // No more is kept than was lent at once (the two reports and 10 more).
    std::vector<Block> extra = TakeReport(spares, 10);
    spares.Give(second);
    spares.Give(third);
    spares.Give(extra);
    EXPECT_EQ(2 * kReport + 10, spares.GetKeptCount());
    std::vector<Block> fresh;
    for (int i = 0; i < 5; ++i) fresh.push_back(std::make_unique<std::byte[]>(CCellArena::kBlock));
    spares.Give(fresh);
    EXPECT_EQ(2 * kReport + 10, spares.GetKeptCount());
}
