/*
 * Finds the project profiles in a folder and keeps the list for later callers. ScanProfiles goes
 * through the subfolders and lets ReadProfile turn each usable one into a record. GetProfileList
 * scans once, with folder and locale from the preferences, and returns the same list until
 * ForgetProfileList. IsSingleIntegerFormat stands apart and checks a printf format.
 */
#include "host/projects/Profiles.h"

#include <cwchar>
#include <cwctype>

#include <libxml/tree.h>

#include "core/tpath.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlFile.h"
#include "core/prefs/PrefAccess.h"

namespace {

CProfileList* g_profiles = nullptr;

// The record of one profile folder, or none when its profile file is
// missing, unreadable, of another kind or has no "Name".
std::unique_ptr<CProfileInfo> ReadProfile(const tstring& folder, const tstring& entry, const tstring& locale)
{
    // With a locale the file is folder\entry\locale\Analysis\Profile.xml; an empty one drops that
    // step.
    tpath file(folder);
    file.Append(entry);
    if (!locale.empty()) file.Append(locale);
    file.Append(L"Analysis");
    file.Append(L"Profile.xml");
    xmlDocPtr doc = LoadXmlFile(file.GetString());
    if (!doc) return nullptr;
    std::unique_ptr<CProfileInfo> info;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (root && xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>("Profile")) == 0) {
        CXmlAttribute name(root, "Name");
        if (name.IsPresent()) {
            info = std::make_unique<CProfileInfo>();
            info->folder = entry;
            info->name = name.GetText();
            CXmlAttribute defaultName(root, "PrjDefName");
            if (defaultName.IsPresent()) info->defaultName = defaultName.GetText();
        }
    }
    xmlFreeDoc(doc);
    return info;
}

} // namespace

CProfileList ScanProfiles(const tstring& folder, const tstring& locale)
{
    CProfileList list;
    if (folder.empty()) return list;
    tpath_list entries;
    tpath(folder).FindEntries(L"*", entries, true, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY);
    for (const tpath& entry : entries) {
        const tstring name = entry.GetString();
        if (name == L"." || name == L"..") continue;
        if (!tpath(folder, name).IsFolder()) continue;
        if (std::unique_ptr<CProfileInfo> info = ReadProfile(folder, name, locale)) list.push_back(std::move(info));
    }
    return list;
}

const CProfileList& GetProfileList()
{
    if (!g_profiles)
        g_profiles = new CProfileList(ScanProfiles(ReadPrefText(L"DirectoriesProfileFolder"), ReadPrefText(L"Locale")));
    return *g_profiles;
}

// Ends the life of the list, so references from GetProfileList must not be used past this; the
// next GetProfileList scans again.
void ForgetProfileList()
{
    if (!g_profiles) return;
    delete g_profiles;
    g_profiles = nullptr;
}

// Accepts a format that consumes exactly one int: "Project %03d" and "100%% %d" pass, while "%d
// %d", "%s", "%ld" and "%.2d" do not.
bool IsSingleIntegerFormat(const tstring& format)
{
    int fields = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') continue;
        if (++i < format.size() && format[i] == L'%') continue;
        while (i < format.size() && wcschr(L"-+ #0", format[i])) ++i;
        while (i < format.size() && iswdigit(format[i])) ++i;
        // A percent sign at the very end has no conversion and fails as well.
        if (i >= format.size() || (format[i] != L'd' && format[i] != L'i')) return false;
        ++fields;
    }
    return fields == 1;
}
