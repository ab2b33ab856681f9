/*
 * Writes a data block to an XML file. Export creates the document and its root, WriteElement fills
 * it and Save stores it. The descriptors go through the registered descriptor exporter and the
 * maths through handlers installed elsewhere, so either section is left out when its option is off
 * or its writer is missing.
 */
#include "data/files/DataBlockXMLExporter.h"

#include "core/xml/XmlAttribute.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/files/DataBlockMathsXml.h"
#include "data/files/DescriptorImpExpRegistry.h"
#include "data/files/DescriptorXMLExporter.h"
#include "data/files/XmlDocument.h"

bool CDataBlockXMLExporter::Export(const wchar_t* path)
{
    CXmlDocument document;
    if (!path || !m_block || !document.CreateNew()) return false;
    WriteElement(document.CreateRoot("DataBlock"));
    return document.Save(path);
}

bool CDataBlockXMLExporter::WriteElement(xmlNodePtr element)
{
    if (!element || !m_block) return true;
    SetXmlAttribute(element, "Flags", ToUtf8(FormatString(L"%d", static_cast<int>(m_block->GetFlags()))));
    CChannelDescriptorBlock* descriptors = m_block->GetDescriptorBlock();
    if ((m_options & kDescriptors) && descriptors && !descriptors->IsEmpty()) {
        // The registry returns a general exporter; the cast makes sure it is the XML one, which
        // can write into an existing element.
        auto* exporter = dynamic_cast<CDescriptorXMLExporter*>(GetDescriptorImpExpRegistry().FindExporter(L".xml"));
        if (exporter) {
            exporter->SetDescriptorBlock(descriptors);
            exporter->WriteElement(AddXmlChild(element, "Descriptors"), CDescriptorXMLExporter::PlainDescriptors::Write);
        }
    }
    const DataBlockMathsXml* maths = GetDataBlockMathsXml();
    if ((m_options & kMaths) && maths && maths->write) maths->write(m_block, element);
    return true;
}
