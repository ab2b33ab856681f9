/*
 * Copies integers and sections out of the file's bytes, leaving the output untouched when GetBytes
 * returns null.
 */
#include "data/ldfile/LdFileView.h"

bool CLdFileView::ReadU32(uint64_t offset, uint32_t& value) const
{
    const uint8_t* p = GetBytes(offset, 4);
    if (!p) return false;
    // Assembled lowest byte first, so neither alignment nor the host's byte order matters.
    value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
            (static_cast<uint32_t>(p[3]) << 24);
    return true;
}

bool CLdFileView::Read(uint64_t offset, CLdSection& section) const
{
    const uint8_t* p = GetBytes(offset, section.GetSize());
    if (!p) return false;
    section.Assign(p, section.GetSize());
    return true;
}
