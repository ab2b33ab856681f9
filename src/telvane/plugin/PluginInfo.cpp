/*
 * Identifies the plugin to the simulator through one static descriptor, whose full name is built
 * once from the name text, and creates the processor object on request.
 */
#include "telvane/plugin/PluginInfo.h"

#include <cstdio>
#include <new>

#include "telvane/plugin/PluginProcessor.h"

char* PluginNameText()
{
    static char name[] = "Telvane - v1.3.0";
    return name;
}

InternalsPluginInfo::InternalsPluginInfo()
{
    std::snprintf(m_fullName, sizeof m_fullName, "%s - %s", PluginNameText(), "InternalsPlugin");
}

void* InternalsPluginInfo::DeletingDestructor(unsigned)
{
    return this;   // the one static descriptor is never freed
}

simulator::PluginObject* InternalsPluginInfo::Create() const
{
    // A failed allocation gives null here instead of an exception.
    simulator::PluginObject* processor = new (std::nothrow) PluginProcessor();
    return processor;
}

InternalsPluginInfo& PluginInfo()
{
    static InternalsPluginInfo info;
    return info;
}
