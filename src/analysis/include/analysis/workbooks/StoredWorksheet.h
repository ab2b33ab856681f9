#pragma once
// A worksheet kept as the chunk it was read from: its values and children
// (the components) are written back unchanged, under its current name.

#include "analysis/workbooks/WorkbookSheet.h"
#include "core/chunks/StoredChunk.h"

class CStoredWorksheet : public CWorkbookSheet {
public:
    CStoredWorksheet();
    ~CStoredWorksheet() override;

    bool Load(IChunkReader* reader) override;
    void SaveTo(IChunkWriter* parent) override;

    // Whether a chunk was kept (only XML chunks are).
    bool HasStoredChunk() const { return m_chunk.HasChunk(); }

private:
    CStoredChunk m_chunk;
};
