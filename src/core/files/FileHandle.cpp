/*
 * Wraps Win32 file calls so that a transfer counts as done only when all its bytes went through. A
 * closed handle makes each call fail instead of reaching the system.
 */
#include "core/files/FileHandle.h"


bool CFileHandle::OpenForReading(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, while null marks a closed handle here.
    Attach(file == INVALID_HANDLE_VALUE ? nullptr : file);
    return IsOpen();
}

bool CFileHandle::GetSize(uint64_t& size) const
{
    LARGE_INTEGER value{};
    if (!IsOpen() || !GetFileSizeEx(Handle(), &value)) return false;
    size = static_cast<uint64_t>(value.QuadPart);
    return true;
}

// Moves the file pointer: after reading 20 bytes at 100, a plain Read goes on at 120.
bool CFileHandle::ReadAt(uint64_t offset, void* buffer, uint32_t length) const
{
    if (!IsOpen()) return false;
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (offset > static_cast<uint64_t>(INT64_MAX) || !SetFilePointerEx(Handle(), position, nullptr, FILE_BEGIN))
        return false;
    return Read(buffer, length);
}

bool CFileHandle::Read(void* buffer, uint32_t length) const
{
    DWORD done = 0;
    if (!IsOpen() || !ReadFile(Handle(), buffer, length, &done, nullptr)) return false;
    // ReadFile succeeds with fewer bytes at the end of the file; asking for 16 of 10 remaining
    // bytes returns false.
    return done == length;
}

bool CFileHandle::Write(const void* bytes, size_t length) const
{
    if (!IsOpen()) return false;
    const char* p = static_cast<const char*>(bytes);
    while (length > 0) {
        // WriteFile takes a 32-bit length, so larger data goes in 1 GiB pieces: 2.5 GiB takes
        // three calls.
        const DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD done = 0;
        if (!WriteFile(Handle(), p, chunk, &done, nullptr) || done != chunk) return false;
        p += chunk;
        length -= chunk;
    }
    return true;
}
