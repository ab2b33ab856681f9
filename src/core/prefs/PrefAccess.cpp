/*
 * Reads and stores preferences through the application context's preference manager, which is
 * looked up afresh on every call. With no context or no manager, reads give the fallback or an
 * empty text, and stores do nothing. A store sets the value first and then saves it under the same
 * scope constant.
 */
#include "core/prefs/PrefAccess.h"

#include "core/AppContext.h"

namespace {

constexpr int kCurrentUser = 1;

} // namespace

IPrefsMgr* PrefsManager()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrefsMgr() : nullptr;
}

int ReadPrefInt(const wchar_t* id, int fallback)
{
    IPrefsMgr* prefs = PrefsManager();
    return prefs ? prefs->GetIntOr(id, fallback) : fallback;
}

tstring ReadPrefText(const wchar_t* id)
{
    tstring value;
    if (IPrefsMgr* prefs = PrefsManager()) {
        if (IVxlString* text = prefs->GetStringOr(id, L"")) {
            // The text is copied before Delete, after which the pointer must not be used.
            value = text->GetText();
            text->Delete();
        }
    }
    return value;
}

void StorePrefInt(const wchar_t* id, int value)
{
    if (IPrefsMgr* prefs = PrefsManager()) {
        prefs->SetInt(id, value);
        prefs->SavePref(id, kCurrentUser);
    }
}

void StorePrefText(const wchar_t* id, const tstring& value)
{
    if (IPrefsMgr* prefs = PrefsManager()) {
        prefs->SetString(id, value.c_str());
        prefs->SavePref(id, kCurrentUser);
    }
}

void SavePrefToUser(const wchar_t* id)
{
    if (IPrefsMgr* prefs = PrefsManager()) prefs->SavePref(id, kCurrentUser);
}
