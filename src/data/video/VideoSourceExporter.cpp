/*
 * Writes video views and their sources as XML and reads them back into a block. On export,
 * VisitView adds a View element under m_parent and remembers it, VisitSource hangs Source elements
 * below it, and EndView forgets it, so the calls have to come in that order. ReadVideoSources
 * walks the same two levels and skips a View without a Name and a Source without a FileName.
 */
#include "data/video/VideoSourceExporter.h"

#include <cstdio>

#include "core/xml/XmlAttribute.h"
#include "data/files/XMLImpExp.h"
#include "data/files/XmlDocument.h"
#include "data/markers/Marker.h"

namespace {

bool IsElement(xmlNodePtr node, const char* name)
{
    // Sibling lists also hold text and comment nodes, such as the white space between tags; the
    // type test drops them.
    return node && node->type == XML_ELEMENT_NODE && XmlNodeNameEquals(node, name);
}

}  // namespace

void CVideoSourceExporter::VisitView(CVideoView* view)
{
    m_viewElement = AddXmlChild(m_parent, "View");
    SetXmlAttribute(m_viewElement, "Name", view->GetName());
}

void CVideoSourceExporter::VisitSource(CVideoSource* source)
{
    // Outside VisitView and EndView there is no element to hang the source under, so it is left
    // out.
    if (!m_viewElement) return;
    xmlNodePtr element = AddXmlChild(m_viewElement, "Source");
    SetXmlAttribute(element, "FileName", source->GetFileName());
    double origin = 0;
    if (source->GetTimeOrigin()->GetTime(origin)) {
        // %f writes six decimals, so 1.5 is stored as 1.500000. Without a time origin the
        // attribute is omitted.
        char text[64];
        std::snprintf(text, sizeof text, "%f", origin);
        SetXmlAttribute(element, "TimeOrigin", text);
    }
}

void CVideoSourceExporter::EndView(CVideoView*)
{
    m_viewElement = nullptr;
}

void ReadVideoSources(xmlNodePtr videos, CVideoBlock* block)
{
    if (!videos || !block) return;
    for (xmlNodePtr viewElement = videos->children; viewElement; viewElement = viewElement->next) {
        if (!IsElement(viewElement, "View")) continue;
        CXmlAttribute name(viewElement, "Name");
        if (!name.IsPresent()) continue;
        CVideoView* view = block->AddView(name.GetText());
        for (xmlNodePtr element = viewElement->children; element; element = element->next) {
            if (!IsElement(element, "Source")) continue;
            CXmlAttribute fileName(element, "FileName");
            if (!fileName.IsPresent()) continue;
            auto source = std::make_unique<CVideoSource>();
            source->SetFileName(fileName.GetText());
            source->GetTimeOrigin()->SetTime(CXmlAttribute(element, "TimeOrigin").GetDouble(0.0));
            view->AddSource(std::move(source));
        }
    }
}
