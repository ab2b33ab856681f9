// A log whose outing holds no laps (no beacons, a side file that could not
// be read, a lap exported on its own) in the circuit profile's Laps panel:
// its outing is listed under the outing's heading, where it is chosen like
// a lap, but it never passes for the fastest lap.
#include "DataSelectTestFixture.h"

using namespace dstest;

namespace {

// Two seconds of speed and no beacon channel: shorter than any lap of the
// fixture's logs.
std::string LogWithoutBeacons()
{
    LdTestLog log;
    log.driver = "Jones";
    log.venueSection = false;
    log.channels = {Channel(1, "Speed", std::vector<int16_t>(20, 50))};
    return LdTestFile(log).Bytes();
}

class LogsWithoutLaps : public DataSelectControlTest {
protected:
    void SetUp() override
    {
        DataSelectControlTest::SetUp();
        plainPath = logs.WriteFile(L"plain.ld", LogWithoutBeacons());
        Open({spaPath, plainPath});
        list = laps->GetListView();
    }
    int Item(const std::wstring& name, const std::wstring& log)
    {
        const std::vector<std::wstring> names = ListColumnTexts(list, 0);
        for (size_t i = 0; i < names.size(); ++i) {
            CDSCtrlRow* row = laps->GetListRow(static_cast<int>(i));
            if (names[i] == name && row && row->GetSelectionRow()->GetPath() == log) return static_cast<int>(i);
        }
        return -1;
    }
    void Choose(int item, WPARAM key)
    {
        SetFocus(list);
        SelectItem(list, item);
        PressKey(list, key);
        PumpMessages();
    }

    std::wstring plainPath;
    HWND list = nullptr;
};

} // namespace

TEST_F(LogsWithoutLaps, TheOutingIsListedUnderItsHeadingAndChosenLikeALap)
{
    const std::vector<std::wstring> names = ListColumnTexts(list, 0);
    const int heading = static_cast<int>(std::find(names.begin(), names.end(), OutingRow(L"Jones")) - names.begin());
    ASSERT_LT(heading, static_cast<int>(names.size())) << "the log's outing has no heading";
    const int outing = Item(L"Outing 1", plainPath);
    ASSERT_EQ(outing, heading + 1) << "the log without laps has no row to choose";
    // The log with laps lists its laps alone, as before.
    EXPECT_EQ(Item(L"Outing 1", spaPath), -1);

    const struct {
        WPARAM key;
        const char* port;
    } choices[] = {{'R', "Reference"}, {'O', "Overlay"}, {'M', "Main"}};
    control->GetSession()->SetOverlaysEnabled(1);
    for (const auto& choice : choices) {
        Choose(outing, choice.key);
        const CRangeList* chosen = PortList(laps, choice.port);
        ASSERT_TRUE(chosen && !chosen->empty()) << choice.port;
        EXPECT_EQ(chosen->front()->GetDataSource()->GetPath(), plainPath) << choice.port;
        EXPECT_EQ(chosen->front()->GetName(), L"Outing 1") << choice.port;
    }
}

TEST_F(LogsWithoutLaps, TheOutingNeverPassesForTheFastestLap)
{
    // The fastest over every log is the shortest trusted lap, though the
    // outing without laps is shorter still, and trusted.
    CRange* outing = laps->GetListRow(Item(L"Outing 1", plainPath))->GetRowRange();
    outing->SetFlags(CRange::kTrusted);
    ASSERT_TRUE(outing->IsTrusted());
    Choose(Item(L"Lap 1", spaPath), 'M');
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    laps->SelectFastest(nullptr);
    CRange* main = control->GetMainRange();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetDataSource()->GetPath(), spaPath);
    EXPECT_NE(main->GetName(), L"Outing 1");
    EXPECT_TRUE(main->IsTrusted());
}

namespace {

class LogsOpenedOneByOne : public DataSelectControlTest {
protected:
    // The rows the list marks fastest: those whose range is the fastest of
    // their group, with their log.
    std::vector<std::pair<std::wstring, std::wstring>> MarkedFastest() const
    {
        std::vector<std::pair<std::wstring, std::wstring>> marked;
        const int count = static_cast<int>(SendMessageW(laps->GetListView(), LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            CDSCtrlRow* row = laps->GetListRow(i);
            CRange* range = row ? row->GetRowRange() : nullptr;
            if (range && row->GetParentRow() && row->GetParentRow()->GetFastestRange() == range)
                marked.emplace_back(range->GetName(), row->GetSelectionRow()->GetPath());
        }
        return marked;
    }
};

} // namespace

// A log of one outing opened before or after a log with laps, the fastest
// chosen at each opening: only the fastest lap is marked, and the outing
// alone is still Main when it is all there is.
TEST_F(LogsOpenedOneByOne, OnlyALapIsMarkedFastestWhicheverLogOpensFirst)
{
    const std::wstring plainPath = logs.WriteFile(L"plain.ld", LogWithoutBeacons());
    control->SetSelectFastestOnLoad(true);
    for (const bool plainFirst : {true, false}) {
        SCOPED_TRACE(plainFirst ? "the outing first" : "the laps first");
        control->CloseAllDataSources();
        PumpMessages();
        Open({plainFirst ? plainPath : spaPath});
        if (plainFirst) {
            CRange* main = control->GetMainRange();
            ASSERT_NE(main, nullptr) << "the outing alone is not Main";
            EXPECT_EQ(main->GetDataSource()->GetPath(), plainPath);
            EXPECT_TRUE(MarkedFastest().empty());
        }
        Open({plainFirst ? spaPath : plainPath});
        const auto marked = MarkedFastest();
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(marked.front().second, spaPath);
        EXPECT_NE(marked.front().first, L"Outing 1");
    }
}
