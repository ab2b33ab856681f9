/*
 * Implements a sheet that holds named components on a 100 by 100 grid and draws them on a canvas
 * window made on first use. Loading, pasting, restoring a deleted component and cloning all
 * rebuild components from saved chunks through CreateControlFromChunk, while Save is the
 * counterpart that writes them. Saved components that cannot be made or added are kept as raw
 * chunks and written back on the next save. New and pasted components share AddPlaced, which
 * chooses their grid rectangle before they join the container. The owner supplies unique names and
 * is told of activation, and may be null throughout. The paste and undo actions serve the shortcut
 * keys, the context menu and the Edit menu, so their enabled state is refreshed whenever one of
 * those menus is about to be used.
 */
#include "display/worksheet/Worksheet.h"

#include <shlwapi.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TextConversion.h"
#include "core/chunks/ChunkClipboard.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/controls/ControlFactory.h"
#include "display/window/ControlClipboard.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/WorksheetOwner.h"
#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/window/Event.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// A worksheet is 100 grid units wide and high, whatever its size on screen.
constexpr int kGridExtent = 100;

constexpr int kIdsWorksheet = 11022;
constexpr int kIdsCopyOf = 11032;
constexpr int kIdsAddMenu = 11074;
constexpr int kIdsEditMenu = 61;
constexpr int kIdsUnmadeComponent = 6404;

IVxlCommandBar* HostMenuBar()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetMenuBar() : nullptr;
}

// Compares the corner only: {0,0,50,50} and {0,0,20,20} count as the same place.
bool SameTopLeft(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top;
}

// A chunk's "Control" record read back from a blob whose root must be named
// "Control".
struct BlobRoot {
    explicit BlobRoot(CMemBlobStream& stream) : reader(new CMemBlobChunkReaderRoot(stream)) {}
    ~BlobRoot() { reader->Release(); }
    // A copy would release the same reader a second time.
    BlobRoot(const BlobRoot&) = delete;
    BlobRoot& operator=(const BlobRoot&) = delete;
    CMemBlobChunkReaderRoot* reader;
};

} // namespace

CWorksheet::CWorksheet(IWorksheetOwner* owner) : m_owner(owner)
{
    tstring base;
    base.LoadFromResource(kIdsWorksheet);
    if (base.empty()) base = L"Worksheet";
    // Calls the base class directly, because this class's SetName would create the notifier and
    // announce a rename for a sheet that is still being built.
    CControlContainer::SetName(m_owner ? m_owner->MakeUniqueWorksheetName(base) : base);

    CVxlAction* paste = GetActions()->AddAction(kCmdWorksheetPaste, -1, 0);
    paste->SetKey('v');
    paste->SetModifiers(CVxlAction::kControl);
    paste->OnExecute.SetOwned(MakeActionEvent(this, &CWorksheet::OnPasteAction));
    CVxlAction* undo = GetActions()->AddAction(kCmdWorksheetUndoDelete, -1, 0);
    undo->SetKey('z');
    undo->SetModifiers(CVxlAction::kControl);
    undo->OnExecute.SetOwned(MakeActionEvent(this, &CWorksheet::OnUndoDeleteAction));
    // Off until there is something to paste or to restore: their keys reach
    // the commands without the Edit menu opening first.
    UpdateEditActions();
}

CWorksheet::~CWorksheet()
{
    UnmergeEditMenu();
    // Sent while the canvas and the components still exist, so listeners are told before anything
    // they may refer to is taken apart.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    m_contextMenu.reset();
    // The canvas goes first: destroying its window destroys the component
    // windows while the components are still in the container.
    m_hostWindow.reset();
    DestroyControlWindows();
    if (m_notifier) ReleaseNotifier(m_notifier);
}

// Creates the notifier on first request. Code that only wants to send or silence something if a
// notifier already exists tests m_notifier instead.
INotifier* CWorksheet::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

IControlSession* CWorksheet::GetSession()
{
    return m_owner ? m_owner->GetSession() : nullptr;
}

// The owner is told before the container makes the change, and also when control is null.
void CWorksheet::SetActiveControl(IControl* control)
{
    if (m_owner) m_owner->OnActiveControlChanging(this, control);
    CControlContainer::SetActiveControl(control);
}

// Windows sends WM_SETCURSOR as the mouse moves, so a pointer at rest would keep its old shape
// after a change of focus. The message is sent by hand to the window under the pointer, if that is
// a child of the visible canvas.
void CWorksheet::OnFocusChanged()
{
    if (m_hostWindow && m_hostWindow->m_hWnd && ::IsWindowVisible(m_hostWindow->m_hWnd)) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (HWND under = ::WindowFromPoint(cursor); under && ::IsChild(m_hostWindow->m_hWnd, under))
            ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), 0);
    }
    CControlContainer::OnFocusChanged();
}

// Null until GetHostWindow has made the canvas; this never creates it, so callers must cope with
// null.
HWND CWorksheet::GetControlParent()
{
    return m_hostWindow ? m_hostWindow->m_hWnd : nullptr;
}

// Returns null on a locked sheet. The menu is built once, with the owner filling the Add submenu
// at that time, and is then reused; only the state of the actions is refreshed on each call. The
// sheet keeps ownership of the menu.
CVxlPopupMenu* CWorksheet::GetContextMenu()
{
    if (IsLocked()) return nullptr;
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<CVxlPopupMenu>();
        auto add = std::make_unique<CVxlPopupMenu>(kIdsAddMenu);
        if (m_owner) m_owner->FillAddMenu(this, add.get());
        m_contextMenu->AddChild(std::move(add));
        m_contextMenu->AddChild(std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdWorksheetPaste)));
        m_contextMenu->AddChild(std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdWorksheetUndoDelete)));
    }
    UpdateEditActions();
    return m_contextMenu.get();
}

// Unlike GetControlParent, this creates the canvas if there is none yet.
POINT CWorksheet::GetScrollOffset()
{
    return GetHostWindow()->GetScrollOffset();
}

void CWorksheet::RebindControls()
{
    CControlContainer::RebindControls();
    if (m_active && m_owner) m_owner->OnWorksheetActivated(this);
}

// Does not check that the name is free; Rename and Load do that before they call it. Setting the
// present name again sends no notification.
bool CWorksheet::SetName(const tstring& name)
{
    if (name == GetName()) return true;
    CControlContainer::SetName(name);
    GetNotifier()->Notify(this, kWorksheetRenamed);
    return true;
}

// Looks among the creators of the worksheet group first and leaves other types to the container. A
// component made here comes with a reference that the caller must release.
bool CWorksheet::CreateControl(const char* typeName, IControl** control)
{
    const ControlCreator* creator = FindControlCreator(ControlFactoryGroup::Worksheet, typeName);
    if (!creator) return CControlContainer::CreateControl(typeName, control);
    if (!control) return false;
    IControl* created = (*creator)(this);
    if (!created) return false;
    created->Initialise();
    *control = created;
    return true;
}

IActionHandler* CWorksheet::GetParentHandler()
{
    return m_owner ? m_owner->GetParentActionHandler() : nullptr;
}

HWND CWorksheet::GetAcceleratorWindow()
{
    return GetControlParent();
}

void CWorksheet::SaveTo(IChunkWriter* parent)
{
    if (IChunkWriter* chunk = parent->CreateChildById(kChunkWorksheet)) Save(chunk);
}

void CWorksheet::Save(IChunkWriter* writer)
{
    writer->WriteTString("Name", GetName());
    writer->WriteTString("LinkTo", GetDataSourceName());
    writer->WriteInt("DataMode", GetTimeDistanceMode());
    writer->WriteBool("ShowCursorValues", m_showCursorValues);
    const SIZE grid = GetGridSize();
    writer->WriteSize("GridSize", grid);
    const auto& controls = GetControlMap();
    // The list is still written when only kept chunks remain; otherwise saving a sheet whose
    // components could not be made would lose them.
    if (controls.empty() && m_keptControls.empty()) return;
    IChunkWriter* list = writer->CreateChildById(kChunkControls);
    if (!list) return;
    // Stored by name, since Load finds the active component again by looking that name up in the
    // control map.
    if (IControl* active = GetActiveControl()) list->WriteTString("ActiveControl", active->GetName());
    // Bottom first: reopened, they stack as they were.
    for (IControl* control : GetControlsInStackingOrder()) control->SaveTo(list);
    for (const auto& kept : m_keptControls) kept->WriteInto(list->CreateChildById(kChunkControl));
}

// The limit counts UTF-16 units, not characters. Names up to the limit come back unchanged.
tstring CWorksheet::LoadedName(const tstring& saved)
{
    if (saved.size() <= kMaxLoadedNameLength) return saved;
    size_t length = kMaxLoadedNameLength;
    // A character of two units goes whole.
    if (IS_HIGH_SURROGATE(saved[length - 1])) --length;
    return tstring(saved, 0, length);
}

// Only a missing name makes this fail, and that is tested before anything is changed. The link,
// cursor setting and grid size are optional and keep their present values when absent. The order
// matters: the sheet's name is set before the components are read, because warnings about them
// quote it, and pixel rectangles are converted after all components are in.
bool CWorksheet::Load(IChunkReader* reader)
{
    tstring saved;
    if (!reader->ReadTString("Name", saved, true)) return false;
    const tstring name = LoadedName(saved);
    // SetName would otherwise announce a rename in the middle of loading. The notifier is enabled
    // again only if it was enabled before, so a caller's own silence is kept.
    const bool silence = m_notifier && m_notifier->IsEnabled();
    if (silence) m_notifier->Enable(false);

    if (!m_owner || m_owner->IsWorksheetNameFree(name, this))
        SetName(name);
    else
        SetName(m_owner->MakeUniqueWorksheetName(name));
    tstring link;
    if (reader->ReadTString("LinkTo", link, true)) SetDataSourceName(link);
    bool show = true;
    if (reader->ReadBool("ShowCursorValues", show)) SetShowCursorValues(show);
    SIZE grid{};
    if (reader->ReadSize("GridSize", grid)) SetGridSize(grid);

    // Chunks kept by an earlier load must not be saved along with those from this one.
    m_keptControls.clear();
    std::vector<tstring> leftOut;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() != kChunkControls) continue;
        LoadControls(child, leftOut);
        tstring activeName;
        IControl* active = nullptr;
        if (child->ReadTString("ActiveControl", activeName, true)) {
            auto found = GetControlMap().find(activeName);
            if (found != GetControlMap().end()) active = found->second;
        }
        // A missing or unknown saved name falls back to the first component in the map, so a sheet
        // with components gets an active one.
        if (!active && !GetControlMap().empty()) active = GetControlMap().begin()->second;
        StoreActiveControl(active);
        // Only the first list of components is read.
        break;
    }

    int mode = 0;
    // The saved mode counts only if the owner keeps such modes; in other cases the sheet goes back
    // to mode 0.
    if (m_owner && m_owner->KeepsTimeDistanceMode()) {
        if (reader->ReadInt("DataMode", mode)) SetTimeDistanceMode(mode);
    } else {
        SetTimeDistanceMode(0);
    }
    // Needs the complete set of components, because the scale comes from the outermost pixel edges
    // among them.
    ConvertPixelRects();
    if (silence) m_notifier->Enable(true);
    // Reported once with all the names, after the notifier is working again.
    if (!leftOut.empty() && m_owner) m_owner->OnComponentsLeftOut(this, leftOut);
    return true;
}

// Each saved component ends in one of three ways: it is added, it is kept as a chunk and named in
// leftOut because its name is taken, or it is kept and logged because it could not be made. A
// failure does not stop the items after it.
void CWorksheet::LoadControls(IChunkReader* list, std::vector<tstring>& leftOut)
{
    for (IChunkReader* item = list->GetFirstChild(); item; item = list->GetNextChild()) {
        if (item->GetId() != kChunkControl) continue;
        // The container holds one component of a name: a second is refused
        // before it is made, which for a graph is the costly part.
        tstring name;
        if (item->ReadTString("Name", name, true) && GetControlMap().count(name)) {
            if (KeepControlChunk(item)) leftOut.push_back(name);
            continue;
        }
        IControl* control = nullptr;
        if (!CreateControlFromChunk(item, &control)) {
            KeepUnmadeControl(item);
            continue;
        }
        // A name the component chose itself may be taken too.
        if (!AddControl(control) && KeepControlChunk(item)) leftOut.push_back(control->GetName());
        // Gives back the reference from CreateControlFromChunk, whether or not the container
        // accepted the component. It comes after GetName has been used for leftOut.
        control->Release();
    }
}

// Returns the type to create, which can differ from the saved one; empty means the chunk has no Id
// and nothing can be made from it.
std::string CWorksheet::TypeOfSavedControl(IChunkReader* reader)
{
    std::string type;
    if (!reader->ReadString("Id", type, true)) return {};
    std::string mode;
    // A time-distance component whose ModeId is a number other than zero is created as an outing.
    // "2" and "02" change the type; "0", "00", an empty text and "1a" leave it alone. The Id is
    // compared without regard to case.
    if (::StrCmpIA(type.c_str(), "Vexlo.TimeDistance") == 0 && reader->ReadString("ModeId", mode, true) &&
        std::all_of(mode.begin(), mode.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        mode.find_first_not_of('0') != std::string::npos)
        type = "Vexlo.Outing";
    return type;
}

// A component that cannot be made stays in the file: the user may open the
// workbook with a program that has it, and saving here must not lose it.
bool CWorksheet::KeepControlChunk(IChunkReader* reader)
{
    auto kept = std::make_unique<CStoredChunk>();
    // On false nothing was stored, and callers then neither list the component as left out nor log
    // it as kept.
    if (!kept->Keep(reader)) return false;
    m_keptControls.push_back(std::move(kept));
    return true;
}

// Keeps the chunk and logs a warning that names the component, the sheet and the type. A missing
// Id or Name leaves that part of the text empty.
void CWorksheet::KeepUnmadeControl(IChunkReader* reader)
{
    if (!KeepControlChunk(reader)) return;
    std::string type;
    tstring name;
    reader->ReadString("Id", type, true);
    reader->ReadTString("Name", name, true);
    tstring text;
    text.FormatResource(kIdsUnmadeComponent, name.c_str(), GetName().c_str(), FromUtf8(type).c_str());
    IAppContext* context = GetAppContext();
    // The text is passed as an argument and not as the format, so a percent sign in a component's
    // name is not read as a placeholder.
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) log->Log(LogLevel::Warning, L"%1!s!", text.c_str());
}

// On success the caller owns one reference and must release it; on failure *control is null.
bool CWorksheet::CreateControlFromChunk(IChunkReader* reader, IControl** control)
{
    *control = nullptr;
    const std::string type = TypeOfSavedControl(reader);
    if (type.empty()) return false;
    IControl* created = nullptr;
    if (!CreateControl(type.c_str(), &created) || !created) return false;
    if (created->LoadFrom(reader)) {
        *control = created;
        created->AddRef();
    }
    // Drops the reference that came from creation. After a successful load the AddRef above keeps
    // the component alive for the caller; after a failed one this was the reference held here.
    created->Release();
    return *control != nullptr;
}

// Returns false and leaves the name alone if the owner says it is taken. Without an owner every
// name is accepted.
bool CWorksheet::Rename(const tstring& name)
{
    if (m_owner && !m_owner->IsWorksheetNameFree(name, this)) return false;
    return SetName(name);
}

void CWorksheet::SetShowCursorValues(bool show)
{
    if (show == m_showCursorValues) return;
    m_showCursorValues = show;
    // An inactive sheet only remembers the setting; the owner is told at once only for the active
    // one.
    if (m_active && m_owner) m_owner->OnShowCursorValuesChanged(this, show);
}

// Makes the canvas on first use. The size handler captures this sheet, which owns the window and
// destroys it in its own destructor.
CControlWindow* CWorksheet::GetHostWindow()
{
    if (!m_hostWindow) {
        m_hostWindow = std::make_unique<CControlWindow>(this);
        m_hostWindow->SetTag(-1);
        m_hostWindow->SizeEvent = [this]() { ReapplyGridRects(); };
        m_hostWindow->SetActionHandler(this);
    }
    return m_hostWindow.get();
}

// Built once and kept, so that UnmergeEditMenu hands over the same menu object that Activate
// merged.
CVxlPopupMenu* CWorksheet::GetEditMenu()
{
    if (!m_editMenu) {
        m_editMenu = std::make_unique<CVxlPopupMenu>(kIdsEditMenu);
        auto paste = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdWorksheetPaste));
        paste->SetOrder(110);
        m_editMenu->AddChild(std::move(paste));
        auto undo = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdWorksheetUndoDelete));
        undo->SetOrder(120);
        m_editMenu->AddChild(std::move(undo));
        m_editMenu->OpeningEvent.AppendHandler(MakeEventHandler(this, &CWorksheet::OnEditMenuOpening));
    }
    return m_editMenu.get();
}

int CWorksheet::OnEditMenuOpening(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateEditActions();
    return 0;
}

// Calling it again on an active sheet does nothing. The merged state has its own flag because
// without a host menu bar the sheet becomes active with no menu merged, and there is then nothing
// to take out later.
void CWorksheet::Activate()
{
    if (m_active) return;
    if (m_owner) m_owner->OnWorksheetActivated(this);
    if (IVxlCommandBar* bar = HostMenuBar(); bar && !m_editMenuMerged) {
        MergeTopLevelMenu(bar, GetEditMenu());
        m_editMenuMerged = true;
    }
    m_active = true;
    ShowActiveControl(true);
}

void CWorksheet::UnmergeEditMenu()
{
    if (!m_editMenuMerged) return;
    // Cleared first, so the later call from the destructor finds nothing to do after Deactivate
    // has already removed the menu.
    m_editMenuMerged = false;
    UnmergeTopLevelMenu(HostMenuBar(), GetEditMenu());
}

void CWorksheet::Deactivate()
{
    // Focus is given up even if the sheet was not active, hence before the test.
    SetHasFocus(false);
    if (!m_active) return;
    UnmergeEditMenu();
    m_active = false;
    ShowActiveControl(false);
}

// Moves a rectangle off a corner that is already in use, then brings it inside the grid. With
// three components, one of them at corner 0,0, {0,0,40,30} moves by n = 6 to {6,6,46,36}. A free
// rectangle {80,10,120,40} slides back by 20 to {60,10,100,40}. One that is too wide, such as
// {0,0,130,50}, is cut to {0,0,100,50}.
RECT CWorksheet::CascadeRect(RECT r)
{
    bool cornerTaken = false;
    for (auto& entry : GetControlMap()) {
        RECT other{};
        if (entry.second->GetGridRect(&other) && SameTopLeft(other, r)) {
            cornerTaken = true;
            break;
        }
    }
    if (cornerTaken) {
        const int n = 2 * static_cast<int>(GetControlMap().size());
        // Limits the step to the space left before the edge. A rectangle already past the edge
        // gets a step of 0 and is handled below.
        const int dx = std::min(n, std::max(0, 100 - static_cast<int>(r.right)));
        const int dy = std::min(n, std::max(0, 100 - static_cast<int>(r.bottom)));
        ::OffsetRect(&r, dx, dy);
    }
    if (r.right > 100) {
        ::OffsetRect(&r, -(r.right - 100), 0);
        if (r.left < 0) r.left = 0;
    }
    if (r.bottom > 100) {
        ::OffsetRect(&r, 0, -(r.bottom - 100));
        if (r.top < 0) r.top = 0;
    }
    return r;
}

// Puts the top left corner at the grid position of the point and keeps the size. The result may
// reach past the grid, so AddPlaced passes it through CascadeRect.
RECT CWorksheet::PlaceAtPoint(IControl* control, const RECT& r, POINT screenPosition)
{
    RECT placed = r;
    if (HWND canvas = GetControlParent()) ::ScreenToClient(canvas, &screenPosition);
    const POINT grid = control->PixelToGridIn(screenPosition, this);
    ::OffsetRect(&placed, grid.x - r.left, grid.y - r.top);
    return placed;
}

// Tries each whole grid position for the one that covers least of the other components. The
// cascaded place is the starting point and wins ties, and the search ends at the first free spot.
// With one component at {0,0,50,100} and a cascaded {2,2,52,52}, the start covers 48 * 50 = 2400;
// along the top row the area shrinks from left = 3 on and reaches 0 at left = 50, giving
// {50,0,100,50}.
RECT CWorksheet::LeastCoveringRect(const RECT& cascaded)
{
    std::vector<RECT> others;
    for (auto& entry : GetControlMap()) {
        RECT other{};
        if (entry.second->GetGridRect(&other)) others.push_back(other);
    }
    // Sums the overlap with each component separately, so an area where two components already
    // overlap counts twice.
    auto covered = [&](const RECT& at) {
        long area = 0;
        for (const RECT& other : others) {
            RECT common{};
            if (::IntersectRect(&common, &at, &other)) area += (common.right - common.left) * (common.bottom - common.top);
        }
        return area;
    };
    RECT best = cascaded;
    long least = covered(cascaded);
    const int width = cascaded.right - cascaded.left, height = cascaded.bottom - cascaded.top;
    for (int top = 0; least > 0 && top + height <= kGridExtent; ++top)
        for (int left = 0; least > 0 && left + width <= kGridExtent; ++left) {
            const RECT at{left, top, left + width, top + height};
            if (const long area = covered(at); area < least) {
                least = area;
                best = at;
            }
        }
    return best;
}

bool CWorksheet::AddPlaced(IControl* control, RECT r, bool wholeSheetCase, const POINT* screenPosition,
                           bool leastCovering)
{
    // Worked out before AddControl, so the new component is not yet in the map and cannot collide
    // with itself. Filling an empty sheet takes precedence over a given point, and a point over
    // the least covering place; if none applies the cascaded rectangle stays.
    RECT p = CascadeRect(r);
    if (wholeSheetCase && GetControlMap().empty())
        p = RECT{0, 0, 100, 100};
    else if (screenPosition)
        p = CascadeRect(PlaceAtPoint(control, r, *screenPosition));
    else if (leastCovering)
        p = LeastCoveringRect(p);
    control->SetGridRect(p);
    if (!AddControl(control)) return false;
    // Posted rather than sent, so the canvas handles it from its message queue and not inside this
    // call. Without a canvas the component is added all the same.
    if (HWND canvas = GetControlParent())
        ::PostMessageW(canvas, kMsgControlAdded, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

bool CWorksheet::AddNewControl(IControl* control, const POINT* screenPosition)
{
    RECT r{};
    control->GetGridRect(&r);
    ::OffsetRect(&r, -r.left, -r.top);
    const bool defaultSize = ::EqualRect(&r, &CCustomControl::kDefaultGridRect);
    return AddPlaced(control, r, defaultSize, screenPosition, true);
}

bool CWorksheet::AddPastedControl(IControl* control, const POINT* screenPosition)
{
    RECT r{};
    control->GetGridRect(&r);
    // A pasted component fills an empty sheet only if it covered the whole grid before. Otherwise
    // it keeps its size and, when no point is given, its old position, subject to cascading.
    const bool wholeSheet = r.right - r.left == 100 && r.bottom - r.top == 100;
    return AddPlaced(control, r, wholeSheet, screenPosition, false);
}

bool CWorksheet::CanPaste()
{
    return IsControlOnClipboard();
}

// Runs when the canvas changes size and sets each grid rectangle again. All are collected first,
// so if one component still has no grid rectangle, nothing is touched.
void CWorksheet::ReapplyGridRects()
{
    std::vector<std::pair<IControl*, RECT>> rects;
    for (auto& entry : GetControlMap()) {
        RECT r{};
        if (!entry.second->GetGridRect(&r)) return;
        rects.emplace_back(entry.second, r);
    }
    for (auto& [control, r] : rects) control->SetGridRect(r);
}

void CWorksheet::UpdateEditActions()
{
    const bool locked = IsLocked();
    GetActions()->FindAction(kCmdWorksheetPaste)->SetEnabled(CanPaste() && !locked);
    GetActions()->FindAction(kCmdWorksheetUndoDelete)->SetEnabled(GetDeletedControlBlob() && !locked);
}

// Gives components that have only a pixel rectangle a place on the grid, scaled by the furthest
// right and bottom edges among them. On a grid size of 100 by 100, {0,0,200,100} and
// {200,0,400,100} give width 400 and height 100, and become {0,0,50,100} and {50,0,100,100}.
void CWorksheet::ConvertPixelRects()
{
    std::vector<std::pair<IControl*, RECT>> pixelOnly;
    long width = 0, height = 0;
    for (auto& entry : GetControlMap()) {
        // With a null pointer this only asks whether a grid rectangle exists; components that have
        // one are left as they are.
        if (entry.second->GetGridRect(nullptr)) continue;
        RECT r{};
        entry.second->GetRect(&r);
        if (r.right - r.left <= 0) r.left = 0, r.right = 200;
        if (r.bottom - r.top <= 0) r.top = 0, r.bottom = 200;
        width = std::max(width, r.right);
        height = std::max(height, r.bottom);
        pixelOnly.emplace_back(entry.second, r);
    }
    // Also the way out when no component needed converting, as both extents are then still 0 and
    // must not be divided by.
    if (width < 1 || height < 1) return;
    const SIZE grid = GetGridSize();
    for (auto& [control, r] : pixelOnly) {
        // A shared edge rounds the same way for both neighbours, so components that touched in
        // pixels still touch on the grid.
        auto percent = [](long value, long whole) { return static_cast<long>(std::nearbyint(100.0 * value / whole)); };
        RECT g{percent(r.left, width), percent(r.top, height), percent(r.right, width), percent(r.bottom, height)};
        if (grid.cx != 100) g.left /= grid.cx, g.right /= grid.cx;
        if (grid.cy != 100) g.top /= grid.cy, g.bottom /= grid.cy;
        control->SetGridRect(g);
    }
}

// Shared by paste and undo. Returns false on a locked sheet, on a blob that does not hold a
// component, and when the component cannot be made or added.
bool CWorksheet::PasteFromBlob(CMemBlobStream& blob, const POINT* screenPosition)
{
    if (IsLocked()) return false;
    blob.Rewind();
    BlobRoot root(blob);
    if (!root.reader->IsValid() || !root.reader->IsNamed("Control")) return false;
    IControl* control = nullptr;
    if (!CreateControlFromChunk(root.reader, &control)) return false;

    tstring format, name;
    format.FormatResource(kIdsCopyOf, control->GetName().c_str());
    // Format turns %%i into %i, so for a component called Map the pattern given to MakeUniqueName
    // is "Copy (%i) of Map", with the number still open.
    if (format.empty()) format.Format(L"Copy (%%i) of %s", control->GetName().c_str());
    MakeUniqueName(name, format.c_str());
    // Renamed before it is added, because the container refuses a second component of the same
    // name.
    control->SetName(name);

    IControlContainer* root2 = GetRootContainer();
    // The data ports stay detached while the component joins and are attached again whether or not
    // that succeeded.
    root2->DetachDataPorts();
    const bool added = AddPastedControl(control, screenPosition);
    root2->AttachDataPorts();
    if (added) control->SetFocus();
    control->Release();
    return added;
}

// Ends without a message if the clipboard holds no component chunk.
void CWorksheet::PasteControls(const POINT* screenPosition)
{
    CMemBlobStream blob;
    if (!PasteChunkBlobFromClipboard(GetControlParent(), GetControlClipboardFormat(), blob)) return;
    PasteFromBlob(blob, screenPosition);
}

void CWorksheet::RestoreDeletedControls(const POINT* screenPosition)
{
    HGLOBAL block = GetDeletedControlBlob();
    if (!block) return;
    CMemBlobStream blob;
    if (!blob.ImportFromHGlobal(block)) return;
    // The stored block is freed only after a successful restore, so a failed attempt can be
    // repeated.
    if (PasteFromBlob(blob, screenPosition)) FreeDeletedControlBlob();
    UpdateEditActions();
}

// A component deleted from the sheet can be restored at once.
bool CWorksheet::RemoveControl(IControl* control)
{
    const bool removed = CControlContainer::RemoveControl(control);
    UpdateEditActions();
    return removed;
}

int CWorksheet::OnPasteAction(CVxlAction* action)
{
    const auto* invocation = action->GetInvocation();
    // Only an invocation of kind 2 hands its point on. Otherwise the null makes the component go
    // by its own grid rectangle.
    PasteControls(invocation->kind == 2 ? &invocation->point : nullptr);
    return 0;
}

int CWorksheet::OnUndoDeleteAction(CVxlAction* action)
{
    const auto* invocation = action->GetInvocation();
    RestoreDeletedControls(invocation->kind == 2 ? &invocation->point : nullptr);
    return 0;
}

// Copies by saving to memory and loading the result into a new sheet, so the copy carries what
// Save writes, kept chunks included, and Load lets the owner replace a name that is taken. The
// caller owns the returned sheet; on failure *copy is not written and the partly loaded sheet is
// destroyed.
bool CWorksheet::Clone(CWorksheet** copy)
{
    if (!copy) return false;
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Worksheet", stream);
    Save(writer);
    writer->Release();
    auto result = std::make_unique<CWorksheet>(m_owner);
    stream.Rewind();
    // Declared after the stream, so the reader is released before the stream is destroyed.
    BlobRoot root(stream);
    if (!root.reader->IsValid() || !result->Load(root.reader)) return false;
    *copy = result.release();
    return true;
}
