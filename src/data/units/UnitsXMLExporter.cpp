/*
 * Builds an XML document with a Quantities root and saves it as UTF-8. The source manager, if one
 * is set, is walked by an export visitor that hangs its elements under the root; without one, the
 * document keeps an empty root.
 */
#include "data/units/UnitsXMLExporter.h"

#include <libxml/tree.h>

#include <memory>

#include "core/xml/XmlFile.h"
#include "data/units/UnitsXMLExportVisitor.h"

namespace {

void FreeDocument(xmlDocPtr document)
{
    xmlFreeDoc(document);
}

} // namespace

bool CUnitsXMLExporter::Export(const wchar_t* path)
{
    if (!path) return false;
    std::unique_ptr<xmlDoc, decltype(&FreeDocument)> document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")),
                                                              &FreeDocument);
    if (!document) return false;
    xmlNodePtr root = xmlNewDocNode(document.get(), nullptr, reinterpret_cast<const xmlChar*>("Quantities"), nullptr);
    if (!root) return false;
    // From here the document owns the root, so freeing the document frees the whole tree.
    xmlDocSetRootElement(document.get(), root);
    if (m_source) {
        CUnitsXMLExportVisitor visitor(root);
        m_source->EnumQuantities(&visitor);
    }
    return SaveXmlFile(document.get(), path, "utf-8");
}
