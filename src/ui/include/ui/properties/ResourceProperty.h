#pragma once
// A named property whose value is a resource id of the deliverable that
// holds the code (-1 for none). Derived classes load the resource lazily and
// drop what they loaded when the id changes through Assign or SetValue.

#include <windows.h>

#include "ui/properties/NamedProperties.h"

class CResourceProperty : public CIntProperty {
public:
    CResourceProperty(const char* name, int id, CNamedPropertyMap* map = nullptr);
    // The other's name, id and module, registered under the given map.
    CResourceProperty(const CResourceProperty& other, CNamedPropertyMap* map);
    using CIntProperty::operator=;

    virtual bool HasValue() { return m_value >= 0; }
    HINSTANCE GetModule() const { return m_module; }

protected:
    HINSTANCE m_module;   // not owned
};
