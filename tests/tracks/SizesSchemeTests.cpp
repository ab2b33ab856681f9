/*
 * Checks a map of named sizes: its three presets, its change notification, and its saving to and
 * loading from chunks in memory. The tests that change a scheme first copy a preset into a local
 * one, so the starting values are known and the preset itself stays as it was. Notifications are
 * counted in an event log after the message queue has been pumped.
 */
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "TrackTestSupport.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "tracks/SizesScheme.h"

namespace {

struct PresetRow {
    CSizesScheme* (*preset)();
    int material, cursor, detail;
};

TEST(SizesSchemeTest, PresetsHoldTheirSizes)
{
    for (const PresetRow& row : {PresetRow{GetSmallSizesScheme, 1, 7, 1}, PresetRow{GetMediumSizesScheme, 3, 8, 2},
                                 PresetRow{GetLargeSizesScheme, 6, 10, 2}}) {
        CSizesScheme* scheme = row.preset();
        // Asking twice must give the same object: a preset is shared, so a change made through
        // this pointer would reach its other users.
        EXPECT_EQ(scheme, row.preset());
        EXPECT_EQ(scheme->GetSize("Material"), row.material);
        EXPECT_EQ(scheme->GetSize("Cursor"), row.cursor);
        EXPECT_EQ(scheme->GetSize("Detail"), row.detail);
    }
}

TEST(SizesSchemeTest, ChangesNotifyAndEqualValuesDoNot)
{
    CSizesScheme scheme;
    scheme.CopyFrom(*GetSmallSizesScheme());
    EventLog log;
    scheme.Subscribe(&log, kSizesChanged);
    // The small preset already holds 7 for the cursor, so this sets an equal value and must stay
    // silent; 12 below is a real change.
    scheme.SetSize("Cursor", 7);
    PumpUntilQuiet();
    EXPECT_TRUE(log.Events().empty());
    scheme.SetSize("Cursor", 12);
    PumpUntilQuiet();
    EXPECT_EQ(log.Count(kSizesChanged), 1);
    // The log is declared after the scheme and destroyed before it, so it is unsubscribed while
    // both still exist.
    scheme.Unsubscribe(&log, 0);
}

// Writes a chunk by hand: "SizeScheme" entries as (name, value), a null
// name leaving the entry without one.
CMemBlobStream Chunk(const std::vector<std::pair<const char*, int>>& entries)
{
    CMemBlobStream stream;
    auto* root = new CMemBlobChunkWriterRoot(stream);
    // A sibling with the same value name comes first, so loading has to find the scheme by its
    // chunk name and not by position.
    root->CreateChild("Other")->WriteInt("INTValue", 1);
    IChunkWriter* scheme = root->CreateChild("SizeScheme");
    for (const auto& [name, value] : entries) {
        IChunkWriter* entry = scheme->CreateChild("SizeSchemeEntry");
        if (name) entry->WriteString("Name", std::string(name));
        entry->WriteInt("INTValue", value);
    }
    // Only the first scheme counts.
    root->CreateChild("SizeScheme")->CreateChild("SizeSchemeEntry")->WriteInt("INTValue", 99);
    // The writer is released before the rewind, so that reading starts at the beginning of
    // finished data.
    root->Release();
    stream.Rewind();
    return stream;
}

TEST(SizesSchemeTest, LoadSetsOnlyTheEntriesThatRead)
{
    CMemBlobStream stream = Chunk({{"Cursor", 9}, {nullptr, 4}});
    CSizesScheme scheme;
    scheme.CopyFrom(*GetSmallSizesScheme());
    EventLog log;
    scheme.Subscribe(&log, kSizesChanged);
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(scheme.Load(reader));
    reader->Release();
    // Cursor goes from 7 to 9, while Detail and Material keep the 1 of the small preset. Neither
    // the 4 of the nameless entry nor the 99 of the second scheme turns up.
    EXPECT_EQ(scheme.GetSizes(), (CSizesScheme::SizeMap{{"Cursor", 9}, {"Detail", 1}, {"Material", 1}}));
    PumpUntilQuiet();
    EXPECT_EQ(log.Count(kSizesChanged), 1);
    scheme.Unsubscribe(&log, 0);
}

TEST(SizesSchemeTest, SavedSchemeLoadsBack)
{
    CSizesScheme saved;
    saved.CopyFrom(*GetLargeSizesScheme());
    // No preset has 5 for Detail, so after loading it can only have come from the saved data. The
    // small preset loaded over differs in the other two sizes as well, so an entry left out would
    // show.
    saved.SetSize("Detail", 5);
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriterRoot(stream);
    saved.Save(writer);
    writer->Release();
    stream.Rewind();

    CSizesScheme loaded;
    loaded.CopyFrom(*GetSmallSizesScheme());
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    loaded.Load(reader);
    reader->Release();
    EXPECT_EQ(loaded.GetSizes(), (CSizesScheme::SizeMap{{"Cursor", 10}, {"Detail", 5}, {"Material", 6}}));
}

}  // namespace
