#pragma once
// Tests of the host's plug-in manager over the installed plug-ins: fresh
// preferences (the user's registry branch cleared) that find the plug-ins,
// and a log keeping every message, in the application context; the manager
// and the preferences are let go after each test.
#include <gtest/gtest.h>

#include "Installation.h"
#include "KeptLog.h"
#include "core/AppContext.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"

class HostedPlugins : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
        prefs->LoadAll();
        prefs->SetString(L"DirectoriesPluginsFolder", HostedPluginsFolder().c_str());
        GetAppContext()->SetPrefsMgr(prefs.Get());
        GetAppContext()->SetLogMgr(log.Get());
    }
    void TearDown() override
    {
        CPluginMgr::Destroy();
        GetAppContext()->SetLogMgr(nullptr);
        GetAppContext()->SetPrefsMgr(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }

    platform::ComPtr<IPrefsMgr> prefs;
    platform::ComPtr<KeptLog> log = platform::MakeComObject<KeptLog>();
};
