#pragma once
// The order of channels in the channel views: alphabetic by title without
// unit (ordinal, case-sensitive; sort mode 0) or in the order the channels
// were added to their blocks (sort mode 1). Folders, which carry no
// channel, go after channels. As a list-view or tree-view comparison over
// item data.

#include <windows.h>

class CChannel;

// The name a channel's title shows without its unit, in UTF-8 as it is
// held: its descriptor's, else its own.
const char* ChannelTitleUtf8(CChannel* channel);

int CompareChannels(CChannel* a, CChannel* b, int sortMode);
int CALLBACK CompareChannelItems(LPARAM a, LPARAM b, LPARAM sortMode);
