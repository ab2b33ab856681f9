/*
 * Reads descriptors and aliases from an XML file into the block held in m_block. Import loads the
 * document, and ReadElement takes the version and flags before it walks the children.
 * ReadDescriptor fills each new descriptor, which then passes to the block. Version 10 keeps
 * properties as attributes, other versions as children of Properties elements; both layouts end in
 * SetTypedProperty.
 */
#include "data/files/DescriptorXMLImporter.h"

#include <cstring>

#include "core/xml/XmlAttribute.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"

namespace {

// The version whose descriptors hold their properties as attributes.
constexpr int kAttributeVersion = 10;

const char* NameOf(xmlNodePtr node)
{
    return reinterpret_cast<const char*>(node->name);
}

bool IsElement(xmlNodePtr node, const char* name)
{
    // Text and comments are siblings of the elements too, so the node type is checked before the
    // name, which matches in any case.
    return node->type == XML_ELEMENT_NODE && XmlNodeNameEquals(node, name);
}

// The lower-case type code picks the setter. An unknown code sets nothing, so the property is
// passed over and the import goes on.
void SetTypedProperty(CChannelDescriptor* descriptor, char type, const char* name, CXmlAttribute& value)
{
    switch (type) {
    case 'a':
        descriptor->SetAsciiProperty(name, value.GetTextA());
        break;
    case 'c':
        // Colours are stored as decimal integers, the form VisitColor writes: 255 is 0x0000FF,
        // pure red in a COLORREF.
        descriptor->SetColorProperty(name, static_cast<COLORREF>(value.GetInt(0)));
        break;
    case 'f':
        descriptor->SetFloatProperty(name, static_cast<float>(value.GetDouble(0.0)));
        break;
    case 'i':
        descriptor->SetIntProperty(name, value.GetInt(0));
        break;
    case 's':
        descriptor->SetStringProperty(name, value.GetText());
        break;
    default:
        break;
    }
}

}  // namespace

bool CDescriptorXMLImporter::Import(const wchar_t* path)
{
    CXmlDocument document;
    if (!path || !document.Load(path)) return false;
    return ReadElement(document.GetRoot());
}

bool CDescriptorXMLImporter::ReadElement(xmlNodePtr element)
{
    // Having no element to read or no block to fill counts as success, with nothing read.
    if (!element || !m_block) return true;
    // ReadDescriptor chooses the property layout by m_version, so it must be set before the first
    // child is read.
    m_version = CXmlAttribute(element, "Version").GetInt(0);
    CXmlAttribute flags(element, "Flags");
    // The exporter omits flags of zero; without the attribute the block keeps the flags it has.
    if (flags.IsPresent()) m_block->SetFlags(flags.GetInt(0));
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (IsElement(child, "Descriptor")) {
            auto descriptor = std::make_unique<CChannelDescriptor>();
            ReadDescriptor(child, descriptor.get());
            m_block->AddDescriptor(std::move(descriptor));
        } else if (IsElement(child, "Alias")) {
            auto alias = std::make_unique<CChannelDescriptorAlias>();
            ReadDescriptor(child, alias.get());
            // An alias without any DescriptorRefs element is kept. Otherwise the last such element
            // decides: if the first adds an id and a second is empty, the alias is dropped.
            bool lastRefsAddedAnId = true;
            for (xmlNodePtr refs = child->children; refs; refs = refs->next) {
                if (!IsElement(refs, "DescriptorRefs")) continue;
                lastRefsAddedAnId = false;
                for (xmlNodePtr ref = refs->children; ref; ref = ref->next) {
                    if (!IsElement(ref, "DescriptorRef")) continue;
                    CXmlAttribute id(ref, "Id");
                    // Only an id that AddAlias accepts counts towards keeping the alias.
                    if (id.IsPresent() && alias->AddAlias(CQualifiedName(id.GetTextA()), -1)) lastRefsAddedAnId = true;
                }
            }
            if (lastRefsAddedAnId) m_block->AddDescriptor(std::move(alias));
        }
    }
    return true;
}

// Fills a descriptor that is not yet in the block. The id comes first because the default colour
// is worked out from it.
void CDescriptorXMLImporter::ReadDescriptor(xmlNodePtr element, CChannelDescriptor* descriptor)
{
    CXmlAttribute id(element, "Id");
    if (id.IsPresent()) descriptor->SetId(CQualifiedName(id.GetTextA()));
    CXmlAttribute type(element, "DataType");
    if (type.IsPresent()) descriptor->SetDataTypeName(type.GetTextA());
    // The mirrored call at the end reverses this one, so kNoOverride is in one state while the
    // properties load and in the opposite state afterwards. A return added in between would skip
    // the reversal.
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    if (m_defaultColors) {
        // The count does not include this descriptor yet, so the first one in an empty block
        // passes 0. The file's properties are applied after this default.
        descriptor->SetDisplayColorIndex(
            DefaultColorIndexForName(m_block->GetDescriptorCount(), FromUtf8(descriptor->GetId().GetNameA())));
    }
    // The match is exact: versions 9 and 11 both take the element layout.
    if (m_version == kAttributeVersion) {
        ReadAttributes(element, descriptor);
    } else {
        ReadPropertiesElements(element, descriptor);
    }
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
}

void CDescriptorXMLImporter::ReadAttributes(xmlNodePtr element, CChannelDescriptor* descriptor)
{
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        const char* name = reinterpret_cast<const char*>(attribute->name);
        // Id and DataType were already read by ReadDescriptor, and Quantity is not taken as a
        // property.
        if (_stricmp(name, "Id") == 0 || _stricmp(name, "DataType") == 0 || _stricmp(name, "Quantity") == 0) continue;
        CXmlAttribute value(element, name);
        // This layout stores no type, so it is looked up from the property's name.
        SetTypedProperty(descriptor, CChannelDescriptor::GetPropertyType(name), name, value);
    }
}

// Here each child of Properties is one property: the element's name is the property name, and Type
// and Value are attributes.
void CDescriptorXMLImporter::ReadPropertiesElements(xmlNodePtr element, CChannelDescriptor* descriptor)
{
    for (xmlNodePtr properties = element->children; properties; properties = properties->next) {
        if (!IsElement(properties, "Properties")) continue;
        for (xmlNodePtr property = properties->children; property; property = property->next) {
            if (property->type != XML_ELEMENT_NODE) continue;
            CXmlAttribute type(property, "Type");
            CXmlAttribute value(property, "Value");
            // The type is its first character, compared exactly.
            static const char kCodes[] = {'A', 'C', 'F', 'I', 'S'};
            const char first = *type.GetTextA();
            // The list has no terminating zero, so an empty type matches nothing. "String" passes
            // by its S, while "string" is skipped.
            if (!type.IsPresent() || !std::memchr(kCodes, first, sizeof(kCodes))) continue;
            // Shifts the code to lower case: F is 70, and 70 - 65 + 97 gives 102, which is f.
            SetTypedProperty(descriptor, static_cast<char>(first - 'A' + 'a'), NameOf(property), value);
        }
    }
    tstring unit;
    // A display unit found as a wide string is stored again as an ASCII property in UTF-8. The
    // text is copied out before the old property is removed.
    if (descriptor->GetStringProperty(kPropDisplayUnit, unit)) {
        descriptor->RemoveProperty(kPropDisplayUnit);
        descriptor->SetAsciiProperty(kPropDisplayUnit, ToUtf8(unit));
    }
}
