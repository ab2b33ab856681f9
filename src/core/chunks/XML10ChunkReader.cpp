/*
 * Reads chunks from an XML document, where elements are chunks and attributes are their values.
 * Each reader walks its children with one cursor, m_position, and creates a child reader when the
 * cursor first reaches a node. The typed reads take their attribute through ReadNarrowText and
 * then parse the text. The root reader owns the document, so the nodes behind its child readers
 * last no longer than it does.
 */
#include "core/chunks/XML10ChunkReader.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/chunks/ChunkNameTable.h"
#include "core/TextConversion.h"
#include "core/ValueText.h"
#include "core/xml/XmlFile.h"
#include "../res/ChunkStrings.h"

namespace {

bool IsSkipped(const xmlNode* node)
{
    // The line breaks and indents between elements are text nodes and would otherwise count as
    // children.
    return node->type == XML_TEXT_NODE || node->type == XML_COMMENT_NODE;
}

xmlNodePtr FirstCounted(xmlNodePtr node)
{
    while (node && IsSkipped(node)) node = node->next;
    return node;
}

xmlNodePtr FirstElement(xmlNodePtr node)
{
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

bool NameEquals(const xmlNode* node, const char* name)
{
    // Ignores case, unlike the attribute lookup through xmlGetProp.
    return node && node->name && name && _stricmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

} // namespace

CXML10ChunkReader::~CXML10ChunkReader() = default;

int CXML10ChunkReader::GetId()
{
    if (!m_element) return -1;
    return GetChunkNameTable().FindId(reinterpret_cast<const char*>(m_element->name));
}

bool CXML10ChunkReader::IsNamed(const char* name)
{
    return NameEquals(m_element, name);
}

xmlNodePtr CXML10ChunkReader::FirstChildNode()
{
    return m_element ? FirstCounted(m_element->children) : nullptr;
}

// Readers are cached by node, so coming back to a node gives the same reader, with its own cursor
// where it was left.
IChunkReader* CXML10ChunkReader::ReaderAtPosition()
{
    if (!m_position) return nullptr;
    std::unique_ptr<CXML10ChunkReader>& reader = m_readers[m_position];
    if (!reader) reader = std::make_unique<CXML10ChunkReaderChild>(this, m_position);
    return reader.get();
}

IChunkReader* CXML10ChunkReader::GetCurrentChild()
{
    if (!m_position) m_position = FirstChildNode();
    return ReaderAtPosition();
}

IChunkReader* CXML10ChunkReader::GetFirstChild()
{
    m_position = nullptr;
    return GetCurrentChild();
}

// A null position stands both for "not started" and for "past the end". With children A and B,
// repeated calls give A, B, null and then A again, so a loop must stop at the first null.
IChunkReader* CXML10ChunkReader::GetNextChild()
{
    if (!m_position) return GetCurrentChild();
    m_position = FirstCounted(m_position->next);
    return ReaderAtPosition();
}

// A missing attribute fails in either mode; an empty one fails just with failIfEmpty. The value is
// left unchanged on failure, so callers can preset a default.
bool CXML10ChunkReader::ReadNarrowText(const char* key, std::string& value, bool failIfEmpty)
{
    if (!m_element || !key) return false;
    xmlChar* text = xmlGetProp(m_element, reinterpret_cast<const xmlChar*>(key));
    if (!text) return false;
    std::string read(reinterpret_cast<const char*>(text));
    // xmlGetProp returns a copy that the caller must free, here after the string has taken its
    // text.
    xmlFree(text);
    if (failIfEmpty && read.empty()) return false;
    value = std::move(read);
    return true;
}

bool CXML10ChunkReader::ReadWideText(const char* key, tstring& value, bool failIfEmpty)
{
    std::string text;
    if (!ReadNarrowText(key, text, failIfEmpty)) return false;
    value = FromUtf8(text);
    return true;
}

bool CXML10ChunkReader::ReadInt(const char* key, int& value)
{
    tstring text;
    if (!ReadWideText(key, text, true)) return false;
    try {
        value = text.ToInt();
        return true;
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}

bool CXML10ChunkReader::ReadBool(const char* key, bool& value)
{
    int number = 0;
    if (!ReadInt(key, number)) return false;
    // Numbers other than 0 count as true, such as "2" or "-1"; text that ReadInt refuses fails.
    value = number != 0;
    return true;
}

bool CXML10ChunkReader::ReadDouble(const char* key, double& value)
{
    tstring text;
    return ReadWideText(key, text, true) && ParseDoubleText(text.c_str(), value);
}

bool CXML10ChunkReader::ReadFloat(const char* key, float& value)
{
    tstring text;
    return ReadWideText(key, text, true) && ParseFloatText(text.c_str(), value);
}

bool CXML10ChunkReader::ReadColor(const char* key, COLORREF& value)
{
    tstring text;
    return ReadWideText(key, text, true) && ParseColorText(text.c_str(), value);
}

bool CXML10ChunkReader::ReadRect(const char* key, RECT& value)
{
    tstring text;
    if (!ReadWideText(key, text, true)) return false;
    int left = 0, top = 0, right = 0, bottom = 0;
    // %i also takes hexadecimal and octal: "0x10,010,5,5" gives left 16 and top 8. The locals keep
    // a partial match such as "1,2" out of the result.
    if (swscanf(text.c_str(), L"%i,%i,%i,%i", &left, &top, &right, &bottom) != 4) return false;
    value = RECT{left, top, right, bottom};
    return true;
}

// May set first and still return false, as for "10", so callers pass locals. %d reads decimal
// alone: "010" is 10 here, but 8 in ReadRect.
bool CXML10ChunkReader::ReadIntPair(const char* key, int& first, int& second)
{
    tstring text;
    if (!ReadWideText(key, text, true)) return false;
    return swscanf(text.c_str(), L"%d,%d", &first, &second) == 2;
}

bool CXML10ChunkReader::ReadSize(const char* key, SIZE& value)
{
    int cx = 0, cy = 0;
    if (!ReadIntPair(key, cx, cy)) return false;
    value = SIZE{cx, cy};
    return true;
}

bool CXML10ChunkReader::ReadPoint(const char* key, POINT& value)
{
    int x = 0, y = 0;
    if (!ReadIntPair(key, x, y)) return false;
    value = POINT{x, y};
    return true;
}

bool CXML10ChunkReader::ReadFont(const char* key, LOGFONTW& value)
{
    tstring text;
    return ReadWideText(key, text, true) && ParseFontText(text.c_str(), value);
}

CXML10ChunkReaderRoot::CXML10ChunkReaderRoot(const tstring& path)
    : CXML10ChunkReader(nullptr, nullptr)
{
    m_doc = LoadXmlFile(path, &m_loadError);
    // A document that loads but holds no node gets an error text of its own.
    if (m_doc && !m_doc->children) m_loadError = FormatResourceString(IDS_XML_NO_DOCUMENT, path.c_str());
}

CXML10ChunkReaderRoot::~CXML10ChunkReaderRoot()
{
    if (m_doc) xmlFreeDoc(m_doc);
}

bool CXML10ChunkReaderRoot::IsValid()
{
    return m_doc && m_doc->children;
}

// Finds the top chunk with or without a storage element around it. With S as the storage name, a
// document of S holding A gives A, and so does a document of A alone.
xmlNodePtr CXML10ChunkReaderRoot::FirstChildNode()
{
    if (!m_doc) return nullptr;
    for (xmlNodePtr node = m_doc->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !NameEquals(node, GetChunkNameTable().GetName(kChunkStorage))) continue;
        if (xmlNodePtr top = FirstElement(node->children)) return top;
        // An empty storage element falls through to the last line, which returns that element
        // itself.
        break;
    }
    // The top chunk is the document element: a document type declaration
    // before it (named like the element, but holding no values) or a
    // processing instruction would otherwise read as an empty document.
    return FirstElement(m_doc->children);
}
