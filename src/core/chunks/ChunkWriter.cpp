/*
 * Turns terminated and counted strings into string objects and passes them to WriteNarrowText or
 * WriteWideText.
 */
#include "core/chunks/ChunkWriter.h"

void CChunkWriter::WriteStringA(const char* key, const char* value)
{
    WriteNarrowText(key, value ? std::string(value) : std::string());
}

void CChunkWriter::WriteStringN(const char* key, const char* value, int length)
{
    // A null value or a length of 0 or less still writes the key, with empty text. Otherwise
    // exactly length characters are taken, embedded zeros included.
    WriteNarrowText(key, value && length > 0 ? std::string(value, static_cast<size_t>(length)) : std::string());
}

void CChunkWriter::WriteStringW(const char* key, const wchar_t* value)
{
    WriteWideText(key, tstring(value));
}

void CChunkWriter::WriteStringWN(const char* key, const wchar_t* value, int length)
{
    WriteWideText(key, value && length > 0 ? tstring(value, static_cast<size_t>(length)) : tstring());
}
