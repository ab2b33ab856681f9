#include "data/setupsheet/SetupSheetCache.h"

#include <cstring>
#include <limits>
#include <unordered_set>

#include "core/files/FileHandle.h"
#include "core/files/ReplacingFile.h"
#include "core/tpath.h"

namespace setupsheet {

namespace {

// A cache holds a few hundred values; anything far larger is not one.
constexpr uint64_t kMaxFileSize = 64ull * 1024 * 1024;

class Output {
public:
    uint64_t Position() const { return m_bytes.size(); }
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U32(uint32_t value) { Raw(&value, sizeof value); }
    void I32(int32_t value) { Raw(&value, sizeof value); }
    void U64(uint64_t value) { Raw(&value, sizeof value); }
    void F64(double value) { Raw(&value, sizeof value); }
    void Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // The text cut to the field at a UTF-8 character boundary, NUL-padded.
    void Field(const std::string& text, size_t width)
    {
        size_t length = text.size() < width ? text.size() : width;
        if (length < text.size()) {
            while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
        }
        Raw(text.data(), length);
        Zeros(width - length);
    }
    void Raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class Input {
public:
    Input(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    // Whole records only, and never the head's place.
    bool Holds(uint64_t position, size_t length) const
    {
        return position >= kHeadSize && position <= m_size && length <= m_size - position;
    }
    template <class T>
    T At(uint64_t position) const
    {
        T value;
        std::memcpy(&value, m_bytes + position, sizeof value);
        return value;
    }
    // Up to the first NUL or the end of the field.
    std::string Field(uint64_t position, size_t width) const
    {
        const char* text = reinterpret_cast<const char*>(m_bytes + position);
        size_t length = 0;
        while (length < width && text[length]) ++length;
        return std::string(text, length);
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
};

void WriteValue(Output& out, const CachedValue& value)
{
    if (value.kind == CachedValue::Kind::Text) {
        out.U8(1);
        out.Field(value.text, kTextWidth);
        return;
    }
    out.U8(0);
    out.Zeros(3);
    out.F64(value.number);
    out.Field(value.unit, kUnitWidth);
    out.I32(value.places);
}

// Writes one date's values, then its channel records last to first, each
// pointing at the one after it; returns the first record's position.
uint64_t WriteChannels(Output& out, const std::vector<CachedChannel>& channels)
{
    std::vector<uint64_t> valueAt(channels.size(), 0);
    for (size_t i = 0; i < channels.size(); ++i) {
        if (!channels[i].value) continue;
        valueAt[i] = out.Position();
        WriteValue(out, *channels[i].value);
    }
    uint64_t next = 0;
    for (size_t i = channels.size(); i-- > 0;) {
        const uint64_t at = out.Position();
        out.U64(next);
        out.Field(channels[i].name, kNameWidth);
        out.U64(valueAt[i]);
        next = at;
    }
    return next;
}

bool ReadValue(const Input& in, uint64_t position, CachedValue& value)
{
    if (!in.Holds(position, 1)) return false;
    const uint8_t kind = in.At<uint8_t>(position);
    if (kind == 0 && in.Holds(position, kNumericSize)) {
        value.kind = CachedValue::Kind::Numeric;
        value.number = in.At<double>(position + 4);
        value.unit = in.Field(position + 12, kUnitWidth);
        value.places = in.At<int32_t>(position + 28);
        return true;
    }
    if (kind == 1 && in.Holds(position, kTextSize)) {
        value.kind = CachedValue::Kind::Text;
        value.text = in.Field(position + 1, kTextWidth);
        return true;
    }
    return false;
}

// budget: the channel records the file still has room for. The writer gives
// every date chain records of its own, so a file whose dates share records
// runs out of it instead of being decoded again for every date.
void ReadChannels(const Input& in, uint64_t position, size_t& budget, std::vector<CachedChannel>& channels)
{
    std::unordered_set<uint64_t> seen;
    while (position && budget > 0 && in.Holds(position, kChannelSize) && seen.insert(position).second) {
        --budget;
        CachedChannel channel;
        channel.name = in.Field(position + 8, kNameWidth);
        CachedValue value;
        if (ReadValue(in, in.At<uint64_t>(position + 136), value)) {
            channel.value = value;
            channels.push_back(std::move(channel));
        }
        position = in.At<uint64_t>(position);
    }
}

}  // namespace

tstring CachePathFor(const tstring& spreadsheetPath)
{
    const tpath spreadsheet(spreadsheetPath);
    tstring title = spreadsheet.GetFileName();
    const size_t dot = title.rfind(L'.');
    if (dot != tstring::npos && dot > 0) title.erase(dot);
    return tpath(tpath(spreadsheet.GetFolder().GetString(), L"Cache").GetString(), title + L".vss").GetString();
}

std::vector<uint8_t> EncodeCache(const CacheContent& content)
{
    Output out;
    out.Zeros(kHeadSize);
    std::vector<uint64_t> firstChannel(content.dates.size(), 0);
    for (size_t i = 0; i < content.dates.size(); ++i) firstChannel[i] = WriteChannels(out, content.dates[i].channels);
    uint64_t next = 0;
    for (size_t i = content.dates.size(); i-- > 0;) {
        const uint64_t at = out.Position();
        out.U64(next);
        out.F64(content.dates[i].moment);
        out.U64(firstChannel[i]);
        next = at;
    }
    std::vector<uint8_t>& bytes = out.Bytes();
    const uint32_t magic = kMagic, version = kVersion;
    std::memcpy(bytes.data(), &magic, 4);
    std::memcpy(bytes.data() + 4, &version, 4);
    std::memcpy(bytes.data() + 8, content.digest, kDigestSize);
    std::memcpy(bytes.data() + 24, &next, 8);
    return std::move(bytes);
}

bool DecodeCache(const uint8_t* bytes, size_t size, CacheContent& content)
{
    content = CacheContent{};
    if (!bytes || size < kHeadSize) return false;
    const Input in(bytes, size);
    if (in.At<uint32_t>(0) != kMagic || in.At<uint32_t>(4) != kVersion) return false;
    std::memcpy(content.digest, bytes + 8, kDigestSize);
    std::unordered_set<uint64_t> seen;
    size_t channelBudget = (size - kHeadSize) / kChannelSize;
    uint64_t position = in.At<uint64_t>(24);
    while (position && in.Holds(position, kDateSize) && seen.insert(position).second) {
        CachedDate date;
        date.moment = in.At<double>(position + 8);
        ReadChannels(in, in.At<uint64_t>(position + 16), channelBudget, date.channels);
        content.dates.push_back(std::move(date));
        position = in.At<uint64_t>(position);
    }
    return true;
}

bool WriteCacheFile(const tstring& path, const std::vector<uint8_t>& bytes)
{
    CReplacingFile file;
    if (!file.Create(path, CReplacingFile::Folders::Create)) return false;
    if (!file.Write(bytes.data(), bytes.size())) return false;
    return file.Commit();
}

bool ReadCacheFile(const tstring& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    CFileHandle file;
    uint64_t size = 0;
    if (!file.OpenForReading(path) || !file.GetSize(size) || size > kMaxFileSize) return false;
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || file.ReadAt(0, bytes.data(), static_cast<uint32_t>(size));
}

const CachedDate* SelectDate(const CacheContent& content, double target)
{
    const CachedDate* chosen = nullptr;
    for (const CachedDate& date : content.dates) {
        if (date.moment <= target && (!chosen || date.moment >= chosen->moment)) chosen = &date;
    }
    return chosen;
}

}  // namespace setupsheet
