/*
 * Orders channels by title or by index for the list and the tree; null channels come last, and an
 * unknown sort mode leaves two channels equal.
 */
#include "channels/views/ChannelOrder.h"

#include <cstring>
#include <cwchar>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"

namespace {

// The cast matters where char is signed: 0xC3 would otherwise read as -61 and pass.
bool IsAscii(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

// Titles in ASCII order alike as bytes and as wide text: they are compared
// without converting them.
int CompareTitles(CChannel* a, CChannel* b)
{
    const char* first = ChannelTitleUtf8(a);
    const char* second = ChannelTitleUtf8(b);
    // Beyond ASCII the two orders can differ: U+10000 follows U+FFFD as UTF-8 bytes but precedes
    // it as UTF-16.
    if (IsAscii(first) && IsAscii(second)) return std::strcmp(first, second);
    return std::wcscmp(a->GetTitle(false).c_str(), b->GetTitle(false).c_str());
}

} // namespace

const char* ChannelTitleUtf8(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    return (descriptor ? descriptor->GetId() : channel->GetId()).GetNameA();
}

int CompareChannels(CChannel* a, CChannel* b, int sortMode)
{
    if (!a || !b) return a == b ? 0 : (a ? -1 : 1);
    switch (sortMode) {
    case 0:
        return CompareTitles(a, b);
    case 1:
        // Index 2 against 5 gives -3, so the lower index comes first.
        return a->GetIndex() - b->GetIndex();
    default:
        return 0;
    }
}

int CALLBACK CompareChannelItems(LPARAM a, LPARAM b, LPARAM sortMode)
{
    return CompareChannels(reinterpret_cast<CChannel*>(a), reinterpret_cast<CChannel*>(b), static_cast<int>(sortMode));
}
