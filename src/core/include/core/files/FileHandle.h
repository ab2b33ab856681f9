#pragma once
// An owned Win32 file handle with whole-transfer reads and writes: a read or
// write that moves fewer bytes than asked counts as failed.

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/Handles.h"

class CFileHandle : public platform::FileHandle {
public:
    CFileHandle() = default;
    // INVALID_HANDLE_VALUE is held as no handle.
    explicit CFileHandle(HANDLE handle) : FileHandle(handle) {}

    // An existing file, shared for reading.
    bool OpenForReading(const std::wstring& path);
    bool IsOpen() const { return !IsNull(); }
    HANDLE Get() const { return Handle(); }
    void Close() { Reset(); }

    bool GetSize(uint64_t& size) const;
    // Reads exactly length bytes at the offset.
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length) const;
    // Reads exactly length bytes at the current position.
    bool Read(void* buffer, uint32_t length) const;
    // Writes all bytes at the current position.
    bool Write(const void* bytes, size_t length) const;
    bool Write(const std::string& bytes) const { return Write(bytes.data(), bytes.size()); }
};
