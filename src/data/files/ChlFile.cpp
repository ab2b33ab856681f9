/*
 * Reads channel records from a binary file and passes each to a callback in one common body
 * layout. ReadChlChannels takes the record count from the file head, then walks the records in
 * order, and CChlChannelBody::Assign rearranges older bodies so that the accessors need to know
 * layout 2 only.
 */
#include "data/files/ChlFile.h"

#include <cstring>

#include "core/TextConversion.h"

namespace {

constexpr uint32_t kFileRecordHeaderSize = 16;
constexpr uint32_t kFileHeadSize = 240;
constexpr uint32_t kRecordCountOffset = 64;    // within the file head
constexpr uint32_t kRecordHeaderSize = 16;
constexpr uint32_t kLayoutOffset = 8;          // within a record header
constexpr char kChannelTag[] = "CHANL_D";
constexpr uint32_t kNameOffset = 2;
constexpr uint32_t kNameWidth = 30;

// Where the 2-byte fields of a layout-1 body go in layout 2.
struct FieldMove {
    uint32_t from;
    uint32_t to;
};
// Each pair moves two bytes: {46, 78} copies bytes 46 and 47 to 78 and 79. The texts at 2 and 32
// are copied separately.
constexpr FieldMove kLayout1Words[] = {
    {0, 0},   {40, 40}, {42, 42}, {44, 44}, {46, 78}, {48, 56}, {50, 58}, {52, 60}, {54, 62}, {56, 46},
    {58, 48}, {60, 64}, {62, 66}, {64, 68}, {66, 70}, {68, 50}, {70, 52}, {72, 54}, {74, 72}, {76, 74},
    {78, 76},
};

// Copies a text of at most maxLength characters, stopping at a NUL.
void CopyText(uint8_t* to, const uint8_t* from, size_t maxLength)
{
    for (size_t i = 0; i < maxLength && from[i] != 0; ++i) to[i] = from[i];
}

int32_t ReadI32(const uint8_t* bytes)
{
    // The top byte is shifted as unsigned because a set high bit would not fit a signed int. The
    // bytes are little-endian.
    return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

}  // namespace

void CChlChannelBody::Assign(int layout, const uint8_t* bytes)
{
    // Needed for layout 1: CopyText writes no terminator and the moves leave gaps, so both rely on
    // zeros already being there. A layout other than 1 or 2 leaves the whole body zero.
    std::memset(m_bytes, 0, sizeof(m_bytes));
    if (layout == 2) {
        std::memcpy(m_bytes, bytes, kSize);
        return;
    }
    if (layout != 1) return;
    for (const FieldMove& move : kLayout1Words) std::memcpy(m_bytes + move.to, bytes + move.from, 2);
    // At most 29 of the 30 name bytes are filled, which leaves the last one as the terminator.
    CopyText(m_bytes + kNameOffset, bytes + kNameOffset, 29);
    CopyText(m_bytes + 32, bytes + 32, 7);
}

std::string CChlChannelBody::GetName() const
{
    return MakeFieldText(reinterpret_cast<const char*>(m_bytes + kNameOffset), kNameWidth);
}

bool ReadChlChannels(const CFileHandle& file, const std::function<void(int, const CChlChannelBody&)>& onChannel)
{
    uint8_t head[kFileRecordHeaderSize + kFileHeadSize];
    if (!file.Read(head, sizeof(head))) return false;
    const int32_t count = ReadI32(head + kFileRecordHeaderSize + kRecordCountOffset);
    // Numbering starts at 1, so a count of 5 covers records 1 to 4, and a count of 1 or less gives
    // none.
    for (int32_t i = 1; i < count; ++i) {
        uint8_t header[kRecordHeaderSize];
        if (!file.Read(header, sizeof(header))) break;
        // Only the header has been consumed here, so the next one is read directly after it. The
        // skipped record still uses up its number.
        if (std::memcmp(header, kChannelTag, 7) != 0) continue;
        const int32_t layout = ReadI32(header + kLayoutOffset);
        uint8_t body[CChlChannelBody::kSize] = {};
        const uint32_t size = layout == 1 ? CChlChannelBody::kLayout1Size : layout == 2 ? CChlChannelBody::kSize : 0;
        // A body cut off by the end of the file ends the list.
        if (size && !file.Read(body, size)) break;
        CChlChannelBody channel;
        channel.Assign(layout, body);
        onChannel(i, channel);
    }
    return true;
}
