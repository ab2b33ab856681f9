/*
 * Keeps a private copy of an XML chunk and later merges it into another XML chunk. Keep copies the
 * reader's element into a document of its own, so the copy does not depend on the reader.
 * WriteInto copies again, so one stored chunk can be written several times. Readers or writers of
 * another kind are refused or ignored.
 */
#include "core/chunks/StoredChunk.h"

#include "core/chunks/XML10ChunkReader.h"
#include "core/chunks/XML10ChunkWriter.h"

CStoredChunk::CStoredChunk() = default;
CStoredChunk::~CStoredChunk() = default;

bool CStoredChunk::Keep(IChunkReader* reader)
{
    m_doc.reset();
    m_element = nullptr;
    auto* xmlReader = dynamic_cast<CXML10ChunkReader*>(reader);
    if (!xmlReader || !xmlReader->GetElement()) return false;
    m_doc.reset(xmlNewDoc(BAD_CAST "1.0"));
    if (!m_doc) return false;
    m_element = xmlDocCopyNode(xmlReader->GetElement(), m_doc.get(), 1);
    // Makes the copy part of the document's tree, so that it is freed with it.
    if (m_element) xmlDocSetRootElement(m_doc.get(), m_element);
    return m_element != nullptr;
}

void CStoredChunk::WriteInto(IChunkWriter* chunk) const
{
    auto* xmlChunk = dynamic_cast<CXML10ChunkWriter*>(chunk);
    xmlNodePtr target = xmlChunk ? xmlChunk->GetNode() : nullptr;
    if (!target || !m_element) return;
    for (xmlAttrPtr attribute = m_element->properties; attribute; attribute = attribute->next) {
        // The result can be null for an empty value; the attribute is then still written, as "".
        xmlChar* value = xmlNodeListGetString(m_element->doc, attribute->children, 1);
        xmlSetProp(target, attribute->name, value ? value : BAD_CAST "");
        if (value) xmlFree(value);
    }
    for (xmlNodePtr child = m_element->children; child; child = child->next) {
        xmlNodePtr copy = xmlDocCopyNode(child, target->doc, 1);
        // xmlAddChild may merge a text node into its neighbour and free it, so the copy must not
        // be used afterwards.
        if (copy) xmlAddChild(target, copy);
    }
}
