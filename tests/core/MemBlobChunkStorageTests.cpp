/*
 * Pins the byte layout of chunk blobs and checks how the reader and the stream treat damaged
 * input. BlobBytes builds the expected bytes independently of the writer; CMemBlobChunkWriterRoot
 * fills a CMemBlobStream and a reader takes the same stream back. A chunk is its name, a value
 * count with key and data pairs, then a child count followed by the children in the same form. The
 * stream has one position shared by reads and writes, so SetBytes rewinds before a reader is made.
 * Readers and writers made with new are ended by Release on the root.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "ChunkTestSupport.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"

namespace {

// Builds the expected bytes of a blob field by field: 32-bit little-endian
// lengths and counts, texts without terminator.
class BlobBytes {
public:
    // The value goes through uint32_t so that shifting a negative number is well defined: -5
    // becomes 0xFFFFFFFB and is stored as FB FF FF FF.
    BlobBytes& Int(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
        return *this;
    }
    // The length counts bytes and there is no terminator: "Id" gives 02 00 00 00 and then the two
    // letters.
    BlobBytes& Text(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        m_bytes += text;
        return *this;
    }
    BlobBytes& Data(const void* bytes, size_t size)
    {
        Int(static_cast<int32_t>(size));
        m_bytes.append(static_cast<const char*>(bytes), size);
        return *this;
    }
    // The type of the value decides the stored length, so a caller must pass the exact one: an int
    // is stored as 4 bytes, a uint8_t as 1.
    template <typename T>
    BlobBytes& Value(const std::string& key, const T& value)
    {
        Text(key);
        return Data(&value, sizeof(value));
    }
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

std::string StreamBytes(const CMemBlobStream& stream)
{
    return std::string(stream.GetData().begin(), stream.GetData().end());
}

void SetBytes(CMemBlobStream& stream, const std::string& bytes)
{
    // Writes overwrite at the position and do not shorten the stream, so without Clear the tail of
    // a longer earlier document would stay behind.
    stream.Clear();
    stream.WriteBytes(static_cast<int>(bytes.size()), bytes.data());
    stream.Rewind();
}

// Makes a global memory block holding the bytes; the caller frees it. For empty input nothing is
// locked or copied.
HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

TEST(MemBlobChunkStorage, OneIntegerChunkIsTheDocumentedBytes)
{
    CMemBlobStream stream;
    IChunkWriter* writer = new CMemBlobChunkWriter("Control", stream);
    writer->WriteInt("Version", 3);
    writer->Release();
    // The 38 bytes are the name (4 + 7), the value count 1 (4), the key (4 + 7), the data length 4
    // and the value 3 (4 + 4), and the child count 0 (4).
    const std::string expected("\x07\0\0\0" "Control" "\x01\0\0\0" "\x07\0\0\0" "Version" "\x04\0\0\0" "\x03\0\0\0" "\0\0\0\0", 38);
    EXPECT_EQ(StreamBytes(stream), expected);

    HGLOBAL block = stream.ExportToHGlobal();
    ASSERT_NE(block, nullptr);
    // The exported block is the 38 bytes behind a 4-byte length, 42 in all. GlobalSize may report
    // more than was asked for, so only a lower bound is checked.
    ASSERT_GE(GlobalSize(block), 42u);
    const std::string clip(static_cast<const char*>(GlobalLock(block)), 42);
    GlobalUnlock(block);
    // The exported block belongs to the caller, so the test frees it.
    GlobalFree(block);
    // The length field is 0x26 = 38 and does not count its own four bytes.
    EXPECT_EQ(clip, std::string("\x26\0\0\0", 4) + expected);
}

TEST(MemBlobChunkStorage, EveryValueTypeHasItsRawBytesAndReadsBack)
{
    const SIZE size{640, 480};
    const POINT point{-3, 7};
    const RECT rect{1, 2, 3, 4};
    const LOGFONTW font = ChunkTestFont();
    const COLORREF colour = RGB(255, 128, 0);
    const double precise = 123.456789;
    const float scale = 0.1f;
    const int version = -5;

    CMemBlobStream stream;
    IChunkWriter* writer = new CMemBlobChunkWriterRoot(stream);
    writer->WriteInt("Version", 1);        // replaced below
    writer->WriteInt("Version", version);
    writer->WriteDouble("Precise", precise);
    writer->WriteFloat("Scale", scale);
    writer->WriteSize("Size", size);
    writer->WritePoint("Point", point);
    writer->WriteRect("Rect", rect);
    writer->WriteColor("Colour", colour);
    writer->WriteBool("Active", true);
    writer->WriteFont("Font", font);
    writer->WriteStringA("Narrow", "abc");
    writer->WriteString("Utf8", std::string("\xC3\xA9"));
    writer->WriteStringW("Wide", L"  \u00e9t\u00e9  ");
    writer->WriteTString("Title", tstring(L"Lap \u20ac"));
    // The zero byte in the middle shows that a blob is stored by its size and not as a text.
    writer->WriteBlob("Bytes", 3, "\x01\x00\x02");
    writer->WriteBlob("None", 0, nullptr);
    IChunkWriter* graphs = writer->CreateChildById(kChunkGraphs);
    graphs->CreateChildById(kChunkGraph)->WriteInt("Index", 0);
    graphs->CreateChild("Graph");
    writer->CreateChild("Cursor");
    // Id 80 has no name in the chunk table, so no child is made and the child count below stays 2.
    EXPECT_EQ(writer->CreateChildById(80), nullptr);
    writer->Release();

    // Keys in the writer's order (byte order of the key texts).
    const uint8_t active = 1;
    // Sixteen values were written, but the second "Version" replaced the first, which leaves 15.
    // Children keep the order they were created in. Wide texts are stored as UTF-16 without
    // terminator, so the 5 characters of the title take 10 bytes and the 7 of "Wide" take 14.
    BlobBytes expected;
    expected.Text("Vexlo.Storage").Int(15)
        .Value("Active", active)
        .Text("Bytes").Data("\x01\x00\x02", 3)
        .Value("Colour", colour)
        .Value("Font", font)
        .Text("Narrow").Data("abc", 3)
        .Text("None").Int(0)
        .Value("Point", point)
        .Value("Precise", precise)
        .Value("Rect", rect)
        .Value("Scale", scale)
        .Value("Size", size)
        .Text("Title").Data(L"Lap \u20ac", 10)
        .Text("Utf8").Data("\xC3\xA9", 2)
        .Value("Version", version)
        .Text("Wide").Data(L"  \u00e9t\u00e9  ", 14)
        .Int(2)
        .Text("Graphs").Int(0).Int(2)
        .Text("Graph").Int(1).Value("Index", 0).Int(0)
        .Text("Graph").Int(0).Int(0)
        .Text("Cursor").Int(0).Int(0);
    // This is an assertion because the reads below mean little when the bytes are already wrong.
    ASSERT_EQ(StreamBytes(stream), expected.Get());
    // The font is stored as the raw structure, so its size is part of the format: five LONGs (20),
    // eight single bytes and 32 wide characters (64).
    EXPECT_EQ(sizeof(LOGFONTW), 92u);

    IChunkReader* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(reader->IsValid());
    EXPECT_EQ(reader->GetId(), kChunkStorage);
    // Chunk names are matched ignoring case, unlike the value keys further down.
    EXPECT_TRUE(reader->IsNamed("vexlo.storage"));
    int readVersion = 0;
    double readPrecise = 0;
    float readScale = 0;
    SIZE readSize{};
    POINT readPoint{};
    RECT readRect{};
    COLORREF readColour = 0;
    bool readActive = false;
    LOGFONTW readFont{};
    EXPECT_TRUE(reader->ReadInt("Version", readVersion));
    EXPECT_TRUE(reader->ReadDouble("Precise", readPrecise));
    EXPECT_TRUE(reader->ReadFloat("Scale", readScale));
    EXPECT_TRUE(reader->ReadSize("Size", readSize));
    EXPECT_TRUE(reader->ReadPoint("Point", readPoint));
    EXPECT_TRUE(reader->ReadRect("Rect", readRect));
    EXPECT_TRUE(reader->ReadColor("Colour", readColour));
    EXPECT_TRUE(reader->ReadBool("Active", readActive));
    EXPECT_TRUE(reader->ReadFont("Font", readFont));
    EXPECT_EQ(readVersion, version);
    EXPECT_EQ(readPrecise, precise);   // exact in a blob
    EXPECT_EQ(readScale, scale);
    EXPECT_TRUE(readSize.cx == 640 && readSize.cy == 480);
    EXPECT_TRUE(readPoint.x == -3 && readPoint.y == 7);
    EXPECT_EQ(std::memcmp(&readRect, &rect, sizeof(rect)), 0);
    EXPECT_EQ(readColour, colour);
    EXPECT_TRUE(readActive);
    EXPECT_EQ(std::memcmp(&readFont, &font, sizeof(font)), 0);
    std::string narrow;
    EXPECT_TRUE(reader->ReadString("Narrow", narrow));
    EXPECT_EQ(narrow, "abc");
    EXPECT_TRUE(reader->ReadString("Utf8", narrow));
    EXPECT_EQ(narrow, "\xC3\xA9");
    tstring wide;
    EXPECT_TRUE(reader->ReadTString("Wide", wide));
    EXPECT_EQ(wide, L"  \u00e9t\u00e9  ");   // a paste gives back exactly what was copied
    EXPECT_TRUE(reader->ReadTString("Title", wide));
    EXPECT_EQ(wide, L"Lap \u20ac");
    char bytes[3] = {};
    EXPECT_TRUE(reader->ReadBlob("Bytes", 3, bytes));
    EXPECT_EQ(std::memcmp(bytes, "\x01\x00\x02", 3), 0);
    EXPECT_TRUE(reader->ReadBlob("None", 0, nullptr));

    // Type mismatches and missing keys read as missing and keep the default.
    int number = 42;
    EXPECT_FALSE(reader->ReadInt("Active", number));   // 1 byte stored, 4 asked
    EXPECT_FALSE(reader->ReadInt("Missing", number));
    EXPECT_FALSE(reader->ReadInt("version", number));  // keys are exact
    EXPECT_EQ(number, 42);
    // Three bytes are stored and two asked for; a blob is not read in part.
    EXPECT_FALSE(reader->ReadBlob("Bytes", 2, bytes));
    narrow = "default";
    EXPECT_FALSE(reader->ReadString("Missing", narrow));
    EXPECT_EQ(narrow, "default");
    // With the third argument true an empty value counts as missing, so the default stays. The
    // plain call below accepts the empty value and overwrites the default.
    EXPECT_FALSE(reader->ReadString("None", narrow, true));
    EXPECT_EQ(narrow, "default");
    EXPECT_TRUE(reader->ReadString("None", narrow));
    EXPECT_EQ(narrow, "");

    IChunkReader* graphsReader = reader->GetFirstChild();
    ASSERT_NE(graphsReader, nullptr);
    EXPECT_EQ(graphsReader->GetId(), kChunkGraphs);
    IChunkReader* first = graphsReader->GetFirstChild();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ReadInt("Index", number));
    EXPECT_EQ(number, 0);
    // GetFirstChild has set the walk to the first graph, so this is the second and the next call
    // finds the end.
    EXPECT_NE(graphsReader->GetNextChild(), nullptr);
    EXPECT_EQ(graphsReader->GetNextChild(), nullptr);
    EXPECT_EQ(graphsReader->GetNextChild(), nullptr);   // stays at the end
    // GetFirstChild starts the walk again after its end, and hands out the same reader object as
    // before.
    EXPECT_EQ(graphsReader->GetFirstChild(), first);
    // The walk through the graphs did not move the root's own place, which still stands at its
    // first child.
    IChunkReader* cursor = reader->GetNextChild();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->IsNamed("Cursor"));
    EXPECT_EQ(reader->GetNextChild(), nullptr);
    // The reader has used up the document to its last byte, with nothing left over.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    reader->Release();
}

TEST(MemBlobChunkStorage, ARootWriterReplacesTheStreamsDocument)
{
    CMemBlobStream stream;
    IChunkWriter* first = new CMemBlobChunkWriterRoot(stream);
    // The first document is deliberately longer than the second, so that leftover bytes would show
    // up in the comparison.
    first->WriteStringA("Name", "a much longer first document");
    first->Release();
    IChunkWriter* second = new CMemBlobChunkWriterRoot(stream);
    second->WriteInt("Version", 2);
    second->Release();
    EXPECT_EQ(StreamBytes(stream), BlobBytes().Text("Vexlo.Storage").Int(1).Value("Version", 2).Int(0).Get());
}

TEST(MemBlobChunkStorage, LongNamesAreCutAndTheRestIsSkipped)
{
    const std::string longKey(300, 'k');
    CMemBlobStream stream;
    // At most 255 characters of a name are kept. The key has 300, so the other 45 must be passed
    // over, or the letters would be taken for the length of the data. That 7 and 8 are both read
    // shows that the reader stays in step.
    SetBytes(stream, BlobBytes().Text(std::string(256, 'n')).Int(2).Value(longKey, 7).Value("Next", 8).Int(0).Get());
    CMemBlobChunkReader reader(stream);
    EXPECT_TRUE(reader.IsValid());
    EXPECT_TRUE(reader.IsNamed(std::string(255, 'n').c_str()));
    int value = 0;
    EXPECT_TRUE(reader.ReadInt(std::string(255, 'k').c_str(), value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(reader.ReadInt("Next", value));
    EXPECT_EQ(value, 8);
}

// A nest of children `depth` deep, each chunk with no name and no values.
std::string NestedBlob(int depth)
{
    BlobBytes bytes;
    // Each level takes 12 bytes: an empty name, no values and one child. The innermost chunk has a
    // child count of 0, so a depth of 200 gives 201 chunks and 2412 bytes.
    for (int i = 0; i < depth; ++i) bytes.Int(0).Int(0).Int(1);
    bytes.Int(0).Int(0).Int(0);
    return bytes.Get();
}

TEST(MemBlobChunkStorage, MalformedBlobsAreRejectedWhole)
{
    // The blob ends with the child count of "Trace", a field the reader needs, so even a cut of
    // one byte leaves it incomplete.
    const std::string good = BlobBytes()
                                 .Text("Control").Int(2).Value("Id", 5).Text("Name").Data("gauge", 5).Int(1)
                                 .Text("Trace").Int(1).Value("Colour", RGB(1, 2, 3)).Int(0)
                                 .Get();
    CMemBlobStream stream;
    // Every cut of a good blob is too short for its own lengths.
    for (size_t length = 0; length < good.size(); ++length) {
        SetBytes(stream, good.substr(0, length));
        CMemBlobChunkReader reader(stream);
        EXPECT_FALSE(reader.IsValid()) << length;
        EXPECT_TRUE(reader.IsDamaged()) << length;
        // Nothing of a damaged blob may show through, not even the name or "Id" when the cut lies
        // behind them.
        EXPECT_FALSE(reader.IsNamed("Control")) << length;
        EXPECT_EQ(reader.GetFirstChild(), nullptr) << length;
        int id = -1;
        EXPECT_FALSE(reader.ReadInt("Id", id)) << length;
    }
    // The uncut blob is read as a control, so the failures above come from the cuts alone.
    SetBytes(stream, good);
    CMemBlobChunkReader whole(stream);
    EXPECT_TRUE(whole.IsValid());
    EXPECT_FALSE(whole.IsDamaged());

    // Negative counts are damage, while negative lengths are read as empty. The counts of
    // 0x7FFFFFFF and 0x10000000 have next to no bytes behind them, so they must be refused without
    // making room for that many entries. The nest of 100000 has correct lengths throughout and is
    // refused for its depth alone.
    struct Case { const char* what; std::string bytes; bool valid; } cases[] = {
        {"huge name length", BlobBytes().Int(0x7FFFFFFF).Get() + "Control", false},
        {"huge value count", BlobBytes().Text("Control").Int(0x7FFFFFFF).Value("Id", 1).Int(0).Get(), false},
        {"negative value count", BlobBytes().Text("Control").Int(-1).Int(0).Get(), false},
        {"data past the end", BlobBytes().Text("Control").Int(1).Text("Id").Int(1000).Int(5).Int(0).Get(), false},
        {"huge child count", BlobBytes().Text("Control").Int(0).Int(0x10000000).Get(), false},
        {"negative child count", BlobBytes().Text("Control").Int(0).Int(-5).Get(), false},
        {"nesting beyond reason", NestedBlob(100000), false},
        {"deep but sane nesting", NestedBlob(200), true},
        {"negative name length is an empty name", BlobBytes().Int(-4).Int(0).Int(0).Get(), true},
        {"negative data length is an empty value", BlobBytes().Text("C").Int(1).Text("Id").Int(-9).Int(0).Get(), true},
    };
    for (const Case& c : cases) {
        SetBytes(stream, c.bytes);
        CMemBlobChunkReader reader(stream);
        EXPECT_EQ(reader.IsValid(), c.valid) << c.what;
        // An unreadable blob has to be reported as damaged too, so the two answers are opposites
        // in each case.
        EXPECT_EQ(reader.IsDamaged(), !c.valid) << c.what;
    }
}

TEST(MemBlobStream, ImportChecksTheLengthAgainstTheBlock)
{
    // A block is a 4-byte length followed by the data, and may be longer than that. With a length
    // of 2 and "abc" behind it only "ab" is taken.
    struct Case { const char* what; std::string block; bool ok; std::string data; } cases[] = {
        {"empty block", std::string(), false, std::string()},
        {"three bytes", std::string("\x01\x00\x00", 3), false, std::string()},
        {"length only", BlobBytes().Int(0).Get(), true, std::string()},
        {"exact", BlobBytes().Int(3).Get() + "abc", true, "abc"},
        {"slack after the data", BlobBytes().Int(2).Get() + "abc", true, "ab"},
        {"length past the block", BlobBytes().Int(1000).Get() + "abc", false, std::string()},
        {"negative length", BlobBytes().Int(-1).Get() + "abc", false, std::string()},
    };
    for (const Case& c : cases) {
        CMemBlobStream stream;
        // The old content must go even when the import fails: a refused block leaves the stream
        // empty, not "stale".
        stream.WriteBytes(5, "stale");
        HGLOBAL block = BlockOf(c.block);
        ASSERT_NE(block, nullptr) << c.what;
        EXPECT_EQ(stream.ImportFromHGlobal(block), c.ok) << c.what;
        EXPECT_EQ(StreamBytes(stream), c.data) << c.what;
        // The position ends behind the imported data, 2 for "ab" and 0 after a refusal, so a
        // caller has to rewind before reading.
        EXPECT_EQ(stream.GetPosition(), static_cast<int>(c.data.size())) << c.what;
        // An import does not take over the block, so it is freed here whether it was accepted or
        // not.
        GlobalFree(block);
    }
    CMemBlobStream stream;
    EXPECT_FALSE(stream.ImportFromHGlobal(nullptr));
}

TEST(MemBlobStream, ReadsNeverPassTheEnd)
{
    CMemBlobStream stream;
    EXPECT_TRUE(stream.IsEmpty());
    stream.WriteInt32(0x01020304);
    stream.WriteBytes(2, "xy");
    // The integer is stored with its lowest byte first, so 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ(StreamBytes(stream), std::string("\x04\x03\x02\x01xy", 6));
    stream.Rewind();
    int32_t value = 0;
    EXPECT_TRUE(stream.ReadInt32(value));
    EXPECT_EQ(value, 0x01020304);
    EXPECT_FALSE(stream.ReadInt32(value));   // two bytes left
    // The refused read did not use up the two bytes that were left.
    EXPECT_EQ(stream.GetPosition(), 4);
    char bytes[3] = {};
    // Three bytes are asked for and two remain. The read fails as a whole, and the same two bytes
    // can still be read by the next call.
    EXPECT_FALSE(stream.ReadBytes(3, bytes));
    EXPECT_TRUE(stream.ReadBytes(2, bytes));
    EXPECT_EQ(std::string(bytes, 2), "xy");
    stream.Rewind();
    stream.WriteBytes(1, "X");               // writes overwrite at the position
    // Only the 04 is replaced; the other five bytes and the length of the stream stay as they
    // were.
    EXPECT_EQ(StreamBytes(stream), std::string("X\x03\x02\x01xy", 6));
    stream.Clear();
    EXPECT_TRUE(stream.IsEmpty());
    // The position was 1 after the last write, so Clear resets it along with the data.
    EXPECT_EQ(stream.GetPosition(), 0);
}

} // namespace
