/*
 * Stores bool, int, float and string values by name, each in an attribute object of the class for
 * its kind. The typed getters and setters, like Read and Write with their keys, end in the Get and
 * Set templates, which match the stored object against the wanted class by dynamic_cast.
 * Attributes are created on the first write and given the map's owner, which NotifyOwner tells of
 * a change by name.
 */
#include "tracks/TrackAttributes.h"

#include <type_traits>

#include "tracks/Track.h"
#include "tracks/TrackStrings.h"

void CTrackAttribute::NotifyOwner()
{
    if (m_owner) m_owner->OnAttributeChanged(m_name.c_str());
}

bool ReadAttributeValue(IChunkReader* reader, const char* key, tstring& value) { return reader->ReadTString(key, value, true); }

tstring CTrackStringAttribute::GetValueText() const { return m_value; }
// Rounds only the text: 1.239 shows as 1.24 while m_value keeps its precision.
tstring CTrackFloatAttribute::GetValueText() const { return FormatString(L"%.2f", m_value); }
tstring CTrackIntAttribute::GetValueText() const { return FormatString(L"%i", m_value); }
tstring CTrackBoolAttribute::GetValueText() const { return LoadResourceString(m_value ? IDS_TRACK_TRUE : IDS_TRACK_FALSE); }

namespace {

// The attribute class that holds each kind of value.
template <class T>
struct KindOf;
// The primary template has no body, so a key of another value type fails to compile.
template <>
struct KindOf<bool> {
    using Attribute = CTrackBoolAttribute;
};
template <>
struct KindOf<int> {
    using Attribute = CTrackIntAttribute;
};
template <>
struct KindOf<float> {
    using Attribute = CTrackFloatAttribute;
};
template <>
struct KindOf<const wchar_t*> {
    using Attribute = CTrackStringAttribute;
};

}  // namespace

void CTrackAttributeMap::CopyFrom(const CTrackAttributeMap& other)
{
    // Copying onto itself would clear the source before the loop reads it.
    if (&other == this) return;
    m_attributes.clear();
    // Each clone is given this map's owner, not the source's.
    for (const auto& [name, attribute] : other.m_attributes) m_attributes[name].reset(attribute->Clone(m_owner));
}

CTrackAttribute* CTrackAttributeMap::Find(const char* name) const
{
    const auto it = m_attributes.find(name);
    return it == m_attributes.end() ? nullptr : it->second.get();
}

// Null stands for both a missing name and an attribute of another class.
template <class Attribute>
Attribute* CTrackAttributeMap::FindKind(const char* name) const
{
    return dynamic_cast<Attribute*>(Find(name));
}

template <class Attribute, class T>
void CTrackAttributeMap::Set(const char* name, const T& value)
{
    // Indexing inserts an empty slot for a new name, filled on the next line. An existing
    // attribute of another class stays as it is and the write is dropped.
    std::unique_ptr<CTrackAttribute>& slot = m_attributes[name];
    if (!slot) slot = std::make_unique<Attribute>(name, m_owner);
    if (auto* attribute = dynamic_cast<Attribute*>(slot.get())) attribute->SetValue(value);
}

// Leaves value untouched on failure, which Read relies on to return key.initial.
template <class Attribute, class T>
bool CTrackAttributeMap::Get(const char* name, T& value) const
{
    const auto* attribute = FindKind<Attribute>(name);
    if (!attribute) return false;
    // A string comes out as a bare pointer, not a copy, so it must not be kept past a change to
    // the attribute.
    if constexpr (std::is_same_v<T, const wchar_t*>)
        value = attribute->GetValue().c_str();
    else
        value = attribute->GetValue();
    return true;
}

bool CTrackAttributeMap::GetBool(const char* name, bool& value) const { return Get<CTrackBoolAttribute>(name, value); }
bool CTrackAttributeMap::GetInt(const char* name, int& value) const { return Get<CTrackIntAttribute>(name, value); }
bool CTrackAttributeMap::GetFloat(const char* name, float& value) const { return Get<CTrackFloatAttribute>(name, value); }
bool CTrackAttributeMap::GetString(const char* name, const wchar_t*& value) const
{
    return Get<CTrackStringAttribute>(name, value);
}

template <class T>
T CTrackAttributeMap::Read(const CTrackAttributeKey<T>& key) const
{
    T value = key.initial;
    Get<typename KindOf<T>::Attribute>(key.name, value);
    return value;
}

template <class T>
void CTrackAttributeMap::Write(const CTrackAttributeKey<T>& key, T value)
{
    Set<typename KindOf<T>::Attribute>(key.name, value);
}

// The template bodies are in this source file, so other files can link only against the value
// types instantiated here; a new one needs a KindOf entry and its own two lines.
template bool CTrackAttributeMap::Read(const CTrackAttributeKey<bool>&) const;
template int CTrackAttributeMap::Read(const CTrackAttributeKey<int>&) const;
template float CTrackAttributeMap::Read(const CTrackAttributeKey<float>&) const;
template const wchar_t* CTrackAttributeMap::Read(const CTrackAttributeKey<const wchar_t*>&) const;
template void CTrackAttributeMap::Write(const CTrackAttributeKey<bool>&, bool);
template void CTrackAttributeMap::Write(const CTrackAttributeKey<int>&, int);
template void CTrackAttributeMap::Write(const CTrackAttributeKey<float>&, float);
template void CTrackAttributeMap::Write(const CTrackAttributeKey<const wchar_t*>&, const wchar_t*);

void CTrackAttributeMap::SetBool(const char* name, bool value) { Set<CTrackBoolAttribute>(name, value); }
void CTrackAttributeMap::SetInt(const char* name, int value) { Set<CTrackIntAttribute>(name, value); }
void CTrackAttributeMap::SetFloat(const char* name, float value) { Set<CTrackFloatAttribute>(name, value); }
void CTrackAttributeMap::SetString(const char* name, const wchar_t* value) { Set<CTrackStringAttribute>(name, tstring(value)); }
