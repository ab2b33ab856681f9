#pragma once
// A writer of a data block into one data-block file kind.

#include "data/files/IExporter.h"

class CDataBlock;

class CDataBlockExporter : public IExporter {
public:
    virtual void SetDataBlock(CDataBlock* block) { m_block = block; }
    virtual ~CDataBlockExporter() = default;

protected:
    CDataBlock* m_block = nullptr;   // not owned
};
