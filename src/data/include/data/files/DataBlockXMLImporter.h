#pragma once
// Reads an "XML DataBlock File" into a data block: its flags and the
// descriptors of its "Descriptors" element.

#include <libxml/tree.h>

#include "data/files/DataBlockImporter.h"

class CDataBlockXMLImporter : public CDataBlockImporter {
public:
    const wchar_t* GetExtension() override { return L"xml"; }
    const wchar_t* GetFilterName() override { return L"XML DataBlock File"; }
    // False without a target or when the file cannot be parsed.
    bool Import(const wchar_t* path) override;
    bool ReadElement(xmlNodePtr element);
};
