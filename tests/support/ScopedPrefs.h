#pragma once
// The program's own preferences manager for one test: the user's stored
// preferences are cleared before and after, and the application context
// holds the manager meanwhile. For test programs that link the host library.

#include <windows.h>

#include "core/AppContext.h"
#include "host/prefs/PrefsMgr.h"
#include "platform/com/ComPtr.h"

class ScopedPrefs {
public:
    ScopedPrefs()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        if (!CreatePrefsMgr(L"", m_prefs.ReleaseAndGetAddressOf())) return;
        m_prefs->LoadAll();
        GetAppContext()->SetPrefsMgr(m_prefs.Get());
    }
    ~ScopedPrefs()
    {
        GetAppContext()->SetPrefsMgr(nullptr);
        m_prefs.Reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    bool IsReady() const { return m_prefs.Get() != nullptr; }
    IPrefsMgr* operator->() const { return m_prefs.Get(); }

private:
    platform::ComPtr<IPrefsMgr> m_prefs;
};
