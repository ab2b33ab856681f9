/*
 * Fills a profile from its XML file. The document is loaded and checked for a named "Profile"
 * element before the profile is touched, so a file refused at either step leaves it as it was.
 * Each named "Profile" element is then walked child by child: rules go to the rule reader, data
 * views are built as trees of groups and component classes, and what remains is tried as group
 * names for the profile's kind. Element names match in any case, and elements that are not
 * recognised are skipped. The document is freed on each return path after loading.
 */
#include "markers/profile/ProfileFile.h"

#include <libxml/tree.h>

#include <cstring>

#include "core/TextConversion.h"
#include "core/tpath.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlFile.h"
#include "markers/profile/Profile.h"
#include "markers/profile/ProfileDataView.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeRule.h"

namespace {

bool IsElement(xmlNodePtr node)
{
    // The type test matters because libxml2 gives text and comment nodes names too ("text",
    // "comment"), which must not pass for elements.
    return node && node->type == XML_ELEMENT_NODE && node->name;
}

bool IsNamed(xmlNodePtr node, const char* name)
{
    return IsElement(node) && _stricmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

void ReadMode(xmlNodePtr element, CProfileComponentClass& type)
{
    CXmlAttribute id(element, "Id");
    // Without an id the mode could not be looked up, so it is left out altogether.
    if (!id.IsPresent()) return;
    CProfileComponentClass::CMode* mode = type.AddMode(id.GetTextA());
    CXmlAttribute name(element, "Name");
    mode->SetName(name.IsPresent() ? name.GetText() : tstring());
    // Attributes other than the id and the name become settings under their own names, stored as
    // text. A new setting therefore needs no change here, only a reader that asks for its key.
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        const char* key = reinterpret_cast<const char*>(attribute->name);
        if (!key || _stricmp(key, "Id") == 0 || _stricmp(key, "Name") == 0) continue;
        CXmlAttribute value(element, attribute->name);
        mode->SetValue(key, value.GetTextA());
    }
}

void ReadComponentClasses(xmlNodePtr element, CProfileDataView& view)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (!IsNamed(child, "ComponentClass")) continue;
        // A repeated id keeps the first class; the repeat's modes are dropped.
        CProfileComponentClass* type = view.AddComponentClass(CXmlAttribute(child, "Id").GetTextA());
        if (!type) continue;
        for (xmlNodePtr modes = child->children; modes; modes = modes->next) {
            if (!IsNamed(modes, "Modes")) continue;
            for (xmlNodePtr mode = modes->children; mode; mode = mode->next)
                if (IsNamed(mode, "Mode")) ReadMode(mode, *type);
            // The default sits on the "Modes" element, not on a mode. With several such elements
            // in one class their modes add up, and each "Default" present is set in turn.
            CXmlAttribute defaultMode(modes, "Default");
            if (defaultMode.IsPresent()) type->SetDefaultModeId(defaultMode.GetTextA());
        }
    }
}

// The children of a data view or of a group; current is none directly under
// the view.
void ReadDataViewContent(xmlNodePtr parent, CProfileDataView& view, CProfileDataGroup* current)
{
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (IsNamed(child, "ComponentClasses")) {
            // Classes belong to the view at whatever depth they stand; the group around them plays
            // no part.
            ReadComponentClasses(child, view);
        } else if (IsNamed(child, "Group")) {
            CXmlAttribute rule(child, "Rule");
            // A group without a rule is skipped together with everything nested in it.
            if (!rule.IsPresent()) continue;
            // Only one group can be the root: a second one directly under the view replaces the
            // first and its whole tree. Nested groups are added side by side.
            CProfileDataGroup* group = current ? current->AddChild(rule.GetText()) : view.SetRootGroup(rule.GetText());
            CXmlAttribute detail(child, "Detail");
            if (detail.IsPresent()) group->SetDetail(detail.GetText());
            ReadDataViewContent(child, view, group);
        }
    }
}

void ReadDataViews(xmlNodePtr element, CProfile& profile)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (!IsNamed(child, "DataView")) continue;
        CXmlAttribute title(child, "Title");
        // A view without a title is not created, and its content is not read.
        if (!title.IsPresent()) continue;
        ReadDataViewContent(child, *profile.AddDataView(title.GetText()), nullptr);
    }
}

void ReadGroupName(xmlNodePtr element, const char* attribute, ProfileGroup which, CProfile& profile)
{
    CXmlAttribute name(element, attribute);
    // A missing attribute keeps the name the profile already has; one that is present but empty is
    // still passed on.
    if (name.IsPresent()) profile.SetGroupName(which, name.GetText());
}

// The group-name elements a profile of that kind reads; the others are
// ignored.
void ReadGroupNames(xmlNodePtr element, CProfile& profile)
{
    // The kind must match exactly, while the element names match in any case. A "DragGroups"
    // element in a circuit profile thus changes nothing.
    const tstring kind = profile.GetTypeName();
    if ((kind == L"Circuit" && IsNamed(element, "CircuitGroups")) || (kind == L"Rally" && IsNamed(element, "RallyGroups"))) {
        ReadGroupName(element, "Markers", ProfileGroup::Markers, profile);
        ReadGroupName(element, "Ranges", ProfileGroup::Ranges, profile);
    } else if (kind == L"Drag" && IsNamed(element, "DragGroups")) {
        ReadGroupName(element, "Runs", ProfileGroup::Runs, profile);
        ReadGroupName(element, "Splits", ProfileGroup::Splits, profile);
    } else if (kind == L"Engine" && IsNamed(element, "EngineGroups")) {
        ReadGroupName(element, "Ranges", ProfileGroup::Ranges, profile);
    }
}

void ReadProfileElement(xmlNodePtr element, CProfile& profile, tstring* warnings)
{
    // Children are handled in file order, so group names that stand after the rules are set only
    // once those rules have been read.
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (!IsElement(child)) continue;
        if (IsNamed(child, "Rules")) {
            ReadRules(child, *profile.GetRangeRules(), *profile.GetMarkerRules(), &profile, warnings);
        } else if (IsNamed(child, "DataViews")) {
            ReadDataViews(child, profile);
        } else {
            ReadGroupNames(child, profile);
        }
    }
}

bool HasNamedProfile(xmlNodePtr root)
{
    // Starts at the root and goes on through its siblings, the same walk as the reading loop in
    // ReadProfileFile, so a file that passes has at least one element to read.
    for (xmlNodePtr node = root; node; node = node->next)
        if (IsNamed(node, "Profile") && CXmlAttribute(node, "Name").IsPresent()) return true;
    return false;
}

} // namespace

bool ReadProfileFile(const tstring& path, CProfile& profile, tstring* error, tstring* warnings)
{
    tstring message;
    xmlDocPtr document = LoadXmlFile(path, &message);
    if (!document) {
        // The loader's own message is preferred; the general one fills in when it gave none.
        if (error) *error = message.empty() ? L"The profile file " + path + L" cannot be read." : message;
        return false;
    }
    xmlNodePtr root = xmlDocGetRootElement(document);
    if (!HasNamedProfile(root)) {
        xmlFreeDoc(document);
        if (error) *error = L"The profile file " + path + L" has no \"Profile\" element with a \"Name\".";
        return false;
    }
    for (xmlNodePtr node = root; node; node = node->next) {
        if (!IsNamed(node, "Profile")) continue;
        CXmlAttribute name(node, "Name");
        if (!name.IsPresent()) continue;
        // With several named profiles in the file the last name stands, while the rules and data
        // views of all of them go into the same profile.
        profile.SetName(name.GetText());
        ReadProfileElement(node, profile, warnings);
    }
    xmlFreeDoc(document);
    return true;
}

tstring MakeProfileFilePath(const tstring& profilesFolder, const tstring& kind, const tstring& locale)
{
    tpath path(profilesFolder);
    // Empty parts are left out: kind "Drag" with no locale appends "Drag", "Analysis" and
    // "Profile.xml" to the folder.
    for (const tstring& part : {kind, locale, tstring(L"Analysis"), tstring(L"Profile.xml")})
        if (!part.empty()) path.Append(part);
    return path.GetString();
}
