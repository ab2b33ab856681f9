#pragma once
// Tests of the host's plug-in manager over the installed plug-ins: fresh
// preferences that find the plug-ins, and a log keeping every message, in
// the application context; the manager is let go after each test.
#include <gtest/gtest.h>

#include "Installation.h"
#include "KeptLog.h"
#include "ScopedPrefs.h"
#include "host/plugins/PluginMgr.h"

class HostedPlugins : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.IsReady());
        prefs->SetString(L"DirectoriesPluginsFolder", HostedPluginsFolder().c_str());
        GetAppContext()->SetLogMgr(log.Get());
    }
    void TearDown() override
    {
        CPluginMgr::Destroy();
        GetAppContext()->SetLogMgr(nullptr);
    }

    ScopedPrefs prefs;
    platform::ComPtr<KeptLog> log = platform::MakeComObject<KeptLog>();
};
