/*
 * Builds an XML document from chunks, with child chunks as elements and values as attributes. The
 * typed writers format their value as text and end in WriteNarrowText, which sets the attribute.
 * Each change climbs the parent links to the root writer, which owns the document and saves it to
 * its path. At the root, a new child becomes the document element and takes the place of the
 * previous one. A save still pending is carried out when the root is destroyed.
 */
#include "core/chunks/XML10ChunkWriter.h"

#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/TextConversion.h"
#include "core/ValueText.h"
#include "core/xml/XmlFile.h"
#include "../res/ChunkStrings.h"

CXML10ChunkWriter::~CXML10ChunkWriter() = default;

void CXML10ChunkWriter::MarkChanged()
{
    CXML10ChunkWriter* top = this;
    while (top->m_parent) top = top->m_parent;
    top->OnChanged();
}

xmlNodePtr CXML10ChunkWriter::NewChildElement(const char* name)
{
    xmlNodePtr element = GetNode();
    if (!element) return nullptr;
    return xmlNewChild(element, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

IChunkWriter* CXML10ChunkWriter::CreateChild(const char* name)
{
    if (!name || !*name) return nullptr;
    xmlNodePtr element = NewChildElement(name);
    if (!element) return nullptr;
    // Marked after the element exists, so a failed creation does not count as a change.
    MarkChanged();
    m_children.push_back(std::make_unique<CXML10ChunkWriterChild>(this, element));
    return m_children.back().get();
}

IChunkWriter* CXML10ChunkWriter::CreateChildById(int id)
{
    return CreateChild(GetChunkNameTable().GetName(id));
}

void CXML10ChunkWriter::WriteNarrowText(const char* key, const std::string& value)
{
    xmlNodePtr element = GetNode();
    // The root has no node until its first child is created, so values written to it before that
    // are dropped.
    if (!element || !key) return;
    MarkChanged();
    const std::string text = MakeXmlText(value.c_str());
    // Setting an existing attribute replaces its value, so the last write of a key wins.
    xmlSetProp(element, reinterpret_cast<const xmlChar*>(key), reinterpret_cast<const xmlChar*>(text.c_str()));
}

void CXML10ChunkWriter::WriteWideText(const char* key, const tstring& value)
{
    WriteNarrowText(key, ToUtf8(value));
}

void CXML10ChunkWriter::WriteDouble(const char* key, double value)
{
    WriteWideText(key, FormatDoubleText(value));
}

void CXML10ChunkWriter::WriteFloat(const char* key, float value)
{
    WriteWideText(key, FormatFloatText(value));
}

void CXML10ChunkWriter::WriteSize(const char* key, const SIZE& value)
{
    WriteWideText(key, FormatString(L"%i,%i", value.cx, value.cy));
}

void CXML10ChunkWriter::WritePoint(const char* key, const POINT& value)
{
    WriteWideText(key, FormatString(L"%i,%i", value.x, value.y));
}

void CXML10ChunkWriter::WriteFont(const char* key, const LOGFONTW& value)
{
    WriteWideText(key, FormatFontText(value));
}

void CXML10ChunkWriter::WriteColor(const char* key, COLORREF value)
{
    WriteWideText(key, FormatColorText(value));
}

void CXML10ChunkWriter::WriteRect(const char* key, const RECT& value)
{
    // Plain decimals without leading zeros, so the %i in the reader's ReadRect takes none for
    // octal: {10, 20, 110, 70} becomes "10,20,110,70".
    WriteWideText(key, FormatString(L"%i,%i,%i,%i", value.left, value.top, value.right, value.bottom));
}

void CXML10ChunkWriter::WriteBool(const char* key, bool value)
{
    WriteInt(key, value ? 1 : 0);
}

void CXML10ChunkWriter::WriteInt(const char* key, int value)
{
    WriteWideText(key, FormatString(L"%i", value));
}

CXML10ChunkWriterRoot::CXML10ChunkWriterRoot(const tstring& path)
    : CXML10ChunkWriter(nullptr), m_path(path), m_doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")))
{
}

CXML10ChunkWriterRoot::~CXML10ChunkWriterRoot()
{
    // Saving needs the document, so it comes before the frees. A destructor can return no result,
    // hence the report.
    if (m_doc && m_savePending && !Save()) ReportChunkSaveFailure(m_saveError);
    // Freed before the document, because xmlFreeNode looks up the string dictionary of the
    // document the node belongs to.
    for (xmlNodePtr element : m_replacedTops) xmlFreeNode(element);
    if (m_doc) xmlFreeDoc(m_doc);
}

xmlNodePtr CXML10ChunkWriterRoot::GetNode()
{
    return m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
}

xmlNodePtr CXML10ChunkWriterRoot::NewChildElement(const char* name)
{
    if (!m_doc) return nullptr;
    xmlNodePtr element = xmlNewDocNode(m_doc, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
    if (!element) return nullptr;
    xmlNodePtr replaced = xmlDocSetRootElement(m_doc, element);
    // Child writers made for the old top element still point into it, so it is kept alive until
    // the destructor.
    if (replaced) m_replacedTops.push_back(replaced);
    return element;
}

bool CXML10ChunkWriterRoot::Save()
{
    // Cleared before the attempt, so a failed save is not repeated by the destructor unless
    // something marks it pending again.
    m_savePending = false;
    m_saveError.clear();
    // A document without its top chunk could not be read back: never let
    // it replace a file.
    if (m_doc && !GetNode()) {
        m_saveError = FormatResourceString(IDS_CHUNK_EMPTY_DOCUMENT, m_path.c_str());
        return false;
    }
    return SaveXmlFile(m_doc, m_path, nullptr, &m_saveError);
}
