#pragma once
// The XML back end's readers. Children are the child nodes that are not text
// or comments; their readers are made on first request and kept.

#include <libxml/tree.h>

#include <map>
#include <memory>

#include "core/chunks/ChunkReader.h"

class CXML10ChunkReader : public CChunkReader {
public:
    bool IsValid() override { return m_element != nullptr; }
    int GetId() override;
    bool IsNamed(const char* name) override;
    IChunkReader* GetFirstChild() override;
    IChunkReader* GetNextChild() override;
    IChunkReader* GetCurrentChild() override;
    bool ReadDouble(const char* key, double& value) override;
    bool ReadSize(const char* key, SIZE& value) override;
    bool ReadPoint(const char* key, POINT& value) override;
    bool ReadFont(const char* key, LOGFONTW& value) override;
    bool ReadFloat(const char* key, float& value) override;
    bool ReadColor(const char* key, COLORREF& value) override;
    bool ReadRect(const char* key, RECT& value) override;
    bool ReadBool(const char* key, bool& value) override;
    bool ReadInt(const char* key, int& value) override;
    bool ReadNarrowText(const char* key, std::string& value, bool failIfEmpty) override;
    bool ReadWideText(const char* key, tstring& value, bool failIfEmpty) override;

    ~CXML10ChunkReader() override;
    // The element read; it belongs to the reader's document.
    xmlNodePtr GetElement() const { return m_element; }

protected:
    CXML10ChunkReader(CXML10ChunkReader* parent, xmlNodePtr element) : m_parent(parent), m_element(element) {}
    // The node of the first child, null when there is none.
    virtual xmlNodePtr FirstChildNode();

private:
    IChunkReader* ReaderAtPosition();
    // Two numbers of "%d,%d"; both are needed.
    bool ReadIntPair(const char* key, int& first, int& second);

    CXML10ChunkReader* m_parent;                   // not owned
    xmlNodePtr m_element;                          // not owned
    xmlNodePtr m_position = nullptr;
    std::map<xmlNodePtr, std::unique_ptr<CXML10ChunkReader>> m_readers;
};

// A whole parsed file; its first child is the document's top chunk (also
// when the older "Vexlo.Storage" element wraps it).
class CXML10ChunkReaderRoot : public CXML10ChunkReader {
public:
    explicit CXML10ChunkReaderRoot(const tstring& path);
    ~CXML10ChunkReaderRoot() override;

    bool IsValid() override;
    // Why the file could not be read; empty when it could.
    const tstring& GetLoadError() const { return m_loadError; }

protected:
    xmlNodePtr FirstChildNode() override;

private:
    xmlDocPtr m_doc = nullptr;
    tstring m_loadError;
};

class CXML10ChunkReaderChild : public CXML10ChunkReader {
public:
    CXML10ChunkReaderChild(CXML10ChunkReader* parent, xmlNodePtr element) : CXML10ChunkReader(parent, element) {}
};
