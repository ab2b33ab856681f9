#include "core/SafeFile.h"

#include <windows.h>

#include "core/tpath.h"
#include "platform/Handles.h"

namespace {

using platform::FileHandle;

bool WriteAll(HANDLE file, const void* bytes, size_t size)
{
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        next += written;
        size -= written;
    }
    return true;
}

bool Fail(unsigned long& errorCode, unsigned long code, SafeWriteStep* failedStep, SafeWriteStep step)
{
    errorCode = code == ERROR_SUCCESS ? ERROR_WRITE_FAULT : code;
    if (failedStep) *failedStep = step;
    return false;
}

} // namespace

bool WriteFileSafely(const tstring& path, const void* bytes, size_t size, unsigned long& errorCode,
                     SafeWriteStep* failedStep)
{
    errorCode = ERROR_SUCCESS;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return Fail(errorCode, ERROR_ACCESS_DENIED, failedStep, SafeWriteStep::Open);
    wchar_t temporary[MAX_PATH + 1];
    const tstring folder = tpath(path).GetFolder().GetString();
    if (!GetTempFileNameW(folder.c_str(), L"vxl", 0, temporary)) {
        const DWORD error = GetLastError();
        // Said of a missing folder as opening the file there would say it,
        // rather than as a bad folder name.
        const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
        const bool noFolder = folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY);
        return Fail(errorCode, noFolder ? ERROR_PATH_NOT_FOUND : error, failedStep, SafeWriteStep::Open);
    }
    unsigned long code = ERROR_SUCCESS;
    SafeWriteStep step = SafeWriteStep::Write;
    {
        FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsNull()) {
            code = GetLastError();
            step = SafeWriteStep::Open;
        } else if (!WriteAll(file.Handle(), bytes, size) || !FlushFileBuffers(file.Handle()) || !file.Reset()) {
            code = GetLastError();
        } else if (MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        } else {
            code = GetLastError();
            step = SafeWriteStep::Replace;
        }
    }
    DeleteFileW(temporary);
    return Fail(errorCode, code, failedStep, step);
}

bool ReadFileWhole(const tstring& path, std::string& bytes, unsigned long& errorCode, unsigned long long maxSize)
{
    errorCode = ERROR_SUCCESS;
    bytes.clear();
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsNull()) {
        errorCode = GetLastError();
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Handle(), &size)) {
        errorCode = GetLastError();
        return false;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize) {
        errorCode = ERROR_FILE_TOO_LARGE;
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t total = 0;
    while (total < bytes.size()) {
        const size_t left = bytes.size() - total;
        DWORD read = 0;
        if (!ReadFile(file.Handle(), bytes.data() + total, left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left), &read,
                      nullptr)) {
            errorCode = GetLastError();
            bytes.clear();
            return false;
        }
        if (read == 0) break;   // the file shrank while it was read
        total += read;
    }
    bytes.resize(total);
    return true;
}

tstring SystemErrorText(unsigned long errorCode)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    tstring text;
    if (length > 0 && buffer) text.assign(buffer, length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    if (text.empty()) text.Format(L"error %lu", errorCode);
    return text;
}
