/*
 * Replaces a file in one step: Create opens a temporary file beside the target, the caller writes
 * to it, and Commit moves it over the target. Until then the target keeps its old content. A
 * non-empty m_temporary marks a replacement in progress, and m_error holds the Windows error of a
 * failed step.
 */
#include "data/files/ReplacingFile.h"

#include "core/tpath.h"

bool CReplacingFile::Create(const std::wstring& target)
{
    Discard();
    m_error = ERROR_SUCCESS;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        m_error = ERROR_ACCESS_DENIED;
        return false;
    }
    tpath folder = tpath(target).GetFolder();
    // A bare name such as "a.xml" has no folder part and means the current folder.
    if (folder.GetString().empty()) folder = tpath(L".");
    if (!folder.Exists()) tpath(target).CreateParentFolder();
    wchar_t temporary[MAX_PATH + 1] = {};
    // Creates an empty file of a unique name in the target's folder, so that
    // the final move never crosses volumes.
    if (!GetTempFileNameW(folder.GetString().c_str(), L"vxl", 0, temporary)) {
        m_error = GetLastError();
        return false;
    }
    HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_error = GetLastError();
        // GetTempFileNameW has already created the file, so it must be deleted here.
        DeleteFileW(temporary);
        return false;
    }
    m_file = CFileHandle(handle);
    m_target = target;
    m_temporary = temporary;
    return true;
}

bool CReplacingFile::Commit()
{
    if (m_temporary.empty()) return false;
    if (!FlushFileBuffers(m_file.Get())) {
        m_error = GetLastError();
        Discard();
        return false;
    }
    // The file was opened without sharing, so the move would fail while the handle is open.
    m_file.Close();
    if (!MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Taken before Discard, whose own calls can overwrite the last error.
        m_error = GetLastError();
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void CReplacingFile::Discard()
{
    m_file.Close();
    if (!m_temporary.empty()) {
        DeleteFileW(m_temporary.c_str());
        m_temporary.clear();
    }
}
