/*
 * Keeps a table of integer sizes by name and tells subscribers when it changes. SetSize and
 * SetSizes do the writing and end in a notification, and Save and Load carry the table as one
 * chunk with a child chunk per entry. The getters at the end hand out shared presets; a user that
 * wants its own sizes fills its own scheme with CopyFrom, as CTrackMap does.
 */
#include "tracks/SizesScheme.h"

namespace {
constexpr const char* kSchemeChunk = "SizeScheme";
constexpr const char* kEntryChunk = "SizeSchemeEntry";
constexpr const char* kNameKey = "Name";
constexpr const char* kValueKey = "INTValue";
}  // namespace

CSizesScheme::CSizesScheme(int material, int cursor, int detail)
    : m_sizes{{kMaterialSize, material}, {kCursorSize, cursor}, {kDetailSize, detail}}
{
}

CSizesScheme::~CSizesScheme() { NotifyDestroyed(); }

int CSizesScheme::GetSize(const char* name) const
{
    const auto it = m_sizes.find(name);
    return it == m_sizes.end() ? 0 : it->second;
}

void CSizesScheme::SetSize(const char* name, int value)
{
    // Writing the value already stored is silent, but setting an unknown name to 0 still adds it
    // and notifies, though GetSize gives 0 before and after.
    const auto it = m_sizes.find(name);
    if (it != m_sizes.end() && it->second == value) return;
    m_sizes[name] = value;
    Notify(kSizesChanged);
}

void CSizesScheme::CopyFrom(const CSizesScheme& other) { SetSizes(other.m_sizes); }

void CSizesScheme::SetSizes(const SizeMap& sizes)
{
    // The table may be handed back to itself. The notification goes out even when nothing differs.
    if (&sizes != &m_sizes) m_sizes = sizes;
    Notify(kSizesChanged);
}

void CSizesScheme::Save(IChunkWriter* writer) const
{
    IChunkWriter* scheme = writer->CreateChild(kSchemeChunk);
    if (!scheme) return;
    for (const auto& [name, value] : m_sizes) {
        IChunkWriter* entry = scheme->CreateChild(kEntryChunk);
        if (!entry) continue;
        entry->WriteString(kNameKey, name);
        entry->WriteInt(kValueKey, value);
    }
}

// Merges into the table: names that the chunk lacks keep their values, and an entry without both
// name and value is skipped. The first scheme chunk ends the search.
bool CSizesScheme::Load(IChunkReader* reader)
{
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed(kSchemeChunk)) continue;
        for (IChunkReader* entry = child->GetFirstChild(); entry; entry = child->GetNextChild()) {
            if (!entry->IsNamed(kEntryChunk)) continue;
            std::string name;
            int value = 0;
            if (entry->ReadString(kNameKey, name) && entry->ReadInt(kValueKey, value)) SetSize(name.c_str(), value);
        }
        break;
    }
    Notify(kSizesChanged);
    return true;
}

CSizesScheme* GetSmallSizesScheme()
{
    // Made on the first call and never deleted, so the pointer stays good until the process ends.
    static CSizesScheme* const scheme = new CSizesScheme(1, 7, 1);
    return scheme;
}

CSizesScheme* GetMediumSizesScheme()
{
    static CSizesScheme* const scheme = new CSizesScheme(3, 8, 2);
    return scheme;
}

CSizesScheme* GetLargeSizesScheme()
{
    static CSizesScheme* const scheme = new CSizesScheme(6, 10, 2);
    return scheme;
}
