#pragma once
// The three exports of a plug-in library, looked up by these names and
// called with the C calling convention.

#include "interfaces/plugin/IPlugin.h"

struct IAppContext;

// Keeps the host's context; non-zero when a context was kept.
using VxlInitialisePluginFn = int(__cdecl*)(IAppContext* context);
// Stores the plug-in object with one reference; non-zero on success.
using VxlCreatePluginFn = int(__cdecl*)(IPlugin** plugin);
// Runs the library's finalisers; called once, after the object was released.
using VxlFinalisePluginFn = void(__cdecl*)();

inline constexpr const char kVxlInitialisePluginName[] = "VxlInitialisePlugin";
inline constexpr const char kVxlCreatePluginName[] = "VxlCreatePlugin";
inline constexpr const char kVxlFinalisePluginName[] = "VxlFinalisePlugin";
