/*
 * Copies a maths table through a memory blob. Writing stores the table and then its descriptors in
 * one record named after the table's type; pasting rebuilds a table of that type and adds it to a
 * block under a changed name.
 */
#include "mathlang/tables/MathTableClipboard.h"

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/tables/MathTable.h"

void WriteMathTableBlob(CMathTable* table, CMemBlobStream& stream)
{
    stream.Clear();
    auto* writer = new CMemBlobChunkWriter(table->GetTypeName(), stream);
    table->Save(writer);
    table->SaveDescriptors(writer);
    writer->Release();   // writes the record
}

CMathTable* PasteMathTableBlob(CMemBlobStream& stream, CMathBlock* block)
{
    if (!block) return nullptr;
    CMemBlobChunkReader reader(stream);
    if (!reader.IsValid()) return nullptr;
    std::unique_ptr<CMathTable> table;
    for (const char* type : {"MathTable2D", "MathTable3D"}) {
        if (reader.IsNamed(type)) table = NewMathTable(type);
    }
    if (!table || !table->Load(&reader)) return nullptr;
    table->SetName(table->GetName() + "(copy)");
    CMathTable* pasted = block->GetTables().AddItem(std::move(table));
    // Read last, as they were written last, and once the table belongs to the block's list.
    pasted->LoadDescriptors(&reader);
    return pasted;
}
