#pragma once
// A reader of one data-block file kind into a data block.

#include "data/files/IImporter.h"

class CDataBlock;

class CDataBlockImporter : public IImporter {
public:
    virtual void SetDataBlock(CDataBlock* block) { m_block = block; }
    virtual ~CDataBlockImporter() = default;

protected:
    CDataBlock* m_block = nullptr;   // not owned
};
