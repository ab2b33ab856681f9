/*
 * Loads, serialises and saves XML documents through libxml2, and turns arbitrary UTF-8 into text
 * that XML may hold. Loading reads the whole file into memory, parses it in a short-lived context
 * and hands the caller a document to free with xmlFreeDoc. Saving builds the complete text in
 * memory before the file is written, so a failed serialisation leaves the file alone. Failures
 * come back as a null or false result, with a message from the resources if the caller passed an
 * error string.
 */
#include "core/xml/XmlFile.h"

#include <windows.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>

#include <climits>
#include <memory>
#include <string>

#include "core/TextConversion.h"
#include "../res/ChunkStrings.h"

namespace {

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
    unsigned long code = ERROR_SUCCESS;
    // INT_MAX is the limit because the parser takes the size as an int; the cast in LoadXmlFile
    // relies on it.
    if (ReadFileWhole(path, bytes, code, INT_MAX)) return true;
    if (code == ERROR_FILE_TOO_LARGE)
        SetError(error, FormatResourceString(IDS_XML_TOO_LARGE, path.c_str()));
    else
        SetError(error, FormatResourceString(IDS_XML_CANNOT_OPEN, path.c_str(), SystemErrorText(code).c_str()));
    return false;
}

// Call it while the context is alive: the message belongs to the context and is copied here.
// Without a recorded error the text is empty and line is 0.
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

// Length of the UTF-8 sequence at text and its code point; 0 when the bytes
// are not a well-formed sequence (overlong forms and surrogates included).
int DecodeUtf8(const unsigned char* text, unsigned long& codePoint)
{
    const unsigned char lead = text[0];
    int length = 0;
    // The smallest code point that needs this length. C0 AF yields 0x2F, below the 0x80 of two
    // bytes, and is refused as overlong.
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
        // A continuation byte adds six bits: E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (text[i] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool IsXmlChar(unsigned long codePoint)
{
    // Surrogates need no test here, since DecodeUtf8 has refused them already.
    if (codePoint < 0x20) return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD;
    return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

} // namespace

// A malformed byte becomes U+FFFD and the scan moves on by that one byte, so a valid character
// right after it survives. A well-formed character that XML forbids is dropped: "A", 0x01, "B"
// becomes "AB". Null gives an empty string.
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
    // Without the recovery option a document that is not well-formed yields null, not a partial
    // tree.
    if (!doc) {
        int line = 0;
        const tstring reason = ParserErrorText(context.get(), line);
        SetError(error, FormatResourceString(IDS_XML_CANNOT_PARSE, path.c_str(), line, reason.c_str()));
        return nullptr;
    }
    // The document outlives the context, whose release leaves it alone.
    return doc;
}

bool XmlDocumentText(xmlDocPtr doc, const char* encoding, std::string& text)
{
    xmlChar* dumped = nullptr;
    int size = 0;
    {
        // Indentation needs both this switch and the format argument 1; the inner scope puts the
        // switch back straight after the dump.
        ScopedTreeIndentation indentation;
        xmlDocDumpFormatMemoryEnc(doc, &dumped, &size, encoding, 1);
    }
    // Owned before any check, so the buffer is freed on failure too, and when assign throws.
    std::unique_ptr<xmlChar, XmlBufferDeleter> owned(dumped);
    if (!dumped || size < 0) return false;
    // The size counts, not a terminator: UTF-16 output holds zero bytes.
    text.assign(reinterpret_cast<const char*>(dumped), static_cast<size_t>(size));
    return true;
}

bool SaveXmlFile(xmlDocPtr doc, const tstring& path, const char* encoding, tstring* error)
{
    if (!doc) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(ERROR_INVALID_PARAMETER).c_str()));
        return false;
    }
    std::string text;
    if (!XmlDocumentText(doc, encoding, text)) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(ERROR_OUTOFMEMORY).c_str()));
        return false;
    }
    unsigned long code = ERROR_SUCCESS;
    if (!WriteFileSafely(path, text.data(), text.size(), code)) {
        SetError(error, FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(code).c_str()));
        return false;
    }
    return true;
}
