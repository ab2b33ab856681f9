#include "data/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <vector>

#include "data/FileHandle.h"
#include "data/ReplacingFile.h"

namespace {

// XML files of the data model are small; anything beyond this is refused
// rather than read into memory.
constexpr uint64_t kMaxXmlFileSize = 256ull * 1024 * 1024;

}  // namespace

bool CXmlDocument::CreateNew()
{
    Reset();
    m_document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    return m_document != nullptr;
}

bool CXmlDocument::Load(const std::wstring& path)
{
    Reset();
    CFileHandle file;
    uint64_t size = 0;
    if (!file.OpenForReading(path) || !file.GetSize(size) || size > kMaxXmlFileSize) return false;
    std::vector<char> bytes(static_cast<size_t>(size));
    if (size > 0 && !file.Read(bytes.data(), static_cast<uint32_t>(size))) return false;
    m_document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (m_document && !xmlDocGetRootElement(m_document)) Reset();
    return m_document != nullptr;
}

std::string CXmlDocument::Format() const
{
    if (!m_document) return {};
    xmlChar* text = nullptr;
    int size = 0;
    // The indentation switch is process-wide: restore it after use.
    const int previousIndent = xmlIndentTreeOutput;
    xmlIndentTreeOutput = 1;
    xmlDocDumpFormatMemoryEnc(m_document, &text, &size, "utf-8", 1);
    xmlIndentTreeOutput = previousIndent;
    std::string result;
    if (text) {
        result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        xmlFree(text);
    }
    return result;
}

bool CXmlDocument::Save(const std::wstring& path) const
{
    const std::string text = Format();
    return !text.empty() && WriteFileReplacing(path, text);
}

xmlNodePtr CXmlDocument::CreateRoot(const char* name)
{
    if (!m_document) return nullptr;
    xmlNodePtr root = xmlNewDocNode(m_document, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
    if (!root) return nullptr;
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
    return parent ? xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr) : nullptr;
}
