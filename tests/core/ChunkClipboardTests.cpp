/*
 * Round-trips chunk records through the real Windows clipboard and checks that blocks which cannot
 * be used are refused. The fixture creates an owner window and registers the format; the tests
 * then fill the clipboard through CopyChunkBlobToClipboard or with raw bytes from PutRawBlock. A
 * paste lands in a CMemBlobStream, which a CMemBlobChunkReader parses. The paste judges the outer
 * length, the reader judges the lengths inside the record. The clipboard belongs to the whole
 * desktop session, so a run replaces what was on it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "core/chunks/ChunkClipboard.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "../../src/core/res/ChunkStrings.h"

namespace {

// A hidden top-level window that owns the clipboard while a test runs.
class ChunkClipboard : public testing::Test {
protected:
    // When an assertion here fails, gtest skips the test body but still runs TearDown.
    void SetUp() override
    {
        m_window = CreateWindowExW(0, L"STATIC", L"clipboard owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        m_format = RegisterChunkClipboardFormat(kControlClipboardFormat);
        ASSERT_NE(m_format, 0u);
    }
    void TearDown() override
    {
        // The clipboard is emptied while its owner window still exists, so no block outlives the
        // test.
        if (OpenClipboard(m_window)) {
            EmptyClipboard();
            CloseClipboard();
        }
        DestroyWindow(m_window);
    }

    // Puts raw bytes on the clipboard under the format, as another program
    // could.
    void PutRawBlock(const std::string& bytes)
    {
        // The clipboard takes moveable memory. An empty block has nothing to lock, hence the check
        // below.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        ASSERT_NE(block, nullptr);
        if (!bytes.empty()) {
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
        }
        ASSERT_TRUE(OpenClipboard(m_window));
        // Besides dropping old data this makes m_window the owner, which SetClipboardData relies
        // on.
        EmptyClipboard();
        // Once this succeeds the system owns the block, so it is not freed here.
        ASSERT_NE(SetClipboardData(m_format, block), nullptr);
        CloseClipboard();
    }

    HWND m_window = nullptr;
    UINT m_format = 0;
};

TEST_F(ChunkClipboard, FormatNamesHoldTheProcessId)
{
    wchar_t name[64] = {};
    GetClipboardFormatNameW(m_format, name, 64);
    EXPECT_EQ(tstring(name), FormatString(L"Vexlo.Control.%lu", GetCurrentProcessId()));
    const UINT maths = RegisterChunkClipboardFormat(kMathClipboardFormat);
    GetClipboardFormatNameW(maths, name, 64);
    EXPECT_EQ(tstring(name), FormatString(L"Vexlo.Math.%lu", GetCurrentProcessId()));
    EXPECT_NE(maths, m_format);
    EXPECT_EQ(RegisterChunkClipboardFormat(kControlClipboardFormat), m_format);
}

TEST_F(ChunkClipboard, ACopiedControlPastesBackWhole)
{
    CMemBlobStream copy;
    IChunkWriter* writer = new CMemBlobChunkWriter("Control", copy);
    writer->WriteInt("Version", 3);
    writer->WriteTString("Title", tstring(L" Engine \u00e9 "));
    writer->WriteDouble("Zoom", 0.1 + 0.2);
    IChunkWriter* trace = writer->CreateChildById(kChunkTrace);
    trace->WriteColor("Colour", RGB(10, 20, 30));
    trace->WriteStringA("Id", "Engine Speed");
    // The child writer is not released separately, and the stream is used only after this call.
    writer->Release();
    tstring error;
    ASSERT_TRUE(CopyChunkBlobToClipboard(m_window, m_format, copy, &error)) << error.c_str();
    EXPECT_TRUE(IsClipboardFormatAvailable(m_format));

    CMemBlobStream paste;
    ASSERT_TRUE(PasteChunkBlobFromClipboard(m_window, m_format, paste, &error)) << error.c_str();
    EXPECT_EQ(paste.GetData(), copy.GetData());
    // The reader below starts at the current position, so a paste has to end at 0;
    // ImportFromHGlobal alone leaves it behind the data.
    EXPECT_EQ(paste.GetPosition(), 0);
    CMemBlobChunkReader reader(paste);
    ASSERT_TRUE(reader.IsNamed("Control"));
    int version = 0;
    tstring title;
    double zoom = 0;
    EXPECT_TRUE(reader.ReadInt("Version", version));
    EXPECT_TRUE(reader.ReadTString("Title", title));
    EXPECT_TRUE(reader.ReadDouble("Zoom", zoom));
    EXPECT_EQ(version, 3);
    EXPECT_EQ(title, L" Engine \u00e9 ");
    // The sum is 0.30000000000000004, so rounding to fewer digits on the way would fail this exact
    // comparison.
    EXPECT_EQ(zoom, 0.1 + 0.2);
    IChunkReader* traceReader = reader.GetFirstChild();
    ASSERT_NE(traceReader, nullptr);
    EXPECT_EQ(traceReader->GetId(), kChunkTrace);
    COLORREF colour = 0;
    std::string id;
    EXPECT_TRUE(traceReader->ReadColor("Colour", colour));
    EXPECT_TRUE(traceReader->ReadString("Id", id));
    EXPECT_EQ(colour, RGB(10, 20, 30));
    EXPECT_EQ(id, "Engine Speed");
}

TEST_F(ChunkClipboard, ForeignOrDamagedBlocksAreRefused)
{
    CMemBlobStream paste;
    tstring error;
    ASSERT_TRUE(OpenClipboard(m_window));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(PasteChunkBlobFromClipboard(m_window, m_format, paste, &error));
    EXPECT_EQ(error, LoadResourceString(IDS_CLIPBOARD_NO_DATA));
    EXPECT_TRUE(paste.IsEmpty());

    // A length that runs past the block.
    PutRawBlock(std::string("\xFF\xFF\x00\x00" "Control", 11));
    // The block claims 0xFFFF = 65535 bytes but carries 7. The old message is cleared so that the
    // next one must come from this call.
    error.clear();
    EXPECT_FALSE(PasteChunkBlobFromClipboard(m_window, m_format, paste, &error));
    EXPECT_EQ(error, LoadResourceString(IDS_BLOB_DAMAGED));
    EXPECT_TRUE(paste.IsEmpty());

    // A block of the right form whose record lies about its own lengths.
    PutRawBlock(std::string("\x08\0\0\0" "\x07\0\0\0" "Cont", 12));
    // The outer length 8 matches the 8 bytes behind it, so the paste succeeds. The name length 7
    // has only 4 letters left, which the reader has to notice.
    ASSERT_TRUE(PasteChunkBlobFromClipboard(m_window, m_format, paste, &error));
    CMemBlobChunkReader reader(paste);
    EXPECT_FALSE(reader.IsValid());
    EXPECT_TRUE(reader.IsDamaged());
    EXPECT_FALSE(reader.IsNamed("Control"));
}

} // namespace
