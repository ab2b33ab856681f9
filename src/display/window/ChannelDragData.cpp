/*
 * Keeps a set of live drag records, maintained by constructor and destructor, so that a message
 * parameter can be checked against it.
 */
#include "display/window/ChannelDragData.h"

#include <set>

#include "platform/LibrarySingleton.h"

namespace {

// UI thread only, like the drags themselves.
constinit platform::LibrarySingleton<std::set<const CChannelDragData*>> g_liveRecords;

std::set<const CChannelDragData*>& LiveRecords()
{
    return g_liveRecords.Get();
}

} // namespace

namespace display_detail {
void FreeChannelDragRecords()
{
    g_liveRecords.Destroy();
}
} // namespace display_detail

CChannelDragData::CChannelDragData()
{
    LiveRecords().insert(this);
}

CChannelDragData::~CChannelDragData()
{
    LiveRecords().erase(this);
}

CChannelDragData* CChannelDragData::FromParam(LPARAM lParam)
{
    auto* record = reinterpret_cast<CChannelDragData*>(lParam);
    // The pointer is only compared, not dereferenced; a value outside the set gives null.
    return LiveRecords().count(record) ? record : nullptr;
}
