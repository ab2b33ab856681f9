// The track position graph's own storage, without a session: its settings
// survive a save and a load, and the older names of the default section
// category load as "Default".
#include <gtest/gtest.h>

#include "ControlStorage.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "ChunkLoad.h"


TEST(TrackPosGraphStorage, OlderDefaultCategoryNamesLoadAsDefault)
{
    struct Row {
        int version;   // -1: not written
        const wchar_t* saved;
        const wchar_t* loaded;
    } rows[] = {
        {-1, L"Default Sections", L"Default"}, {0, L"Default Sections", L"Default"}, {1, L"Sections", L"Default"},
        {2, L"Sections", L"Sections"},        {1, L"Default Sections", L"Default Sections"},
        {0, L"Sections", L"Sections"},         {2, L"Corners", L"Corners"},
    };
    for (const Row& row : rows) {
        CTrackPosGraph graph;
        EXPECT_TRUE(LoadFromChunk(graph, [&](IChunkWriter* writer) {
            if (row.version >= 0) writer->WriteInt("Version", row.version);
            writer->WriteTString("SectCatName", row.saved);
        }));
        EXPECT_EQ(graph.GetSectionCategoryName(), row.loaded) << row.version << " " << row.saved;
    }
}

TEST(TrackPosGraphStorage, SettingsSurviveSaveAndLoad)
{
    CTrackPosGraph graph;
    EXPECT_TRUE(graph.GetLinkCursor());
    EXPECT_TRUE(graph.GetShowSectionMarkers());
    EXPECT_FALSE(graph.GetShowSectionLabels());
    EXPECT_TRUE(LoadFromChunk(graph, [](IChunkWriter* writer) {
        writer->WriteInt("Version", 2);
        writer->WriteTString("SectCatName", L"Corners");
    }));
    graph.SetShowSectionLabels(true);
    graph.SetShowSectionMarkers(false);
    graph.SetLinkCursor(false);

    CTrackPosGraph copy;
    EXPECT_TRUE(LoadFromChunk(copy, [&](IChunkWriter* writer) { graph.Save(writer); }));
    EXPECT_EQ(copy.GetSectionCategoryName(), L"Corners");
    EXPECT_TRUE(copy.GetShowSectionLabels());
    EXPECT_FALSE(copy.GetShowSectionMarkers());
    EXPECT_FALSE(copy.GetLinkCursor());
    // A saved empty name is left out and reads back empty.
    CTrackPosGraph plain, plainCopy;
    EXPECT_TRUE(LoadFromChunk(plainCopy, [&](IChunkWriter* writer) { plain.Save(writer); }));
    EXPECT_EQ(plainCopy.GetSectionCategoryName(), L"");
}
