/*
 * Maps a whole file read-only, opening file, mapping and view in that order. The size is set last,
 * so a failed Open leaves it 0.
 */
#include "data/MappedFile.h"

bool CMappedFile::Open(const tstring& path)
{
    Close();
    m_file = platform::FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (m_file.IsNull()) return false;
    LARGE_INTEGER size{};
    // Windows cannot map an empty file, and a size above SIZE_MAX would not fit the address space.
    if (!GetFileSizeEx(m_file, &size) || size.QuadPart <= 0 ||
        static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
        Close();
        return false;
    }
    m_mapping.Attach(CreateFileMappingW(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (m_mapping.IsNull()) {
        Close();
        return false;
    }
    m_view.Attach(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0));
    if (m_view.IsNull()) {
        Close();
        return false;
    }
    m_size = static_cast<uint64_t>(size.QuadPart);
    return true;
}

void CMappedFile::Close()
{
    // Released in reverse order of opening.
    m_view.Reset();
    m_mapping.Reset();
    m_file.Reset();
    m_size = 0;
}
