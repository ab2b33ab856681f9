/*
 * Implements the preferences interface with no state behind it: loads, unloads and writes do
 * nothing, so a value set here is not seen by a later read unless a derived class overrides both
 * sides.
 */
#pragma once
// A preference manager that knows no preference: every read answers its
// fallback or nothing. Tests derive from it and answer the few they need.

#include "interfaces/host/HostServices.h"
#include "core/tstring.h"
#include "platform/com/ComObject.h"

class PrefsMgrStub : public platform::ComObject<IPrefsMgr> {
public:
    void STDMETHODCALLTYPE LoadGroup(const wchar_t*) override {}
    void STDMETHODCALLTYPE LoadAll() override {}
    void STDMETHODCALLTYPE UnloadGroup(const wchar_t*) override {}
    void STDMETHODCALLTYPE UnloadAll() override {}
    // Unlike GetIntOr, drops the fallback and returns null, so the caller must check the pointer.
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t*, const wchar_t*) override { return nullptr; }
    int STDMETHODCALLTYPE GetIntOr(const wchar_t*, int fallback) override { return fallback; }
    // The rectangle is left as the caller filled it, with no result to tell so; GetPoint does the
    // same.
    void STDMETHODCALLTYPE GetRect(const wchar_t*, RECT*) override {}
    void STDMETHODCALLTYPE GetPoint(const wchar_t*, POINT*) override {}
    // False comes with the output unwritten.
    bool STDMETHODCALLTYPE GetInt(const wchar_t*, int*) override { return false; }
    bool STDMETHODCALLTYPE GetString(const wchar_t*, IVxlString**) override { return false; }
    void STDMETHODCALLTYPE SetPoint(const wchar_t*, const POINT*) override {}
    void STDMETHODCALLTYPE SetRect(const wchar_t*, const RECT*) override {}
    void STDMETHODCALLTYPE SetInt(const wchar_t*, int) override {}
    void STDMETHODCALLTYPE SetString(const wchar_t*, const wchar_t*) override {}
    void STDMETHODCALLTYPE GetRegistryPath(const wchar_t*, wchar_t* buffer, int size) override
    {
        // Ends the buffer at once, so the caller reads an empty path and not uninitialised
        // characters; a null buffer or a size of 0 is not written to.
        if (buffer && size > 0) buffer[0] = L'\0';
    }
    bool STDMETHODCALLTYPE SavePref(const wchar_t*, int) override { return false; }
    bool STDMETHODCALLTYPE DeletePref(const wchar_t*, int) override { return false; }
};
