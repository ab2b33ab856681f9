/*
 * Writes and reads whole files and turns system error codes into text. Writing goes through
 * CReplacingFile in the order Create, Write, Commit, and the first step that fails stops the
 * chain. Both file functions set the error code to ERROR_SUCCESS at the start and return false
 * with the system's code on failure.
 */
#include "core/SafeFile.h"

#include <windows.h>

#include "core/files/ReplacingFile.h"
#include "platform/Handles.h"

namespace {

using platform::FileHandle;

SafeWriteStep ToSafeWriteStep(CReplacingFile::Step step)
{
    switch (step) {
    case CReplacingFile::Step::Replace: return SafeWriteStep::Replace;
    case CReplacingFile::Step::Write: return SafeWriteStep::Write;
    // Steps other than Replace and Write are reported as Open.
    default: return SafeWriteStep::Open;
    }
}

} // namespace

bool WriteFileSafely(const tstring& path, const void* bytes, size_t size, unsigned long& errorCode,
                     SafeWriteStep* failedStep)
{
    errorCode = ERROR_SUCCESS;
    CReplacingFile file;
    if (file.Create(path, CReplacingFile::Folders::MustExist) && file.Write(bytes, size) && file.Commit()) return true;
    errorCode = file.GetError();
    if (failedStep) *failedStep = ToSafeWriteStep(file.GetFailedStep());
    return false;
}

bool ReadFileWhole(const tstring& path, std::string& bytes, unsigned long& errorCode, unsigned long long maxSize)
{
    errorCode = ERROR_SUCCESS;
    bytes.clear();
    // Sharing for writing lets the open succeed while another process has the file open for
    // writing, so the size may change during the read loop.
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
    // Checked before the resize, so a file over the limit costs no memory.
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize) {
        errorCode = ERROR_FILE_TOO_LARGE;
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t total = 0;
    while (total < bytes.size()) {
        const size_t left = bytes.size() - total;
        DWORD read = 0;
        // ReadFile takes a 32-bit count, so one call asks for at most 0x40000000 bytes; a file of
        // 0x60000000 bytes takes at least two calls.
        if (!ReadFile(file.Handle(), bytes.data() + total, left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left), &read,
                      nullptr)) {
            errorCode = GetLastError();
            bytes.clear();
            return false;
        }
        if (read == 0) break;   // the file shrank while it was read
        total += read;
    }
    // Cuts off the part that was never filled when the loop ended early.
    bytes.resize(total);
    return true;
}

tstring SystemErrorText(unsigned long errorCode)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer, hence the LocalFree below. IGNORE_INSERTS is needed because no arguments are passed
    // for placeholders such as %1.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    tstring text;
    if (length > 0 && buffer) text.assign(buffer, length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    // A code without a system message still gives usable text: 99999 would become "error 99999".
    if (text.empty()) text.Format(L"error %lu", errorCode);
    return text;
}
