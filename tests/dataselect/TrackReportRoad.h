#pragma once
// The program with the square track's project and log, a time/distance
// graph and a track report added through Add > Track Report.
#include "SquareTrack.h"
#include "analysis/trackdisplays/TrackReport.h"

namespace {

class TrackReportRoad : public SquareTrackRoad {
protected:
    // The report, or null when a step fails; the graph stays for the
    // fixture to release.
    CTrackReportCtrl* OpenReport()
    {
        session = OpenSquareTrackProject();
        if (!session) return nullptr;
        graph = AddGraph(session);
        if (!graph) return nullptr;
        return dynamic_cast<CTrackReportCtrl*>(AddTrackComponent(frame->GetHwnd(), session, profile_cmd::kAddTrackReport,
                                                                 L"Track Report [1]", L"Track Report Properties"));
    }
    void TearDown() override
    {
        if (graph) graph->Release();
        graph = nullptr;
        SquareTrackRoad::TearDown();
    }

    CDelvarSession* session = nullptr;
    IControl* graph = nullptr;
};

} // namespace
