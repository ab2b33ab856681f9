#include "analysis/workbooks/StoredWorksheet.h"

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/XML10ChunkReader.h"
#include "core/chunks/XML10ChunkWriter.h"

CStoredWorksheet::CStoredWorksheet() = default;
CStoredWorksheet::~CStoredWorksheet() = default;

bool CStoredWorksheet::Load(IChunkReader* reader)
{
    tstring name;
    if (!reader || !reader->ReadTString("Name", name, true)) return false;
    SetName(name);
    m_doc.reset();
    m_element = nullptr;
    auto* xmlReader = dynamic_cast<CXML10ChunkReader*>(reader);
    if (xmlReader && xmlReader->GetElement()) {
        m_doc.reset(xmlNewDoc(BAD_CAST "1.0"));
        if (m_doc) {
            m_element = xmlDocCopyNode(xmlReader->GetElement(), m_doc.get(), 1);
            if (m_element) xmlDocSetRootElement(m_doc.get(), m_element);
        }
    }
    return true;
}

void CStoredWorksheet::SaveTo(IChunkWriter* parent)
{
    if (!parent) return;
    IChunkWriter* chunk = parent->CreateChildById(kChunkWorksheet);
    if (!chunk) return;
    auto* xmlChunk = dynamic_cast<CXML10ChunkWriter*>(chunk);
    xmlNodePtr target = xmlChunk ? xmlChunk->GetNode() : nullptr;
    if (target && m_element) {
        for (xmlAttrPtr attribute = m_element->properties; attribute; attribute = attribute->next) {
            xmlChar* value = xmlNodeListGetString(m_element->doc, attribute->children, 1);
            xmlSetProp(target, attribute->name, value ? value : BAD_CAST "");
            if (value) xmlFree(value);
        }
        for (xmlNodePtr child = m_element->children; child; child = child->next) {
            xmlNodePtr copy = xmlDocCopyNode(child, target->doc, 1);
            if (copy) xmlAddChild(target, copy);
        }
    }
    // The name may have changed since the chunk was read.
    chunk->WriteTString("Name", GetName());
}
