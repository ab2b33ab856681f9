/*
 * Checks the fixed table that maps chunk ids to names and back, and the default reader and writer
 * that keep nothing. Names are found ignoring case, and the last test shows that a failed read
 * leaves the caller's variable alone.
 */
#include <gtest/gtest.h>

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"

namespace {

TEST(ChunkNameTable, NamesAndIds)
{
    const CChunkNameTable& table = GetChunkNameTable();
    EXPECT_EQ(&table, &GetChunkNameTable());
    EXPECT_STREQ(table.GetName(0), "Unknown");
    EXPECT_STREQ(table.GetName(1), "Vexlo.Storage");
    EXPECT_STREQ(table.GetName(55), "X-Axis");
    EXPECT_STREQ(table.GetName(79), "DetailChannel");
    // Ids run from 0 to 79, so 80 is the first one without a name.
    EXPECT_EQ(table.GetName(80), nullptr);
    EXPECT_EQ(table.GetName(-1), nullptr);
    // A name must match as a whole: "project" finds 2, while "Projects", empty and null give -1.
    struct Case { const char* name; int id; } cases[] = {
        {"project", 2}, {"VEXLO.STORAGE", 1}, {"SCT_TrackSectNames", 24}, {"z-axis", 57},
        {"Projects", -1}, {"", -1}, {nullptr, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(table.FindId(c.name), c.id) << (c.name ? c.name : "(null)");

    // Every name is distinct (ignoring case), so each id is found by its name.
    for (int id = 0; id < kChunkIdCount; ++id) {
        ASSERT_NE(table.GetName(id), nullptr);
        EXPECT_EQ(table.FindId(table.GetName(id)), id) << table.GetName(id);
    }
}

TEST(ChunkDefaults, StoreNothingAndReadNothing)
{
    IChunkWriter* writer = new CChunkWriter;
    EXPECT_TRUE(writer->IsValid());
    // No child is created, so callers must be ready for null.
    EXPECT_EQ(writer->CreateChild("Project"), nullptr);
    EXPECT_EQ(writer->CreateChildById(kChunkProject), nullptr);
    writer->WriteInt("Version", 1);
    writer->Release();

    IChunkReader* reader = new CChunkReader;
    EXPECT_TRUE(reader->IsValid());
    EXPECT_EQ(reader->GetId(), 0);
    // The id 0 maps to "Unknown" in the table, yet this reader answers to no such name.
    EXPECT_FALSE(reader->IsNamed("Unknown"));
    EXPECT_EQ(reader->GetFirstChild(), nullptr);
    EXPECT_EQ(reader->GetNextChild(), nullptr);
    int value = 5;
    EXPECT_FALSE(reader->ReadInt("Version", value));
    EXPECT_EQ(value, 5);
    tstring text = L"kept";
    EXPECT_FALSE(reader->ReadTString("Name", text));
    EXPECT_EQ(text, L"kept");
    reader->Release();
}

} // namespace
