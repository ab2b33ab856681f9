// The profile's channels window in the "Channels" dock.
#include "analysis/profile/ChannelsTool.h"

namespace {

ChannelsToolFactory g_channelsFactory = nullptr;

} // namespace

void SetChannelsToolFactory(ChannelsToolFactory factory)
{
    g_channelsFactory = factory;
}

ChannelsToolFactory GetChannelsToolFactory()
{
    return g_channelsFactory;
}
