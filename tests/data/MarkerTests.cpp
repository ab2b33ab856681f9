#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/OffsetRange.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "core/notifier/ObserverEvents.h"

#include <vector>

namespace {

TEST(Markers, PositionsFollowTheParentChain)
{
    COriginMarker origin;
    EXPECT_EQ(origin.GetFlags(), 0x0Fu);
    std::unique_ptr<CMarker> lap = origin.CreateChild(2e6);
    EXPECT_EQ(lap->GetFlags(), 0x09u);
    std::unique_ptr<CMarker> split = lap->CreateChild(5e5);
    double time = 0;
    ASSERT_TRUE(split->GetAbsoluteTime(time));
    EXPECT_EQ(time, 2.5e6);
    ASSERT_TRUE(split->GetTime(time));
    EXPECT_EQ(time, 5e5);
    EXPECT_EQ(split->GetOriginMarker(), &origin);
    // Without a distance channel, time-only markers have no distance.
    float distance = 0;
    EXPECT_FALSE(split->GetAbsoluteDistance(distance));
    // A marker with neither a time nor a distance has no position (and the
    // two conversions do not call each other for ever).
    CMarker loose(nullptr, 0, 0);
    loose.SetFlagWord(CMarker::kEnabled);
    EXPECT_FALSE(loose.GetAbsoluteTime(time));
    EXPECT_FALSE(loose.GetAbsoluteDistance(distance));

    EXPECT_FALSE(split->IsTrusted());   // its parent is not trusted
    EXPECT_TRUE(split->IsEnabled());
    split->SetClassName(L"Split");
    EXPECT_EQ(split->GetQualifiedName(), L"Split");
    split->SetName(L"S1");
    EXPECT_EQ(split->GetQualifiedName(), L"Split[S1]");
}

TEST(Markers, TheLogLimitsGiveTheLayersTimeRange)
{
    CDataSource source;
    CDataLayer* layer = source.AddLayer(std::make_unique<CDataLayer>(tstring()));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->PeekMarkerBlock(), nullptr);
    EXPECT_EQ(layer->GetAllRange(), nullptr);
    double start = -1, end = -1;
    layer->GetTimeRange(start, end);
    EXPECT_EQ(start, -1);   // untouched without limits

    COriginMarker* origin = source.GetOriginMarker();
    EXPECT_EQ(origin->GetName(), L"Root");
    EXPECT_EQ(origin->GetMarkerBlock(), layer->PeekMarkerBlock());
    std::unique_ptr<CMarker> sol = origin->CreateChild(0.0);
    sol->SetClassName(L"SOL");
    sol->SetChannelBlock(layer->GetLoggedChannelBlock());
    std::unique_ptr<CMarker> eol = origin->CreateChild(12.5e6);
    eol->SetClassName(L"EOL");
    eol->SetEndLimit();
    eol->SetChannelBlock(layer->GetLoggedChannelBlock());
    layer->PeekMarkerBlock()->SetLimits(std::move(sol), std::move(eol));

    CRange* all = layer->GetAllRange();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetName(), L"All");
    EXPECT_EQ(all->GetDuration(), 12.5e6);
    EXPECT_EQ(all->GetDataLayer(), layer);
    EXPECT_EQ(all->GetDataSource(), &source);
    EXPECT_EQ(layer->GetLoggedChannelBlock()->GetLayerRange(), all);
    layer->GetTimeRange(start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 12.5e6);
    // The details layer answers for the main layer.
    start = end = -1;
    source.GetDetailsLayer()->GetTimeRange(start, end);
    EXPECT_EQ(end, 12.5e6);

    CMarkerGroup* limits = layer->PeekMarkerBlock()->FindGroup(tstring());
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->GetMarkers().size(), 2u);
    EXPECT_EQ(layer->PeekMarkerBlock()->GetEndMarker()->GetPath(), L"EOL");
    EXPECT_FALSE(layer->IsModified());
    limits->SetModified(true);
    EXPECT_TRUE(layer->IsModified());
    EXPECT_TRUE(source.IsModified());
}

// Flags set by hand go back, once the rules made the ranges anew, to the
// range of their group over the same stretch (renamed, say, when a range
// before it went), else to the one of the same name overlapping the stretch
// most; a flag no range stands for stays kept.
TEST(Markers, FlagsSetByHandFindTheirRangesAgainAfterADivision)
{
    CDataSource source;
    CDataLayer* layer = source.AddLayer(std::make_unique<CDataLayer>(tstring()));
    ASSERT_NE(layer, nullptr);
    CRangeBlock* block = layer->PeekRangeBlock();
    std::vector<std::unique_ptr<CMarker>> marks;
    auto mark = [&](double seconds) {
        marks.push_back(source.GetOriginMarker()->CreateChild(seconds * 1e6));
        marks.back()->SetTrusted();
        return marks.back().get();
    };
    auto add = [&](const wchar_t* group, const wchar_t* name, double from, double to) {
        return block->AddRange(group, block->CreateRange(name, mark(from), mark(to)));
    };
    CRange* lap2 = add(L"Laps", L"Lap 2", 10, 20);
    CRange* lap3 = add(L"Laps", L"Lap 3", 20, 30);
    CRange* lap4 = add(L"Laps", L"Lap 4", 30, 40);
    add(L"Splits", L"Lap 4", 30, 40);
    EXPECT_FALSE(layer->IsModified());
    CHandSetRangeFlags& flags = block->GetHandSetFlags();
    lap2->ClearFlags(CRange::kTrusted);
    flags.Keep(lap2);
    lap4->ClearFlags(CRange::kEnabled);
    flags.Keep(lap4);
    // Set twice, kept once.
    lap3->ClearFlags(CRange::kTrusted);
    flags.Keep(lap3);
    lap3->SetFlags(CRange::kTrusted);
    flags.Keep(lap3);
    EXPECT_EQ(flags.GetEntries().size(), 3u);
    EXPECT_TRUE(layer->IsModified());

    // Divided anew: lap 2 a second longer, lap 3 gone, lap 4 numbered 3.
    for (const wchar_t* group : {L"Laps", L"Splits"}) block->FindRangeGroup(group)->RemoveAllRanges();
    add(L"Laps", L"Lap 2", 10, 21);
    add(L"Laps", L"Lap 3", 30, 40);
    add(L"Laps", L"Lap 4", 40, 50);
    add(L"Splits", L"Lap 4", 30, 40);
    flags.ApplyTo(block);
    std::vector<unsigned> words;
    for (const wchar_t* group : {L"Laps", L"Splits"})
        for (CRange* range : block->FindRangeGroup(group)->GetRanges()) words.push_back(range->GetFlags());
    const unsigned trusted = CRange::kEnabled | CRange::kTrusted;
    EXPECT_EQ(words, (std::vector<unsigned>{CRange::kEnabled, CRange::kTrusted, trusted, trusted}));
    EXPECT_EQ(flags.GetEntries().size(), 3u);
}

// Told at once that a range went, an observer reads the others of its group
// (the neighbours a graph's axis spans): while the group is emptied none of
// them reads through its markers, whose parents may have gone before.
TEST(Markers, WhileAGroupIsEmptiedNoneOfItsRangesReadsThroughItsMarkers)
{
    COriginMarker origin;
    std::vector<std::unique_ptr<CMarker>> beacons;
    for (double t : {1e6, 2e6, 3e6, 4e6}) beacons.push_back(origin.CreateChild(t));
    CRangeGroup laps(L"Laps");
    std::vector<CRange*> ranges;
    for (size_t i = 0; i + 1 < beacons.size(); ++i)
        ranges.push_back(laps.AddRange(std::make_unique<COffsetRange>(beacons[i].get(), beacons[i + 1].get(), L"Lap")));

    struct Reader : IObserver {
        std::vector<CRange*> neighbours;
        std::vector<bool> positioned;
        void OnNotify(ISubject*, DWORD events) override
        {
            if (!(events & kNotifyDestroyed)) return;
            for (CRange* range : neighbours) {
                double time = 0;
                positioned.push_back(range->GetStartTimeChecked(time) || range->GetEndTimeChecked(time));
            }
            neighbours.clear();
        }
    } reader;
    reader.neighbours = {ranges[1], ranges[2]};
    ranges[0]->Subscribe(&reader, kNotifyDestroyed);
    double time = 0;
    ASSERT_TRUE(ranges[1]->GetStartTimeChecked(time));
    EXPECT_EQ(time, 2e6);

    laps.RemoveAllRanges();
    EXPECT_EQ(reader.positioned, std::vector<bool>({false, false}));
    EXPECT_TRUE(laps.GetRanges().empty());
}

// During a rebuild the markers a group deletes stay until it ends, so that
// the ranges over them can go first.
TEST(Markers, MarkersDeletedDuringARebuildGoWhenItEnds)
{
    struct Watched : CMarker {
        explicit Watched(bool* gone) : CMarker(nullptr, 0.0, 0.0f), m_gone(gone) {}
        ~Watched() override { *m_gone = true; }
        bool* m_gone;
    };
    CDataSource source;
    CDataLayer* layer = source.AddLayer(std::make_unique<CDataLayer>(tstring()));
    CMarkerBlock* block = layer->PeekMarkerBlock();
    CMarkerGroup* beacons = block->GetOrCreateGroup(L"Beacons");
    bool first = false, second = false;
    beacons->AddMarker(std::make_unique<Watched>(&first), false);
    {
        const CMarkerBlock::CRebuild rebuild(block);
        EXPECT_TRUE(block->IsRebuilding());
        {
            const CMarkerBlock::CRebuild nested(block);
            beacons->DeleteAllMarkers();
        }
        EXPECT_TRUE(beacons->GetMarkers().empty());
        EXPECT_FALSE(first);
    }
    EXPECT_TRUE(first);
    EXPECT_FALSE(block->IsRebuilding());
    beacons->AddMarker(std::make_unique<Watched>(&second), false);
    beacons->DeleteAllMarkers();
    EXPECT_TRUE(second);
}

}  // namespace
