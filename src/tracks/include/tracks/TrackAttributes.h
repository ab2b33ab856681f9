#pragma once
// The typed, named scalar properties of a track, kept in maps by name. An
// attribute whose value changes tells its track, which sends its change
// event.

#include <map>
#include <memory>
#include <string>

#include "core/chunks/ChunkSettings.h"
#include "core/tstring.h"

class CTrack;

class CTrackAttribute {
public:
    CTrackAttribute(const char* name, CTrack* owner) : m_name(name), m_owner(owner) {}
    virtual ~CTrackAttribute() = default;

    virtual CTrackAttribute* Clone(CTrack* owner) const = 0;
    virtual const char* GetName() const { return m_name.c_str(); }
    virtual tstring GetValueText() const = 0;
    virtual void Load(const char* key, IChunkReader* reader) = 0;
    virtual void Save(const char* key, IChunkWriter* writer) const = 0;

protected:
    void NotifyOwner();

    std::string m_name;
    CTrack* m_owner;   // not owned
};

// Chunk reads of the value kinds, but an empty text counts as missing: a
// track keeps its name.
template <class T>
bool ReadAttributeValue(IChunkReader* reader, const char* key, T& value)
{
    return ReadChunkValue(reader, key, value);
}
bool ReadAttributeValue(IChunkReader* reader, const char* key, tstring& value);

template <class T>
class CTrackConcreteAttribute : public CTrackAttribute {
public:
    CTrackConcreteAttribute(const char* name, CTrack* owner, T value = T()) : CTrackAttribute(name, owner), m_value(value) {}

    const T& GetValue() const { return m_value; }
    void SetValue(const T& value)
    {
        if (value == m_value) return;
        m_value = value;
        NotifyOwner();
    }
    void Load(const char* key, IChunkReader* reader) override
    {
        T value{};
        if (ReadAttributeValue(reader, key, value)) SetValue(value);
    }
    void Save(const char* key, IChunkWriter* writer) const override { WriteChunkValue(writer, key, m_value); }

protected:
    T m_value;
};

// The kinds in use: each clones itself and shows its value as text.
template <class T, class Self>
class CTrackAttributeKind : public CTrackConcreteAttribute<T> {
public:
    using CTrackConcreteAttribute<T>::CTrackConcreteAttribute;
    CTrackAttribute* Clone(CTrack* owner) const override { return new Self(this->m_name.c_str(), owner, this->m_value); }
};

class CTrackStringAttribute : public CTrackAttributeKind<tstring, CTrackStringAttribute> {
public:
    using CTrackAttributeKind::CTrackAttributeKind;
    tstring GetValueText() const override;
};

class CTrackFloatAttribute : public CTrackAttributeKind<float, CTrackFloatAttribute> {
public:
    using CTrackAttributeKind::CTrackAttributeKind;
    tstring GetValueText() const override;
};

class CTrackIntAttribute : public CTrackAttributeKind<int, CTrackIntAttribute> {
public:
    using CTrackAttributeKind::CTrackAttributeKind;
    tstring GetValueText() const override;
};

class CTrackBoolAttribute : public CTrackAttributeKind<bool, CTrackBoolAttribute> {
public:
    using CTrackAttributeKind::CTrackAttributeKind;
    tstring GetValueText() const override;
};

// An attribute of a known kind (bool, int, float or const wchar_t*): its name
// and its initial value, which it reads as while the map has none of that
// kind under the name (Seed gives it that value).
template <class T>
struct CTrackAttributeKey {
    const char* name;
    T initial;
};

// Attributes by name (case-sensitive). A name keeps the kind of its first
// attribute: setting another kind under it changes nothing.
class CTrackAttributeMap {
public:
    using Map = std::map<std::string, std::unique_ptr<CTrackAttribute>>;

    explicit CTrackAttributeMap(CTrack* owner) : m_owner(owner) {}
    CTrackAttributeMap(const CTrackAttributeMap&) = delete;
    CTrackAttributeMap& operator=(const CTrackAttributeMap&) = delete;
    virtual ~CTrackAttributeMap() = default;

    virtual CTrack* GetOwner() const { return m_owner; }
    virtual void CopyFrom(const CTrackAttributeMap& other);
    virtual bool GetBool(const char* name, bool& value) const;
    virtual bool GetInt(const char* name, int& value) const;
    virtual bool GetFloat(const char* name, float& value) const;
    virtual bool GetString(const char* name, const wchar_t*& value) const;
    virtual void SetBool(const char* name, bool value);
    virtual void SetInt(const char* name, int value);
    virtual void SetFloat(const char* name, float value);
    virtual void SetString(const char* name, const wchar_t* value);

    template <class T>
    T Read(const CTrackAttributeKey<T>& key) const;
    template <class T>
    void Write(const CTrackAttributeKey<T>& key, T value);
    // Gives the attribute its initial value.
    template <class T>
    void Seed(const CTrackAttributeKey<T>& key)
    {
        Write(key, key.initial);
    }

    const Map& GetAttributes() const { return m_attributes; }
    CTrackAttribute* Find(const char* name) const;

private:
    template <class Attribute>
    Attribute* FindKind(const char* name) const;
    template <class Attribute, class T>
    bool Get(const char* name, T& value) const;
    template <class Attribute, class T>
    void Set(const char* name, const T& value);

    CTrack* m_owner;   // not owned
    Map m_attributes;
};
