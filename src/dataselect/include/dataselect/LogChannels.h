#pragma once
// The channels of a log a user can look at or draw, as the session's tool
// windows list them.

#include <vector>

class CChannel;
class CChannelBlock;

// Every channel of the block and its sub-blocks, in the data's order; the
// reader's own beacon record ("Beacon (Internal)") holds the lap beacons,
// not a signal, and is left out.
void CollectLogChannels(CChannelBlock* block, std::vector<CChannel*>& channels);
// By title ignoring case, as a user looks for them among hundreds; equal
// titles keep their order.
void SortChannelsByTitle(std::vector<CChannel*>& channels);
