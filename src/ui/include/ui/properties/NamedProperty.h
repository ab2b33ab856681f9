#pragma once
// Properties reachable by name: the interface the layout loader sets them
// through, the mixin that keeps the name, and the per-window map.

#include <string>
#include <unordered_map>

class INamedProperty {
public:
    virtual void SetFromString(const std::string& text) = 0;
    virtual void SetFromInt(int value) = 0;
    virtual std::string ToString() = 0;
    virtual const char* GetName() = 0;
    // Replaces the stored pointer only: the map keeps the old name.
    virtual void SetName(const char* name) = 0;
    virtual INamedProperty* GetNamedProperty() { return this; }

protected:
    ~INamedProperty() = default;
};

// Names are exact and case-sensitive; the first property registered under a
// name keeps it. The names are not copied: they are string constants.
class CNamedPropertyMap {
public:
    CNamedPropertyMap() = default;
    CNamedPropertyMap(const CNamedPropertyMap&) = delete;
    CNamedPropertyMap& operator=(const CNamedPropertyMap&) = delete;

    // False when the name is registered already.
    bool Insert(const char* name, INamedProperty* property);
    INamedProperty* Find(const char* name) const;
    INamedProperty* Find(const std::string& name) const { return Find(name.c_str()); }

private:
    struct Hash {
        size_t operator()(const char* name) const;
    };
    struct Equal {
        bool operator()(const char* a, const char* b) const;
    };
    std::unordered_map<const char*, INamedProperty*, Hash, Equal> m_properties;
};

class CNamedPropertyMixin : public INamedProperty {
public:
    // Registers the property in the map when one is given.
    CNamedPropertyMixin(const char* name, CNamedPropertyMap* map);
    CNamedPropertyMixin(const CNamedPropertyMixin&) = delete;
    CNamedPropertyMixin& operator=(const CNamedPropertyMixin&) = delete;

    const char* GetName() override { return m_name; }
    const char* Name() const { return m_name; }
    void SetName(const char* name) override { m_name = name; }

protected:
    ~CNamedPropertyMixin() = default;

private:
    const char* m_name;
};
