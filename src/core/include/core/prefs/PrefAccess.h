#pragma once
// One-line access to the preferences manager of the application context,
// for code that reads or stores a single setting. Without a preferences
// manager reads give 0 (or the given default) or the empty text and stores
// do nothing.

#include "core/tstring.h"

class IPrefsMgr;

// The context's preferences manager; none without a context or manager.
IPrefsMgr* PrefsManager();
int ReadPrefInt(const wchar_t* id, int fallback = 0);
tstring ReadPrefText(const wchar_t* id);
// Set, then saved to HKEY_CURRENT_USER at once.
void StorePrefInt(const wchar_t* id, int value);
void StorePrefText(const wchar_t* id, const tstring& value);
// Saves the setting's current value to HKEY_CURRENT_USER.
void SavePrefToUser(const wchar_t* id);
