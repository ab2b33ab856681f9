#pragma once
// One selection of a range panel (Main, Reference or Overlay) and the two
// range-list ports that publish it: "<name>.All" (every range of the main
// range's group) and "<name>" (the selection itself). The selection observes
// its ranges and forgets one that is destroyed; it is remembered in the
// order the ranges were chosen (the order the overlays are numbered and
// coloured in), by log-file path and, per range, its group, name and
// stretch of the log, so that a new division of the log brings it back (or
// to the nearest range, where its own is gone).
// The Main selection also owns the cursor, the datum and the zoom range
// (ports "Cursor", "Datum" and "Zoom"), which hang off the main range's
// start marker and carry out the zoom, pan and cursor steps.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/TextConversion.h"
#include "core/tstring.h"
#include "data/markers/RangeList.h"
#include "dataselect/DSCtrlRangeChoice.h"

class CDSCtrlDataPortColumn;
class CDSCtrlRangePanel;
class CDSCtrlSelectionRow;
class CDataPortSource;
class CMarker;
class CMarkerDataPort;
class CRange;
class CRangeDataPort;
class CRLDataPort;

enum DSCtrlPortKind : int { kMainPort = 0, kReferencePort = 1, kOverlayPort = 2 };

class CDSCtrlDataPort : public IObserver {
public:
    // The selection in the order it was chosen: per range its log file's
    // path and its display name, as a session saves it.
    using SavedNames = std::vector<std::pair<tstring, tstring>>;

    CDSCtrlDataPort(CDSCtrlRangePanel* panel, CDataPortSource* source, const char* name, int kind);
    ~CDSCtrlDataPort();
    CDSCtrlDataPort(const CDSCtrlDataPort&) = delete;
    CDSCtrlDataPort& operator=(const CDSCtrlDataPort&) = delete;

    const std::string& GetName() const { return m_name; }
    tstring GetTitle() const { return FromUtf8(m_name); }
    int GetKind() const { return m_kind; }
    void SetColumn(CDSCtrlDataPortColumn* column) { m_column = column; }
    CRLDataPort* GetRangeListPort() const { return m_selectionPort.get(); }
    CRLDataPort* GetAllRangesPort() const { return m_allPort.get(); }
    const CRangeList& GetSelection() const { return m_selection; }
    const CRangeList& GetAllRanges() const { return m_allRanges; }
    CRange* GetFirstRange() const { return m_selection.GetFirst(); }

    void SelectRange(CDSCtrlSelectionRow* row, CRange* range, bool notify) { Select(row, range, notify, false); }
    void ForceSelectRange(CDSCtrlSelectionRow* row, CRange* range, bool notify) { Select(row, range, notify, true); }
    void RemoveRange(CDSCtrlSelectionRow* row, CRange* range, bool notify);
    void RemoveRanges(CDSCtrlSelectionRow* row, const std::vector<CRange*>& ranges, bool notify);
    bool Contains(CRange* range) const { return m_selection.Contains(range); }
    // Rebuilds the selection from the remembered ranges after the panel
    // rebuilt its rows. The ports are written by the caller.
    void Reselect();
    // The remembered ranges' names, as saved with the session.
    SavedNames GetSavedNames() const;
    // The selection of those names in the panel's rows, published.
    void Restore(const SavedNames& names);
    // Writes the lists (or, with markersOnly, the cursor and the datum) and
    // the zoom into the ports.
    void Notify(bool markersOnly = false);
    void UpdateCursorMarkers();
    void NotifyChanged(int flags);

    // Main only (none for the other kinds).
    CMarker* GetCursorMarker() const { return m_cursor.get(); }
    CMarker* GetDatumMarker() const { return m_datum.get(); }
    CRange* GetZoomRange() const { return m_zoom.get(); }
    CMarkerDataPort* GetCursorPort() const { return m_cursorPort.get(); }
    CMarkerDataPort* GetDatumPort() const { return m_datumPort.get(); }
    CRangeDataPort* GetZoomPort() const { return m_zoomPort.get(); }
    void ZoomFullOut();
    void ZoomDefault();
    void ZoomIn();
    void ZoomOut();
    void PanLeft();
    void PanRight();
    void MoveCursorLeft(int steps);
    void MoveCursorRight(int steps);

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    void Select(CDSCtrlSelectionRow* row, CRange* range, bool notify, bool force);
    void Unsubscribe();
    void Subscribe();
    void RebuildAll();
    void AttachMarkers();
    void AttachZoom();
    // The two axes fit the zoom alike but for two rules: in time a zoom is
    // empty when nearly 0 wide, in distance only when exactly 0; and in
    // distance a zoom narrower than the fit tolerance is taken to show the
    // whole main range.
    struct ZoomFitRules {
        bool inTime;
        bool emptyOnlyAtExactlyZero;
        bool narrowShowsMain;
    };
    static constexpr ZoomFitRules kTimeFit{true, false, false};
    static constexpr ZoomFitRules kDistanceFit{false, true, true};
    void FitZoom(const ZoomFitRules& rules, CRange* main, CRange* full);
    void ZoomToRange(bool inTime, CRange* range);
    // The zoom's new absolute start and width, in time or distance, written
    // into the zoom port.
    void SetZoom(bool inTime, double start, double width);
    bool ZoomInTime() const;
    bool GetZoomExtent(double& start, double& width) const;
    double FullExtent(bool inTime) const { return inTime ? m_fullDuration : m_fullLength; }
    double MainExtent(bool inTime) const { return inTime ? m_mainDuration : m_mainLength; }
    void Scale(double factor, bool clamp);
    void OnMarkerChanged();
    void Changed();
    // Writes the ports and refreshes the column (or the panel).
    void Publish();
    void Remember(const tstring& key, CRange* range);
    void Forget(const tstring& key, const CRange* range);
    void BindHooks(CRLDataPort* port);

    CDSCtrlRangePanel* m_panel;   // not owned; the owner
    CDataPortSource* m_source;    // not owned; the panel's
    std::string m_name;
    int m_kind;
    std::unique_ptr<CRLDataPort> m_allPort;
    std::unique_ptr<CRLDataPort> m_selectionPort;
    CRangeList m_allRanges;
    CRangeList m_selection;                                // observed
    std::vector<CDSCtrlRangeChoice> m_chosen;              // in the order chosen
    CDSCtrlDataPortColumn* m_column = nullptr;             // not owned; the panel's
    std::unique_ptr<CMarker> m_cursor, m_datum;            // Main only
    std::unique_ptr<CMarker> m_zoomStart, m_zoomEnd;
    std::unique_ptr<CRange> m_zoom;                        // between the two zoom markers
    std::unique_ptr<CMarkerDataPort> m_cursorPort, m_datumPort;
    std::unique_ptr<CRangeDataPort> m_zoomPort;
    double m_mainDuration = 0, m_fullDuration = 0;         // microseconds, at the last attachment
    double m_mainLength = 0, m_fullLength = 0;             // distance units
};
