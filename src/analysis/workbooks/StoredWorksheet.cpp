/*
 * Holds a worksheet as the chunk it was read from, without building it, and writes that chunk back
 * on saving with the current name put over the stored one.
 */
#include "analysis/workbooks/StoredWorksheet.h"

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "display/worksheet/Worksheet.h"

CStoredWorksheet::CStoredWorksheet() = default;
CStoredWorksheet::~CStoredWorksheet() = default;

// A chunk whose name cannot be read is refused before anything is kept.
bool CStoredWorksheet::Load(IChunkReader* reader)
{
    tstring name;
    if (!reader || !reader->ReadTString("Name", name, true)) return false;
    SetName(CWorksheet::LoadedName(name));
    m_chunk.Keep(reader);
    return true;
}

void CStoredWorksheet::SaveTo(IChunkWriter* parent)
{
    if (!parent) return;
    IChunkWriter* chunk = parent->CreateChildById(kChunkWorksheet);
    if (!chunk) return;
    m_chunk.WriteInto(chunk);
    // The name may have changed since the chunk was read.
    chunk->WriteTString("Name", GetName());
}
