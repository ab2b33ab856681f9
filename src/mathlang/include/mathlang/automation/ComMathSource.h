#pragma once
// The automation face of a maths file's data block (IVxlDataSource): the
// data source wrapper with a maths block in place of a logged data source.
// Its name is the block's path, its descriptors and quantities are the
// block's, and it has no layers, details, setup sheet, date or time. Once
// the block is gone its members answer RPC_E_DISCONNECTED.

#include "data/automation/ComDataSource.h"

class CComMathSource : public CComDataSource {
public:
    CComMathSource() = default;

    // The block served (not owned); the maths block calls it once, before
    // handing the object out.
    void SetMathSource(CDataBlock* block) { WatchBlock(block); }

    // What a maths block hands out when asked for its automation object: a
    // new object with one reference for the caller.
    static HRESULT Create(CDataBlock* block, IVxlDataSource** object);

protected:
    ~CComMathSource() override = default;
};
