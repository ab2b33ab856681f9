#pragma once
// The session's channels window as the analysis profile holds it: the tool
// window shown in the "Channels" dock. The window lives in a library built
// over this one, which installs the factory; without one the "Channels"
// dock stays empty.

#include <memory>

class CDelvarSession;
class IVxlWindow;

class IChannelsTool {
public:
    virtual ~IChannelsTool() = default;

    // The framework view the "Channels" dock window shows.
    virtual IVxlWindow* GetView() = 0;
    // The list is built again from the data in the "Main" selection.
    virtual void Refresh() = 0;
};

using ChannelsToolFactory = std::unique_ptr<IChannelsTool> (*)(CDelvarSession* session);

// Installed once by the plug-in (or a test) before sessions make their
// windows; null removes it.
void SetChannelsToolFactory(ChannelsToolFactory factory);
ChannelsToolFactory GetChannelsToolFactory();
