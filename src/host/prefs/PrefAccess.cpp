/*
 * Reads and stores single preferences by id through the application context's preference manager.
 * Without a context or manager, reads give 0 or empty text and stores do nothing. A store sets the
 * value in memory and then saves it to the current user's hive.
 */
#include "host/prefs/PrefAccess.h"

#include "core/AppContext.h"

namespace {

constexpr int kCurrentUser = 1;

IPrefsMgr* Prefs()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrefsMgr() : nullptr;
}

} // namespace

int ReadPrefInt(const wchar_t* id)
{
    IPrefsMgr* prefs = Prefs();
    return prefs ? prefs->GetIntOr(id, 0) : 0;
}

tstring ReadPrefText(const wchar_t* id)
{
    tstring value;
    if (IPrefsMgr* prefs = Prefs()) {
        if (IVxlString* text = prefs->GetStringOr(id, tstring())) {
            value = text->GetText();
            // GetStringOr hands over a string object that the caller must delete, so its text is
            // copied out first.
            text->Delete();
        }
    }
    return value;
}

void StorePrefInt(const wchar_t* id, int value)
{
    if (IPrefsMgr* prefs = Prefs()) {
        prefs->SetInt(id, value);
        prefs->SavePref(id, kCurrentUser);
    }
}

void StorePrefText(const wchar_t* id, const tstring& value)
{
    if (IPrefsMgr* prefs = Prefs()) {
        prefs->SetString(id, value);
        prefs->SavePref(id, kCurrentUser);
    }
}
