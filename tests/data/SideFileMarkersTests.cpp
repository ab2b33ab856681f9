#include <gtest/gtest.h>

#include "DataTestFiles.h"
#include "FileBytes.h"
#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"

namespace {

class SideFileMarkers : public LogFileTest {
protected:
    // The log's layer as the side file fills it.
    CMarkerBlock* OpenWithSideFile(const std::string& ldx)
    {
        LdTestLog log;
        log.channels.push_back({1, 1, 10, 0, 1, 1, 0, "Speed", "", -32768, 32767, 0, 2, {1, 2, 3}});
        m_folder.WriteFile(L"run.ldx", ldx);
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"run.ld");
        CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
        return layer ? layer->PeekMarkerBlock() : nullptr;
    }
    static CMarker* Find(CMarkerBlock* block, const wchar_t* group, const wchar_t* name)
    {
        CMarkerGroup* found = block->FindGroup(group);
        return found ? found->FindMarker(name) : nullptr;
    }
};

// A damaged or merged side file may name a group twice: the markers of both
// are kept, and each parent is the marker the file names, read or not.
TEST_F(SideFileMarkers, AGroupNamedTwiceKeepsTheMarkersOfBothWithTheirParents)
{
    CMarkerBlock* block = OpenWithSideFile(ReadFileBytes(TestDataPath(L"golden\\markers.ldx")));
    ASSERT_NE(block, nullptr);
    CMarkerGroup* laps = block->FindGroup(L"Laps");
    ASSERT_NE(laps, nullptr);
    EXPECT_EQ(std::ranges::distance(laps->GetMarkers()), 5);
    EXPECT_EQ(laps->GetNextNumber(), 5);
    EXPECT_TRUE(laps->IsModified());
    CMarker* lap = Find(block, L"Laps", L"2");
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(Find(block, L"Laps", L"S1")->GetParent(), lap);
    EXPECT_EQ(Find(block, L"Laps", L"S4")->GetParent(), Find(block, L"Laps", L"S3"));
    EXPECT_EQ(Find(block, L"Laps", L"S3")->GetParent(), Find(block, L"Beacons", L"Manual.2"));

    // Times in microseconds, each on its parent's: S2 = LAP 2 + S1 + S2.
    double time = 0;
    ASSERT_TRUE(Find(block, L"Laps", L"S2")->GetAbsoluteTime(time));
    EXPECT_DOUBLE_EQ(time, 65000000.0 + 20000000.0 + 5000000.0);

    // The reduced case that wrote into a freed marker: the second, empty
    // group of the name does not take the first one's markers away.
    block = OpenWithSideFile(ReadFileBytes(TestDataPath(L"mutations\\side-files\\group-named-twice.bin")));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->FindGroup(L"Laps"), nullptr);
    EXPECT_EQ(std::ranges::distance(block->FindGroup(L"Laps")->GetMarkers()), 1);
}

// Parents that would make a loop are not taken: every position lookup
// walks up the parents and must end.
TEST_F(SideFileMarkers, ParentsThatWouldLoopAreNotTaken)
{
    CMarkerBlock* block = OpenWithSideFile(R"(<?xml version="1.0" encoding="utf-8"?>
<LDXFile Version="1.5"><Layers><Layer><MarkerBlock>
  <MarkerGroup Name="G" Index="1">
    <Marker Version="100" ClassName="M" Name="A" Flags="13" Time="1.0" Parent="G:B"/>
    <Marker Version="100" ClassName="M" Name="B" Flags="13" Time="2.0" Parent="G:A"/>
    <Marker Version="100" ClassName="M" Name="C" Flags="15" Time="3.0" Distance="4.0" Parent="G:C"/>
  </MarkerGroup>
</MarkerBlock></Layer></Layers></LDXFile>
)");
    ASSERT_NE(block, nullptr);
    CMarker* a = Find(block, L"G", L"A");
    CMarker* b = Find(block, L"G", L"B");
    CMarker* c = Find(block, L"G", L"C");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetParent(), b);
    EXPECT_NE(b->GetParent(), a);
    EXPECT_NE(c->GetParent(), c);
    double time = 0;
    float distance = 0;
    for (CMarker* marker : {a, b, c}) {
        EXPECT_TRUE(marker->GetAbsoluteTime(time));
        marker->GetAbsoluteDistance(distance);
    }
}

// A group emptied (as the rules empty theirs before a new run) leaves no
// marker of another group on a deleted parent: it hangs on the nearest
// ancestor that stays, where it was.
TEST_F(SideFileMarkers, MarkersOnAnEmptiedGroupsMarkersKeepTheirPlace)
{
    CMarkerBlock* block = OpenWithSideFile(ReadFileBytes(TestDataPath(L"golden\\markers.ldx")));
    ASSERT_NE(block, nullptr);
    CMarker* beacon = Find(block, L"Beacons", L"Manual.2");
    CMarker* split = Find(block, L"Laps", L"S3");
    ASSERT_TRUE(beacon && split);
    CMarker* above = beacon->GetParent();
    double before = 0;
    ASSERT_TRUE(split->GetAbsoluteTime(before));
    block->FindGroup(L"Beacons")->DeleteAllMarkers();
    EXPECT_EQ(split->GetParent(), above);
    double after = 0;
    ASSERT_TRUE(split->GetAbsoluteTime(after));
    EXPECT_DOUBLE_EQ(after, before);
    ASSERT_TRUE(Find(block, L"Laps", L"S4")->GetAbsoluteTime(after));
    EXPECT_DOUBLE_EQ(after, before + 2000.0);
}

}  // namespace
