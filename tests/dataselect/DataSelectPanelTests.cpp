// The range panel's filters, columns, tree and the Main port's cursor,
// datum and zoom, over logs whose laps have chosen durations.
#include "DataSelectTestFixture.h"

#include "data/markers/Marker.h"
#include "dataselect/DSCtrlCursor.h"
#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlTreeRowNode.h"

using namespace dstest;

namespace {

// Lap durations in seconds of both logs, as the beacon channel times them.
const std::vector<double> kLapSeconds = {3.0, 5.1, 4.9, 4.9};

class RangePanelTest : public DataSelectControlTest {
protected:
    std::vector<int> BeaconTimes() const override { return {1000, 4000, 9100, 14000, 18900}; }

    void SetUp() override
    {
        DataSelectControlTest::SetUp();
        Open({spaPath});
        ASSERT_EQ(LapSeconds(control->GetDataSources().front()).size(), kLapSeconds.size());
        list = laps->GetListView();
        SetFocus(list);
    }
    CRange* Lap(int number)
    {
        std::vector<CRange*> ranges;
        for (CDSCtrlSelectionRow* row : laps->GetSelectionRows()) row->CollectRanges(ranges);
        for (CRange* range : ranges)
            if (range->GetName() == L"Lap " + std::to_wstring(number)) return range;
        return nullptr;
    }
    std::vector<std::wstring> ListNames() { return Column(list, kNameColumn); }
    int ItemOf(const std::wstring& name)
    {
        const std::vector<std::wstring> names = ListNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    void SetTrusted(const std::vector<int>& untrusted)
    {
        for (int lap = 1; lap <= 4; ++lap) {
            Lap(lap)->SetFlags(CRange::kTrusted);
            if (std::find(untrusted.begin(), untrusted.end(), lap) != untrusted.end()) Lap(lap)->ClearFlags(CRange::kTrusted);
        }
    }
    void ApplyToOuting(CDSCtrlFilter& filter)
    {
        SelectItem(list, 0);   // the outing
        laps->ApplyFilter(&filter);
    }

    HWND list = nullptr;
};

} // namespace

TEST_F(RangePanelTest, TheLapsHaveTheDurationsOfTheBeaconGaps)
{
    const std::vector<double> gaps = LapSeconds(control->GetDataSources().front());
    for (size_t lap = 0; lap < kLapSeconds.size(); ++lap) {
        EXPECT_NEAR(gaps[lap], kLapSeconds[lap], 1e-3) << lap;
        ASSERT_NE(Lap(static_cast<int>(lap) + 1), nullptr);
        EXPECT_NEAR(Lap(static_cast<int>(lap) + 1)->GetDuration() / 1e6, kLapSeconds[lap], 1e-3) << lap;
    }
}

// Laps by duration: Lap 1 3.0 s, Lap 3 and Lap 4 4.9 s (Lap 3 first), Lap 2
// 5.1 s. The list shows the enabled laps in start order.
TEST_F(RangePanelTest, FiltersEnableTheLapsOfTheSelectedOuting)
{
    CDSCtrlAllFilter all(true), none(false);
    CDSCtrlShortestNFilter fastest(1), fastest3(3);
    CDSCtrlShortestNPCFilter within1(10), within5(50);
    const struct {
        const char* what;
        CDSCtrlFilter* filter;
        std::vector<int> untrusted;
        std::vector<std::wstring> listed;
    } cases[] = {
        {"none", &none, {}, {L"Outing 1"}},
        {"all", &all, {}, {L"Outing 1", L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4"}},
        {"fastest", &fastest, {}, {L"Outing 1", L"Lap 1"}},
        {"fastest trusted; of two equal the first", &fastest, {1}, {L"Outing 1", L"Lap 3"}},
        {"fastest 3", &fastest3, {}, {L"Outing 1", L"Lap 1", L"Lap 3", L"Lap 4"}},
        {"fastest 3 of two trusted", &fastest3, {1, 3}, {L"Outing 1", L"Lap 2", L"Lap 4"}},
        {"within 1% of 4.9 s: equal laps both", &within1, {1}, {L"Outing 1", L"Lap 3", L"Lap 4"}},
        {"within 5% of 4.9 s", &within5, {1}, {L"Outing 1", L"Lap 2", L"Lap 3", L"Lap 4"}},
        {"within 1% without a trusted lap", &within1, {1, 2, 3, 4}, {L"Outing 1"}},
    };
    for (const auto& c : cases) {
        ApplyToOuting(all);
        SetTrusted(c.untrusted);
        ApplyToOuting(*c.filter);
        EXPECT_EQ(ListNames(), c.listed) << c.what;
    }
    // Disabled laps are listed when the panel shows disabled ranges; their
    // swatch cells stay empty, their times stay.
    SetTrusted({});
    ApplyToOuting(none);
    laps->SetShowDisabled(true);
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"Outing 1", L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4"}));
    const int fastestItem = ItemOf(L"Lap 1");
    EXPECT_EQ(ItemText(list, fastestItem, kMainColumn), L"");
    EXPECT_EQ(ItemText(list, fastestItem, kTimeColumn), L"0:03.000");
    // A filter never changes the selections.
    EXPECT_EQ(control->GetMainRange(), Lap(1));
}

TEST_F(RangePanelTest, EnableSelectedKeepsTheLapsOfTheThreePorts)
{
    laps->SelectMainRange(Lap(2));
    CDSCtrlAllFilter all(true);
    CDSCtrlFilterSelected selected;
    ApplyToOuting(all);
    control->GetSession()->SetOverlaysEnabled(1);
    laps->GetDataPort(kOverlayPort)->SelectRange(laps->GetSelectionRows().front(), Lap(4), true);
    ApplyToOuting(selected);
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"Outing 1", L"Lap 2", L"Lap 4"}));
    // With nothing selected in the group every lap goes.
    laps->GetDataPort(kOverlayPort)->SelectRange(laps->GetSelectionRows().front(), Lap(4), true);
    ApplyToOuting(all);
    Open({monzaPath});   // the rows are rebuilt: each lap takes its range's own state again
    EXPECT_EQ(ListNames().size(), 1u + 2 * 4);
    // A node whose ranges are of two log files takes no filter.
    SelectItem(list, 0);
    EXPECT_FALSE(laps->CanApplyFilter());
    CDSCtrlAllFilter none(false);
    laps->ApplyFilter(&none);
    EXPECT_EQ(ListNames().size(), 1u + 2 * 4);
}

TEST_F(RangePanelTest, FilterLabels)
{
    const struct {
        std::unique_ptr<CDSCtrlFilter> filter;
        std::wstring label;
    } cases[] = {
        {std::make_unique<CDSCtrlAllFilter>(true), L"Enable All"},
        {std::make_unique<CDSCtrlAllFilter>(false), L"Enable None"},
        {std::make_unique<CDSCtrlFilterSelected>(), L"Enable Selected"},
        {std::make_unique<CDSCtrlShortestNFilter>(3), L"Enable 3 fastest"},
        {std::make_unique<CDSCtrlShortestNPCFilter>(10), L"Within 1.0% of fastest"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.filter->GetLabel(), c.label);
}
