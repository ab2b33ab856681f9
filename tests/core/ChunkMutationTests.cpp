// Damaged chunk documents, as XML files and as memory blobs: every reader is
// walked to the last child and asked for every kind of value. None may
// crash, hang or run away with memory.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ChunkTestSupport.h"
#include "FileBytes.h"
#include "Mutations.h"
#include "TempFolder.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"

namespace {

// Each key is asked for as each kind of value, so a damaged document also meets type mismatches.
// The keys BlobSeed writes are all listed; a key left out would never be read.
const char* const kKeys[] = {"Version", "Name", "Profile", "Time", "Precise", "Scale", "Size", "Origin", "Point",
                             "Bounds", "Rect", "Colour", "Active", "Font", "Blob", "Bytes", "Quote", "Wide",
                             "Title", "Narrow", "Utf8", "Index"};

// Reads every value of every chunk, as the program's loaders would, down to
// a depth no document of ours comes near.
void ReadEverything(IChunkReader* reader, int depth = 0)
{
    // The limit bounds this function's own recursion: the root is depth 0 and a chunk at depth 201
    // is not entered.
    if (!reader || depth > 200) return;
    reader->IsValid();
    reader->GetId();
    for (const char* key : kKeys) {
        // The results are thrown away, since the test is only that the calls return. Fresh
        // variables for each key keep one read from feeding the next.
        int number = 0;
        double real = 0;
        float single = 0;
        SIZE size{};
        POINT point{};
        RECT rect{};
        COLORREF colour = 0;
        bool flag = false;
        LOGFONTW font{};
        std::string narrow;
        tstring wide;
        char blob[16];
        reader->ReadInt(key, number);
        reader->ReadDouble(key, real);
        reader->ReadFloat(key, single);
        reader->ReadSize(key, size);
        reader->ReadPoint(key, point);
        reader->ReadRect(key, rect);
        reader->ReadColor(key, colour);
        reader->ReadBool(key, flag);
        reader->ReadFont(key, font);
        reader->ReadString(key, narrow);
        reader->ReadTString(key, wide);
        // Two sizes are asked for because a stored length has to match the request. Three fits the
        // seed's "Bytes"; sixteen fills the buffer exactly and is also the size of a RECT.
        reader->ReadBlob(key, 3, blob);
        reader->ReadBlob(key, static_cast<int>(sizeof(blob)), blob);
    }
    // Each reader keeps its own place among its children, so the recursion into a child does not
    // disturb this walk.
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild())
        ReadEverything(child, depth + 1);
}

// Builds the valid document that the blob mutations start from, with the different value types,
// children made by id and by name, and a chunk three levels below the root.
std::string BlobSeed()
{
    CMemBlobStream stream;
    IChunkWriter* writer = new CMemBlobChunkWriterRoot(stream);
    writer->WriteInt("Version", -5);
    writer->WriteDouble("Precise", 123.456789);
    writer->WriteFloat("Scale", 0.1f);
    writer->WriteSize("Size", SIZE{640, 480});
    writer->WritePoint("Point", POINT{-3, 7});
    writer->WriteRect("Rect", RECT{1, 2, 3, 4});
    writer->WriteColor("Colour", RGB(255, 128, 0));
    writer->WriteBool("Active", true);
    writer->WriteFont("Font", ChunkTestFont());
    writer->WriteStringA("Narrow", "abc");
    writer->WriteStringW("Wide", L"  \u00e9t\u00e9  ");
    writer->WriteTString("Title", tstring(L"Lap \u20ac"));
    // The size is passed explicitly because the data holds a zero byte.
    writer->WriteBlob("Bytes", 3, "\x01\x00\x02");
    IChunkWriter* graphs = writer->CreateChildById(kChunkGraphs);
    graphs->CreateChildById(kChunkGraph)->WriteInt("Index", 0);
    graphs->CreateChild("Graph")->CreateChild("Inner")->WriteInt("Index", 1);
    writer->CreateChild("Cursor");
    writer->Release();
    // Copying by iterators keeps the zero bytes that fill the length fields.
    return std::string(stream.GetData().begin(), stream.GetData().end());
}

TEST(ChunkMutations, DamagedXmlDocumentsAreReadOrRefused)
{
    std::vector<std::string> seeds;
    for (const wchar_t* name : {L"data\\chunks\\AllValues.xml", L"data\\chunks\\Wrapped.xml"}) {
        seeds.push_back(ReadFileBytes(name));
        // ReadFileBytes gives an empty string for a file it cannot open, so a wrong working
        // directory shows up here instead of as a run over empty seeds.
        ASSERT_FALSE(seeds.back().empty());
    }
    mutation::Format format;
    format.maxSize = 16384;
    // The fragments aim at parser limits: 2147483648 is one above the largest int, 99999999999
    // does not fit 32 bits, the font text stops inside a four-byte UTF-8 character, and "&e;" uses
    // the entity that the DOCTYPE fragment declares.
    format.tokens = {"<", ">", "/>", "</", "<a>", "</a>", "<Graph>", "<Graph/>", "\"", "=", "&amp;", "&#0;",
                     "&#x10FFFF;", "<!--", "-->", "<![CDATA[", "]]>", "<!DOCTYPE a [<!ENTITY e \"ee\">]>", "&e;",
                     "<?xml version=\"1.0\"?>", " Version=\"2147483648\"", " Size=\"-2147483648,99999999999\"",
                     " Font=\"\xF0\x9F\x98\"", " Colour=\"#\"", "\xEF\xBB\xBF"};
    TempFolder folder;
    const std::wstring path = folder.File(L"mutated.xml");
    mutation::Run("chunk-xml", seeds, format, 2000, mutation::FixtureFolder(L"chunk-xml"), [&](const std::string& bytes) {
        // OpenChunkFile takes a path, so each mutation overwrites the same file.
        folder.WriteFile(L"mutated.xml", bytes);
        IChunkReader* root = nullptr;
        tstring error;
        // A refusal is a good result too; the root is read and released only after a successful
        // open.
        if (!OpenChunkFile(path, root, &error)) return;
        ReadEverything(root);
        root->Release();
    });
}

TEST(ChunkMutations, DamagedBlobsAreReadOrRefused)
{
    mutation::Format format;
    format.maxSize = 8192;
    // Explicit sizes keep the zero bytes. The fragments are a length 6 with "Graphs", the largest
    // and the smallest 32-bit integer, and "Graph" followed by a count of 1.
    format.tokens = {std::string("\x06\0\0\0Graphs", 10), std::string("\xFF\xFF\xFF\x7F", 4),
                     std::string("\0\0\0\x80", 4), std::string("\x05\0\0\0Graph\x01\0\0\0", 13)};
    mutation::Run("chunk-blob", {BlobSeed()}, format, 3000, mutation::FixtureFolder(L"chunk-blob"),
                  [](const std::string& bytes) {
                      CMemBlobStream stream;
                      stream.WriteBytes(static_cast<int>(bytes.size()), bytes.data());
                      // Writing leaves the position behind the last byte.
                      stream.Rewind();
                      // The root reader is walked without asking whether it is valid, so the reads
                      // themselves must cope with a damaged record.
                      IChunkReader* root = new CMemBlobChunkReaderRoot(stream);
                      ReadEverything(root);
                      root->Release();
                  });
}

} // namespace
