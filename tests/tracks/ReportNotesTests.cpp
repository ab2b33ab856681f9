// Report values placed as notes on a real track map (a square of 4000 m):
// a channel formula's value at its time's distance, in one note per channel,
// formula and range, with its extra values below in their channels'
// colours; a value without a time half way through its range, in a note of
// its own; none past the track's end; distances from the range's start when
// the profile says so.
#include <gtest/gtest.h>

#include "LapLog.h"
#include "TrackMapFixture.h"
#include "reports/RangeFormula.h"
#include "reports/ReportProfile.h"
#include "reports/ReportResults.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMapNotes.h"

using namespace trackmap_test;

namespace {

struct SeenNote {
    float distance;
    std::vector<tstring> texts;
    std::vector<COLORREF> colors;   // 1 for a line without a colour
    std::vector<int> symbols;       // -1 for a line without one
};

std::vector<SeenNote> NotesOf(CTrackMap& map)
{
    std::vector<SeenNote> seen;
    for (CTMRenderTreeNode* child : map.GetNoteContainer()->GetChildren()) {
        auto* note = dynamic_cast<CTMNote*>(child);
        if (!note) continue;
        SeenNote s{note->GetDistance(), {}, {}, {}};
        for (CTMNoteLine* line : note->GetLines()) {
            s.texts.push_back(line->text);
            s.colors.push_back(line->hasColor ? line->color : 1);
            s.symbols.push_back(line->hasSymbol ? line->symbol : -1);
        }
        seen.push_back(s);
    }
    return seen;
}

} // namespace

TEST(ReportNotes, ValuesLieAtTheirDistancesInNotesOfTheirChannelFormulaAndRange)
{
    // 0 to 100 s at 50 m/s: "Corr Dist" is 50 m a second.
    CLapLog log{0.0, 100e6};
    std::vector<float> distance(1001);
    for (size_t i = 0; i < distance.size(); ++i) distance[i] = 5.0f * static_cast<float>(i);
    log.Add("Corr Dist", 10.0, distance, log.Metres());
    CRange* lap = log.Lap();
    CRange* section = log.AddLap(10e6, 50e6, L"S1");
    CNumericChannelDescriptor speed(CQualifiedName("Speed")), rpm(CQualifiedName("RPM"));
    speed.SetDisplayColorIndex(3);
    rpm.SetDisplayColorIndex(5);
    std::unique_ptr<CRangeFormula> maximum = CreateRangeFormula("rngmaths.float.max");
    ASSERT_NE(maximum, nullptr);

    CReportResults results;
    CReportRange lapRange(lap, nullptr), sectionRange(section, nullptr);
    auto atTime = [&](double time) {
        auto cell = std::make_unique<CRptFormulaChannelResult>(maximum.get(), &speed, true, time);
        cell->SetFloatValue(123.4f, 1);
        cell->SetReportRange(&lapRange);
        return cell;
    };
    auto first = atTime(20e6);   // 1000 m
    first->AddExtraValue(std::make_unique<CRptExtraValue>(&rpm, 6000.0f, 0));
    results.GetBody().Set(0, 0, std::move(first));
    results.GetBody().Set(1, 0, atTime(95e6));   // 4750 m: past the track's end from either start
    auto untimed = std::make_unique<CRptNumericResult>(CRptNumericResult::kTimeValue, false, 0.0);
    untimed->SetTimeValue(40e6);
    untimed->SetReportRange(&sectionRange);   // 500 to 2500 m
    results.GetBody().Set(2, 0, std::move(untimed));

    const CReportProfileRules plain(CReportProfileRules::Kind::Circuit);
    const CReportProfileRules fromStart(CReportProfileRules::Kind::Circuit, reports::kProfileNotesFromRangeStart);
    const struct {
        const IReportProfile* profile;
        CRange* range;
        float timed, untimed;
    } cases[] = {
        {&plain, lap, 1000.0f, 1500.0f},
        {&fromStart, section, 500.0f, 1000.0f},   // less the section's start at 500 m
    };
    for (const auto& c : cases) {
        MapWindow window;
        std::vector<SeenNote> seen;
        window.Show([&](CTrackMap& map) {
            CTrackMapNotes notes(&map, [](int index, COLORREF& color) {
                color = RGB(index, 0, 0);
                return true;
            });
            results.AddTrackNotes(c.profile, c.range, notes);
            // The same channel, formula and range find their note again.
            EXPECT_EQ(notes.AddNote("Speed:rngmaths.float.max", L"Lap 1"), notes.AddNote("Speed:rngmaths.float.max", L"Lap 1"));
            seen = NotesOf(map);
        });
        ASSERT_EQ(seen.size(), 2u);
        const int marker = maximum->GetNoteMarker();
        EXPECT_FLOAT_EQ(seen[0].distance, c.timed);
        EXPECT_EQ(seen[0].texts, (std::vector<tstring>{L"123.4", L"6000"}));
        EXPECT_EQ(seen[0].colors, (std::vector<COLORREF>{RGB(3, 0, 0), RGB(5, 0, 0)}));
        EXPECT_EQ(seen[0].symbols, (std::vector<int>{marker, marker}));
        EXPECT_FLOAT_EQ(seen[1].distance, c.untimed);
        EXPECT_EQ(seen[1].texts, (std::vector<tstring>{L"0:40.000"}));
        EXPECT_EQ(seen[1].colors, (std::vector<COLORREF>{1}));
        EXPECT_EQ(seen[1].symbols, (std::vector<int>{-1}));
    }
}
