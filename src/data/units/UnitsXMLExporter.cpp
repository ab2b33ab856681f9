#include "data/UnitsXMLExporter.h"

#include <libxml/globals.h>
#include <libxml/tree.h>

#include <memory>

#include "core/TextConversion.h"
#include "data/UnitsXMLExportVisitor.h"

namespace {

void FreeDocument(xmlDocPtr document)
{
    xmlFreeDoc(document);
}

// The library's indentation switch, on for one save.
class ScopedTreeIndentation {
public:
    ScopedTreeIndentation() : m_previous(xmlIndentTreeOutput) { xmlIndentTreeOutput = 1; }
    ~ScopedTreeIndentation() { xmlIndentTreeOutput = m_previous; }
    ScopedTreeIndentation(const ScopedTreeIndentation&) = delete;
    ScopedTreeIndentation& operator=(const ScopedTreeIndentation&) = delete;

private:
    int m_previous;
};

} // namespace

bool CUnitsXMLExporter::Export(const wchar_t* path)
{
    if (!path) return false;
    std::unique_ptr<xmlDoc, decltype(&FreeDocument)> document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")),
                                                              &FreeDocument);
    if (!document) return false;
    xmlNodePtr root = xmlNewDocNode(document.get(), nullptr, reinterpret_cast<const xmlChar*>("Quantities"), nullptr);
    if (!root) return false;
    xmlDocSetRootElement(document.get(), root);
    if (m_source) {
        CUnitsXMLExportVisitor visitor(root);
        m_source->EnumQuantities(&visitor);
    }
    ScopedTreeIndentation indentation;
    return xmlSaveFormatFileEnc(ToUtf8(path).c_str(), document.get(), "utf-8", 1) >= 0;
}
