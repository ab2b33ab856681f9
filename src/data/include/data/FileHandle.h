#pragma once
// An owned Win32 file handle with whole-transfer reads and writes: a read or
// write that moves fewer bytes than asked counts as failed.

#include <windows.h>

#include <cstdint>
#include <string>

class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(HANDLE handle) : m_handle(handle) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    CFileHandle(CFileHandle&& other) noexcept : m_handle(other.Detach()) {}
    CFileHandle& operator=(CFileHandle&& other) noexcept;

    // An existing file, shared for reading.
    bool OpenForReading(const std::wstring& path);
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    HANDLE Detach();
    void Close();

    bool GetSize(uint64_t& size) const;
    // Reads exactly length bytes at the offset.
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length) const;
    // Reads exactly length bytes at the current position.
    bool Read(void* buffer, uint32_t length) const;
    // Writes all bytes at the current position.
    bool Write(const void* bytes, size_t length) const;
    bool Write(const std::string& bytes) const { return Write(bytes.data(), bytes.size()); }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
