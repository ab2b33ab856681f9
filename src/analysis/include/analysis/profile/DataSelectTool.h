#pragma once
// The session's data-select control as the analysis profile holds it: the
// tool window shown in the "Data" dock. The control itself lives in a
// library built over this one, which installs the factory; without one a
// profile has no data-select control and no range.

#include <memory>

class CActionHandler;
class CDataSource;
class CDelvarSession;
class CMarker;
class CProfileDataView;
class CRange;
class CDataAxis;
class CRangeKey;
class IChunkReader;
class IChunkWriter;
class IVxlWindow;

// What the profile's zoom and pan keys do to the active panel's Main zoom.
enum class DataViewStep { ZoomFullOut, ZoomDefault, ZoomIn, ZoomOut, PanLeft, PanRight };

class IDataSelectTool {
public:
    virtual ~IDataSelectTool() = default;

    // The framework view the "Data" dock window shows.
    virtual IVxlWindow* GetView() = 0;
    // The control's commands: the profile hands on what it does not handle.
    virtual CActionHandler* GetActionHandler() = 0;
    // One range panel per data view; a title already shown is skipped.
    virtual void AddDataView(const CProfileDataView* view) = 0;
    // The session window's range key shows the active panel's selections;
    // null lets go of the key.
    virtual void SetRangeKey(CRangeKey* key) = 0;
    // The session window's data-axis strip follows the active panel's
    // control; null lets go of it.
    virtual void SetDataAxis(CDataAxis*) {}
    // The first range of the active panel's Main and Reference selections.
    virtual CRange* GetMainRange() = 0;
    virtual CRange* GetReferenceRange() = 0;
    // The control's menus and buttons in the host's frame while the session
    // is active.
    virtual void MergeMenus() = 0;
    virtual void UnmergeMenus() = 0;
    // The "DataSelect" chunk of the session's state.
    virtual void Load(IChunkReader* reader) = 0;
    virtual void Save(IChunkWriter* writer) = 0;
    // Queues the start-up opening (the log files open when the session was
    // last saved) to run from the message loop.
    virtual void PostStartupOpening() = 0;
    // Every panel rebuilds its rows (after the channel profile changed).
    virtual void RefreshPanels() = 0;
    // The status bar's cursor text of the active panel shows this cursor
    // (and its distance to the datum, when one is given).
    virtual void SetCursorMarkers(CMarker* cursor, CMarker* datum) = 0;
    // The active panel's cursor and datum; none without a panel.
    virtual CMarker* GetCursorMarker() { return nullptr; }
    virtual CMarker* GetDatumMarker() { return nullptr; }
    // The active panel's Main zoom steps, and its cursor moved by steps of
    // a thousandth of the zoom's width (negative: to the left); nothing
    // without a panel or a Main range.
    virtual void StepView(DataViewStep step) = 0;
    virtual void MoveCursor(int steps) = 0;
    // File > Get Logged Data: the user picks a device program, which
    // downloads a log; it opens when the session opens downloads.
    virtual void GetLoggedData() {}
    // The device configuration stored in the range's log, shown in the
    // device's program.
    virtual void ViewDeviceConfiguration(CRange*) {}
    // Whether the fastest lap of a log is selected when it is opened.
    virtual bool GetSelectFastestOnLoad() = 0;
    virtual void SetSelectFastestOnLoad(bool on) = 0;
    // The log's details changed: a log whose venue changed is divided by
    // the track of its new venue from now on.
    virtual void OnDetailsChanged(CDataSource*) {}
};

using DataSelectToolFactory = std::unique_ptr<IDataSelectTool> (*)(CDelvarSession* session);

// Installed once by the plug-in (or a test) before sessions make their
// windows; null removes it.
void SetDataSelectToolFactory(DataSelectToolFactory factory);
DataSelectToolFactory GetDataSelectToolFactory();
