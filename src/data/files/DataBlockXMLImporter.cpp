/*
 * Fills a data block from an XML file. Import names the block after the file, loads the document
 * and hands the root to ReadElement, which passes the Descriptors and Maths children, in document
 * order, to the descriptor importer and the installed maths handlers.
 */
#include "data/files/DataBlockXMLImporter.h"

#include "core/xml/XmlAttribute.h"
#include "core/tpath.h"
#include "data/DataBlock.h"
#include "data/files/DataBlockMathsXml.h"
#include "data/files/DescriptorImpExpRegistry.h"
#include "data/files/DescriptorXMLImporter.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"

bool CDataBlockXMLImporter::Import(const wchar_t* path)
{
    if (!m_block || !path) return false;
    // Path and name are set before loading, so the block carries them even when the document
    // cannot be read.
    m_block->SetPath(path);
    tpath name(path);
    name.RemoveExtension();
    m_block->SetName(name.GetFileName());
    CXmlDocument document;
    if (!document.Load(path)) return false;
    return ReadElement(document.GetRoot());
}

bool CDataBlockXMLImporter::ReadElement(xmlNodePtr element)
{
    if (!element || !m_block) return true;
    CXmlAttribute flags(element, "Flags");
    // Without the attribute the block keeps the flags it already has.
    if (flags.IsPresent()) m_block->SetFlags(static_cast<unsigned>(flags.GetInt(0)));
    const DataBlockMathsXml* maths = GetDataBlockMathsXml();
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && XmlNodeNameEquals(child, "Maths") && maths && maths->read)
            maths->read(m_block, child);
        // A Maths element handled above also ends here, as its name differs.
        if (child->type != XML_ELEMENT_NODE || !XmlNodeNameEquals(child, "Descriptors")) continue;
        auto* importer = dynamic_cast<CDescriptorXMLImporter*>(GetDescriptorImpExpRegistry().FindImporter(L".xml"));
        if (!importer) continue;
        importer->SetDefaultColors(true);
        importer->SetDescriptorBlock(m_block->GetDescriptorBlock());
        importer->ReadElement(child);
    }
    return true;
}
