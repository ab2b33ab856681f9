// A channel given another display unit in the real program (the Channel
// Editor's descriptor dialog sets the unit symbol on the channel's
// descriptor on OK): the graph pane drawing it and the Values window follow
// at once, the pane's scale as well as its title.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRoad.h"
#include "data/ChannelDescriptor.h"
#include "dataselect/values/CursorValuesControl.h"
#include "dataselect/values/ValuesTool.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

constexpr double kKilometresPerHourToMetresPerSecond = 1 / 3.6;

class UnitChangeRoad : public ProgramRoad {
protected:
    // Speed logged in km/h, between 20 and 180.
    std::string Log() const override { return CircuitTestLog(0, "", false, "Speed", "km/h"); }
};

// A number of the Values window and the decimal places it is shown with.
struct Shown {
    double number;
    int places;
    // Half the last place shown.
    double Rounding() const { return 0.5 * std::pow(10.0, -places); }
};

// The Main column's numbers of the Values window's rows of the channel (its
// row among the channels and its row as a trace of the graph).
std::vector<Shown> SpeedNumbers(CCursorValuesControl* values)
{
    std::vector<Shown> numbers;
    int main = -1;
    for (size_t c = 0; c < values->GetColumns().size(); ++c)
        if (values->GetColumns()[c].kind == CursorValuesColumn::kMain) main = static_cast<int>(c);
    if (main < 0) return numbers;
    const std::vector<CursorValuesRow>& rows = values->GetRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].kind != CursorValuesRow::kChannel || rows[r].channelName != L"Speed") continue;
        const tstring text = values->GetCellText(static_cast<int>(r), main);
        wchar_t* end = nullptr;
        const double number = std::wcstod(text.c_str(), &end);
        if (end != text.c_str()) numbers.push_back({number, rows[r].precision});
    }
    return numbers;
}

} // namespace

TEST_F(UnitChangeRoad, TheGraphAndTheValuesWindowFollowAChannelsUnitAtOnce)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    // View > Values Window, which the road closed.
    SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kValuesWindow, 0), 0);
    auto* tool = dynamic_cast<CValuesTool*>(session->GetProfile()->GetValuesWindow());
    ASSERT_NE(tool, nullptr);
    CCursorValuesControl* values = tool->GetControl();
    auto* graph = dynamic_cast<CXYControl*>(AddGraph(session));
    ASSERT_NE(graph, nullptr);
    CXYGraph* pane = graph->AddGraph();
    pane->AddChannel(CQualifiedName("Speed"));
    graph->Invalidate();
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);

    std::vector<Shown> before;
    ASSERT_TRUE(PumpUntil([&] {
        before = SpeedNumbers(values);
        return !before.empty() && pane->GetVerticalAxis()->GetViewMax() > 100;
    })) << "the Values window shows no Speed, or the pane no scale in km/h";
    const double maxBefore = pane->GetVerticalAxis()->GetViewMax();

    speed->GetDescriptor()->SetDisplayUnitName("m/s");
    ASSERT_TRUE(PumpUntil([&] { return pane->GetTraces().front()->GetTitle() == L"Speed [m/s]"; }))
        << "the pane's title kept the unit";
    EXPECT_TRUE(PumpUntil([&] { return pane->GetVerticalAxis()->GetViewMax() < maxBefore / 2; }))
        << "the pane's scale stayed at " << pane->GetVerticalAxis()->GetViewMin() << " to "
        << pane->GetVerticalAxis()->GetViewMax();
    // Each number is the one before in m/s, within the rounding of both.
    std::vector<Shown> after;
    EXPECT_TRUE(PumpUntil([&] {
        after = SpeedNumbers(values);
        if (after.size() != before.size()) return false;
        for (size_t i = 0; i < after.size(); ++i) {
            const double slack = after[i].Rounding() + before[i].Rounding() * kKilometresPerHourToMetresPerSecond;
            if (std::abs(after[i].number - before[i].number * kKilometresPerHourToMetresPerSecond) > slack)
                return false;
        }
        return true;
    })) << "the Values window shows " << (after.empty() ? 0.0 : after.front().number) << " for "
        << before.front().number << " km/h";
    graph->Release();
}
