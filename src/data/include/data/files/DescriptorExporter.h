#pragma once
// A writer of a descriptor block into one descriptor file kind.

#include "data/files/IExporter.h"

class CChannelDescriptorBlock;

class CDescriptorExporter : public IExporter {
public:
    virtual void SetDescriptorBlock(CChannelDescriptorBlock* block) { m_block = block; }
    virtual ~CDescriptorExporter() = default;

protected:
    CChannelDescriptorBlock* m_block = nullptr;   // not owned
};
