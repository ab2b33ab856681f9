#pragma once
// The window base of every worksheet component: placement in grid units that
// scale with the canvas, a frame and caption in the scheme's colours,
// moving (Shift, then drag) and resizing with snapping to the grid, focus,
// activation and Tab forwarding, back buffers, and the shared commands
// (properties, cut, copy, paste, delete, undo delete, print).
#include <memory>
#include <vector>
#include "core/notifier/Notifier.h"
#include "display/controls/Control.h"
#include "platform/window/WindowImpl.h"

class CBackBuffer;
class CColorSchemeEntryRef;
class CRange;
class CVxlPagedDialog;
class CVxlPopupMenu;
class CVxlToolBar;
class CCustomControl;

// Update flags of the first word.
constexpr DWORD kUpdateWidth = 0x1;
constexpr DWORD kUpdateHeight = 0x2;
constexpr DWORD kUpdateActive = 0x4;
constexpr DWORD kUpdateContainer = 0x8;
constexpr DWORD kUpdateCaptionFont = 0x10;
constexpr DWORD kUpdateFocus = 0x80;

// The rebar band that shows the active component's control bar.
constexpr char kControlBarBand[] = "customcontrol.ctrl_bar";

// Command ids of the component commands.
constexpr int kCmdProperties = 6951;
constexpr int kCmdCut = 6952;
constexpr int kCmdCopy = 6953;
constexpr int kCmdPaste = 6954;
constexpr int kCmdDelete = 6955;
constexpr int kCmdPrint = 6956;
constexpr int kCmdUndoDelete = 6964;

// The component's window; it hands every message to its component.
class CComponentWindow : public platform::WindowImpl<CComponentWindow> {
public:
    explicit CComponentWindow(CCustomControl* owner) : m_owner(owner) {}
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info{L"VxlCustomControl"};
        info.cursor = nullptr;   // the component sets its cursor itself
        info.background = 0;
        return info;
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    CCustomControl* Owner() const { return m_owner; }

private:
    CCustomControl* m_owner;   // not owned: the owner holds this window
};

class CCustomControl : public CControl, public IObserver {
public:
    static constexpr RECT kDefaultGridRect{0, 0, 80, 80};

    CCustomControl();
    explicit CCustomControl(const CCustomControl& other);
    ~CCustomControl() override;

    // IControl
    void Initialise() override;
    void Terminate() override;
    void SetContainer(IControlContainer* container) override;
    void SetName(const tstring& name) override;
    void SetCaption(const tstring& caption) override;
    void OnColorSchemesChanged(CComponentColorScheme* scheme) override;
    void OnVisibilityChanged(bool shown) override;
    void OnLockChanged() override {}
    HWND GetWindow() override { return m_window.m_hWnd; }
    HWND CreateControlWindow(HWND parent) override;
    void DestroyControlWindow() override;
    void SetFocus() override;
    void SetActive(bool active) override;
    void GetRect(RECT* rect) override;
    bool GetGridRect(RECT* rect) override;
    void SetGridRect(const RECT& rect) override;
    POINT PixelToGrid(POINT point, IControlContainer* container) override;
    POINT PixelToGridIn(const POINT& point, IControlContainer* container) override;
    POINT GridToPixel(POINT point, IControlContainer* container) override;
    POINT GridToPixelIn(const POINT& point, IControlContainer* container) override;
    // The component's tool bar in the host rebar's band
    // "customcontrol.ctrl_bar" while it is active; nothing without that band.
    void ShowControlBar() override;
    void HideControlBar() override;
    // Made on first use: a stretching tool bar with the Properties button.
    virtual CVxlToolBar* GetControlBar();
    bool HasControlBar() const { return m_controlBar != nullptr; }
    int ShowPropertiesAtFirstPage(HWND owner) override;
    int ShowProperties(HWND owner) override;
    void PrintTo(HDC dc) override;

    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // IObserver: the caption font changed.
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual void PrintFrame(HDC dc);
    // Lays out, then prints the frame clipped to the client rectangle (and
    // to the clip already selected) in the context's current mapping.
    void PrintClipped(HDC dc);
    // Draws the layers that are out of date and copies them to the context:
    // WM_PAINT's drawing, and a picture of the window on demand.
    virtual void DrawFrame(HDC dc);
    virtual void DrawCaption(HDC dc, int output);
    // Marks every layer dirty and has the window painted when the queue is
    // empty; changes made meanwhile share the paint.
    virtual void Invalidate();
    // Marks every layer dirty and paints the window (and its children) now,
    // through WM_PAINT: for the user's own gestures, seen as they happen.
    void RedrawFrame();
    // Marks one layer dirty and has the window painted; the others are
    // copied as they are.
    void InvalidateLayer(CBackBuffer* layer);
    virtual void UpdateLayout();
    virtual bool OnLButtonDown(POINT* position, UINT keys);
    virtual bool OnLButtonUp(POINT*, UINT) { return false; }
    virtual bool OnMButtonDown(POINT* position, UINT keys);
    virtual bool OnRButtonDown(POINT*, UINT) { return false; }
    virtual bool OnRButtonUp(POINT*, UINT) { return false; }
    virtual bool OnMouseMove(POINT*, UINT) { return true; }
    virtual bool OnMouseWheel(WPARAM, LPARAM) { return true; }
    virtual bool OnSetCursor(POINT*) { return false; }
    // Sees every message of the component window first; true when handled.
    virtual bool OnControlMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    virtual void CalcCaptionLayout();
    virtual CVxlPagedDialog* CreatePropertiesDialog();
    virtual void AddPropertyPages(CVxlPagedDialog*) {}
    virtual CVxlPopupMenu* GetPopupMenu();
    virtual void BuildControlMenu(CVxlPopupMenu* menu);
    virtual void AddEditMenuItems(CVxlPopupMenu* menu);
    virtual void UpdateControlMenu() {}
    virtual void UpdateEditActions();
    virtual void UpdateActions();
    // The component and edit menus in the host's menu bar while active.
    virtual void MergeMenus();
    virtual void UnmergeMenus();
    virtual CRange* GetMainRange() = 0;
    virtual CRange* GetReferenceRange() = 0;

    // Pending layout and data changes: they mark every layer dirty.
    void AddUpdateFlags(DWORD bits, DWORD bits2 = 0);
    void ClearUpdateFlags(DWORD bits, DWORD bits2 = 0);
    DWORD GetUpdateFlags() const { return m_updateFlags; }
    void SetDisplayTitleBar(bool show);
    bool GetDisplayTitleBar() const { return m_titleBar; }
    bool IsActiveControl();
    bool HasFocus();
    bool IsWindowVisible();
    void GetLayoutClientRect(RECT* rect, IControlContainer* container);
    void MoveControlWindow(const RECT& rect);
    void AddBackBuffer(CBackBuffer* buffer);
    void ResizeBackBuffers();
    void ReleaseBackBuffers();
    const RECT& GetCaptionRect() const { return m_captionRect; }
    const RECT& GetDataRect() const { return m_dataRect; }
    CColorSchemeEntryRef* GetColorRef(int kind) const;
    void SetPrintScaledToFit(bool fit) { m_printScaledToFit = fit; }

    // Tools of the component's tooltip, with their text asked for when shown
    // (TTN_GETDISPINFO reaches the component window). The window relays its
    // pointer messages to the tooltip itself: a window the tooltip
    // subclassed would pay a round trip to the Wine server for each of its
    // messages, every repaint during playback among them.
    void AddToolTip(UINT id);
    void RemoveToolTip(UINT id);
    void SetToolRect(UINT id, const RECT& rect);
    void UpdateToolText(UINT id, const wchar_t* text);
    HWND GetToolTipWindow() const { return m_tooltip; }

    // Commands.
    CVxlPopupMenu* GetControlMenu();
    CVxlPopupMenu* GetEditMenu();
    int OnProperties(CVxlAction* = nullptr);
    int OnCut(CVxlAction* = nullptr);
    int CopyToClipboard(CVxlAction* = nullptr);
    int OnPaste(CVxlAction* = nullptr);
    int OnDelete(CVxlAction* = nullptr);
    int OnUndoDelete(CVxlAction* = nullptr);
    int OnPrint(CVxlAction* = nullptr);
    void DeleteControl(bool ask);
    void SerializeToMemory();
    // Prints the component into a prepared printer page: the print area in
    // device pixels and the device's resolution.
    void PrintPage(HDC dc, RECT printArea, SIZE dpi);

    // The component whose window the handle is, as the window router binds
    // them, or null (also for a component window of another module).
    static CCustomControl* FromWindow(HWND hwnd);

private:
    friend class CComponentWindow;
    friend struct CCustomControlMessages;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT HitTest(POINT screen);
    void OnEnterSizeMove();
    void OnMovingOrSizing(RECT* proposed, bool moving);
    void OnExitSizeMove();
    void RecordWindowRect();
    POINT ScrollOffset();
    RECT GridRectToLayoutPixels(const RECT& grid);
    void DrawRaisedOutline(HDC dc, const RECT& r, COLORREF color);
    void MarkLayersDirty();
    void RegisterActions();
    void PostToParent(UINT message);
    void HideControlBarLater();
    void OnHideControlBarLater();
    int OnControlMenuOpening(INT_PTR, INT_PTR, INT_PTR);

    CComponentWindow m_window;
    RECT m_pixelRect{0, 0, 0, 0};
    RECT m_gridRect = kDefaultGridRect;
    SIZE m_minGridSize{3, 3};
    DWORD m_updateFlags = kUpdateWidth;
    DWORD m_updateFlags2 = 0;
    bool m_titleBar = false;
    RECT m_captionRect{0, 0, 0, 0};
    RECT m_dataRect{0, 0, 0, 0};
    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colorRefs;
    int m_lastPropertiesPage = 0;
    std::unique_ptr<CVxlPopupMenu> m_controlMenu, m_editMenu, m_popupMenu;
    CVxlToolBar* m_controlBar = nullptr;   // owned; freed with Delete
    bool m_menusMerged = false;
    bool m_showsControlBar = false;   // active in an active worksheet: its bar is in the band
    HWND m_tooltip = nullptr;
    bool m_printScaledToFit = true;
    POINT m_dragAnchor{0, 0};
    SIZE m_movingGridSize{0, 0};
    bool m_movingOrSizing = false;
    RECT m_lastProposed{0, 0, 0, 0};   // screen pixels, the last snapped move or size
    bool m_hasProposed = false;
    std::vector<std::unique_ptr<CBackBuffer>> m_backBuffers;
    ISubject* m_fontSubject = nullptr;   // not owned
};

// Translates a key message for the component that has the focus (and on up
// its handler chain). Accelerators of plain letters, digits and arrows do
// not fire while an edit box or combo box has the focus.
bool TranslateControlAccelerator(MSG* message);

// The display range of a channel from its descriptor's "DisplayMin" and
// "DisplayMax" (carried from SI into the descriptor's unit): bit 4 of flags
// for the minimum, bit 8 for the maximum; true when both were found.
bool GetChannelDisplayRange(CChannel* channel, float* min, float* max, int* flags);

// The caption font of all components; the display library's start-up and
// shut-down steps.
void RegisterCaptionFont();
void UnregisterCaptionFont();
HFONT GetCaptionFont();
