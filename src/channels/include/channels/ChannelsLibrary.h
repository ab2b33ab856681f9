#pragma once
// The channels library's lifetime in a module, after the platform, core,
// ui, data, maths and display libraries' (see platform/PlatformLibrary.h for
// the order): its window classes join the control factory, and channel
// descriptors open their properties in the library's dialog.

#include "platform/PlatformLibrary.h"

class CVxlCtrlFactoryImpl;

void ChannelsInitialise();
void ChannelsFinalise();
// "CChannelEditText", "CDataTypeCombo" and "CChannelView", for layouts.
void RegisterChannelControls(CVxlCtrlFactoryImpl& factory);

using ChannelsLibraryScope = platform::LibraryScope<ChannelsInitialise, ChannelsFinalise>;
