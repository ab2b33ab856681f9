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

// A root chunk the caller writes, read back: for settings that save
// themselves as a child of the writer they are given (SaveTo) and load from
// that child.
class WrittenRootChunk {
public:
    template <class Write>
    explicit WrittenRootChunk(Write write) : m_reader(Written(m_stream, write))
    {
    }
    WrittenRootChunk(const WrittenRootChunk&) = delete;
    WrittenRootChunk& operator=(const WrittenRootChunk&) = delete;

    CMemBlobChunkReader& Root() { return m_reader; }
    IChunkReader* FirstChild() { return m_reader.GetFirstChild(); }

private:
    template <class Write>
    static CMemBlobStream& Written(CMemBlobStream& stream, Write& write)
    {
        auto* root = new CMemBlobChunkWriterRoot(stream);
        write(static_cast<IChunkWriter*>(root));
        root->Release();
        stream.Rewind();
        return stream;
    }

    CMemBlobStream m_stream;   // before the reader, which reads it
    CMemBlobChunkReader m_reader;
};
