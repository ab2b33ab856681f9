/*
 * Writes a block of channel descriptors as an XML file. Export creates the document and its root,
 * lets WriteElement fill it, and saves. WriteElement puts the descriptors in id order and hands
 * the own properties of each to CPropertyXMLExporter, which stores them as attributes.
 */
#include "data/files/DescriptorXMLExporter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/xml/XmlAttribute.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/files/PropertyXMLExporter.h"
#include "data/files/XmlDocument.h"

bool CDescriptorXMLExporter::Export(const wchar_t* path)
{
    CXmlDocument document;
    if (!path || !document.CreateNew()) return false;
    WriteElement(document.CreateRoot("Descriptors"));
    return document.Save(path);
}

bool CDescriptorXMLExporter::WriteElement(xmlNodePtr element, PlainDescriptors plain)
{
    if (!element) return true;
    // The importer reads properties from attributes only for version 10, so this number and the
    // layout below must change together.
    SetXmlAttribute(element, "Version", "10");
    if (m_block && m_block->GetFlags() != 0) SetXmlAttribute(element, "Flags", ToUtf8(FormatString(L"%d", m_block->GetFlags())));
    if (!m_block) return true;
    // The map keeps no order of its own: the ids give the files one.
    std::vector<CChannelDescriptor*> descriptors;
    for (const auto& entry : m_block->GetDescriptorMap()) descriptors.push_back(entry.second.get());
    std::sort(descriptors.begin(), descriptors.end(), [](CChannelDescriptor* a, CChannelDescriptor* b) {
        return std::strcmp(a->GetId().GetNameA(), b->GetId().GetNameA()) < 0;
    });
    for (CChannelDescriptor* descriptor : descriptors) {
        auto* alias = dynamic_cast<CChannelDescriptorAlias*>(descriptor);
        // Only plain descriptors can be left out for want of own properties; an alias is still
        // written.
        if (!alias && plain == PlainDescriptors::Skip && descriptor->GetOwnProperties().IsEmpty()) continue;
        xmlNodePtr node = AddXmlChild(element, alias ? "Alias" : "Descriptor");
        SetXmlAttribute(node, "Id", descriptor->GetId().GetNameA());
        SetXmlAttribute(node, "DataType", descriptor->GetDataTypeName());
        CPropertyXMLExporter(node).WriteBag(descriptor->GetOwnProperties());
        // An alias without targets gets no DescriptorRefs element at all: the importer keeps such
        // an alias but drops one whose DescriptorRefs yields no id.
        if (!alias || alias->GetAliasCount() == 0) continue;
        xmlNodePtr refs = AddXmlChild(node, "DescriptorRefs");
        for (const CQualifiedName& id : alias->GetAliases()) SetXmlAttribute(AddXmlChild(refs, "DescriptorRef"), "Id", id.GetNameA());
    }
    return true;
}
