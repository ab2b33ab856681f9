// The open-log-file dialog's work on the files themselves: renaming a log
// with its side file, and the shell's context menu of the selected files.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "core/tpath.h"
#include "dataselect/openfile/DataFileOpenVerbHandler.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "ui/controls/VxlExplorerTree.h"

namespace {

// Item ids of the folder, freed with the shell's allocator.
class CItemIdList {
public:
    ~CItemIdList()
    {
        IMalloc* allocator = nullptr;
        if (FAILED(SHGetMalloc(&allocator)) || !allocator) return;
        for (LPITEMIDLIST id : m_ids) allocator->Free(id);
        allocator->Release();
    }
    // ParseDisplayName reads a name relative to its folder, so just the file name is passed and
    // the file has to lie in that folder. A name that cannot be parsed is left out, and Count may
    // then be lower than the number of calls.
    void Add(IShellFolder* folder, HWND owner, const tstring& path)
    {
        tstring name = tpath(path).GetFileName();
        LPITEMIDLIST id = nullptr;
        if (SUCCEEDED(folder->ParseDisplayName(owner, nullptr, name.data(), nullptr, &id, nullptr)) && id)
            m_ids.push_back(id);
    }
    UINT Count() const { return static_cast<UINT>(m_ids.size()); }
    // The pointer is good only until the next Add, which may move the vector's storage.
    LPCITEMIDLIST* Data() { return const_cast<LPCITEMIDLIST*>(reinterpret_cast<const LPCITEMIDLIST*>(m_ids.data())); }

private:
    std::vector<LPITEMIDLIST> m_ids;
};

tstring Canonical(const tstring& path)
{
    tpath canonical(path);
    return canonical.Canonicalize() ? canonical.GetString() : path;
}

} // namespace

bool CDataFileOpenDialog::RenameFile(CLogFileEntry* entry)
{
    if (!entry) return false;
    const tstring oldPath = entry->GetPath().GetString();
    wchar_t chosen[MAX_PATH] = {};
    // Copies at most MAX_PATH - 1 characters, 259, and ends them with a null, so a long path
    // cannot overrun the buffer.
    lstrcpynW(chosen, oldPath.c_str(), MAX_PATH);
    const tstring folder = tpath(oldPath).GetFolder().GetString();
    const tstring title = OpenFileText(IDS_OPENFILE_RENAME_CAPTION, L"Rename Log File");
    // Description and pattern each end with a null, and the literal's own terminator adds the
    // second null that closes the list.
    static const wchar_t kFilter[] = L"Vexlo Log File (*.ld)\0*.ld\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // Added when the user types no extension: run2 becomes run2.ld.
    dialog.lpstrDefExt = L"ld";
    // No overwrite prompt: an existing file is never replaced, so offering to
    // would only lead to a failed move.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    // The save-as dialog runs a message loop in which a rescan may free the
    // entry: only the path is used after it.
    if (!GetSaveFileNameW(&dialog)) return false;
    const bool renamed = MoveLogFileWithMessages(oldPath, chosen);
    // The rescan frees the entry passed in, so a caller must not use its pointer after a
    // successful rename.
    if (renamed) Refresh();
    return renamed;
}

// Unlike RenameFile this asks for no name and does not rescan, so the entry is still there
// afterwards.
bool CDataFileOpenDialog::RenameFileTo(CLogFileEntry* entry, const tstring& newPath)
{
    return entry && MoveLogFileWithMessages(entry->GetPath().GetString(), newPath);
}

// False does not mean that nothing has moved: with kSeparated the log has its new name and only
// the side file stayed behind, which is why that message gives both paths.
bool CDataFileOpenDialog::MoveLogFileWithMessages(const tstring& oldPath, const tstring& newPath)
{
    const LogRenameResult result = MoveLogFile(oldPath, newPath);
    if (result == LogRenameResult::kRenamed) return true;
    const tstring caption = OpenFileText(IDS_OPENFILE_RENAME_CAPTION, L"Rename Log File");
    const tstring message =
        result == LogRenameResult::kSeparated
            ? FormatString(OpenFileText(IDS_OPENFILE_RENAME_SEPARATED,
                                L"Failed to rename file. The log file is now '%s' but its side file could not follow it and is still '%s'.")
                               .c_str(),
                           newPath.c_str(), GetLogSideFilePath(oldPath).c_str())
            : OpenFileText(IDS_OPENFILE_RENAME_FAILED, L"Failed to rename file. Ensure the file is not in use.");
    MessageBoxW(m_hWnd, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    return false;
}

void CDataFileOpenDialog::ShowShellMenu(int item, POINT screen)
{
    if (!m_tree || !m_logFiles) return;
    IShellFolder* folder = m_tree->GetSelectedFolder();
    if (!folder) return;
    {
        // The inner scope ends the id list and the verb handler before the folder they work with
        // is released.
        CVerbHandler verbs(m_logFiles->GetEntry(item), this);
        CItemIdList ids;
        std::vector<CLogFileEntry*> chosen;
        m_logFiles->GetSelectedEntries(chosen);
        HWND owner = m_logFiles->GetHwnd();
        for (CLogFileEntry* entry : chosen) {
            ids.Add(folder, owner, Canonical(entry->GetPath().GetString()));
            const tstring side = Canonical(GetLogSideFilePath(entry->GetPath().GetString()));
            // The side file joins its log, so that a shell command such as Copy or Delete takes
            // both. A side file that does not exist is left out.
            if (GetFileAttributesW(side.c_str()) != INVALID_FILE_ATTRIBUTES) ids.Add(folder, owner, side);
        }
        // Rename is allowed by the number of logs and not of ids: one log with its side file gives
        // two ids and can still be renamed, while two logs cannot.
        const UINT flags = CMF_NODEFAULT | (chosen.size() == 1 ? CMF_CANRENAME : 0);
        if (ids.Count() > 0) m_tree->ShowContextMenu(owner, folder, ids.Count(), ids.Data(), flags, &screen, &verbs);
    }
    folder->Release();
}
