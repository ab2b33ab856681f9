#include "channels/views/ChannelOrder.h"

#include <cwchar>

#include "data/Channel.h"

int CompareChannels(CChannel* a, CChannel* b, int sortMode)
{
    if (!a || !b) return a == b ? 0 : (a ? -1 : 1);
    switch (sortMode) {
    case 0:
        return std::wcscmp(a->GetTitle(false).c_str(), b->GetTitle(false).c_str());
    case 1:
        return a->GetIndex() - b->GetIndex();
    default:
        return 0;
    }
}

int CALLBACK CompareChannelItems(LPARAM a, LPARAM b, LPARAM sortMode)
{
    return CompareChannels(reinterpret_cast<CChannel*>(a), reinterpret_cast<CChannel*>(b), static_cast<int>(sortMode));
}
