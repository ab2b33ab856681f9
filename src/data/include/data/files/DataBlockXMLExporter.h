#pragma once
// Writes a data block's descriptors (and maths) as an "XML DataBlock File":
// root "DataBlock" with the block's flags, a "Descriptors" child and a
// "Maths" child.

#include <libxml/tree.h>

#include "data/files/DataBlockExporter.h"
#include "data/files/XMLImpExp.h"

class CDataBlockXMLExporter : public CDataBlockExporter, public CXMLImpExp {
public:
    static constexpr unsigned kDescriptors = 0x1;
    static constexpr unsigned kMaths = 0x2;

    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML DataBlock File"; }
    // True only when the whole file was written.
    bool Export(const wchar_t* path) override;
    bool WriteElement(xmlNodePtr element);

    unsigned GetOptions() const { return m_options; }
    void SetOptions(unsigned options) { m_options = options; }

private:
    unsigned m_options = kDescriptors | kMaths;
};
