#pragma once
// A read-only mapping of a whole file. Offsets read from the file are
// untrusted: read it through a bounds-checked CLdFileView.

#include <windows.h>
#include <cstdint>

#include "core/tstring.h"

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile() { Close(); }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Opens the file for reading (others may read too) and maps it whole.
    bool Open(const tstring& path);
    void Close();

    const BYTE* GetView() const { return m_view; }
    uint64_t GetSize() const { return m_size; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_mapping = nullptr;
    const BYTE* m_view = nullptr;
    uint64_t m_size = 0;
};
