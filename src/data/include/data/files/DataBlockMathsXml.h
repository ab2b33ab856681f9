#pragma once
// The maths part of a data block's XML file: the data model writes and reads
// the "Maths" element through these handlers, which the maths library sets
// when it starts (the data model cannot reach maths blocks itself).

#include <libxml/tree.h>

class CDataBlock;

struct DataBlockMathsXml {
    // Adds a "Maths" child holding the block's maths when it holds any.
    void (*write)(CDataBlock* block, xmlNodePtr element);
    // Reads a "Maths" element into the block's maths.
    void (*read)(CDataBlock* block, xmlNodePtr maths);
};

// Null removes them; the handlers must outlive their use.
void SetDataBlockMathsXml(const DataBlockMathsXml* handlers);
const DataBlockMathsXml* GetDataBlockMathsXml();
