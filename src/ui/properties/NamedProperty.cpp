/*
 * Looks up properties by name. Hash and Equal both work on the characters, not the pointer, so
 * equal names at different addresses find the same entry. The mixin registers a property while it
 * is being constructed.
 */
#include "ui/properties/NamedProperty.h"

#include <cstring>

size_t CNamedPropertyMap::Hash::operator()(const char* name) const
{
    // FNV-1a over the bytes.
    size_t hash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        hash ^= *p;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool CNamedPropertyMap::Equal::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) == 0;
}

bool CNamedPropertyMap::Insert(const char* name, INamedProperty* property)
{
    if (!name || !property) return false;
    // The first property under a name stays; a duplicate is refused with false.
    return m_properties.emplace(name, property).second;
}

INamedProperty* CNamedPropertyMap::Find(const char* name) const
{
    if (!name) return nullptr;
    auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : it->second;
}

CNamedPropertyMixin::CNamedPropertyMixin(const char* name, CNamedPropertyMap* map) : m_name(name ? name : "")
{
    // The result is ignored, so a property with a duplicate name still exists but Find returns the
    // earlier one.
    if (map) map->Insert(m_name, this);
}
