/*
 * Shows the Windows open or save dialog for one kind of file and returns the chosen path, or an
 * empty string when the user cancels or the dialog fails.
 */
#include "analysis/maths/MathsFileChoice.h"

#include <commdlg.h>

tstring ChooseMathsFile(HWND owner, const MathsFileKind& kind, const tstring& startFolder, bool save)
{
    const tstring label = LoadResourceString(kind.filterLabel);
    // The dialog reads label and pattern as a null-separated pair and stops at a double null, so
    // the terminators belong to the string.
    std::wstring filter = label + L'\0' + kind.pattern + L'\0' + L'\0';
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.lpstrDefExt = kind.extension;
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    return chosen ? tstring(path) : tstring();
}
