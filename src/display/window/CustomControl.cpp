/*
 * Places a component as a child window in its parent, paints its frame and caption, and loads and
 * saves its place. That place is held twice: m_gridRect in grid units, which is what Save writes,
 * and m_pixelRect in unscrolled layout pixels, which sizes the back buffers. The scroll offset
 * comes in when the real window is moved or measured. Setters note what changed through
 * AddUpdateFlags, and UpdateLayout later turns those bits into new caption and data rects, so it
 * has to run before those rects are drawn from. Tooltips and window moves need CreateControlWindow
 * to have run first.
 */
#include "display/window/CustomControl.h"

#include "ui/controls/VxlToolBar.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cmath>
#include <string>
#include <utility>

#include "core/AppContext.h"
#include "core/NamedFontCache.h"
#include "core/ValueText.h"
#include "core/prefs/PrefAccess.h"
#include "core/chunks/ChunkClipboard.h"
#include "display/colors/ColorScheme.h"
#include "display/window/ControlClipboard.h"
#include "display/window/ControlMessages.h"
#include "interfaces/host/HostServices.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/BackBuffer.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/controls/ToolTipCtrl.h"

namespace {

constexpr char kCaptionFontName[] = "ctrl.caption_font";
constexpr int kCaptionFontSize = 82;   // tenths of a point
constexpr wchar_t kCaptionFace[] = L"Tahoma";
constexpr wchar_t kCaptionFontPref[] = L"FontCaption";

// The user's caption font, when the preference holds a font description.
LOGFONTW CaptionFont(const std::string&)
{
    LOGFONTW chosen{};
    if (ReadPreferenceFont(kCaptionFontPref, chosen)) return chosen;
    return ScreenPointFont(kCaptionFontSize, kCaptionFace);
}

// constinit rules out initialisation at run time, so the cache is ready even for a caller that
// runs during static construction.
constinit CNamedFontCache g_captionFonts{&CaptionFont};

// The colour kinds of the references every component holds, in order.
constexpr int kColorKinds[] = {kCptFrame,          kCptBackground,     kCptForeground,
                               kCptForeground2,    kCptFocusRect,      kCptDataBackground,
                               kCptDataForeground, kCptDataForeground2, kCptDataGrid,
                               kChnlegBackground,  kCptDataRangeBackground};

// Takes the rect by const reference so that DrawFrame can pass temporaries, whose address FillRect
// could not be given directly.
void FillStrip(HDC dc, const RECT& r, HBRUSH brush)
{
    ::FillRect(dc, &r, brush);
}

} // namespace

// ---- caption font ----

void RegisterCaptionFont()
{
    // Without a host font manager nothing is registered.
    IFontMgr* fonts = GetHostFontMgr();
    if (!fonts) return;
    LOGFONTW chosen{};
    if (ReadPreferenceFont(kCaptionFontPref, chosen))
        fonts->CreateFontIndirect(kCaptionFontName, &chosen);
    else
        fonts->CreateFont(kCaptionFontName, kCaptionFontSize, kCaptionFace);
}

void UnregisterCaptionFont()
{
    if (IFontMgr* fonts = GetHostFontMgr()) fonts->RemoveFont(kCaptionFontName);
    g_captionFonts.Forget();
    SavePrefToUser(kCaptionFontPref);
}

// The name passed here has to be the one RegisterCaptionFont registers, or a user's font change
// would not reach the captions.
HFONT GetCaptionFont()
{
    return g_captionFonts.Get(kCaptionFontName);
}

// ---- window ----

bool CComponentWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD)
{
    // The window object handles nothing itself: the component's HandleMessage sees each message
    // and its return value says whether it was handled.
    return m_owner->HandleMessage(message, wParam, lParam, result);
}

// Returns null when the handle does not belong to a component window, so callers can pass any
// window they come across and test the result.
CCustomControl* CCustomControl::FromWindow(HWND hwnd)
{
    CComponentWindow* window = CComponentWindow::FromHandle(hwnd);
    return window ? window->Owner() : nullptr;
}

CCustomControl::CCustomControl() : m_window(this)
{
    for (int kind : kColorKinds) m_colorRefs.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
}

// A copy starts without a window, tooltip, menus or control bar of its own. From this class it
// takes over the grid rect, the title bar setting and the print scaling, and it builds its own
// colour references because each one is owned by a single component.
CCustomControl::CCustomControl(const CCustomControl& other)
    : CControl(other), IObserver(), m_window(this), m_gridRect(other.m_gridRect), m_titleBar(other.m_titleBar),
      m_printScaledToFit(other.m_printScaledToFit)
{
    for (int kind : kColorKinds) m_colorRefs.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
}

CCustomControl::~CCustomControl()
{
    // The menus and the bar have to leave the application's menu bar and rebar while they still
    // exist, since the members holding them are destroyed after this body.
    UnmergeMenus();
    HideControlBar();
    // Terminate sets the pointer to null after its own Delete, so a component that was terminated
    // first does not delete its bar twice here.
    if (m_controlBar) m_controlBar->Delete();
    // The subject holds a plain pointer to this component, so a later font event would otherwise
    // call into a destroyed object.
    if (m_fontSubject) m_fontSubject->Unsubscribe(this, 0);
    if (m_window.m_hWnd) m_window.DestroyWindow();
}

// Finds the reference by a linear search and returns null for a kind that is not listed in
// kColorKinds. The drawing code uses the result without a test, so a kind it asks for must be in
// that table.
CColorSchemeEntryRef* CCustomControl::GetColorRef(int kind) const
{
    for (const auto& ref : m_colorRefs) {
        if (ref->GetIndex() == kind) return ref.get();
    }
    return nullptr;
}

void CCustomControl::Initialise()
{
    CControl::Initialise();
    RegisterActions();
    if (IFontMgr* fonts = GetHostFontMgr()) {
        m_fontSubject = fonts->GetSubject();
        // The bit 0x100 is the same one OnNotify tests; the two must be changed together.
        if (m_fontSubject) m_fontSubject->Subscribe(this, 0x100);
    }
}

// Fills the action list from one table. This must run before any menu is built or UpdateActions is
// called, because those look the actions up by id and UpdateActions uses the result without a null
// test.
void CCustomControl::RegisterActions()
{
    CActionList* actions = GetActions();
    struct Row {
        int id;
        int bitmap;
        int key;
        int modifiers;
        int (CCustomControl::*handler)(CVxlAction*);
    };
    const Row rows[] = {
        {kCmdProperties, 6319, VK_F5, CVxlAction::kVirtualKey, &CCustomControl::OnProperties},
        {kCmdDelete, -1, VK_DELETE, CVxlAction::kVirtualKey, &CCustomControl::OnDelete},
        {kCmdCut, -1, 'x', CVxlAction::kControl, &CCustomControl::OnCut},
        {kCmdCopy, -1, 'c', CVxlAction::kControl, &CCustomControl::CopyToClipboard},
        {kCmdPaste, -1, 'v', CVxlAction::kControl, &CCustomControl::OnPaste},
        {kCmdUndoDelete, -1, 'z', CVxlAction::kControl, &CCustomControl::OnUndoDelete},
        {kCmdPrint, -1, 0, 0, &CCustomControl::OnPrint},
    };
    for (const Row& row : rows) {
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, 0);
        // A key of 0 means no shortcut, as with the print row, and the action's key and modifiers
        // are then left as AddAction made them.
        if (row.key) {
            action->SetKey(row.key);
            action->SetModifiers(row.modifiers);
        }
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
}

// Takes the bar out of the band before deleting it, and clears the pointer so that neither the
// destructor nor a later HideControlBar touches the deleted bar.
void CCustomControl::Terminate()
{
    HideControlBar();
    if (m_controlBar) m_controlBar->Delete();
    m_controlBar = nullptr;
    CControl::Terminate();
}

void CCustomControl::SetContainer(IControlContainer* container)
{
    if (container == GetContainer()) return;
    CControl::SetContainer(container);
    AddUpdateFlags(kUpdateContainer);
}

void CCustomControl::SetName(const tstring& name)
{
    CControl::SetName(name);
    Invalidate();
}

void CCustomControl::SetCaption(const tstring& caption)
{
    if (caption == GetCaption()) return;
    CControl::SetCaption(caption);
    Invalidate();
}

// Binds every colour reference to the new scheme before repainting. The scheme may be null:
// CreateControlWindow passes null when there is no session.
void CCustomControl::OnColorSchemesChanged(CComponentColorScheme* scheme)
{
    for (const auto& ref : m_colorRefs) ref->Bind(scheme);
    Invalidate();
}

// The back buffers are given up while the component is hidden and sized again from m_pixelRect
// when it is shown.
void CCustomControl::OnVisibilityChanged(bool shown)
{
    if (shown)
        ResizeBackBuffers();
    else
        ReleaseBackBuffers();
}

void CCustomControl::OnNotify(ISubject* subject, DWORD events)
{
    // Both the sender and the event bit must match, since one observer entry point receives the
    // events of any subject. The height of the title strip depends on the font, hence the layout
    // flag as well as the repaint.
    if (subject && subject->GetTypeId() == kFontManagerTypeId && (events & 0x100)) {
        AddUpdateFlags(kUpdateCaptionFont);
        Invalidate();
    }
}

// ---- grid conversion and placement ----

void CCustomControl::GetLayoutClientRect(RECT* rect, IControlContainer* container)
{
    *rect = RECT{};
    // Before the component has a window, the container is the only way to find the area; with
    // neither, the rect stays empty and conversions give 0.
    HWND area = container ? container->GetControlParent() : (m_window.m_hWnd ? ::GetParent(m_window.m_hWnd) : nullptr);
    if (!area || !::GetClientRect(area, rect)) return;
    const LONG style = ::GetWindowLongW(area, GWL_STYLE);
    // The width and height of visible scroll bars are added back, so that the layout area stays
    // the same size when bars appear or go. Otherwise a bar showing up would shift and shrink the
    // components.
    if (style & WS_VSCROLL) rect->right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) rect->bottom += ::GetSystemMetrics(SM_CYHSCROLL);
}

POINT CCustomControl::PixelToGrid(POINT point, IControlContainer* container)
{
    return PixelToGridIn(point, container);
}

POINT CCustomControl::GridToPixel(POINT point, IControlContainer* container)
{
    return GridToPixelIn(point, container);
}

// Converts a pixel to a percentage of the layout area and then to grid steps. With an area 800
// wide and a grid size of 5, x = 200 is 25 percent and gives step 5. A grid size of 100 means that
// the percentage is used as it is.
POINT CCustomControl::PixelToGridIn(const POINT& point, IControlContainer* container)
{
    RECT area{};
    GetLayoutClientRect(&area, container);
    IControlContainer* sizes = container ? container : GetContainer();
    const SIZE grid = sizes ? sizes->GetGridSize() : SIZE{100, 100};
    const double w = area.right - area.left, h = area.bottom - area.top;
    // An area without width or height leaves the coordinate at 0, which avoids a division by zero.
    POINT g{0, 0};
    if (w > 0) g.x = static_cast<LONG>(std::nearbyint(point.x / w * 100.0));
    if (h > 0) g.y = static_cast<LONG>(std::nearbyint(point.y / h * 100.0));
    // Integer division drops the remainder: 29 percent on a grid of 5 gives step 5, not 6.
    if (grid.cx != 100 && grid.cx > 0) g.x /= grid.cx;
    if (grid.cy != 100 && grid.cy > 0) g.y /= grid.cy;
    return g;
}

// The reverse of PixelToGridIn: step 5 on a grid of 5 in an area 800 wide is 40 pixels times 5,
// which is 200.
POINT CCustomControl::GridToPixelIn(const POINT& point, IControlContainer* container)
{
    RECT area{};
    GetLayoutClientRect(&area, container);
    IControlContainer* sizes = container ? container : GetContainer();
    const SIZE grid = sizes ? sizes->GetGridSize() : SIZE{100, 100};
    const double w = area.right - area.left, h = area.bottom - area.top;
    // The cast cuts the fraction off before the multiplication. In an area 333 wide, step 7 gives
    // 23.31, then 23, then 115 on a grid of 5, where multiplying first would give 116. The toPixel
    // lambda in CreateControlWindow follows the same order and has to stay in step.
    POINT p{static_cast<LONG>(w * point.x / 100.0), static_cast<LONG>(h * point.y / 100.0)};
    if (grid.cx != 100) p.x *= grid.cx;
    if (grid.cy != 100) p.y *= grid.cy;
    return p;
}

RECT CCustomControl::GridRectToLayoutPixels(const RECT& grid)
{
    const POINT topLeft = GridToPixelIn(POINT{grid.left, grid.top}, nullptr);
    const POINT bottomRight = GridToPixelIn(POINT{grid.right, grid.bottom}, nullptr);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Window position plus this offset gives the layout position, and layout position minus it gives
// the window position.
POINT CCustomControl::ScrollOffset()
{
    IControlContainer* container = GetContainer();
    return container ? container->GetScrollOffset() : POINT{0, 0};
}

void CCustomControl::GetRect(RECT* rect)
{
    if (rect) *rect = m_pixelRect;
}

// Returns false while the component is being moved or sized, and when the rect is narrower or
// lower than one step. Load leaves such an empty rect for chunks that hold only pixels. A null
// pointer is allowed for callers that just want the answer.
bool CCustomControl::GetGridRect(RECT* rect)
{
    if (m_movingOrSizing) return false;
    if (m_gridRect.right - m_gridRect.left < 1 || m_gridRect.bottom - m_gridRect.top < 1) return false;
    if (rect) *rect = m_gridRect;
    return true;
}

// Moves a negative left or top edge to 0 first and then widens to the minimum size, so the minimum
// is measured from the corrected corner. With a minimum width of 10, left -4 and right 3 become 0
// and 10.
void CCustomControl::SetGridRect(const RECT& rect)
{
    m_gridRect = rect;
    if (m_gridRect.left < 0) m_gridRect.left = 0;
    if (m_gridRect.top < 0) m_gridRect.top = 0;
    if (m_gridRect.right - m_gridRect.left < m_minGridSize.cx) m_gridRect.right = m_gridRect.left + m_minGridSize.cx;
    if (m_gridRect.bottom - m_gridRect.top < m_minGridSize.cy) m_gridRect.bottom = m_gridRect.top + m_minGridSize.cy;
    // Without a window the grid rect is just kept, and CreateControlWindow works out the pixels
    // from it later.
    if (!m_window.m_hWnd) return;
    RECT p = GridRectToLayoutPixels(m_gridRect);
    // Stored before the scroll offset is taken off, because m_pixelRect is in layout coordinates:
    // with a scroll of 100, a layout top of 250 is kept as 250 while the window goes to 150.
    MoveControlWindow(p);
    const POINT scroll = ScrollOffset();
    ::OffsetRect(&p, -scroll.x, -scroll.y);
    ::SetWindowPos(m_window.m_hWnd, nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
}

// Records a new layout rect without moving the window. Width and height are flagged separately,
// and a pure move sets no flag, so the caption layout is not worked out again for it. The rect is
// stored before the buffers are resized because their size is read from it.
void CCustomControl::MoveControlWindow(const RECT& rect)
{
    if (::EqualRect(&rect, &m_pixelRect)) return;
    if (rect.right - rect.left != m_pixelRect.right - m_pixelRect.left) AddUpdateFlags(kUpdateWidth);
    if (rect.bottom - rect.top != m_pixelRect.bottom - m_pixelRect.top) AddUpdateFlags(kUpdateHeight);
    m_pixelRect = rect;
    ResizeBackBuffers();
}

// Takes the position over from the window after it was moved by other means than SetGridRect. The
// scroll offset is added back, so a window at 150 with a scroll of 100 is recorded as 250.
// m_gridRect is left alone.
void CCustomControl::RecordWindowRect()
{
    HWND parent = ::GetParent(m_window.m_hWnd);
    if (!parent) return;
    RECT r{};
    ::GetWindowRect(m_window.m_hWnd, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    const POINT scroll = ScrollOffset();
    ::OffsetRect(&r, scroll.x, scroll.y);
    MoveControlWindow(r);
}

// ---- window life ----

HWND CCustomControl::CreateControlWindow(HWND parent)
{
    if (m_window.m_hWnd) return m_window.m_hWnd;
    RECT rect{};
    // The layout area is the parent's: the window does not exist yet.
    if (parent) {
        RECT area{};
        ::GetClientRect(parent, &area);
        const LONG style = ::GetWindowLongW(parent, GWL_STYLE);
        if (style & WS_VSCROLL) area.right += ::GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_HSCROLL) area.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
        IControlContainer* container = GetContainer();
        const SIZE grid = container ? container->GetGridSize() : SIZE{100, 100};
        // The same arithmetic as GridToPixelIn; a difference would make the window jump at the
        // first SetGridRect.
        auto toPixel = [&](LONG g, LONG extent, LONG gridSize) {
            LONG p = static_cast<LONG>(static_cast<double>(extent) * g / 100.0);
            return gridSize != 100 ? p * gridSize : p;
        };
        rect = RECT{toPixel(m_gridRect.left, area.right, grid.cx), toPixel(m_gridRect.top, area.bottom, grid.cy),
                    toPixel(m_gridRect.right, area.right, grid.cx), toPixel(m_gridRect.bottom, area.bottom, grid.cy)};
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
    if (!m_window.Create(parent, &rect, L"", style, 0)) return nullptr;
    const POINT scroll = ScrollOffset();
    RECT placed = rect;
    ::OffsetRect(&placed, -scroll.x, -scroll.y);
    ::SetWindowPos(m_window.m_hWnd, nullptr, placed.left, placed.top, placed.right - placed.left,
                   placed.bottom - placed.top, SWP_NOACTIVATE | SWP_NOZORDER);
    MoveControlWindow(rect);
    if (!m_tooltip) {
        m_tooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOFADE, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_window.m_hWnd, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
        if (m_tooltip) {
            platform::ToolTipCtrl tip(m_tooltip);
            // With both delays at 0 the tip appears at once and follows from tool to tool without
            // a pause. Setting a maximum width also lets long text wrap over several lines.
            tip.SetDelayTime(TTDT_INITIAL, 0);
            tip.SetDelayTime(TTDT_RESHOW, 0);
            tip.SetMaxTipWidth(220);
        }
    }
    IControlSession* session = GetSession();
    // The colour references are bound here, as the component may have got its session after it was
    // constructed.
    OnColorSchemesChanged(session ? session->GetComponentColorScheme() : nullptr);
    return m_window.m_hWnd;
}

void CCustomControl::DestroyControlWindow()
{
    HideControlBar();
    if (m_tooltip) ::DestroyWindow(m_tooltip);
    // Cleared so that the tooltip calls turn into no-ops and a later CreateControlWindow makes a
    // new tooltip.
    m_tooltip = nullptr;
    if (m_window.m_hWnd) m_window.DestroyWindow();
}

void CCustomControl::SetFocus()
{
    if (m_window.m_hWnd) ::SetFocus(m_window.m_hWnd);
}

void CCustomControl::SetActive(bool active)
{
    // Being told to be active is not enough: the container must already name this component as its
    // active one, so it has to set that before calling here.
    m_showsControlBar = active && IsActiveControl();
    if (m_showsControlBar) {
        MergeMenus();
        ShowControlBar();
    } else {
        UnmergeMenus();
        HideControlBarLater();
    }
    AddUpdateFlags(kUpdateActive);
    Invalidate();
}

// The component made active next puts its own bar in the band straight
// away; emptying the band first would cost the rebar a row and give it back,
// and the frame would lay the worksheet out twice.
void CCustomControl::HideControlBarLater()
{
    if (m_window.m_hWnd)
        m_window.PostMessage(kMsgHideControlBar);
    else
        HideControlBar();
}

void CCustomControl::OnHideControlBarLater()
{
    // The component can have become active again between the post and this call, in which case the
    // bar has to stay.
    if (!m_showsControlBar) HideControlBar();
}

bool CCustomControl::IsActiveControl()
{
    IControlContainer* container = GetContainer();
    return container && container->GetActiveControl() == this;
}

bool CCustomControl::HasFocus()
{
    return m_window.ContainsFocus();
}

bool CCustomControl::IsWindowVisible()
{
    return m_window.m_hWnd && ::IsWindowVisible(m_window.m_hWnd);
}

// Bits add up until ClearUpdateFlags removes them. The layers are marked dirty as well, but the
// window is not invalidated; callers that need a paint call Invalidate.
void CCustomControl::AddUpdateFlags(DWORD bits, DWORD bits2)
{
    m_updateFlags |= bits;
    m_updateFlags2 |= bits2;
    MarkLayersDirty();
}

void CCustomControl::ClearUpdateFlags(DWORD bits, DWORD bits2)
{
    m_updateFlags &= ~bits;
    m_updateFlags2 &= ~bits2;
}

void CCustomControl::SetDisplayTitleBar(bool show)
{
    if (show == m_titleBar) return;
    m_titleBar = show;
    AddUpdateFlags(kUpdateHeight);
}

void CCustomControl::AddBackBuffer(CBackBuffer* buffer)
{
    // Null is ignored, so the loops over the buffers can use each entry without a test.
    if (buffer) m_backBuffers.emplace_back(buffer);
}

void CCustomControl::ResizeBackBuffers()
{
    if (!m_window.m_hWnd || m_backBuffers.empty()) return;
    platform::ClientDC dc(m_window.m_hWnd);
    for (auto& buffer : m_backBuffers)
        buffer->Resize(dc, m_pixelRect.right - m_pixelRect.left, m_pixelRect.bottom - m_pixelRect.top);
}

void CCustomControl::ReleaseBackBuffers()
{
    for (auto& buffer : m_backBuffers) buffer->Release();
}

void CCustomControl::MarkLayersDirty()
{
    for (auto& buffer : m_backBuffers) buffer->MarkDirty();
}

// ---- tooltips ----

void CCustomControl::AddToolTip(UINT id)
{
    if (!m_tooltip) return;
    TTTOOLINFOW tool{sizeof(tool), 0, m_window.m_hWnd, id};
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    platform::ToolTipCtrl(m_tooltip).AddTool(&tool);
}

void CCustomControl::RemoveToolTip(UINT id)
{
    if (!m_tooltip) return;
    // A tool is identified by window and id together, so both must match what AddToolTip passed.
    TTTOOLINFOW tool{sizeof(tool), 0, m_window.m_hWnd, id};
    platform::ToolTipCtrl(m_tooltip).DelTool(&tool);
}

void CCustomControl::SetToolRect(UINT id, const RECT& rect)
{
    if (!m_tooltip) return;
    TTTOOLINFOW tool{sizeof(tool), 0, m_window.m_hWnd, id};
    tool.rect = rect;
    platform::ToolTipCtrl(m_tooltip).NewToolRect(&tool);
}

// Replaces the callback set by AddToolTip with a fixed text. The cast is there because the
// structure's field is not const.
void CCustomControl::UpdateToolText(UINT id, const wchar_t* text)
{
    if (!m_tooltip) return;
    TTTOOLINFOW tool{sizeof(tool), 0, m_window.m_hWnd, id};
    tool.lpszText = const_cast<wchar_t*>(text);
    platform::ToolTipCtrl(m_tooltip).UpdateTipText(&tool);
}

// ---- layout and painting ----

void CCustomControl::UpdateLayout()
{
    if (m_updateFlags & (kUpdateWidth | kUpdateHeight | kUpdateCaptionFont)) {
        CalcCaptionLayout();
        ClearUpdateFlags(kUpdateWidth | kUpdateHeight | kUpdateCaptionFont);
    }
    // The control bar followed the activation when it happened: filling or
    // emptying the rebar's band from a paint would move the worksheet under
    // the windows being painted.
    ClearUpdateFlags(kUpdateActive | kUpdateContainer | kUpdateFocus);
}

void CCustomControl::CalcCaptionLayout()
{
    if (!m_window.m_hWnd) return;
    RECT r{};
    ::GetClientRect(m_window.m_hWnd, &r);
    ::InflateRect(&r, -3, -3);
    int height = 0;
    if (m_titleBar) {
        // Height to fall back on when there is no font or its metrics cannot be read.
        height = 16;
        if (HFONT font = GetCaptionFont()) {
            platform::ClientDC dc(m_window.m_hWnd);
            platform::ScopedSelectObject select(dc, font);
            TEXTMETRICW metrics{};
            if (::GetTextMetricsW(dc, &metrics)) height = metrics.tmHeight + 1;
        }
    }
    // With a client area of 200 by 100 and a font height of 13, the caption runs from 3 to 17 and
    // the data from 17 to 97. Without a title bar the caption rect is empty and the data takes the
    // whole inset area.
    m_captionRect = r;
    m_captionRect.bottom = r.top + height;
    m_dataRect = r;
    m_dataRect.top = m_captionRect.bottom;
}

void CCustomControl::DrawCaption(HDC dc, int output)
{
    if (!m_titleBar) return;
    platform::ScopedSelectObject font(dc, GetCaptionFont());
    const COLORREF oldColor = ::SetTextColor(dc, GetColorRef(kCptForeground)->GetColor(output));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const tstring caption = GetCaption();
    // Works on a copy, because DrawTextW takes the rect by a writable pointer and m_captionRect
    // must survive for the next paint.
    RECT r = m_captionRect;
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
                DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_LEFT | DT_TOP);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
}

void CCustomControl::DrawRaisedOutline(HDC dc, const RECT& r, COLORREF color)
{
    const platform::Pen light = platform::Pen::Make(PS_SOLID, 1, ::ColorAdjustLuma(color, 300, TRUE));
    const platform::Pen dark = platform::Pen::Make(PS_SOLID, 1, ::ColorAdjustLuma(color, -300, TRUE));
    // Declared after the pens, so it ends before they are destroyed. LineTo leaves out its end
    // point and continues from there, so the path runs unbroken from the top right corner around
    // by the bottom left, where the pen changes to the light one.
    platform::ScopedSelectObject select(dc, dark);
    ::MoveToEx(dc, r.right - 1, r.top, nullptr);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, r.left, r.bottom - 1);
    ::SelectObject(dc, light);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right - 1, r.top);
}

// Paints from the outside in: each branch shrinks the rect by what it drew, so the background
// fills just what is left and the caption goes on top.
void CCustomControl::DrawFrame(HDC dc)
{
    RECT r{};
    ::GetClientRect(m_window.m_hWnd, &r);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF frame = GetColorRef(kCptFrame)->GetColor(0);
    const COLORREF background = GetColorRef(kCptBackground)->GetColor(0);
    if (IsActiveControl()) {
        const COLORREF focus = GetColorRef(kCptFocusRect)->GetColor(0);
        // The active frame is 3 pixels thick either way: one strip of 3, or an outline of 1 plus a
        // strip of 2 when the frame has the button face colour.
        int w = 3;
        if (frame == face) {
            DrawRaisedOutline(dc, r, focus);
            ::InflateRect(&r, -1, -1);
            w = 2;
        }
        const platform::Brush brush = platform::Brush::Solid(focus);
        FillStrip(dc, RECT{r.left, r.top, r.left + w, r.bottom}, brush);
        FillStrip(dc, RECT{r.left, r.top, r.right, r.top + w}, brush);
        FillStrip(dc, RECT{r.right - w, r.top, r.right, r.bottom}, brush);
        FillStrip(dc, RECT{r.left, r.bottom - w, r.right, r.bottom}, brush);
        ::InflateRect(&r, -w, -w);
    } else if (frame == face) {
        // BF_ADJUST already shrinks the rect in this case, so it needs no InflateRect as the other
        // branches do.
        if (background == face) {
            ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        } else {
            DrawRaisedOutline(dc, r, background);
            ::InflateRect(&r, -1, -1);
        }
    } else {
        ::FrameRect(dc, &r, platform::Brush::Solid(frame));
        ::InflateRect(&r, -1, -1);
    }
    ::FillRect(dc, &r, platform::Brush::Solid(background));
    DrawCaption(dc, 0);
}

void CCustomControl::PrintFrame(HDC dc)
{
    RECT r{};
    ::GetClientRect(m_window.m_hWnd, &r);
    platform::ScopedSelectObject brush(dc, ::GetStockObject(WHITE_BRUSH));
    platform::ScopedSelectObject pen(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SetTextColor(dc, RGB(0, 0, 0));
    // Output 1 selects the printing colours, where DrawFrame passes 0 for the screen.
    DrawCaption(dc, 1);
}

// Paints before returning, unlike Invalidate, which leaves the paint to the message loop.
void CCustomControl::RedrawFrame()
{
    Invalidate();
    if (IsWindowVisible()) ::RedrawWindow(m_window.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CCustomControl::Invalidate()
{
    MarkLayersDirty();
    if (m_window.m_hWnd) ::InvalidateRect(m_window.m_hWnd, nullptr, TRUE);
}

// Just the given layer is marked for redrawing; the others keep their contents even though the
// whole window is invalidated.
void CCustomControl::InvalidateLayer(CBackBuffer* layer)
{
    if (layer) layer->MarkDirty();
    if (m_window.m_hWnd) ::InvalidateRect(m_window.m_hWnd, nullptr, TRUE);
}

void CCustomControl::PrintTo(HDC dc)
{
    // Pending flags may have left the caption rect out of date, and no paint has to have come
    // before printing.
    UpdateLayout();
    PrintFrame(dc);
}

// ---- persistence ----

bool CCustomControl::Load(IChunkReader* reader)
{
    if (!CControl::Load(reader)) return false;
    RECT rect{};
    if (reader->ReadRect("RectGridPts", rect)) {
        m_gridRect = rect;
    } else if (reader->ReadRect("Rect", rect)) {
        // An older chunk with pixels only: the worksheet works out the grid.
        m_pixelRect = rect;
        // An empty rect makes GetGridRect return false, which tells the callers that no grid
        // position is known yet.
        m_gridRect = RECT{0, 0, 0, 0};
    }
    bool titleBar = false;
    if (reader->ReadBool("DisplayTitleBar", titleBar)) SetDisplayTitleBar(titleBar);
    return true;
}

void CCustomControl::Save(IChunkWriter* writer)
{
    CControl::Save(writer);
    writer->WriteRect("RectGridPts", m_gridRect);
    writer->WriteBool("DisplayTitleBar", m_titleBar);
}
