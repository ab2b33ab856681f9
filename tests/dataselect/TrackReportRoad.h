#pragma once
// The program with the square track's project and log, a time/distance
// graph and a track component added through the Add menu (its properties
// cancelled as they open).
#include "SquareTrack.h"
#include "analysis/trackdisplays/TrackReport.h"

namespace {

class TrackComponentRoad : public SquareTrackRoad {
protected:
    // The component, or null when a step fails; the graph stays for the
    // fixture to release.
    template <class Component>
    Component* OpenComponent(int command, const wchar_t* name, const wchar_t* properties)
    {
        session = OpenSquareTrackProject();
        if (!session) return nullptr;
        graph = AddGraph(session);
        if (!graph) return nullptr;
        return dynamic_cast<Component*>(AddTrackComponent(frame->GetHwnd(), session, command, name, properties));
    }
    CTrackReportCtrl* OpenReport()
    {
        return OpenComponent<CTrackReportCtrl>(profile_cmd::kAddTrackReport, L"Track Report [1]",
                                               L"Track Report Properties");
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

using TrackReportRoad = TrackComponentRoad;

} // namespace
