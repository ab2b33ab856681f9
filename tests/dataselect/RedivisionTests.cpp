// The rules divide open logs anew (their track was edited, their details or
// beacons changed) and every range object of a log is replaced: the panel's
// Main, Reference and Overlay choices come back on the laps they were on,
// the zoom stays, the list keeps its rows in their order, and a choice whose
// lap is gone moves to the lap nearest it.
#include "DataSelectTestFixture.h"

#include <cmath>
#include <ostream>

#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"

using namespace dstest;

namespace {

// Beacons at 1.0, 4.0, 9.1, 14.0 and 18.9 s: Lap 1 to Lap 4 between them.
const std::vector<int> kBeaconTimes = {1000, 4000, 9100, 14000, 18900};

// A lap by its log's file name and its own name.
struct Lap {
    std::wstring log, name;
    bool operator==(const Lap&) const = default;
};

void PrintTo(const Lap& lap, std::ostream* out)
{
    *out << ToUtf8(lap.log + L" " + lap.name);
}

class RedivisionTest : public DataSelectControlTest {
protected:
    std::vector<int> BeaconTimes() const override { return kBeaconTimes; }

    void SetUp() override
    {
        DataSelectControlTest::SetUp();
        // Two drivers: each log's outing has a row of its own.
        logs.WriteFile(L"monza.ld", CircuitLogAtTimes(kBeaconTimes, 1, "Jones"));
        Open({spaPath});
        Open({monzaPath});
        ASSERT_EQ(control->GetDataSources().size(), 2u);
        list = laps->GetListView();
    }
    CDataSource* Log(const std::wstring& file)
    {
        for (CDataSource* source : control->GetDataSources())
            if (std::wstring(source->GetPath().c_str()).ends_with(L"\\" + file)) return source;
        return nullptr;
    }
    CRange* Find(const Lap& lap)
    {
        CDSCtrlSelectionRow* row = laps->FindSelectionRow(Log(lap.log));
        std::vector<CRange*> ranges;
        if (row) row->CollectRanges(ranges);
        for (CRange* range : ranges)
            if (range->GetName() == lap.name) return range;
        return nullptr;
    }
    void Choose(int kind, const Lap& lap)
    {
        CRange* range = Find(lap);
        ASSERT_NE(range, nullptr) << ToUtf8(lap.log + L" " + lap.name);
        laps->GetDataPort(kind)->ForceSelectRange(laps->FindSelectionRow(Log(lap.log)), range, true);
    }
    std::vector<Lap> Chosen(int kind)
    {
        std::vector<Lap> chosen;
        for (CRange* range : laps->GetDataPort(kind)->GetSelection()) {
            const std::wstring path = range->GetDataSource()->GetPath().c_str();
            chosen.push_back({path.substr(path.find_last_of(L'\\') + 1), range->GetName()});
        }
        return chosen;
    }
    // The rules divide the logs, one after the other; their range groups
    // report it afterwards, as after the track editor.
    void Divide(const std::vector<std::wstring>& files)
    {
        for (const std::wstring& file : files)
            fixture.session->GetProfile()->ApplyRangeRules(Log(file)->GetLayer(tstring())->GetRangeBlock());
        PumpMessages();
    }
    CMarker* BeaconAt(const std::wstring& file, double seconds)
    {
        CDataLayer* layer = Log(file)->GetLayer(tstring());
        auto* profile = dynamic_cast<CDelvarTrackProfile*>(fixture.session->GetProfile());
        CMarkerGroup* beacons = profile ? layer->GetMarkerBlock()->FindGroup(profile->GetMarkerGroupName()) : nullptr;
        if (!beacons) return nullptr;
        for (CMarker* marker : beacons->GetMarkers()) {
            double time = 0;
            if (marker->GetAbsoluteTime(time) && std::fabs(time / 1e6 - seconds) < 1e-3) return marker;
        }
        return nullptr;
    }

    HWND list = nullptr;
};

} // namespace

TEST_F(RedivisionTest, TheChoicesTheZoomAndTheRowsOrderOutlastANewDivisionOfBothLogs)
{
    const std::vector<Lap> main = {{L"spa.ld", L"Lap 2"}};
    const std::vector<Lap> reference = {{L"monza.ld", L"Lap 1"}};
    const std::vector<Lap> overlays = {{L"monza.ld", L"Lap 3"}, {L"spa.ld", L"Lap 4"}};
    Choose(kMainPort, main[0]);
    Choose(kReferencePort, reference[0]);
    for (const Lap& lap : overlays) Choose(kOverlayPort, lap);
    // Part of Lap 2 (4.0 s to 9.1 s) zoomed in on.
    CRange* zoom = laps->GetMainPort()->GetZoomRange();
    zoom->GetStartMarker()->SetAbsoluteTime(5.0e6);
    zoom->GetEndMarker()->SetAbsoluteTime(7.5e6);
    const std::vector<std::wstring> rows = ListColumnTexts(list, kNameColumn);
    const CDSCtrlDataPort::SavedNames saved = laps->GetMainPort()->GetSavedNames();
    ASSERT_EQ(saved.size(), 1u);

    for (const auto& order : {std::vector<std::wstring>{L"spa.ld", L"monza.ld"}, {L"monza.ld", L"spa.ld"}}) {
        const std::string name = "divided " + ToUtf8(order[0]) + " first";
        Divide(order);
        EXPECT_EQ(Chosen(kMainPort), main) << name;
        EXPECT_EQ(Chosen(kReferencePort), reference) << name;
        EXPECT_EQ(Chosen(kOverlayPort), overlays) << name;
        EXPECT_EQ(control->GetMainRange(), Find(main[0])) << name << ": the range the rules made";
        double start = 0, end = 0;
        ASSERT_TRUE(laps->GetZoomTimes(start, end)) << name;
        EXPECT_NEAR(start / 1e6, 5.0, 1e-6) << name;
        EXPECT_NEAR(end / 1e6, 7.5, 1e-6) << name;
        EXPECT_EQ(ListColumnTexts(list, kNameColumn), rows) << name;
        EXPECT_EQ(laps->GetMainPort()->GetSavedNames(), saved) << name << ": what a save writes";
    }
}

// Lap 3 (9.1 s to 14.0 s) chosen in all three selections; then a beacon
// goes and the laps are numbered anew. Lap 3 either keeps its name over
// the same stretch (kept), or its stretch lies in the lap that overlaps it
// most now.
TEST_F(RedivisionTest, AChoiceWhoseLapIsGoneMovesToTheLapOverlappingItMost)
{
    const struct {
        double beacon;             // seconds
        const wchar_t* expected;   // where the choices of Lap 3 are then
    } cases[] = {
        {9.1, L"Lap 2"},    // Lap 2 runs on from 4.0 s to 14.0 s; Lap 3 is the old Lap 4
        {14.0, L"Lap 3"},   // Lap 3 runs on to 18.9 s
        {4.0, L"Lap 2"},    // Lap 1 runs to 9.1 s, the old Lap 3 is Lap 2
    };
    for (const auto& c : cases) {
        const std::string name = "without the beacon at " + std::to_string(c.beacon) + " s";
        for (int kind : {kMainPort, kReferencePort, kOverlayPort}) Choose(kind, {L"spa.ld", L"Lap 3"});
        CMarker* beacon = BeaconAt(L"spa.ld", c.beacon);
        ASSERT_NE(beacon, nullptr) << name;
        beacon->ClearEnabled();
        Divide({L"spa.ld"});
        for (int kind : {kMainPort, kReferencePort, kOverlayPort})
            EXPECT_EQ(Chosen(kind), (std::vector<Lap>{{L"spa.ld", c.expected}})) << name << ", port " << kind;
        beacon->SetEnabled();
        Divide({L"spa.ld"});
        laps->GetDataPort(kOverlayPort)->RemoveRange(laps->FindSelectionRow(Log(L"spa.ld")),
                                                     laps->GetDataPort(kOverlayPort)->GetFirstRange(), true);
    }
}
