#pragma once
// The analysis plug-in object: its name, product, maker and version from the
// library's version block, its icon, and one analysis session per project.

#include "AnalysisStrings.h"
#include "core/PluginObject.h"

MIDL_INTERFACE("AEF7DD4A-B20D-4147-AEF8-68BA8CE3F906")
IDelvarPlugin : public IPlugin {};
__CRT_UUID_DECL(IDelvarPlugin, 0xaef7dd4a, 0xb20d, 0x4147, 0xae, 0xf8, 0x68, 0xba, 0x8c, 0xe3, 0xf9, 0x06)

class CDelvarPlugin : public CPluginObject<IDelvarPlugin, IDI_DELVARER_PLUGIN> {
public:
    bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) override;
};
