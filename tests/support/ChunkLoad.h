#pragma once
// Loads an object from a chunk the caller writes: the writer is handed to
// write, then a reader over what it wrote to the object's Load.

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"

template <class T, class Write>
bool LoadFromChunk(T& object, Write write)
{
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    write(writer);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    const bool loaded = object.Load(reader);
    reader->Release();
    return loaded;
}

// Loads the object from what another object saves.
template <class T, class From>
bool LoadSavedCopy(T& object, From& from)
{
    return LoadFromChunk(object, [&](IChunkWriter* writer) { from.Save(writer); });
}
