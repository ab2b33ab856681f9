#pragma once
// A reader of one descriptor file kind into a descriptor block.

#include "data/files/IImporter.h"

class CChannelDescriptorBlock;

class CDescriptorImporter : public IImporter {
public:
    virtual CChannelDescriptorBlock* GetDescriptorBlock() { return m_block; }
    virtual ~CDescriptorImporter() = default;

    void SetDescriptorBlock(CChannelDescriptorBlock* block) { m_block = block; }

protected:
    CChannelDescriptorBlock* m_block = nullptr;   // not owned
};
