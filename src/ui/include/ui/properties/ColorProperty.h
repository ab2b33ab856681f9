#pragma once
// A named colour (COLORREF), written and read as "red,green,blue".

#include <windows.h>

#include "ui/properties/NamedProperties.h"

class CCOLORREFProperty : public CPropertyT<unsigned long>, public CNamedPropertyMixin {
public:
    explicit CCOLORREFProperty(COLORREF initial);
    CCOLORREFProperty(const char* name, COLORREF initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<unsigned long>::operator=;
    CCOLORREFProperty& operator=(const CCOLORREFProperty& other);

    // Text without three numbers leaves the colour unchanged.
    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};

// The decimal number of the field that starts at position and ends at the
// next comma; -1 when no comma follows or the field is empty.
int ReadCommaField(const tstring& text, int position);
