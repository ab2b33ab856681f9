#pragma once
// Writes a file so that nothing is lost when the write fails: the content
// goes to a temporary file in the target's folder, which replaces the target
// only on Commit. A file that is not committed is deleted, and the target
// keeps what it held.

#include <windows.h>

#include <string>

#include "core/files/FileHandle.h"

class CReplacingFile {
public:
    enum class Folders { Create, MustExist };
    // The step that failed.
    enum class Step { None, Open, Write, Replace };

    CReplacingFile() = default;
    ~CReplacingFile() { Discard(); }
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the temporary file; missing folders of the target are created
    // when asked. A read-only target is refused. On failure the Win32 error
    // is kept (GetError).
    bool Create(const std::wstring& target, Folders folders = Folders::Create);
    const CFileHandle& GetFile() const { return m_file; }
    // Writes all bytes, keeping the error when it fails.
    bool Write(const void* bytes, size_t length);
    // Closes the temporary file and moves it over the target.
    bool Commit();
    void Discard();
    DWORD GetError() const { return m_error; }
    Step GetFailedStep() const { return m_failedStep; }

private:
    bool Fail(Step step, DWORD error);

    std::wstring m_target;
    std::wstring m_temporary;
    CFileHandle m_file;
    DWORD m_error = ERROR_SUCCESS;
    Step m_failedStep = Step::None;
};
