#include "core/XmlFile.h"

#include <windows.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>

#include <climits>
#include <memory>
#include <string>

#include "core/TextConversion.h"
#include "core/tpath.h"
#include "platform/OwnedHandle.h"
#include "../res/ChunkStrings.h"

namespace {

struct FileHandleTraits {
    static bool Free(HANDLE file) { return CloseHandle(file) != FALSE; }
};

// Null rather than INVALID_HANDLE_VALUE when the file cannot be opened.
class FileHandle : public platform::OwnedHandle<HANDLE, FileHandleTraits> {
public:
    explicit FileHandle(HANDLE file) : OwnedHandle(file == INVALID_HANDLE_VALUE ? nullptr : file) {}
};

struct ParserContextDeleter {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

struct XmlBufferDeleter {
    void operator()(xmlChar* buffer) const { xmlFree(buffer); }
};

// Restores libxml2's indentation switch (a library global) when it goes.
class ScopedTreeIndentation {
public:
    ScopedTreeIndentation() : m_previous(xmlIndentTreeOutput) { xmlIndentTreeOutput = 1; }
    ~ScopedTreeIndentation() { xmlIndentTreeOutput = m_previous; }
    ScopedTreeIndentation(const ScopedTreeIndentation&) = delete;
    ScopedTreeIndentation& operator=(const ScopedTreeIndentation&) = delete;

private:
    int m_previous;
};

void SetError(tstring* error, const tstring& text)
{
    if (error) *error = text;
}

bool ReadWholeFile(const tstring& path, std::string& bytes, tstring* error)
{
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsNull()) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_OPEN, path.c_str(), SystemErrorText(GetLastError()).c_str()));
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Handle(), &size)) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_OPEN, path.c_str(), SystemErrorText(GetLastError()).c_str()));
        return false;
    }
    if (size.QuadPart > INT_MAX) {
        SetError(error, FormatResourceString(IDS_XML_TOO_LARGE, path.c_str()));
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD total = 0;
    while (total < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.Handle(), bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &read, nullptr)) {
            SetError(error, FormatResourceString(IDS_XML_CANNOT_OPEN, path.c_str(), SystemErrorText(GetLastError()).c_str()));
            return false;
        }
        if (read == 0) break;   // the file shrank while it was read
        total += read;
    }
    bytes.resize(total);
    return true;
}

tstring ParserErrorText(xmlParserCtxtPtr context, int& line)
{
    line = 0;
    const xmlError* last = xmlCtxtGetLastError(context);
    if (!last || !last->message) return tstring();
    line = last->line;
    tstring text = FromUtf8(last->message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

bool WriteAll(HANDLE file, const void* bytes, size_t size)
{
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        next += written;
        size -= written;
    }
    return true;
}

// Length of the UTF-8 sequence at text and its code point; 0 when the bytes
// are not a well-formed sequence (overlong forms and surrogates included).
int DecodeUtf8(const unsigned char* text, unsigned long& codePoint)
{
    const unsigned char lead = text[0];
    int length = 0;
    unsigned long minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;   // also stops at the terminator
        codePoint = codePoint << 6 | (text[i] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool IsXmlChar(unsigned long codePoint)
{
    if (codePoint < 0x20) return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD;
    return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

} // namespace

std::string MakeXmlText(const char* utf8)
{
    std::string text;
    if (!utf8) return text;
    const auto* next = reinterpret_cast<const unsigned char*>(utf8);
    while (*next) {
        unsigned long codePoint = 0;
        const int length = DecodeUtf8(next, codePoint);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            ++next;
            continue;
        }
        if (IsXmlChar(codePoint)) text.append(reinterpret_cast<const char*>(next), static_cast<size_t>(length));
        next += length;
    }
    return text;
}

tstring SystemErrorText(unsigned long errorCode)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    tstring text;
    if (length > 0 && buffer) text.assign(buffer, length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    if (text.empty()) text.Format(L"error %lu", errorCode);
    return text;
}

xmlDocPtr LoadXmlFile(const tstring& path, tstring* error)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
    if (!context) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_OPEN, path.c_str(), SystemErrorText(ERROR_OUTOFMEMORY).c_str()));
        return nullptr;
    }
    // No network, no external DTD, no entity substitution; errors are
    // collected in the context instead of going to stderr.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    if (!doc) {
        int line = 0;
        const tstring reason = ParserErrorText(context.get(), line);
        SetError(error, FormatResourceString(IDS_XML_CANNOT_PARSE, path.c_str(), line, reason.c_str()));
        return nullptr;
    }
    return doc;
}

bool WriteFileSafely(const tstring& path, const void* bytes, size_t size, unsigned long& errorCode)
{
    errorCode = ERROR_SUCCESS;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        errorCode = ERROR_ACCESS_DENIED;
        return false;
    }
    wchar_t temporary[MAX_PATH + 1];
    if (!GetTempFileNameW(tpath(path).GetFolder().GetString().c_str(), L"vxl", 0, temporary)) {
        errorCode = GetLastError();
        return false;
    }
    bool written = false;
    {
        FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        written = !file.IsNull() && WriteAll(file.Handle(), bytes, size) && FlushFileBuffers(file.Handle());
        if (!written) {
            errorCode = GetLastError();
        } else if (!file.Reset()) {
            written = false;
            errorCode = GetLastError();
        }
    }
    if (written) {
        if (MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        errorCode = GetLastError();
    }
    DeleteFileW(temporary);
    if (errorCode == ERROR_SUCCESS) errorCode = ERROR_WRITE_FAULT;
    return false;
}

bool SaveXmlFile(xmlDocPtr doc, const tstring& path, const char* encoding, tstring* error)
{
    if (!doc) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(ERROR_INVALID_PARAMETER).c_str()));
        return false;
    }
    xmlChar* text = nullptr;
    int size = 0;
    {
        ScopedTreeIndentation indentation;
        xmlDocDumpFormatMemoryEnc(doc, &text, &size, encoding, 1);
    }
    std::unique_ptr<xmlChar, XmlBufferDeleter> owned(text);
    if (!text || size < 0) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(ERROR_OUTOFMEMORY).c_str()));
        return false;
    }
    unsigned long code = ERROR_SUCCESS;
    if (!WriteFileSafely(path, text, static_cast<size_t>(size), code)) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(code).c_str()));
        return false;
    }
    return true;
}
