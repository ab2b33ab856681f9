#pragma once
// The track position graph: the session's track for the main lap drawn by a
// track map, with the cursor's disc at its track distance, the zoom range's
// rim, the sections of one category and a notice when the display mode
// allows no track data. It offers the track to the track manager for
// editing.

#include <map>
#include <memory>
#include <string>

#include "tdgraph/control/GraphControl.h"

class CDataPortRef;
class CDelvarSession;
class CDelvarTrackProfile;
class CMarker;
class CTrack;
class CTrackMap;
class CTrackSectionCat;
class CEventHandler;
class IVxlDockWindow;

namespace trackdisplays {
constexpr char kTrackPosTypeName[] = "Vexlo.TrackPos";
constexpr int kCmdTrackEditor = 6980;
// Pending updates run at the next layout.
constexpr DWORD kUpdateCursors = 0x400;
constexpr DWORD kUpdateZoom = 0x800;

// A worksheet component of the factory: one reference, the caller's.
template <class Component>
IControl* CreateTrackComponent(IControlContainer* container)
{
    auto* control = new Component();
    control->AddRef();
    control->SetWorksheet(container);
    return control;
}

IControl* CreateRainbowTrack(IControlContainer* container);
IControl* CreateTrackReport(IControlContainer* container);
void RegisterTrackDisplays();
void UnregisterTrackDisplays();
} // namespace trackdisplays

class CTrackPosGraph : public CGraphControl {
public:
    explicit CTrackPosGraph(bool hasColorLegend = false);
    ~CTrackPosGraph() override;

    // IControl
    const char* GetTypeName() override { return trackdisplays::kTrackPosTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    int QueryFlagA() override { return 0; }
    int QueryFlagB() override { return 0; }
    void OnTimeDistanceChanged() override;
    void OnOverlaysChanged() override;
    void OnColorSchemesChanged(CComponentColorScheme* scheme) override;
    HWND CreateControlWindow(HWND parent) override;
    void DestroyControlWindow() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    void UpdateLayout() override;
    void CalcCaptionLayout() override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    // A hosted graph's menu: only "&Properties..." and "Trac&k Editor...".
    CVxlPopupMenu* GetPopupMenu() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    // A component prints its frame and title with the map in its plot
    // area; a hosted graph only its map.
    void PrintTo(HDC dc) override;
    void PrintFrame(HDC dc) override;
    // The hand over a colour key, whose bands a click shows or hides.
    bool OnSetCursor(POINT* point) override;

    // CGraphControl
    void ShowAllColorBands() override;
    void HideAllColorBands() override;
    void SetLinkZoom(bool link) override;
    bool ApplyModeSettings(IChunkReader* mode) override;

    CTrack* GetTrack() const;
    CTrackMap* GetTrackMap() const { return m_map; }
    virtual CTrackSectionCat* GetSectionCategory() const;
    void SetSectionCategory(CTrackSectionCat* category);
    const tstring& GetSectionCategoryName() const { return m_sectCatName; }
    bool GetShowSectionLabels() const { return m_showSectLabels; }
    void SetShowSectionLabels(bool show);
    bool GetShowSectionMarkers() const { return m_showSectMarks; }
    void SetShowSectionMarkers(bool show);
    bool GetLinkCursor() const { return (GetGraphFlags() & kLinkCursor) != 0; }
    void SetLinkCursor(bool link);
    bool IsModeValid() const { return m_modeValid; }
    // A graph hosted outside a worksheet (the session's track window): its
    // map fills the window and it knows its session itself.
    void SetHostSession(CDelvarSession* session);
    bool IsHosted() const { return m_hostSession != nullptr; }
    // The dock window that shows the graph see-through around the track:
    // its colour key is a grey the map does not use, made the map's
    // background. The previous window becomes opaque again.
    void SetHostDockWindow(IVxlDockWindow* dock);
    IVxlDockWindow* GetHostDockWindow() const { return m_hostDock; }
    bool GetShowTrackName() const { return m_showTrackName; }
    void SetShowTrackName(bool show);
    bool GetShowStartMarker() const { return m_showStartMarker; }
    void SetShowStartMarker(bool show);
    // Notes stay where the user dragged them instead of being placed anew.
    bool GetManualNotePlacement() const;
    void SetManualNotePlacement(bool manual);
    CDataPortRef* GetCursorPortRef() const { return m_cursorRef; }
    CMarker* GetCursorMarker() const;
    // The analysis profile when it knows tracks; none for drag and engine.
    CDelvarTrackProfile* GetTrackProfile() const;
    // The track distance of the marker within the range: from the range's
    // start on a lapped track, else the marker's own distance.
    bool GetTrackDistance(CRange* range, CMarker* marker, float& distance) const;

    // The placed notes of one class (the section labels', or a report note
    // channel's) in a "NoteStates" child, kept only while their track's
    // checksum is unchanged.
    void SaveNoteStates(IChunkWriter* writer, const std::string& noteClass);
    void LoadNoteStates(IChunkReader* reader, const std::string& noteClass);

    virtual bool HasDataLegend() const { return false; }
    virtual void OnMainRangeChanged();
    virtual void OnReferenceRangeChanged();
    virtual void UpdateContours();
    virtual void UpdateSectionMarkers();
    virtual void UpdateModeLabel();
    virtual void UpdateSectionLabels();
    virtual void UpdateCursors();
    virtual void UpdateZoomIndicators();
    virtual void UpdateKeys();

protected:
    static constexpr DWORD kLinkCursor = 0x2;
    void UpdateZoomIndicator(CRange* zoom, CRange* range, const char* baseName, int index);
    void RebuildMap();
    void RepaintMap();

private:
    int OnTrackMapUpdate(INT_PTR, INT_PTR, INT_PTR);
    int OnMapClick(INT_PTR, INT_PTR, INT_PTR);
    int OnMapMouseMove(INT_PTR, INT_PTR, INT_PTR);
    void ForwardMouse(UINT message, WPARAM keys);
    int OnTrackEditor(CVxlAction*);
    CDelvarSession* GetDelvarSession() const;
    void ApplyColorKey();
    std::string GetTrackChecksumText(const std::string& trackName);

    CTrackMap* m_map = nullptr;                 // owned
    tstring m_sectCatName;
    bool m_showSectLabels = false;
    bool m_showSectMarks = true;
    bool m_modeValid = true;
    bool m_showTrackName = true;
    bool m_showStartMarker = true;
    CDelvarSession* m_hostSession = nullptr;   // not owned; only when hosted
    IVxlDockWindow* m_hostDock = nullptr;      // not owned
    std::unique_ptr<CVxlPopupMenu> m_hostedMenu;
    CDataPortRef* m_cursorRef = nullptr;        // owned by the control's reference list
    std::map<std::string, std::string> m_checksums;   // during one save
};
