#pragma once
// An icon from the deliverable's resources with the size it is shown at.

#include "ui/properties/ResourceProperty.h"

class CIconResProperty : public CResourceProperty {
public:
    // A display size of 0 or less is 16.
    CIconResProperty(const char* name, int id, CNamedPropertyMap* map, int displayWidth, int displayHeight);
    CIconResProperty(const CIconResProperty& other, CNamedPropertyMap* map);
    ~CIconResProperty() override;
    using CResourceProperty::operator=;

    HICON GetIcon();
    // The display size once an icon is available, else null.
    SIZE* GetSize(SIZE* size);
    // The caller keeps the handle.
    void SetIcon(HICON icon);
    void ReleaseIcon();

    bool SetValue(const int& id) override;
    bool HasValue() override { return m_value >= 0 || m_icon; }

private:
    HICON m_icon = nullptr;
    bool m_owned = false;
    int m_displayWidth;
    int m_displayHeight;
};
