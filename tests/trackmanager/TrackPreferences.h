#pragma once
// The program's own preference manager over a clean user key, set in the
// application context for the test and taken out again.

#include <gtest/gtest.h>

#include "core/AppContext.h"
#include "host/prefs/PrefsMgr.h"
#include "platform/com/ComPtr.h"

class WithTrackPreferences : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
        prefs->LoadAll();
        GetAppContext()->SetPrefsMgr(prefs.Get());
    }
    void TearDown() override
    {
        GetAppContext()->SetPrefsMgr(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }

    platform::ComPtr<IPrefsMgr> prefs;
};
