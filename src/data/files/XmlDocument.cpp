/*
 * Owns one libxml2 document. CreateNew and Load free the held document before they set another,
 * CreateRoot and AddXmlChild build the tree, and Save and GetText write it as UTF-8.
 */
#include "data/files/XmlDocument.h"

#include "core/xml/XmlFile.h"

bool CXmlDocument::CreateNew()
{
    Reset();
    m_document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    return m_document != nullptr;
}

bool CXmlDocument::Load(const std::wstring& path, std::wstring* error)
{
    Reset();
    tstring reason;
    m_document = LoadXmlFile(path, &reason);
    if (error) *error = reason;
    // A document without a root counts as a failed load, so callers can use the root unchecked.
    if (m_document && !xmlDocGetRootElement(m_document)) Reset();
    return m_document != nullptr;
}

bool CXmlDocument::Save(const std::wstring& path) const
{
    return SaveXmlFile(m_document, path, "utf-8");
}

bool CXmlDocument::GetText(std::string& text) const
{
    return m_document && XmlDocumentText(m_document, "utf-8", text);
}

xmlNodePtr CXmlDocument::CreateRoot(const char* name)
{
    if (!m_document) return nullptr;
    xmlNodePtr root = xmlNewDocNode(m_document, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
    if (!root) return nullptr;
    // libxml2 unlinks the former root and returns it, leaving it to the caller to free.
    xmlNodePtr old = xmlDocSetRootElement(m_document, root);
    if (old) xmlFreeNode(old);
    return root;
}

void CXmlDocument::Reset()
{
    if (m_document) {
        xmlFreeDoc(m_document);
        m_document = nullptr;
    }
}

xmlNodePtr AddXmlChild(xmlNodePtr parent, const char* name)
{
    // A null parent gives a null child, so nested calls need no check between them.
    return parent ? xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr) : nullptr;
}
