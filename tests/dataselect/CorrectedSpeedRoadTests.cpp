// The circuit maths through the real program: a new Circuit project holds
// the corrected speed and distance in its internal maths, so once a log with
// a ground speed is opened the Channels dock offers "Corr Speed" and
// "Corr Dist", and each, double-clicked, is drawn in a time/distance graph.
// The screen is saved as corrected-speed.png beside the test program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "CircuitTestLog.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "analysis/profile/DelvarProfile.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "host/mainframe/ConsoleMainFrame.h"

namespace {

class CorrectedSpeedRoad : public ProgramRoad {
protected:
    std::string Log() const override { return CircuitTestLog(0, "", false, "Ground Speed", "km/h"); }

};

}  // namespace

TEST_F(CorrectedSpeedRoad, CorrSpeedAndCorrDistAreOfferedAndDrawn)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    const ChannelsParts parts = ChannelsWindowParts();
    ASSERT_NE(parts.list, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    ASSERT_TRUE(PumpUntil([&] { return ChannelRow(parts.list, L"Corr Speed") >= 0 && ChannelRow(parts.list, L"Corr Dist") >= 0; }))
        << "the corrected speed and distance are not in the Channels dock";

    CRange* main = session->GetProfile()->GetFirstRange();
    ASSERT_NE(main, nullptr);
    CDataLayer* layer = main->GetDataSource()->GetLayer(tstring());
    CChannel* speed = layer->FindChannel(CQualifiedName("Corr Speed"));
    CChannel* distance = layer->FindChannel(CQualifiedName("Corr Dist"));
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(distance, nullptr);

    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    HWND graphWindow = graph->GetWindow();
    RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(20);
    const Picture empty = Grab(graphWindow);

    PressEnterOnChannel(parts.list, ChannelRow(parts.list, L"Corr Speed"));
    EXPECT_TRUE(PumpUntil([&] {
        RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return ChangedColumnShare(empty, Grab(graphWindow)) > 0.6;
    })) << "no trace of Corr Speed";
    const Picture withSpeed = Grab(graphWindow);
    PressEnterOnChannel(parts.list, ChannelRow(parts.list, L"Corr Dist"));
    EXPECT_TRUE(PumpUntil([&] {
        RedrawWindow(graphWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return ChangedColumnShare(withSpeed, Grab(graphWindow)) > 0.3;
    })) << "no trace of Corr Dist";

    // Both calculated from the log's ground speed.
    EXPECT_EQ(speed->GetStatus(), 0);
    EXPECT_EQ(speed->GetStatusText(), L"OK Using 'Ground Speed'.");
    EXPECT_EQ(distance->GetStatus(), 0);
    EXPECT_EQ(distance->GetStatusText().rfind(L"OK", 0), 0u);
    EXPECT_TRUE(SavePng(frame->GetHwnd(), TestProgramFolder() + L"\\corrected-speed.png"));
    graph->Release();
}
