/*
 * Ties a resource id to the module it loads from; a copy keeps the source's name, id and module.
 */
#include "ui/properties/ResourceProperty.h"

#include "core/ResourceModules.h"

CResourceProperty::CResourceProperty(const char* name, int id, CNamedPropertyMap* map)
    : CIntProperty(name, id, map), m_module(GetCodeModule())
{
}

CResourceProperty::CResourceProperty(const CResourceProperty& other, CNamedPropertyMap* map)
    : CIntProperty(other.Name(), other.m_value, map), m_module(other.m_module)
{
}
