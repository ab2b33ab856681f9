#pragma once
// The XML back end's writers: one element per chunk, its values as
// attributes, its children as child elements.

#include <libxml/tree.h>

#include <memory>
#include <vector>

#include "core/chunks/ChunkWriter.h"

class CXML10ChunkWriter : public CChunkWriter {
public:
    IChunkWriter* CreateChild(const char* name) override;
    IChunkWriter* CreateChildById(int id) override;
    void WriteDouble(const char* key, double value) override;
    void WriteSize(const char* key, const SIZE& value) override;
    void WritePoint(const char* key, const POINT& value) override;
    void WriteFont(const char* key, const LOGFONTW& value) override;
    void WriteFloat(const char* key, float value) override;
    void WriteColor(const char* key, COLORREF value) override;
    void WriteRect(const char* key, const RECT& value) override;
    void WriteBool(const char* key, bool value) override;
    void WriteInt(const char* key, int value) override;
    void WriteNarrowText(const char* key, const std::string& value) override;
    void WriteWideText(const char* key, const tstring& value) override;

    ~CXML10ChunkWriter() override;
    // The element this writer's values go to.
    virtual xmlNodePtr GetNode() = 0;

protected:
    explicit CXML10ChunkWriter(CXML10ChunkWriter* parent) : m_parent(parent) {}
    // Makes the element of a new child chunk.
    virtual xmlNodePtr NewChildElement(const char* name);
    // Called on the writer at the top of the tree whenever anything changes.
    virtual void OnChanged() {}

private:
    void MarkChanged();

    CXML10ChunkWriter* m_parent;                               // not owned
    std::vector<std::unique_ptr<CXML10ChunkWriter>> m_children;
};

// The document of one file. It is saved when the root is released, unless
// Save was called and nothing changed after it; a save that fails on
// release is reported through the chunk-file failure handler (ChunkFile.h).
class CXML10ChunkWriterRoot : public CXML10ChunkWriter {
public:
    explicit CXML10ChunkWriterRoot(const tstring& path);
    ~CXML10ChunkWriterRoot() override;

    bool IsValid() override { return m_doc != nullptr; }
    // The top chunk's element; null before the first CreateChild.
    xmlNodePtr GetNode() override;

    // Writes the document to its file now. False when it could not be
    // written or holds no top chunk (GetSaveError says why); the previous
    // file is then intact.
    bool Save();
    const tstring& GetSaveError() const { return m_saveError; }
    const tstring& GetPath() const { return m_path; }

protected:
    xmlNodePtr NewChildElement(const char* name) override;
    void OnChanged() override { m_savePending = true; }

private:
    tstring m_path;
    xmlDocPtr m_doc;
    std::vector<xmlNodePtr> m_replacedTops;   // kept until the document goes: old writers still point at them
    bool m_savePending = true;
    tstring m_saveError;
};

// A writer over an element of a document someone else owns; releasing it
// never touches the element.
class CXML10ChunkWriterChild : public CXML10ChunkWriter {
public:
    CXML10ChunkWriterChild(CXML10ChunkWriter* parent, xmlNodePtr element) : CXML10ChunkWriter(parent), m_element(element) {}
    xmlNodePtr GetNode() override { return m_element; }

private:
    xmlNodePtr m_element;   // not owned
};
