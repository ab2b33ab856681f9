// The track report in the real program: a Circuit project with the square
// track "Spa", the log opened and Add > Track Report. A note channel on
// "Speed" with "On Channel Value Change" labels every place of the lap
// where the speed changes: sample k reads trunc(100 + 80 sin(0.1 k)) at 10
// samples a second while the distance climbs 100 m a second.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ProgramRoad.h"
#include "ReadInPlace.h"
#include "TrackReportRoad.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "data/markers/Marker.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr double kSampleMicroseconds = 1e5;

int SpeedSample(int k)
{
    return static_cast<int16_t>(100 + 80 * std::sin(k * 0.1));
}

struct Change {
    double distance;
    int value;
};

// The value changes of the lap worked out from the samples.
std::vector<Change> ExpectedChanges(double start, double end)
{
    std::vector<Change> changes;
    const int first = static_cast<int>(std::floor(start / kSampleMicroseconds + 1e-6));
    const int last = static_cast<int>(std::floor(end / kSampleMicroseconds + 1e-6));
    int previous = SpeedSample(first);
    for (int k = first + 1; k <= last && changes.size() < 101; ++k) {
        if (SpeedSample(k) == previous) continue;
        changes.push_back({(k * kSampleMicroseconds - start) * 1e-6 * kMetresPerSecond, SpeedSample(k)});
        previous = SpeedSample(k);
    }
    return changes;
}

// The value-change notes of the map, in their container's order.
std::vector<CTMNote*> DeltaNotes(CTrackMap* map)
{
    std::vector<CTMNote*> notes;
    for (CTMRenderTreeNode* node : map->GetNoteContainer()->GetChildren()) {
        auto* note = dynamic_cast<CTMNote*>(node);
        if (note && note->GetId().rfind("deltanote.Speed.", 0) == 0) notes.push_back(note);
    }
    return notes;
}

class TrackReport : public TrackReportRoad {};

} // namespace

TEST_F(TrackReport, ValueChangeNotesStandWhereTheSpeedChangesAndLoadingTwiceKeepsOneSet)
{
    CTrackReportCtrl* report = OpenReport();
    ASSERT_NE(report, nullptr);
    CTrackMap* map = report->GetTrackMap();
    ASSERT_EQ(map->GetTrack(), track);
    EXPECT_FALSE(report->GetLinkZoom()) << "a new report does not follow the zoom";

    CTrackRptNoteChan speed(report);
    speed.SetChannelName("Speed");
    speed.SelectFormula(1, "Delta");
    report->SetNoteChannels({&speed});
    RedrawWindow(map->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);

    CRange* lap = report->GetMainRange();
    ASSERT_NE(lap, nullptr);
    double start = 0, end = 0;
    ASSERT_TRUE(lap->GetStartMarker()->GetAbsoluteTime(start));
    ASSERT_TRUE(lap->GetEndMarker()->GetAbsoluteTime(end));
    const std::vector<Change> expected = ExpectedChanges(start, end);
    ASSERT_GE(expected.size(), 10u);
    const std::vector<CTMNote*> notes = DeltaNotes(map);
    ASSERT_EQ(notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_NEAR(notes[i]->GetDistance(), expected[i].distance, 0.05) << i;
        ASSERT_FALSE(notes[i]->GetLines().empty());
        EXPECT_EQ(std::stod(notes[i]->GetLines()[0]->text), expected[i].value) << i;
    }
    ASSERT_EQ(1u, report->GetNoteChannels().size());
    EXPECT_TRUE(StillReadInPlace(report->GetNoteChannels()[0]->GetChannel())) << "the notes decoded the logged speed";
    CTMIDNode* key = map->FindKey("CTrackReportCtrl.notekey");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetChildCount(), 1);
    EXPECT_EQ(dynamic_cast<CTMIDNode*>(key->GetChild(0))->GetId(), "DeltaNoteKey.0");

    // Saved, then loaded twice into one report: one set of channels.
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    report->Save(writer);
    writer->Release();
    for (int round = 0; round < 2; ++round) {
        stream.Rewind();
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        EXPECT_TRUE(report->Load(reader));
        reader->Release();
    }
    ASSERT_EQ(report->GetNoteChannels().size(), 1u);
    EXPECT_EQ(report->GetNoteChannels()[0]->GetChannelName(), "Speed");
    RedrawWindow(map->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
    EXPECT_EQ(DeltaNotes(map).size(), expected.size());

    // Data > Next: every channel follows the new lap, with one rebuild of
    // the map for all of them.
    CTrackRptMainChan colour(report);
    colour.SetChannelName("Speed");
    report->SetContourChannels({&colour, &colour});
    const int rebuilds = report->GetRebindRebuildCount();
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kNext, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return report->GetMainRange() && report->GetMainRange() != lap; }));
    Pump(20);
    EXPECT_EQ(report->GetRebindRebuildCount(), rebuilds + 1);
    for (CTrackRptMainChan* channel : report->GetContourChannels()) EXPECT_EQ(channel->GetRange(), report->GetMainRange());
    for (CTrackRptNoteChan* channel : report->GetNoteChannels()) EXPECT_EQ(channel->GetRange(), report->GetMainRange());
}
