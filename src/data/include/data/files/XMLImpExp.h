#pragma once
// Common ground of the XML readers and writers of the data files.

#include <libxml/tree.h>

#include <vector>

// The elements a writer is inside of; the top one receives new children.
class CXMLImpExp {
public:
    CXMLImpExp() = default;
    ~CXMLImpExp() { m_elements.clear(); }
    CXMLImpExp(const CXMLImpExp&) = delete;
    CXMLImpExp& operator=(const CXMLImpExp&) = delete;

    void Push(xmlNodePtr element) { m_elements.push_back(element); }
    // Ignored when empty.
    void Pop()
    {
        if (!m_elements.empty()) m_elements.pop_back();
    }
    // Null when empty.
    xmlNodePtr Top() const { return m_elements.empty() ? nullptr : m_elements.back(); }
    bool IsEmpty() const { return m_elements.empty(); }

private:
    std::vector<xmlNodePtr> m_elements;   // not owned
};

// The element's name equals the ASCII name, letter case ignored. The node
// type is not looked at.
bool XmlNodeNameEquals(const xmlNode* node, const char* name);
