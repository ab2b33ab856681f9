#pragma once
// The settings an object keeps in its chunk, as one table: each key with
// the kind of its value and how the value is reached, listed once in the
// order files have them. Loading and saving both walk the table, so a key
// cannot be written but not read, or read but not written.

#include <cstddef>
#include <type_traits>
#include <variant>

#include "core/tstring.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"

// Chunk reads and writes of the value kinds (a read leaves the value as it
// was when the key is missing or of another kind).
bool ReadChunkValue(IChunkReader* reader, const char* key, bool& value);
bool ReadChunkValue(IChunkReader* reader, const char* key, int& value);
bool ReadChunkValue(IChunkReader* reader, const char* key, float& value);
bool ReadChunkValue(IChunkReader* reader, const char* key, tstring& value);
void WriteChunkValue(IChunkWriter* writer, const char* key, bool value);
void WriteChunkValue(IChunkWriter* writer, const char* key, int value);
void WriteChunkValue(IChunkWriter* writer, const char* key, float value);
void WriteChunkValue(IChunkWriter* writer, const char* key, const tstring& value);

// Two floats under two keys that make a value only together (a range's
// ends): both are written, and read only when both are there.
struct ChunkFloatPair {
    float first = 0.0f;
    float second = 0.0f;
};

// How one setting of an Owner is read and changed.
template <class Owner, class T>
struct ChunkSettingAccess {
    T (*get)(const Owner& owner);
    void (*set)(Owner& owner, T value);
};

template <class Owner>
struct ChunkSetting {
    using Access = std::variant<ChunkSettingAccess<Owner, bool>, ChunkSettingAccess<Owner, int>,
                                ChunkSettingAccess<Owner, float>, ChunkSettingAccess<Owner, tstring>,
                                ChunkSettingAccess<Owner, ChunkFloatPair>>;

    const char* key;
    Access access;
    // Written only when this says so; null: always.
    bool (*written)(const Owner& owner) = nullptr;
    // Read from chunks of this version on.
    int readSince = 0;
    // A missing key sets the kind's zero value instead of leaving the setting.
    bool missingIsZero = false;
    // The pair's second key.
    const char* secondKey = nullptr;
};

namespace chunk_settings {

template <class Member>
struct MemberTraits;
template <class C, class R>
struct MemberTraits<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct MemberTraits<R (C::*)() const noexcept> : MemberTraits<R (C::*)() const> {};
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Value = T;
};

template <class Owner, class T>
void Write(IChunkWriter* writer, const ChunkSetting<Owner>& setting, const T& value)
{
    WriteChunkValue(writer, setting.key, value);
}
template <class Owner>
void Write(IChunkWriter* writer, const ChunkSetting<Owner>& setting, const ChunkFloatPair& value)
{
    WriteChunkValue(writer, setting.key, value.first);
    WriteChunkValue(writer, setting.secondKey, value.second);
}
template <class Owner, class T>
bool Read(IChunkReader* reader, const ChunkSetting<Owner>& setting, T& value)
{
    return ReadChunkValue(reader, setting.key, value);
}
template <class Owner>
bool Read(IChunkReader* reader, const ChunkSetting<Owner>& setting, ChunkFloatPair& value)
{
    return ReadChunkValue(reader, setting.key, value.first) && ReadChunkValue(reader, setting.secondKey, value.second);
}

} // namespace chunk_settings

// Access through a const getter and a setter of the owner.
template <auto Get, auto Set>
constexpr auto ChunkAccessor()
{
    using Class = typename chunk_settings::MemberTraits<decltype(Get)>::Class;
    using T = typename chunk_settings::MemberTraits<decltype(Get)>::Value;
    return ChunkSettingAccess<Class, T>{[](const Class& owner) -> T { return (owner.*Get)(); },
                                        [](Class& owner, T value) { (owner.*Set)(value); }};
}

// Access to a data member of the owner, which takes what is read as it is.
template <auto Field>
constexpr auto ChunkField()
{
    using Class = typename chunk_settings::MemberTraits<decltype(Field)>::Class;
    using T = typename chunk_settings::MemberTraits<decltype(Field)>::Value;
    return ChunkSettingAccess<Class, T>{[](const Class& owner) -> T { return owner.*Field; },
                                        [](Class& owner, T value) { owner.*Field = value; }};
}

// Saves every key of the table that is to be written.
template <class Owner, size_t N>
void SaveChunkSettings(IChunkWriter* writer, const ChunkSetting<Owner> (&table)[N], const Owner& owner)
{
    for (const ChunkSetting<Owner>& setting : table) {
        if (setting.written && !setting.written(owner)) continue;
        std::visit([&](const auto& access) { chunk_settings::Write(writer, setting, access.get(owner)); },
                   setting.access);
    }
}

// Reads every key of the table that a chunk of the version has, in table
// order, each only when present (unless a missing one is zero).
template <class Owner, size_t N>
void LoadChunkSettings(IChunkReader* reader, const ChunkSetting<Owner> (&table)[N], Owner& owner, int version = 0)
{
    for (const ChunkSetting<Owner>& setting : table) {
        if (version < setting.readSince) continue;
        std::visit(
            [&](const auto& access) {
                decltype(access.get(owner)) value{};
                if (chunk_settings::Read(reader, setting, value) || setting.missingIsZero) access.set(owner, value);
            },
            setting.access);
    }
}
