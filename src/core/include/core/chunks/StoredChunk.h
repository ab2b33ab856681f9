#pragma once
// A chunk kept as it was read, to be written back unchanged: its values and
// children copied out of the document it came from, so that something this
// program cannot make sense of (a component of a kind it lacks, a worksheet
// of another program) survives the next save. Only chunks of the XML
// storage can be kept.

#include <libxml/tree.h>

#include <memory>

class IChunkReader;
class IChunkWriter;

class CStoredChunk {
public:
    CStoredChunk();
    ~CStoredChunk();
    CStoredChunk(const CStoredChunk&) = delete;
    CStoredChunk& operator=(const CStoredChunk&) = delete;

    // Keeps a copy of the reader's chunk (dropping one kept before); false
    // when the reader is not one of the XML storage.
    bool Keep(IChunkReader* reader);
    bool HasChunk() const { return m_element != nullptr; }
    // Writes the kept values and children into the chunk (nothing when no
    // chunk is kept or the chunk is not one of the XML storage).
    void WriteInto(IChunkWriter* chunk) const;

private:
    struct DocDeleter {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, DocDeleter> m_doc;
    xmlNodePtr m_element = nullptr;   // in m_doc
};
