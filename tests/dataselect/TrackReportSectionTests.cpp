// Section notes of the track report in the real program: the square track
// "Spa" has a category "Default" with corners and straights before the log
// opens, the track sections rule divides the laps into its sections, and
// a note channel "Maximum" of "Speed" on the corners labels each corner
// with the largest speed sample inside it, where that sample lies. The
// speed's sample k reads trunc(100 + 80 sin(0.1 k)) at 10 samples a second
// while the distance climbs 100 m a second.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ProgramRoad.h"
#include "RealInput.h"
#include "TrackReportPageInput.h"
#include "TrackReportRoad.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "tracks/TrackSections.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr wchar_t kReportGroup[] = L"Outings:Laps:Track Sections:Default";

struct Section {
    const wchar_t* name;
    float start, end;   // metres into the lap
    const wchar_t* type;
};
constexpr Section kSections[] = {
    {L"Turn 1", 55.0f, 195.0f, L"Corner"},
    {L"Back", 195.0f, 255.0f, L"Straight"},
    {L"Turn 2", 255.0f, 395.0f, L"Corner"},
};
// Besides the sections' types, the type the profile's corner note asks for.
constexpr const wchar_t* kSectionTypes[] = {L"Corner", L"Straight", L"Corners"};

int SpeedSample(int k)
{
    return static_cast<int16_t>(100 + 80 * std::sin(k * 0.1));
}

// The largest speed between two times (s), the speed at a time being the
// last sample's, and the lap distances of the samples that read it.
struct Largest {
    int value = -1;
    std::vector<double> distances;
};
Largest LargestBetween(double lapStart, double from, double to)
{
    Largest largest;
    for (int k = static_cast<int>(std::floor(from * 10 + 1e-6)); k * 0.1 <= to + 1e-9; ++k) {
        const double distance = (k * 0.1 - lapStart) * kMetresPerSecond;
        if (SpeedSample(k) > largest.value) largest = {SpeedSample(k), {}};
        if (SpeedSample(k) == largest.value) largest.distances.push_back(distance);
    }
    return largest;
}

// The category "Default": a marker at each end of the sections, the
// sections one after another between them. The sections leave the line
// uncovered, so the track is open: no lap's last section reaches on to the
// next lap's first.
void DivideTrack(CTrack& track)
{
    track.SetClosed(false);
    CTrackSectionCat* category = track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"Default"));
    ASSERT_TRUE(category);
    for (const wchar_t* type : kSectionTypes) category->AddSectionType(type);
    CTrackMarker* from = nullptr;
    int marker = 0;
    for (const Section& section : kSections) {
        if (!from) {
            from = category->AddMarker(std::make_unique<CTrackMarker>(L"M" + std::to_wstring(marker++), section.start));
            ASSERT_TRUE(from);
        }
        CTrackMarker* to = category->AddMarker(std::make_unique<CTrackMarker>(L"M" + std::to_wstring(marker++), section.end));
        ASSERT_TRUE(to);
        CTrackSection* made = category->AddSection(std::make_unique<CTrackSection>(section.name, from, to));
        ASSERT_TRUE(made);
        made->AddType(section.type);
        from = to;
    }
}

// The times (s) of the lap's section of that name, from its markers.
void SectionTimes(CRange* lap, const wchar_t* name, double& start, double& end)
{
    CRangeGroup* group = lap->GetDataLayer()->GetRangeBlock()->FindRangeGroup(tstring(kReportGroup) + L":" + name);
    ASSERT_NE(group, nullptr);
    double lapStart = 0, lapEnd = 0;
    ASSERT_TRUE(lap->GetStartMarker()->GetAbsoluteTime(lapStart));
    ASSERT_TRUE(lap->GetEndMarker()->GetAbsoluteTime(lapEnd));
    int found = 0;
    for (CRange* range : group->GetRanges()) {
        double from = 0, to = 0;
        ASSERT_TRUE(range->GetStartMarker()->GetAbsoluteTime(from));
        ASSERT_TRUE(range->GetEndMarker()->GetAbsoluteTime(to));
        if (from < lapStart || to > lapEnd) continue;
        start = from * 1e-6;
        end = to * 1e-6;
        ++found;
    }
    ASSERT_EQ(found, 1) << "the lap's " << ToUtf8(name);
}

std::vector<CTMNote*> SectionNotes(CTrackMap* map)
{
    std::vector<CTMNote*> notes;
    for (CTMRenderTreeNode* node : map->GetNoteContainer()->GetChildren())
        if (auto* note = dynamic_cast<CTMNote*>(node); note && note->GetKind() == CTMNote::kStoredKind)
            notes.push_back(note);
    return notes;
}

void Redraw(CTrackMap* map)
{
    RedrawWindow(map->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
}

class TrackReportSections : public TrackReportRoad {
protected:
    void PrepareTrack(CTrack& square) override { DivideTrack(square); }
};

} // namespace

TEST_F(TrackReportSections, CornerMaximaStandAtTheirSamplesAndTheirPlacesSurviveSaving)
{
    CTrackReportCtrl* report = OpenReport();
    ASSERT_NE(report, nullptr);
    track->SetChecksum(0x1A2B3C);
    CTrackMap* map = report->GetTrackMap();
    CRange* lap = report->GetMainRange();
    ASSERT_NE(lap, nullptr);
    double lapStart = 0;
    ASSERT_TRUE(lap->GetStartMarker()->GetAbsoluteTime(lapStart));
    lapStart *= 1e-6;

    const struct {
        const wchar_t* group;
        const wchar_t* type;
        std::vector<const wchar_t*> sections;
        int keyItems;
    } cases[] = {
        {kReportGroup, L"Corner", {L"Turn 1", L"Turn 2"}, 1},
        {kReportGroup, L"", {L"Turn 1", L"Back", L"Turn 2"}, 1},   // every section of the group
        {kReportGroup, L"Hairpin", {}, 1},                        // a type of no section
        // The group names no category and is not of the type: nothing.
        {L"Outings:Laps:Track Sections:Default:Turn 1", L"Corner", {}, 0},
    };
    for (const auto& c : cases) {
        CTrackRptNoteChan speed(report);
        speed.SetChannelName("Speed");
        speed.SelectFormula(0, "rngmaths.float.max");
        speed.SetSectionType(c.type);
        report->SetReportGroup(c.group);
        report->SetNoteChannels({&speed});
        Redraw(map);
        const std::vector<CTMNote*> notes = SectionNotes(map);
        ASSERT_EQ(notes.size(), c.sections.size()) << ToUtf8(c.group) << " " << ToUtf8(c.type);
        for (size_t i = 0; i < notes.size(); ++i) {
            const Section* section = nullptr;
            for (const Section& s : kSections)
                if (std::wstring(s.name) == c.sections[i]) section = &s;
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(notes[i]->GetRange(), ToUtf8(section->name));
            EXPECT_EQ(notes[i]->GetClass(), "Speed:rngmaths.float.max");
            EXPECT_EQ(notes[i]->GetLeaderLength(), 15);
            double from = 0, to = 0;
            SectionTimes(lap, section->name, from, to);
            const Largest largest = LargestBetween(lapStart, from, to);
            ASSERT_FALSE(notes[i]->GetLines().empty());
            EXPECT_EQ(std::stod(notes[i]->GetLines()[0]->text), largest.value) << ToUtf8(section->name);
            bool atASample = false;
            for (double d : largest.distances) atASample |= std::fabs(notes[i]->GetDistance() - d) < 0.05;
            EXPECT_TRUE(atASample) << ToUtf8(section->name) << " at " << notes[i]->GetDistance();
        }
        CTMIDNode* key = map->FindKey("CTrackReportCtrl.notekey");
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(key->GetChildCount(), c.keyItems) << ToUtf8(c.group) << " " << ToUtf8(c.type);
        if (!c.keyItems) continue;
        auto* item = dynamic_cast<CTMCustomKeyItem*>(key->GetChild(0));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetId(), "ReportNoteKey.0");
        EXPECT_EQ(item->GetLines()[0]->text, L"Max Speed");
    }

    // The user moves the first corner's note; the report's saved form keeps
    // that place with the note channel, and a report loading it puts the
    // note there again.
    CTrackRptNoteChan speed(report);
    speed.SetChannelName("Speed");
    speed.SelectFormula(0, "rngmaths.float.max");
    speed.SetSectionType(L"Corner");
    report->SetReportGroup(kReportGroup);
    report->SetNoteChannels({&speed});
    Redraw(map);
    std::vector<CTMNote*> notes = SectionNotes(map);
    ASSERT_EQ(notes.size(), 2u);
    const RECT before = notes[0]->GetRect();
    POINT grab{(before.left + before.right) / 2, (before.top + before.bottom) / 2};
    POINT drop{grab.x + 40, grab.y - 30};
    ClientToScreen(map->GetHwnd(), &grab);
    ClientToScreen(map->GetHwnd(), &drop);
    SendMouse(grab);
    Pump(10);
    SendMouse(grab, MOUSEEVENTF_LEFTDOWN);
    Pump(10);
    for (int step = 1; step <= 5; ++step) {
        SendMouse(POINT{grab.x + (drop.x - grab.x) * step / 5, grab.y + (drop.y - grab.y) * step / 5});
        Pump(10);
    }
    SendMouse(drop, MOUSEEVENTF_LEFTUP);
    Pump(20);
    Redraw(map);
    notes = SectionNotes(map);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->GetRect().left, before.left + 40);
    EXPECT_EQ(notes[0]->GetRect().top, before.top - 30);

    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    report->Save(writer);
    writer->Release();
    stream.Rewind();
    CTrackReportCtrl copy;
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(copy.Load(reader));
    reader->Release();
    std::vector<std::string> placed;
    for (const auto& [id, state] : copy.GetTrackMap()->GetNoteContainer()->GetStates()) {
        EXPECT_EQ(state.tokens.GetClass(), "Speed:rngmaths.float.max");
        placed.push_back(state.tokens.GetRange());
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"Turn 1", "Turn 2"})) << "the dragged note pins the others";
}

// Choosing the report group on the "Report" page by real input: the
// category it names offers the corners of the profile's corner note, and
// OK gives the report the group.
TEST_F(TrackReportSections, TheReportGroupChosenOnThePageOffersItsCategorysTypes)
{
    CTrackReportCtrl* report = OpenReport();
    ASSERT_NE(report, nullptr);
    // The profile's display mode gives a new report the laps' sections; a
    // group that names no category stands before the one chosen on the page.
    EXPECT_EQ(report->GetReportGroup(), kReportGroup);
    report->SetReportGroup(L"Outings:Laps:Track Sections:Default:Turn 1");
    std::wstring before, after;
    EXPECT_EQ(RunReportProperties(report,
                                  [&](HWND dialog) {
                                      const PageLists lists = ListsOf(dialog);
                                      before = modal::ListText(lists.notes, 1, 2);
                                      HWND browse = modal::FindWindowOf(dialog, L"VxlBitmapButton");
                                      ASSERT_NE(browse, nullptr);
                                      modal::Click(browse);
                                      HWND groups = modal::WaitForDialog(L"Select a Range Group");
                                      ASSERT_NE(groups, nullptr);
                                      HWND tree = modal::FindWindowOf(groups, L"VxlTree");
                                      ASSERT_NE(tree, nullptr);
                                      HTREEITEM item = TreeView_GetRoot(tree);
                                      // Outings > Laps > Track Sections > Default.
                                      for (const wchar_t* name :
                                           {L"Outings", L"Laps", L"Track Sections", L"Default"}) {
                                          while (item && modal::TreeItemText(tree, item) != name)
                                              item = TreeView_GetNextSibling(tree, item);
                                          ASSERT_NE(item, nullptr) << ToUtf8(name);
                                          if (std::wstring(name) != L"Default") {
                                              TreeView_Expand(tree, item, TVE_EXPAND);
                                              item = TreeView_GetChild(tree, item);
                                          }
                                      }
                                      TreeView_SelectItem(tree, item);
                                      modal::ClickAndFinish(groups, L"&OK");
                                      modal::WaitUntil([&] { return modal::ListText(lists.notes, 1, 2) != before; }, 3000);
                                      after = modal::ListText(lists.notes, 1, 2);
                                      modal::ClickAndFinish(dialog, L"&OK");
                                  }),
              IDOK);
    EXPECT_EQ(before, L"Corners (NA)");
    EXPECT_EQ(after, L"Corners");
    EXPECT_EQ(report->GetReportGroup(), kReportGroup);
}
