#pragma once
// Writes a file so that nothing is lost when the write fails: the content
// goes to a temporary file in the target's folder, which replaces the target
// only on Commit. A file that is not committed is deleted, and the target
// keeps what it held.

#include <windows.h>

#include <string>

#include "data/files/FileHandle.h"

class CReplacingFile {
public:
    CReplacingFile() = default;
    ~CReplacingFile() { Discard(); }
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the temporary file; missing folders of the target are created.
    // A read-only target is refused. On failure the Win32 error is kept
    // (GetError).
    bool Create(const std::wstring& target);
    const CFileHandle& GetFile() const { return m_file; }
    // Closes the temporary file and moves it over the target.
    bool Commit();
    void Discard();
    DWORD GetError() const { return m_error; }

private:
    std::wstring m_target;
    std::wstring m_temporary;
    CFileHandle m_file;
    DWORD m_error = ERROR_SUCCESS;
};
