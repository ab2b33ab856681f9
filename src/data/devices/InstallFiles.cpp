/*
 * Builds the path of an installed file by appending its name to the InstallDir preference, falling
 * back to the bare name when no folder is available.
 */
#include "data/devices/InstallFiles.h"

#include "core/AppContext.h"

tpath GetInstallFilePath(const tstring& name)
{
    tstring folder;
    IAppContext* context = GetAppContext();
    IPrefsMgr* prefs = context ? context->GetPrefsMgr() : nullptr;
    if (prefs) {
        if (IVxlString* text = prefs->GetStringOr(L"InstallDir", L"")) {
            folder = text->GetText() ? text->GetText() : L"";
            // The folder has its own copy of the text by now.
            text->Delete();
        }
    }
    if (folder.empty()) return tpath(name);
    return tpath(folder).Append(name);
}
