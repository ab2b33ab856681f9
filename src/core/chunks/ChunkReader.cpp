#include "core/chunks/ChunkReader.h"

#include <climits>

namespace {

// Copies the text and its terminator when they fit; the size needed goes to
// *size either way.
template <class Char>
bool CopyText(const std::basic_string<Char>& text, Char* buffer, int* size)
{
    if (text.size() >= static_cast<size_t>(INT_MAX)) return false;
    const int needed = static_cast<int>(text.size()) + 1;
    const int room = *size;
    *size = needed;
    if (!buffer || room < needed) return true;
    text.copy(buffer, text.size());
    buffer[text.size()] = Char();
    return true;
}

} // namespace

bool CChunkReader::ReadStringA(const char* key, char* buffer, int* size, bool failIfEmpty)
{
    std::string text;
    return size && ReadNarrowText(key, text, failIfEmpty) && CopyText(text, buffer, size);
}

bool CChunkReader::ReadStringW(const char* key, wchar_t* buffer, int* size, bool failIfEmpty)
{
    tstring text;
    return size && ReadWideText(key, text, failIfEmpty) && CopyText<wchar_t>(text, buffer, size);
}
