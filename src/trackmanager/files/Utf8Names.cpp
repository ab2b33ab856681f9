#include "trackmanager/Utf8Names.h"

#include "core/TextConversion.h"

std::string Utf8Prefix(const std::string& utf8, size_t maxBytes)
{
    if (utf8.size() <= maxBytes) return utf8;
    size_t end = maxBytes;
    // Back off continuation bytes (10xxxxxx) to the start of the character
    // that does not fit.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return utf8.substr(0, end);
}

std::string Utf8Prefix(const tstring& text, size_t maxBytes)
{
    return Utf8Prefix(ToUtf8(text), maxBytes);
}
