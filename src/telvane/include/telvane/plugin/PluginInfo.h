#pragma once
// The descriptor the simulator asks for: it names the plug-in object and
// creates the processor.

#include "interfaces/simulator/InternalsPlugin.h"

class InternalsPluginInfo final : public simulator::PluginObjectInfo {
public:
    InternalsPluginInfo();

    void* DeletingDestructor(unsigned flags) override;
    const char* GetName() const override { return "InternalsPlugin"; }
    const char* GetFullName() const override { return m_fullName; }
    const char* GetDesc() const override { return "Telemetry Exporter"; }
    unsigned GetType() const override { return 9; }
    const char* GetSubType() const override { return "Internals"; }
    unsigned GetVersion() const override { return 3; }
    simulator::PluginObject* Create() const override;

private:
    char m_fullName[128];
};

// The plug-in's name text, "Telvane - v1.3.0", in writable storage.
char* PluginNameText();
InternalsPluginInfo& PluginInfo();
