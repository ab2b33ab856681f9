#pragma once
// The contract between display components and the containers that hold
// them: a component is a reference-counted object reached through IControl;
// containers (workbook list, workbooks, worksheets) form the session's tree
// and are owned by their parents, not reference counted.
#include <windows.h>
#include <unknwn.h>
#include <list>
#include <string>
#include <utility>
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/tstring.h"

class CChannel;
class CChannelProfile;
class CComponentColorScheme;
class CColorScheme;
class CDataPort;
class CMarker;
class CProfileComponentClass;
class CRange;
class CVxlPopupMenu;
class IActionHandler;
class IControlContainer;
struct PageHeaderValues;

// The choices of the data export, which the session keeps for the whole
// process and saves with the user's preferences.
struct DataExportChoices {
    tstring path;     // the last file exported to; at first the logged-data folder
    int extent = 1;   // 0 the outing, 1 the main range, 2 the visible data
    int format = 0;   // 0 log file, 1 CSV
    int rate = 0;     // CSV rows a second; 0 at the fastest channel's rate
    int flags = 1;    // 1 time, 2 distance, 0x10 run details, 0x20 vehicle details
};

// What components and containers ask of the analysis session that owns
// the tree. The session implements it; the outermost container answers
// GetSession with it.
// The outing graph's zoom and pan steps, carried out by the analysis
// profile on the selection of its data-select panel.
enum class OutingStep { ZoomIn, ZoomOut, ZoomFull, ZoomDefault, PanLeft, PanRight };

class IControlSession {
public:
    virtual CComponentColorScheme* GetComponentColorScheme() = 0;
    // 0 channel colours, 1 range-key colours.
    virtual CColorScheme* GetIndexedColorScheme(int which) = 0;
    // The two auto-scale switches: include overlays, exclude untrusted.
    virtual std::pair<BYTE, BYTE> GetAutoScaleFlags() = 0;
    // The display modes that the analysis profile's data view of that data
    // source defines for a component type; none without such a view or class.
    virtual CProfileComponentClass* FindComponentClass(const tstring& dataSourceName, const char* typeName)
    {
        (void)dataSourceName;
        (void)typeName;
        return nullptr;
    }
    // Shows where the cursor stands, and with a datum how far it is from it,
    // in the host's status bar.
    virtual void UpdateCursorStatus(CMarker* cursor, CMarker* datum)
    {
        (void)cursor;
        (void)datum;
    }
    // Carries out an outing graph's zoom or pan; false when nobody can.
    virtual bool StepOutingView(OutingStep step)
    {
        (void)step;
        return false;
    }
    // Rescales and shifts a channel through a scale/offset maths item of the
    // same name: a log's own (saved with it) for a logged channel, else the
    // session's; the dialog proposes the item's offset moved by the one
    // given (minus the value at a cursor zeroes the channel there). False
    // when nothing can edit it.
    virtual bool EditScaleOffset(CChannel* channel, const float* proposedOffset, HWND owner)
    {
        (void)channel;
        (void)proposedOffset;
        (void)owner;
        return false;
    }
    // Smooths a channel through the session's filter of the same name.
    virtual bool EditFilter(CChannel* channel, HWND owner)
    {
        (void)channel;
        (void)owner;
        return false;
    }
    // The data export's remembered choices; the defaults without a session
    // that keeps them.
    virtual void GetDataExportChoices(DataExportChoices& choices) { choices = DataExportChoices(); }
    virtual void SetDataExportChoices(const DataExportChoices& choices) { (void)choices; }
    // The analysis profile's option bits for log-file exports: 1 for the
    // track profiles, 2 for the drag profile (whose runs have details).
    virtual int GetProfileExportFlags() { return 0; }
    // Whether the analysis profile has a capability (a bit of its kind's
    // flags); a session without a profile offers everything.
    virtual bool HasProfileCapability(DWORD mask)
    {
        (void)mask;
        return true;
    }
    // The span (absolute microseconds) a range is shown with when a graph
    // shows all of it; false leaves the range's own times to the caller.
    virtual bool GetDefaultTimeExtent(CRange* range, double& start, double& end)
    {
        (void)range;
        (void)start;
        (void)end;
        return false;
    }
    // Draws a formula symbol (an 11 x 11 image) with its top left at x, y;
    // false when the session has no symbols.
    virtual bool DrawFormulaSymbol(int symbol, HDC dc, int x, int y, bool print)
    {
        (void)symbol;
        (void)dc;
        (void)x;
        (void)y;
        (void)print;
        return false;
    }
    // The options dialog at the colour-scheme page with that channel (or
    // range-key) colour row selected; after OK the row then selected comes
    // back, on Cancel (or without a dialog) the row is left as it was.
    virtual void STDMETHODCALLTYPE EditColorScheme(int* channelRow) { (void)channelRow; }
    virtual void STDMETHODCALLTYPE EditColorSchemeItem(int* rangeKeyRow) { (void)rangeKeyRow; }
    // The readings and ranges a printed worksheet's header shows: cursor,
    // datum, main and reference ranges and the logos; nothing by default.
    virtual void FillPageHeader(PageHeaderValues& values) { (void)values; }
    // The colour of the minimum (1) and maximum (2) symbols; white for others.
    virtual COLORREF GetFormulaSymbolColor(int symbol, bool print)
    {
        (void)symbol;
        (void)print;
        return RGB(255, 255, 255);
    }

protected:
    ~IControlSession() = default;
};

// Notice flags of data ports.
constexpr int kPortDestroyed = 4;
constexpr int kPortNamesChanged = 8;
constexpr int kPortValueChanged = 0x4000;
constexpr int kPortUnbound = 0x8000;
constexpr int kPortBound = 0xC000;

class IDataPortObserver {
public:
    virtual void OnDataPortChanged(void* sender, CDataPort* port, int flags) = 0;

protected:
    ~IDataPortObserver() = default;
};

// {CB07148E-642B-4F71-B301-1CFEC63B5AEC}
inline constexpr IID IID_IControl = {0xCB07148E, 0x642B, 0x4F71, {0xB3, 0x01, 0x1C, 0xFE, 0xC6, 0x3B, 0x5A, 0xEC}};

class IControl : public IUnknown, public IDataPortObserver {
public:
    virtual void Initialise() = 0;
    virtual void Terminate() = 0;
    virtual IControlContainer* GetRootContainer() = 0;
    virtual IControlContainer* GetContainer() = 0;
    virtual void SetContainer(IControlContainer* container) = 0;
    virtual const char* GetTypeName() = 0;
    virtual tstring GetTypeDisplayName() = 0;
    virtual tstring GetDefaultNameFormat() = 0;
    virtual tstring GetName() = 0;
    virtual void SetName(const tstring& name) = 0;
    virtual int GetImageIndex() = 0;
    virtual tstring GetCaption() = 0;
    virtual void SetCaption(const tstring& caption) = 0;
    virtual IControlSession* GetSession() = 0;
    virtual CChannelProfile* GetChannelProfile() = 0;
    virtual bool SetDataSource(class IDataPortSource* source) = 0;
    virtual bool SetDataSourceName(const tstring& name) = 0;
    virtual bool ConnectDataPorts() = 0;
    virtual bool DisconnectDataPorts() = 0;
    virtual void UseContainerDataSource() = 0;
    virtual void OnTimeDistanceChanged() = 0;
    virtual int QueryFlagA() = 0;
    virtual int QueryFlagB() = 0;
    virtual void SetEnableOverlays(int enable) = 0;
    virtual int GetEnableOverlays() = 0;
    virtual bool ShowsOverlays() = 0;
    virtual void OnOverlaysChanged() = 0;
    virtual void OnColorSchemesChanged(CComponentColorScheme* scheme) = 0;
    virtual void OnAutoScaleOptionsChanged() = 0;
    virtual void OnAnimationStateChanged() = 0;
    virtual void OnVisibilityChanged(bool shown) = 0;
    virtual void OnMarkersChanged() = 0;
    virtual bool IsLocked() = 0;
    virtual void OnLockChanged() = 0;
    virtual bool IsWorksheetSelectOpen() = 0;
    virtual void OnWorksheetSelectOpenChanged(bool open) = 0;
    virtual bool GetSingleColorForMain() = 0;
    virtual void OnSingleColorForMainChanged() = 0;
    virtual void OnContainerNotify() = 0;
    virtual bool HandleAction(int commandId) = 0;
    virtual int CanDropChannel(CChannel* channel) = 0;
    virtual void DropChannel(CChannel* channel) = 0;
    virtual void DropChannelAt(CChannel* channel, POINT position) = 0;
    virtual void SetChannel(CChannel* channel) = 0;
    virtual HWND GetWindow() = 0;
    virtual HWND CreateControlWindow(HWND parent) = 0;
    virtual void DestroyControlWindow() = 0;
    virtual void PrintTo(HDC dc) = 0;
    virtual void SetFocus() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void GetRect(RECT* rect) = 0;
    virtual bool GetGridRect(RECT* rect) = 0;
    virtual void SetGridRect(const RECT& rect) = 0;
    virtual POINT PixelToGrid(POINT point, IControlContainer* container) = 0;
    virtual POINT PixelToGridIn(const POINT& point, IControlContainer* container) = 0;
    virtual POINT GridToPixel(POINT point, IControlContainer* container) = 0;
    virtual POINT GridToPixelIn(const POINT& point, IControlContainer* container) = 0;
    virtual void ShowControlBar() = 0;
    virtual void HideControlBar() = 0;
    virtual bool Supports(DWORD mask) = 0;
    virtual int ShowPropertiesAtFirstPage(HWND owner) = 0;
    virtual int ShowProperties(HWND owner) = 0;
    virtual bool LoadFrom(IChunkReader* reader) = 0;
    virtual void SaveTo(IChunkWriter* parent) = 0;
    virtual std::pair<BYTE, BYTE> GetAutoScaleOptions() = 0;

protected:
    ~IControl() = default;
};

class IControlContainer {
public:
    virtual tstring GetName() = 0;
    virtual tstring GetFullName() = 0;
    virtual void MakeUniqueName(tstring& name, const wchar_t* format) = 0;
    virtual void MakeUniqueNameFor(tstring& name, IControl* control) = 0;
    virtual IControlContainer* GetRootContainer() = 0;
    virtual IControlContainer* GetHost() = 0;
    virtual void SetHost(IControlContainer* host) = 0;
    virtual CChannelProfile* GetChannelProfile() = 0;
    virtual IControlSession* GetSession() = 0;
    virtual void DetachDataPorts() = 0;
    virtual void AttachDataPorts() = 0;
    virtual void ConnectDataPorts() = 0;
    virtual void DisconnectDataPorts() = 0;
    virtual bool AddChildContainer(IControlContainer* child) = 0;
    virtual bool RemoveChildContainer(IControlContainer* child) = 0;
    virtual bool FindChildContainer(const tstring& name, IControlContainer** child) = 0;
    virtual bool AddControl(IControl* control) = 0;
    virtual bool RemoveControl(IControl* control) = 0;
    // The control comes with a reference for the caller.
    virtual bool FindControl(const tstring& path, IControl** control) = 0;
    virtual int CountControlsOfType(const char* typeName) = 0;
    virtual int GetControls(std::list<IControl*>& controls) = 0;
    virtual IControl* GetActiveControl() = 0;
    virtual void SetActiveControl(IControl* control) = 0;
    virtual void ShowActiveControl(bool show) = 0;
    virtual void CheckFocus() = 0;
    virtual bool HasFocus() = 0;
    virtual void SetHasFocus(bool focus) = 0;
    virtual void OnFocusChanged() = 0;
    virtual void OnControlRenamed(IControl* control) = 0;
    virtual void OnChildRenamed(IControlContainer* child) = 0;
    virtual void BroadcastEvent(int code) = 0;
    virtual IActionHandler* GetActionHandler() = 0;
    // The window that parents the component windows; none without one.
    virtual HWND GetControlParent() = 0;
    virtual CVxlPopupMenu* GetContextMenu() = 0;
    virtual SIZE GetGridSize() = 0;
    virtual void SetGridSize(SIZE size) = 0;
    virtual POINT GetScrollOffset() = 0;
    virtual tstring GetDataSourceName() = 0;
    virtual void SetDataSourceName(const tstring& name) = 0;
    virtual void RebindControls() = 0;
    virtual int GetTimeDistanceMode() = 0;
    virtual void SetTimeDistanceMode(int mode) = 0;
    virtual void NotifyTimeDistanceChanged() = 0;
    virtual bool AreOverlaysEnabled() = 0;
    virtual void NotifyOverlaysChanged() = 0;
    virtual bool IsLocked() = 0;
    virtual void NotifyLockChanged() = 0;
    virtual bool IsWorksheetSelectOpen() = 0;
    virtual void NotifyWorksheetSelectOpenChanged(bool open) = 0;
    virtual void NotifyColorSchemesChanged(CComponentColorScheme* scheme) = 0;
    virtual bool GetSingleColorForMain() = 0;
    virtual void NotifySingleColorForMainChanged() = 0;
    virtual void NotifyContainerNotify() = 0;
    virtual void NotifyAutoScaleOptionsChanged() = 0;
    virtual void NotifyMarkersChanged() = 0;
    virtual void NotifyAnimationStateChanged() = 0;
    virtual void NotifyVisibilityChanged(bool shown) = 0;
    virtual int RenderPageHeader(HDC dc, int pageWidth) = 0;

protected:
    ~IControlContainer() = default;
};
