#pragma once
// Reads a "CHL Channels File" into a data block: one descriptor per channel
// record, with the unit and limits of the device unit table.

#include "data/files/DataBlockImporter.h"
#include "core/files/FileHandle.h"

class CChannelDescriptor;
class CChlChannelBody;

class CDataBlockCHLImporter : public CDataBlockImporter {
public:
    const wchar_t* GetExtension() override { return L"chl"; }
    const wchar_t* GetFilterName() override { return L"CHL Channels File"; }
    // False without a target or when the file cannot be opened.
    bool Import(const wchar_t* path) override;

    // The new descriptor of one channel record, added to the block.
    CChannelDescriptor* ReadChannel(const CChlChannelBody& body);
    static const char* GetDataTypeName(int typeCode);
};
