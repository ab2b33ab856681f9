#pragma once
// The colours channels are drawn in: the entry of a descriptor's colour
// index in the channel colour scheme of its profile's session. Profiles that
// belong to a session answer the scheme through IChannelColorSource; others
// use the default channel colours.

#include <windows.h>

class CChannelDescriptor;
class CChannelProfile;
class CColorScheme;

class IChannelColorSource {
public:
    virtual CColorScheme* GetChannelColorScheme() = 0;

protected:
    ~IChannelColorSource() = default;
};

// The profile's scheme, else the default channel colours.
CColorScheme* GetChannelColorScheme(CChannelProfile* profile);
// Output 0 the screen, 1 print.
COLORREF GetDescriptorColor(CChannelDescriptor* descriptor, int output);

namespace channels_detail {
// The library's finalisation.
void FreeDefaultChannelColors();
} // namespace channels_detail
