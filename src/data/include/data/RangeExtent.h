#pragma once
// The extent of a channel's samples over a range or over its range group.

class CChannel;
class CRange;

// The extent of a channel's valid, finite samples over a range, in the
// descriptor's unit; over every range of the range's group (trusted ones
// only when asked, unless the group holds one range). False, with the
// limits untouched, when no sample contributes.
bool GetRangeExtent(CRange* range, CChannel* channel, float& min, float& max);
bool GetRangeGroupExtent(CRange* range, CChannel* channel, float& min, float& max, bool trustedOnly);
