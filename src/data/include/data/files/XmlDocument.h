#pragma once
// An owned libxml2 document of the data model's XML files, loaded and saved
// through the shared XML file functions (wide paths, no network, saved
// through a temporary file).

#include <libxml/tree.h>

#include <string>

class CXmlDocument {
public:
    CXmlDocument() = default;
    explicit CXmlDocument(xmlDocPtr document) : m_document(document) {}
    ~CXmlDocument() { Reset(); }
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // A new empty document of XML version "1.0".
    bool CreateNew();
    // Parses the file; false (and no document) when it cannot be read or
    // parsed, with what was wrong in the error when one is given. No network
    // access, no external entities.
    bool Load(const std::wstring& path, std::wstring* error = nullptr);
    // Formatted and indented, UTF-8 ("utf-8" in the declaration); true only
    // when the whole file was written.
    bool Save(const std::wstring& path) const;
    // The text Save writes; false without a document.
    bool GetText(std::string& text) const;

    xmlDocPtr Get() const { return m_document; }
    xmlNodePtr GetRoot() const { return m_document ? xmlDocGetRootElement(m_document) : nullptr; }
    // Creates the root element (replacing any).
    xmlNodePtr CreateRoot(const char* name);
    void Reset();

private:
    xmlDocPtr m_document = nullptr;
};

// A new child element of the parent.
xmlNodePtr AddXmlChild(xmlNodePtr parent, const char* name);
