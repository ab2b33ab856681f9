/*
 * Keeps each value as a heap object in a map keyed by name, with one class per value type, so a
 * name carries a single type at a time. The typed getters and finders go through one look-up and a
 * checked cast, which turns both a missing name and a name of another type into a plain failure.
 * Visiting dispatches twice, from the property to the visitor's method for its type, so a visitor
 * needs no casts. Copying a bag clones the properties polymorphically, since the map owns them
 * through unique pointers. The sink belongs to the bag, not to its properties, so a value changed
 * directly on a property does not reach it.
 */
#pragma once
// Named, typed values (wide text, narrow text, integer, float, colour) of a
// channel descriptor, with an events sink told of every change and a visitor
// through which writers walk the bag.

#include <windows.h>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/tstring.h"

class CPropertyBag {
public:
    // Declared ahead because the visitor names the concrete classes before they are defined, while
    // their Accept methods need the complete visitor.
    class CProperty;
    class CStringProperty;
    class CAsciiProperty;
    class CIntProperty;
    class CFloatProperty;
    class CColorProperty;

    // The protected destructor keeps anyone from deleting a sink through this interface; whoever
    // made the sink destroys it.
    class IEvents {
    public:
        virtual void OnPropertyChanged(const char* name) = 0;

    protected:
        ~IEvents() = default;
    };

    // Properties arrive by non-const reference, so a visitor may also change them.
    class IVisitor {
    public:
        virtual void VisitString(CStringProperty& property) = 0;
        virtual void VisitAscii(CAsciiProperty& property) = 0;
        virtual void VisitInt(CIntProperty& property) = 0;
        virtual void VisitFloat(CFloatProperty& property) = 0;
        virtual void VisitColor(CColorProperty& property) = 0;

    protected:
        ~IVisitor() = default;
    };

    class CProperty {
    public:
        explicit CProperty(std::string name) : m_name(std::move(name)) {}
        // Virtual because the map deletes properties through this base class.
        virtual ~CProperty() = default;
        CProperty(const CProperty&) = default;
        CProperty& operator=(const CProperty&) = delete;

        virtual bool FromText(const char* text) = 0;
        virtual bool ToText(std::string& text) const = 0;
        virtual void Accept(IVisitor& visitor) = 0;
        // The caller owns the returned object.
        virtual CProperty* Clone() const = 0;

        // The pointer is good for as long as the property lives; the name is fixed at
        // construction.
        const char* GetName() const { return m_name.c_str(); }

    private:
        std::string m_name;
    };

    // One property class per value type; SetValue reports whether the value
    // changed (exact comparison).
    template <class Value, class Derived>
    class CTypedProperty : public CProperty {
    public:
        CTypedProperty(std::string name, Value value) : CProperty(std::move(name)), m_value(std::move(value)) {}
        const Value& GetValue() const { return m_value; }
        // With floats, storing 0.0 over -0.0 counts as no change and leaves -0.0 in place, while
        // NaN differs even from itself and so reports a change on every call.
        bool SetValue(const Value& value)
        {
            if (m_value == value) return false;
            m_value = value;
            return true;
        }
        // The cast relies on Derived being the object's real class; a class derived further would
        // be cloned without its own part.
        CProperty* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

    private:
        Value m_value;
    };

    class CStringProperty : public CTypedProperty<tstring, CStringProperty> {
    public:
        using CTypedProperty::CTypedProperty;
        bool FromText(const char* text) override;
        bool ToText(std::string& text) const override;
        void Accept(IVisitor& visitor) override { visitor.VisitString(*this); }
    };

    class CAsciiProperty : public CTypedProperty<std::string, CAsciiProperty> {
    public:
        using CTypedProperty::CTypedProperty;
        bool FromText(const char* text) override;
        bool ToText(std::string& text) const override;
        void Accept(IVisitor& visitor) override { visitor.VisitAscii(*this); }
    };

    class CIntProperty : public CTypedProperty<int, CIntProperty> {
    public:
        using CTypedProperty::CTypedProperty;
        bool FromText(const char* text) override;
        bool ToText(std::string& text) const override;
        void Accept(IVisitor& visitor) override { visitor.VisitInt(*this); }
    };

    class CFloatProperty : public CTypedProperty<float, CFloatProperty> {
    public:
        using CTypedProperty::CTypedProperty;
        bool FromText(const char* text) override;
        bool ToText(std::string& text) const override;
        void Accept(IVisitor& visitor) override { visitor.VisitFloat(*this); }
    };

    class CColorProperty : public CTypedProperty<COLORREF, CColorProperty> {
    public:
        using CTypedProperty::CTypedProperty;
        bool FromText(const char* text) override;
        bool ToText(std::string& text) const override;
        void Accept(IVisitor& visitor) override { visitor.VisitColor(*this); }
    };

    using PropertyMap = std::unordered_map<std::string, std::unique_ptr<CProperty>>;

    explicit CPropertyBag(IEvents* events = nullptr) : m_events(events) {}
    // The copy holds clones of every property and no events sink.
    CPropertyBag(const CPropertyBag& other);
    // Declaring the copy constructor also rules out an implicit move, so constructing from a
    // temporary bag still clones and drops the sink.
    CPropertyBag& operator=(const CPropertyBag&) = delete;
    ~CPropertyBag() = default;

    IEvents* GetEvents() const { return m_events; }
    void SetEvents(IEvents* events) { m_events = events; }

    // True for a property of any type. The name must not be null, as a std::string key is built
    // from it; letter case counts.
    bool HasProperty(const char* name) const { return m_properties.count(name) != 0; }
    bool IsEmpty() const { return m_properties.empty(); }
    CProperty* FindProperty(const char* name) const;
    CStringProperty* FindStringProperty(const char* name) const { return Find<CStringProperty>(name); }
    CAsciiProperty* FindAsciiProperty(const char* name) const { return Find<CAsciiProperty>(name); }
    CIntProperty* FindIntProperty(const char* name) const { return Find<CIntProperty>(name); }
    CFloatProperty* FindFloatProperty(const char* name) const { return Find<CFloatProperty>(name); }
    CColorProperty* FindColorProperty(const char* name) const { return Find<CColorProperty>(name); }

    // Deletes the property; the events sink is not told.
    bool RemoveProperty(const char* name);

    bool GetString(const char* name, tstring& value) const { return Get<CStringProperty>(name, value); }
    bool GetAscii(const char* name, std::string& value) const { return Get<CAsciiProperty>(name, value); }
    bool GetInt(const char* name, int& value) const { return Get<CIntProperty>(name, value); }
    bool GetFloat(const char* name, float& value) const { return Get<CFloatProperty>(name, value); }
    bool GetColor(const char* name, COLORREF& value) const { return Get<CColorProperty>(name, value); }

    // Null when the name holds a property of another type (nothing changes).
    CStringProperty* SetString(const char* name, const tstring& value) { return Set<CStringProperty>(name, value); }
    CAsciiProperty* SetAscii(const char* name, const std::string& value) { return Set<CAsciiProperty>(name, value); }
    CIntProperty* SetInt(const char* name, int value) { return Set<CIntProperty>(name, value); }
    CFloatProperty* SetFloat(const char* name, float value) { return Set<CFloatProperty>(name, value); }
    CColorProperty* SetColor(const char* name, COLORREF value) { return Set<CColorProperty>(name, value); }

    void Accept(IVisitor& visitor);
    // The map is const but the properties it points to are not. Iteration order is unspecified, so
    // output that needs a stable order must sort.
    const PropertyMap& GetProperties() const { return m_properties; }

private:
    template <class P>
    P* Find(const char* name) const { return dynamic_cast<P*>(FindProperty(name)); }

    template <class P, class Value>
    bool Get(const char* name, Value& value) const
    {
        // On failure the caller's value is untouched, so it can hold a default: an int preset to 5
        // is still 5 after GetInt on a missing name or on a colour.
        const P* property = Find<P>(name);
        if (!property) return false;
        value = property->GetValue();
        return true;
    }

    template <class P, class Value>
    P* Set(const char* name, const Value& value);

    // Must outlive the bag or be replaced through SetEvents before it goes.
    IEvents* m_events;   // not owned
    // Since properties live on the heap, pointers from the Find methods survive a rehash of the
    // map, but not the removal of the property or the end of the bag.
    PropertyMap m_properties;
};
