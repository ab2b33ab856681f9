#pragma once
// Loads a component from a "Control" chunk that the function writes.
#include <gtest/gtest.h>

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"

template <class Control, class Write>
void LoadInto(Control& control, Write write)
{
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    write(writer);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(control.Load(reader));
    reader->Release();
}
