#pragma once
// Reads descriptor-list XML ("XML Descriptor File", and the "Descriptors"
// elements of side files and data-block files) into a descriptor block.

#include <libxml/tree.h>

#include "data/files/DescriptorImporter.h"

class CChannelDescriptor;

class CDescriptorXMLImporter : public CDescriptorImporter {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML Descriptor File"; }
    // False when the file cannot be parsed (the block is left as it was).
    bool Import(const wchar_t* path) override;

    // Each descriptor read first gets the default colour index of its name.
    bool GetDefaultColors() const { return m_defaultColors; }
    void SetDefaultColors(bool on) { m_defaultColors = on; }

    // Reads a descriptor-list element into the block; true.
    bool ReadElement(xmlNodePtr element);

private:
    void ReadDescriptor(xmlNodePtr element, CChannelDescriptor* descriptor);
    void ReadAttributes(xmlNodePtr element, CChannelDescriptor* descriptor);
    void ReadPropertiesElements(xmlNodePtr element, CChannelDescriptor* descriptor);

    int m_version = 0;
    bool m_defaultColors = true;
};
