/*
 * Gives numbers, flags and texts both a change callback and a name to be set by. CPropertyT holds
 * the value and the callback, while CNamedPropertyMixin keeps the name and enters the object in a
 * CNamedPropertyMap when one is given. Code assigns through the inherited operators, which end in
 * Assign; a layout goes through the INamedProperty functions instead. The map keeps a plain
 * pointer that no destructor takes out, so a property must live as long as its map is searched.
 */
#pragma once
// The typed named properties: a value with a change callback (CPropertyT)
// that a layout can also set by name from a 32-bit integer or a text.

#include <string>

#include "core/tstring.h"
#include "ui/properties/NamedProperty.h"
#include "ui/properties/Property.h"

class CIntProperty : public CPropertyT<int>, public CNamedPropertyMixin {
public:
    CIntProperty(const char* name, int initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<int>::operator=;
    // Has to be declared: the mixin's assignment is deleted, so the implicit one would be deleted
    // too.
    CIntProperty& operator=(const CIntProperty& other);

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};

class CUINTProperty : public CPropertyT<unsigned int>, public CNamedPropertyMixin {
public:
    CUINTProperty(const char* name, unsigned int initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<unsigned int>::operator=;
    CUINTProperty& operator=(const CUINTProperty& other);

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};

class CLongProperty : public CPropertyT<long>, public CNamedPropertyMixin {
public:
    CLongProperty(const char* name, long initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<long>::operator=;
    CLongProperty& operator=(const CLongProperty& other);

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};

class CDWORDProperty : public CPropertyT<unsigned long>, public CNamedPropertyMixin {
public:
    CDWORDProperty(const char* name, unsigned long initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<unsigned long>::operator=;
    CDWORDProperty& operator=(const CDWORDProperty& other);

    // Goes through Assign, so the callback normally runs only if a bit really changes: with 0x5
    // stored, SetBits(0x4) is silent, while SetBits(0x2) stores 0x7 and notifies.
    void SetBits(unsigned long mask) { Assign(m_value | mask); }
    void ClearBits(unsigned long mask) { Assign(m_value & ~mask); }
    void Reset() { Assign(0); }

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    // Signed: values from 2^31 up are written as negative numbers.
    std::string ToString() override;
};

// Changes are found with an exact ==, without a tolerance. A NaN equals nothing, itself included,
// so assigning one counts as a change every time.
class CFloatProperty : public CPropertyT<float>, public CNamedPropertyMixin {
public:
    CFloatProperty(const char* name, float initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<float>::operator=;
    CFloatProperty& operator=(const CFloatProperty& other);

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};

// An assigned number is converted to bool before the comparison: 2 and then 5 are both true, so
// the second is no change.
class CBoolProperty : public CPropertyT<bool>, public CNamedPropertyMixin {
public:
    CBoolProperty(const char* name, bool initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<bool>::operator=;
    CBoolProperty& operator=(const CBoolProperty& other);

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};

class CStringProperty : public CPropertyT<tstring>, public CNamedPropertyMixin {
public:
    CStringProperty(const char* name, const tstring& initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<tstring>::operator=;
    CStringProperty& operator=(const CStringProperty& other);

    // The text is UTF-8.
    void SetFromString(const std::string& text) override;
    // Pure in INamedProperty, so a text property must define it as well.
    void SetFromInt(int value) override;
    std::string ToString() override;
};

class CAsciiStringProperty : public CPropertyT<std::string>, public CNamedPropertyMixin {
public:
    CAsciiStringProperty(const char* name, const std::string& initial, CNamedPropertyMap* map = nullptr);
    using CPropertyT<std::string>::operator=;
    CAsciiStringProperty& operator=(const CAsciiStringProperty& other);

    void SetFromString(const std::string& text) override;
    void SetFromInt(int value) override;
    std::string ToString() override;
};
