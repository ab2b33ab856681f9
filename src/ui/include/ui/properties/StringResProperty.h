#pragma once
// A label given either as a string-table id of the deliverable or as
// literal text (id -1).

#include "ui/properties/ResourceProperty.h"

class CStringResProperty : public CResourceProperty {
public:
    CStringResProperty(const char* name, int id, CNamedPropertyMap* map = nullptr);
    CStringResProperty(const CStringResProperty& other, CNamedPropertyMap* map);
    using CResourceProperty::operator=;

    // Loads the string-table entry on first use; a missing entry is tried
    // again at the next call.
    const tstring& GetText();
    // Makes the label literal text.
    void AssignText(const tstring& text);

    bool SetValue(const int& id) override;
    bool HasValue() override { return m_value >= 0 || !m_text.empty(); }

    void SetFromString(const std::string& text) override;

private:
    tstring m_text;
};
