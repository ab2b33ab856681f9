// Telvane.dll: the entry point and the four exports through which the
// simulator finds the plug-in.

#include <windows.h>

#include "telvane/plugin/PluginInfo.h"
#include "telvane/plugin/PluginProcessor.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        SetPluginModule(instance);
        PluginInfo();   // formats the full name at load time
    }
    return TRUE;
}

extern "C" {

const char* GetPluginName()
{
    return PluginNameText();
}

unsigned GetPluginVersion()
{
    return 4;
}

unsigned GetPluginObjectCount()
{
    return 1;
}

simulator::PluginObjectInfo* GetPluginObjectInfo(const unsigned index)
{
    return index == 0 ? &PluginInfo() : nullptr;
}

}  // extern "C"
