/*
 * Shows the Windows open or save dialog for one document kind and returns the chosen path, or an
 * empty text when the user cancels or the dialog fails.
 */
#include "core/DocumentFileDialog.h"

#include <commdlg.h>

#include "core/DocumentFileTypes.h"

tstring ChooseDocumentFile(HWND owner, int kind, const tstring& title, const tstring& folder, const tstring& initial,
                           bool save)
{
    wchar_t path[MAX_PATH] = {};
    // A name of MAX_PATH characters or more is left out. A shorter one keeps its terminator
    // because the array starts zeroed.
    if (initial.size() < MAX_PATH) initial.copy(path, initial.size());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = GetDocumentFileFilter(kind);
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = GetDocumentFileExtension(kind);
    dialog.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
    const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    return chosen ? tstring(path) : tstring();
}
