/*
 * Keeps the reference-lap choice, an on/off flag and a list of channel names, in a small XML file:
 * a root with an Enabled attribute and, under Channels, one Channel element per name with the name
 * in Id. Load and Save mirror this layout, so a change to one needs the other.
 */
#include "analysis/reflap/RefLapSettings.h"

#include <libxml/tree.h>

#include "core/TextConversion.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlFile.h"

namespace {

bool IsElement(xmlNodePtr node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

} // namespace

// Clears the old values first, so that a failed load leaves the defaults: off and no channels.
// True means that the file was parsed, not that it held settings.
bool RefLapSettings::Load(const tstring& path)
{
    enabled = false;
    channels.clear();
    xmlDocPtr doc = path.empty() ? nullptr : LoadXmlFile(path);
    if (!doc) return false;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (root) {
        // "t", "T" or "1" at the start reads as on.
        const CXmlAttribute flag(root, "Enabled");
        const char first = flag.GetTextA()[0];
        enabled = first == 't' || first == 'T' || first == '1';
        for (xmlNodePtr list = root->children; list; list = list->next) {
            if (!IsElement(list, "Channels")) continue;
            for (xmlNodePtr channel = list->children; channel; channel = channel->next) {
                if (!IsElement(channel, "Channel")) continue;
                CXmlAttribute id(channel, "Id");
                // A Channel element without an Id is passed over.
                if (id.IsPresent()) channels.push_back(id.GetText());
            }
        }
    }
    xmlFreeDoc(doc);
    return true;
}

bool RefLapSettings::Save(const tstring& path) const
{
    if (path.empty()) return false;
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) return false;
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "RefLap", nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNewProp(root, BAD_CAST "Enabled", BAD_CAST(enabled ? "1" : "0"));
    xmlNodePtr list = xmlNewChild(root, nullptr, BAD_CAST "Channels", nullptr);
    for (const tstring& name : channels) {
        xmlNodePtr channel = xmlNewChild(list, nullptr, BAD_CAST "Channel", nullptr);
        xmlNewProp(channel, BAD_CAST "Id", BAD_CAST MakeXmlText(ToUtf8(name).c_str()).c_str());
    }
    const bool saved = SaveXmlFile(doc, path, "utf-8");
    xmlFreeDoc(doc);
    return saved;
}
