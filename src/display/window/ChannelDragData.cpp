#include "display/window/ChannelDragData.h"

#include <set>

namespace {

// UI thread only, like the drags themselves.
std::set<const CChannelDragData*>& LiveRecords()
{
    static std::set<const CChannelDragData*> records;
    return records;
}

} // namespace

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
    return LiveRecords().count(record) ? record : nullptr;
}
