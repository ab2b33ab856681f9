#pragma once
// Writes a descriptor block as descriptor-list XML ("XML Descriptor File",
// and the "Descriptors" elements of side files and data-block files).

#include <libxml/tree.h>

#include "data/files/DescriptorExporter.h"
#include "data/files/XMLImpExp.h"

class CDescriptorXMLExporter : public CDescriptorExporter, public CXMLImpExp {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML Descriptor File"; }
    // True only when the whole file was written.
    bool Export(const wchar_t* path) override;

    // Which descriptors without settings of their own are written. A
    // stand-alone file (overrides, aliases) leaves them out: they change
    // nothing. A data block's own descriptors are written whole, since each
    // one makes a channel of the block (a maths output) and would be lost.
    enum class PlainDescriptors { Skip, Write };

    // Writes the block's descriptors into the element; true.
    bool WriteElement(xmlNodePtr element, PlainDescriptors plain = PlainDescriptors::Skip);
};
