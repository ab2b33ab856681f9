/*
 * Keeps a data view in memory: a tree of rule groups, and component classes whose modes hold their
 * settings as text. A setting is parsed only when one of the typed readers asks for it. Each
 * reader returns false and leaves the caller's variable alone when the key is missing or the text
 * does not parse, so a caller can preset its default. A mode is looked up from the view through
 * its class, with the class's default mode as an optional fallback.
 */
#include "markers/profile/ProfileDataView.h"

#include <cstdio>
#include <cstring>

#include "core/TextConversion.h"

CProfileDataGroup* CProfileDataGroup::AddChild(const tstring& rule)
{
    // The vector of pointers may grow, but the group itself stays where it is, so the returned
    // pointer outlives later additions.
    m_children.push_back(std::make_unique<CProfileDataGroup>(rule));
    return m_children.back().get();
}

const std::string* CProfileComponentClass::CMode::Find(const char* key) const
{
    if (!key) return nullptr;
    auto it = m_settings.find(key);
    return it == m_settings.end() ? nullptr : &it->second;
}

bool CProfileComponentClass::CMode::ReadFloat(const char* key, float& value)
{
    const std::string* text = Find(key);
    float parsed = 0;
    // Text after the number is ignored: "1.5 mm" reads as 1.5.
    if (!text || std::sscanf(text->c_str(), "%f", &parsed) != 1) return false;
    value = parsed;
    return true;
}

bool CProfileComponentClass::CMode::ReadDouble(const char* key, double& value)
{
    float parsed = 0;
    if (!ReadFloat(key, parsed)) return false;
    // The number was parsed as a float, so the result has float precision only.
    value = parsed;
    return true;
}

bool CProfileComponentClass::CMode::ReadSize(const char* key, SIZE& value)
{
    const std::string* text = Find(key);
    long cx = 0, cy = 0;
    if (!text || std::sscanf(text->c_str(), "%ld,%ld", &cx, &cy) != 2) return false;
    value.cx = cx;
    value.cy = cy;
    return true;
}

bool CProfileComponentClass::CMode::ReadPoint(const char* key, POINT& value)
{
    SIZE size{};
    // Shares ReadSize's "x,y" form: "10,20" gives x 10 and y 20.
    if (!ReadSize(key, size)) return false;
    value.x = size.cx;
    value.y = size.cy;
    return true;
}

bool CProfileComponentClass::CMode::ReadColor(const char* key, COLORREF& value)
{
    const std::string* text = Find(key);
    int red = 0, green = 0, blue = 0;
    if (!text || std::sscanf(text->c_str(), "%d,%d,%d", &red, &green, &blue) != 3) return false;
    // Only the low eight bits of each part count: 256 becomes 0 and -1 becomes 255.
    value = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    return true;
}

bool CProfileComponentClass::CMode::ReadRect(const char* key, RECT& value)
{
    const std::string* text = Find(key);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!text || std::sscanf(text->c_str(), "%i,%i,%i,%i", &left, &top, &right, &bottom) != 4) return false;
    value = RECT{left, top, right, bottom};
    return true;
}

bool CProfileComponentClass::CMode::ReadBool(const char* key, bool& value)
{
    int parsed = 0;
    if (!ReadInt(key, parsed)) return false;
    // Any non-zero number is true. The word "true" holds no number, so ReadInt fails and value
    // stays as it was.
    value = parsed != 0;
    return true;
}

bool CProfileComponentClass::CMode::ReadInt(const char* key, int& value)
{
    const std::string* text = Find(key);
    int parsed = 0;
    // %i takes the base from the prefix: "0x10" reads as 16 and "010" as 8. ReadRect reads its
    // four numbers the same way.
    if (!text || std::sscanf(text->c_str(), "%i", &parsed) != 1) return false;
    value = parsed;
    return true;
}

bool CProfileComponentClass::CMode::ReadNarrowText(const char* key, std::string& value, bool)
{
    // An empty value is found whatever the caller asked for.
    const std::string* text = Find(key);
    if (!text) return false;
    value = *text;
    return true;
}

bool CProfileComponentClass::CMode::ReadWideText(const char* key, tstring& value, bool)
{
    const std::string* text = Find(key);
    if (!text) return false;
    value = FromUtf8(*text);
    return true;
}

// Ids are not checked for repeats; with two equal ones FindMode returns the mode added first.
CProfileComponentClass::CMode* CProfileComponentClass::AddMode(const std::string& id)
{
    m_modes.push_back(std::make_unique<CMode>(id));
    return m_modes.back().get();
}

CProfileComponentClass::CMode* CProfileComponentClass::FindMode(const char* id) const
{
    if (!id) return nullptr;
    for (const auto& mode : m_modes)
        if (_stricmp(mode->GetModeId().c_str(), id) == 0) return mode.get();
    return nullptr;
}

CProfileComponentClass* CProfileDataView::AddComponentClass(const std::string& id)
{
    // Inserts an empty slot only when the id is new, so a repeat returns null and leaves the
    // existing class untouched.
    auto [it, added] = m_classes.try_emplace(id);
    if (!added) return nullptr;
    it->second = std::make_unique<CProfileComponentClass>(id);
    return it->second.get();
}

CProfileComponentClass* CProfileDataView::GetComponentClass(const std::string& id) const
{
    auto it = m_classes.find(id);
    return it == m_classes.end() ? nullptr : it->second.get();
}

CProfileDataGroup* CProfileDataView::SetRootGroup(const tstring& rule)
{
    // Destroys an earlier root with all its children; pointers into the old tree become invalid.
    m_root = std::make_unique<CProfileDataGroup>(rule);
    return m_root.get();
}

// modeId is input and output: when the default mode steps in, it receives that mode's id. On a
// direct match it keeps the caller's spelling, which may differ in case.
CProfileComponentClass::CMode* CProfileComponentClass::ResolveMode(std::string& modeId, bool useDefault) const
{
    if (CMode* mode = FindMode(modeId.c_str())) return mode;
    if (!useDefault) return nullptr;
    CMode* mode = GetDefaultMode();
    if (mode) modeId = mode->GetModeId();
    return mode;
}

CProfileComponentClass::CMode* CProfileDataView::FindComponentMode(const std::string& typeName, std::string& modeId,
                                                                   bool useDefault) const
{
    CProfileComponentClass* type = GetComponentClass(typeName);
    return type ? type->ResolveMode(modeId, useDefault) : nullptr;
}
