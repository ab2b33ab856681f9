#include "dataselect/LogFileChooser.h"

#include <commdlg.h>

namespace {

LogFileChooser g_chooser = nullptr;

// The system's file-open dialog, several files at once.
bool ChooseWithCommonDialog(CDelvarSession*, HWND owner, tstring& folder, std::vector<tstring>& files)
{
    // Large enough for a few hundred names in one folder.
    std::vector<wchar_t> buffer(32768, L'\0');
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"Log Files (*.ld)\0*.ld\0All Files (*.*)\0*.*\0";
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = L"Open Log File";
    dialog.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) return false;
    // One file: its full path. Several: the folder, then each name, each
    // ending in a null, the list in two.
    const wchar_t* first = buffer.data();
    const wchar_t* next = first + wcslen(first) + 1;
    files.clear();
    if (*next == L'\0') {
        files.emplace_back(first);
        folder = tstring(first, dialog.nFileOffset > 0 ? dialog.nFileOffset - 1 : 0);
        return true;
    }
    folder = first;
    for (; *next; next += wcslen(next) + 1) {
        tstring path = folder;
        if (!path.empty() && path.back() != L'\\') path += L'\\';
        files.push_back(path + next);
    }
    return !files.empty();
}

} // namespace

bool ChooseLogFiles(CDelvarSession* session, HWND owner, tstring& folder, std::vector<tstring>& files)
{
    return (g_chooser ? g_chooser : &ChooseWithCommonDialog)(session, owner, folder, files);
}

void SetLogFileChooser(LogFileChooser chooser)
{
    g_chooser = chooser;
}
