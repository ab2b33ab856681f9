#include "core/files/ReplacingFile.h"

#include "core/tpath.h"

bool CReplacingFile::Fail(Step step, DWORD error)
{
    // Some failures (a short write) leave no error of their own.
    m_error = error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error;
    m_failedStep = step;
    Discard();
    return false;
}

bool CReplacingFile::Create(const std::wstring& target, Folders folders)
{
    Discard();
    m_error = ERROR_SUCCESS;
    m_failedStep = Step::None;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return Fail(Step::Open, ERROR_ACCESS_DENIED);
    tpath folder = tpath(target).GetFolder();
    if (folder.GetString().empty()) folder = tpath(L".");
    if (!folder.Exists()) {
        // Said of a missing folder as opening the file there would say it,
        // rather than as a bad folder name.
        if (folders == Folders::MustExist) return Fail(Step::Open, ERROR_PATH_NOT_FOUND);
        tpath(target).CreateParentFolder();
    }
    wchar_t temporary[MAX_PATH + 1] = {};
    // Creates an empty file of a unique name in the target's folder, so that
    // the final move never crosses volumes.
    if (!GetTempFileNameW(folder.GetString().c_str(), L"vxl", 0, temporary)) {
        const DWORD error = GetLastError();
        return Fail(Step::Open, folder.Exists() ? error : ERROR_PATH_NOT_FOUND);
    }
    m_temporary = temporary;
    HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Fail(Step::Open, GetLastError());
    m_file = CFileHandle(handle);
    m_target = target;
    return true;
}

bool CReplacingFile::Write(const void* bytes, size_t length)
{
    if (m_temporary.empty()) return false;
    SetLastError(ERROR_SUCCESS);
    if (!m_file.Write(bytes, length)) return Fail(Step::Write, GetLastError());
    return true;
}

bool CReplacingFile::Commit()
{
    if (m_temporary.empty()) return false;
    if (!FlushFileBuffers(m_file.Get())) return Fail(Step::Write, GetLastError());
    if (!m_file.Reset()) return Fail(Step::Write, GetLastError());
    if (!MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail(Step::Replace, GetLastError());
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
