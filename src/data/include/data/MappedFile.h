#pragma once
// A read-only mapping of a whole file. Offsets read from the file are
// untrusted: read it through a bounds-checked CLdFileView.

#include <windows.h>
#include <cstdint>

#include "core/tstring.h"
#include "platform/Handles.h"

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile() { Close(); }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Opens the file for reading (others may read too) and maps it whole.
    bool Open(const tstring& path);
    void Close();

    const BYTE* GetView() const { return static_cast<const BYTE*>(m_view.Handle()); }
    uint64_t GetSize() const { return m_size; }

private:
    platform::FileHandle m_file;
    platform::MappingHandle m_mapping;
    platform::MappedView m_view;
    uint64_t m_size = 0;
};
