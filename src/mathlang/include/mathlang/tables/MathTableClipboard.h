#pragma once
// A table as the maths dialogs copy and paste it: a chunk blob named by the
// table's type, holding the table's keys and its output descriptor.

#include "core/chunks/MemBlobStream.h"

class CMathBlock;
class CMathTable;

// Replaces the stream's content by the table's blob.
void WriteMathTableBlob(CMathTable* table, CMemBlobStream& stream);
// A new table from the blob at the stream's position, named "(copy)" after
// the original, appended to the block's tables and given the blob's
// descriptor under that name. Null (nothing added) when the blob holds no
// table.
CMathTable* PasteMathTableBlob(CMemBlobStream& stream, CMathBlock* block);
