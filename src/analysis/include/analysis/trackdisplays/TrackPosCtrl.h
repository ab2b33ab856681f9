#pragma once
// The session's track window: a view that hosts one track position graph,
// shown in the "Track" dock window beside the worksheets. The graph lives
// in the session's root container and follows the time/distance graph
// that is active in the worksheet; the dock window can be made
// see-through around the track.

#include <windows.h>

#include "platform/com/ComPtr.h"
#include "ui/controls/VxlView.h"

class CDelvarSession;
class CTrackPosGraph;
class IControl;
class IVxlDockWindow;

class CTrackPosCtrl : public CVxlView {
public:
    // Makes the hosted graph ("TrackPosCtrl.inner") and adds it to the
    // session's root container.
    explicit CTrackPosCtrl(CDelvarSession* session);
    ~CTrackPosCtrl() override;

    CTrackPosGraph* GetGraph() const { return m_graph; }
    // The graph follows the data ports of the time/distance graph that
    // became active, or the container's data source for any other control.
    void FollowControl(IControl* control);

    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // The "Track" dock window, hidden until View > Track Window shows it.
    bool CreateDock();
    void DestroyDock();
    IVxlDockWindow* GetDock() const { return m_dock.Get(); }
    // See-through: the track name, section markers and start marker are
    // switched off while the dock window shows the frame through the map.
    void SetTransparent(bool transparent);
    bool IsTransparent() const;

private:
    void FitGraph();

    CDelvarSession* m_session;          // not owned
    CTrackPosGraph* m_graph = nullptr;  // one reference
    platform::ComPtr<IVxlDockWindow> m_dock;
};
