// The shared commands of components: menus, properties, clipboard, delete
// with undo, and printing one component on one page.
#include "display/window/CustomControl.h"

#include "core/AppContext.h"
#include "core/chunks/ChunkClipboard.h"
#include "display/window/ControlClipboard.h"
#include "display/window/ControlMessages.h"
#include "interfaces/host/IVxlReBar.h"
#include "interfaces/host/HostServices.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "platform/gdi/Rgn.h"
#include "platform/gdi/ScopedClip.h"
#include "display/window/OnePagePrint.h"

namespace {

constexpr int kIdsComponentMenu = 6120;
constexpr int kIdsEditMenu = 61;
constexpr int kIdsDeleteTitle = 6401;
constexpr int kIdsDeleteCaption = 6402;
constexpr int kIdsDeleteType = 6403;
constexpr wchar_t kPrintDocumentName[] = L"Vexlo Delvar 2";

// The action must already be registered under this id. The item refers to the action, so the
// enabled state set by UpdateActions applies to all the menus that show it.
std::unique_ptr<CVxlMenuItem> MakeItem(CActionList* actions, int commandId, int order, bool separatorBefore,
                                       bool separatorAfter)
{
    auto item = std::make_unique<CVxlMenuItem>(actions->FindAction(commandId));
    item->SetOrder(order);
    item->SetSeparatorBefore(separatorBefore);
    item->SetSeparatorAfter(separatorAfter);
    return item;
}

} // namespace

// Built on first use and kept. The handler is attached to the opening event, so the items are
// brought up to date on each opening and not just when the menu is built.
CVxlPopupMenu* CCustomControl::GetControlMenu()
{
    if (!m_controlMenu) {
        m_controlMenu = std::make_unique<CVxlPopupMenu>(kIdsComponentMenu);
        m_controlMenu->SetOrder(650);
        m_controlMenu->OpeningEvent.AppendHandler(MakeEventHandler(this, &CCustomControl::OnControlMenuOpening));
        BuildControlMenu(m_controlMenu.get());
    }
    return m_controlMenu.get();
}

// Unlike the edit items of the popup menu, this one offers no paste.
CVxlPopupMenu* CCustomControl::GetEditMenu()
{
    if (!m_editMenu) {
        m_editMenu = std::make_unique<CVxlPopupMenu>(kIdsEditMenu);
        m_editMenu->AddChild(MakeItem(GetActions(), kCmdCut, 100, false, false));
        m_editMenu->AddChild(MakeItem(GetActions(), kCmdCopy, 100, false, false));
        m_editMenu->AddChild(MakeItem(GetActions(), kCmdDelete, 115, false, true));
    }
    return m_editMenu.get();
}

int CCustomControl::OnControlMenuOpening(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateControlMenu();
    return 0;
}

void CCustomControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    menu->AddChild(MakeItem(GetActions(), kCmdProperties, 50, false, true));
    menu->AddChild(MakeItem(GetActions(), kCmdPrint, 400, true, false));
}

void CCustomControl::AddEditMenuItems(CVxlPopupMenu* menu)
{
    menu->AddChild(MakeItem(GetActions(), kCmdCut, 500, true, false));
    menu->AddChild(MakeItem(GetActions(), kCmdCopy, 500, false, false));
    menu->AddChild(MakeItem(GetActions(), kCmdPaste, 500, false, false));
    menu->AddChild(MakeItem(GetActions(), kCmdDelete, 500, false, true));
}

// Joins the component's own commands and the edit commands in one menu, which is built once and
// then reused.
CVxlPopupMenu* CCustomControl::GetPopupMenu()
{
    if (!m_popupMenu) {
        m_popupMenu = std::make_unique<CVxlPopupMenu>();
        m_popupMenu->Merge(GetControlMenu());
        AddEditMenuItems(m_popupMenu.get());
    }
    return m_popupMenu.get();
}

// A locked component has copy disabled too, along with cut and delete.
void CCustomControl::UpdateEditActions()
{
    const bool locked = IsLocked();
    for (int id : {kCmdCut, kCmdCopy, kCmdDelete}) GetActions()->FindAction(id)->SetEnabled(!locked);
}

void CCustomControl::UpdateActions()
{
    UpdateEditActions();
    const bool locked = IsLocked();
    // Paste and undo each need something to work with as well as an unlocked component: a
    // component on the clipboard, or a saved blob from an earlier delete.
    GetActions()->FindAction(kCmdPaste)->SetEnabled(IsControlOnClipboard() && !locked);
    GetActions()->FindAction(kCmdUndoDelete)->SetEnabled(GetDeletedControlBlob() && !locked);
}

void CCustomControl::MergeMenus()
{
    IAppContext* context = GetAppContext();
    IVxlCommandBar* bar = context ? context->GetMenuBar() : nullptr;
    // The flag keeps a second activation from adding the menus twice. When there is no menu bar it
    // stays false, so a later call can still merge.
    if (m_menusMerged || !bar) return;
    MergeTopLevelMenu(bar, GetControlMenu());
    MergeTopLevelMenu(bar, GetEditMenu());
    m_menusMerged = true;
}

void CCustomControl::UnmergeMenus()
{
    if (!m_menusMerged) return;
    // Cleared before the bar is looked up, so the component counts as unmerged even when the bar
    // has gone. The early return above also keeps the destructor from building menus that were
    // never used.
    m_menusMerged = false;
    IAppContext* context = GetAppContext();
    IVxlCommandBar* bar = context ? context->GetMenuBar() : nullptr;
    if (!bar) return;
    UnmergeTopLevelMenu(bar, GetControlMenu());
    UnmergeTopLevelMenu(bar, GetEditMenu());
}

// The caller owns the returned dialog and has to expect null.
CVxlPagedDialog* CCustomControl::CreatePropertiesDialog()
{
    auto dialog = std::make_unique<CVxlPagedDialog>();
    AddPropertyPages(dialog.get());
    // A component that offers no pages has no properties dialog.
    if (dialog->GetPageCount() == 0) return nullptr;
    return dialog.release();
}

namespace {

// Runs the dialog modally and returns its result, or IDCANCEL when there are no pages. The
// starting page is passed by value and the last page by reference, so ShowProperties can pass the
// same member for both.
int RunProperties(CCustomControl& control, HWND owner, int startPage, int& lastPage)
{
    std::unique_ptr<CVxlPagedDialog> dialog(control.CreatePropertiesDialog());
    if (!dialog) return IDCANCEL;
    IVxlPage* first = dialog->GetPage(startPage);
    // The remembered index may lie beyond the pages offered this time; page 0 is used then.
    dialog->SetActivePage(first ? first : dialog->GetPage(0));
    const int result = dialog->DoModal(owner);
    if (result == IDOK) {
        // The page is remembered after OK but not after a cancel, and an index below 0 leaves the
        // old value in place.
        const int active = dialog->GetPageIndex(dialog->GetActivePage());
        if (active >= 0) lastPage = active;
        // The pages' settings show in every layer.
        control.Invalidate();
    }
    control.SetFocus();
    return result;
}

} // namespace

int CCustomControl::ShowProperties(HWND owner)
{
    return RunProperties(*this, owner, m_lastPropertiesPage, m_lastPropertiesPage);
}

// Starts at page 0 but still records the page in use at OK, so the next ShowProperties opens
// there.
int CCustomControl::ShowPropertiesAtFirstPage(HWND owner)
{
    UpdateLayout();
    return RunProperties(*this, owner, 0, m_lastPropertiesPage);
}

int CCustomControl::OnProperties(CVxlAction*)
{
    ShowProperties(GetWindow());
    return 0;
}

int CCustomControl::CopyToClipboard(CVxlAction*)
{
    CMemBlobStream stream;
    SaveControlBlob(this, stream);
    CopyChunkBlobToClipboard(GetWindow(), GetControlClipboardFormat(), stream);
    return 0;
}

int CCustomControl::OnCut(CVxlAction*)
{
    if (IsLocked()) return 0;
    // The copy must come first, while the component still exists. No question is asked, since the
    // content stays on the clipboard and DeleteControl also saves it for undo.
    CopyToClipboard();
    DeleteControl(false);
    return 0;
}

int CCustomControl::OnDelete(CVxlAction*)
{
    if (!IsLocked()) DeleteControl(true);
    return 0;
}

int CCustomControl::OnPaste(CVxlAction*)
{
    // The parent carries out the paste, as the new component belongs to it and not to this one.
    PostToParent(kMsgPasteControl);
    return 0;
}

int CCustomControl::OnUndoDelete(CVxlAction*)
{
    PostToParent(kMsgUndoDeleteControl);
    return 0;
}

// Keeps the whole component as a memory blob. UpdateActions enables undo when such a blob exists.
void CCustomControl::SerializeToMemory()
{
    CMemBlobStream stream;
    SaveControlBlob(this, stream);
    SetDeletedControlBlob(stream.ExportToHGlobal());
}

// Saves the component and asks the parent to remove it; the object is not destroyed here, so the
// handlers that call this can still return through it.
void CCustomControl::DeleteControl(bool ask)
{
    if (ask) {
        tstring title, text;
        title.LoadFromResource(kIdsDeleteTitle);
        const tstring caption = GetCaption();
        // The question names the caption, or the type of component when the caption is empty.
        if (!caption.empty())
            text.FormatResource(kIdsDeleteCaption, caption.c_str());
        else
            text.FormatResource(kIdsDeleteType, GetTypeDisplayName().c_str());
        if (::MessageBoxW(GetWindow(), text.c_str(), title.c_str(), MB_ICONWARNING | MB_YESNO) != IDYES) return;
    }
    // Done after the user has agreed, so that a refused delete leaves an earlier undo blob as it
    // was, and before the request is posted, while the component is intact.
    SerializeToMemory();
    PostToParent(kMsgDeleteControl);
}

int CCustomControl::OnPrint(CVxlAction*)
{
    // The margin rect comes in device pixels; PrintPage converts it to its own units.
    PrintOnePage(GetWindow(), kPrintDocumentName, [this](HDC dc, IVxlPrinter& printer) {
        RECT area{};
        SIZE dpi{};
        printer.GetMarginRect(&area);
        printer.GetResolution(&dpi);
        PrintPage(dc, area, dpi);
    });
    return 0;
}

// Maps 72 logical units to one inch, so a screen pixel of the component prints as one point. At
// 600 dpi a margin starting at device pixel 300 becomes 36. The mapping is changed several times,
// and RestoreDC at the end puts the caller's settings back.
void CCustomControl::PrintPage(HDC dc, RECT m, SIZE dpi)
{
    // Without a resolution the viewport extents would be useless and nothing could be scaled.
    if (dpi.cx <= 0 || dpi.cy <= 0) return;
    const int savedState = ::SaveDC(dc);
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, 72, 72, nullptr);
    ::SetViewportExtEx(dc, dpi.cx, dpi.cy, nullptr);
    ::DPtoLP(dc, reinterpret_cast<POINT*>(&m), 2);
    ::SetWindowOrgEx(dc, -m.left, -m.top, nullptr);
    // The header is drawn from the top left margin corner, and the height it returns moves the
    // component down below it.
    if (IControlContainer* container = GetContainer()) m.top += container->RenderPageHeader(dc, m.right - m.left);

    RECT client{};
    if (GetWindow()) ::GetClientRect(GetWindow(), &client);
    if (m_printScaledToFit && client.right > 0 && client.bottom > 0) {
        const float sx = static_cast<float>(m.right - m.left) / static_cast<float>(client.right);
        const float sy = static_cast<float>(m.bottom - m.top) / static_cast<float>(client.bottom);
        // The smaller factor fits both ways and keeps the proportions. A page of 540 by 720 and a
        // client area of 360 by 600 give 1.5 and 1.2, so 1.2 is used and 600 dpi becomes an extent
        // of 720. The margins go through device pixels to keep their place on paper: 36 is pixel
        // 300 and then 30 in the new units.
        const float s = sx < sy ? sx : sy;
        ::SetWindowOrgEx(dc, 0, 0, nullptr);
        ::LPtoDP(dc, reinterpret_cast<POINT*>(&m), 2);
        ::SetViewportExtEx(dc, static_cast<int>(dpi.cx * s), static_cast<int>(dpi.cy * s), nullptr);
        ::DPtoLP(dc, reinterpret_cast<POINT*>(&m), 2);
    }
    ::SetWindowOrgEx(dc, -m.left, -m.top, nullptr);
    PrintClipped(dc);
    ::RestoreDC(dc, savedState);
}

// Expects the mapping to be set up already, since the client rect is converted with it. Clip
// regions are in device units, hence the conversion before the region is made. Without a window
// the region is empty.
void CCustomControl::PrintClipped(HDC dc)
{
    UpdateLayout();
    RECT clip{};
    if (GetWindow()) ::GetClientRect(GetWindow(), &clip);
    ::LPtoDP(dc, reinterpret_cast<POINT*>(&clip), 2);
    const platform::Rgn region(::CreateRectRgnIndirect(&clip));
    const platform::ScopedClip clipped(dc, region);
    PrintFrame(dc);
}

// ---- control bar ----

namespace {

// Returns null when the context, the rebar or the band is absent, so callers need a single test.
IVxlReBarBand* ControlBarBand()
{
    IAppContext* context = GetAppContext();
    IVxlReBar* rebar = context ? context->GetReBar() : nullptr;
    return rebar ? rebar->FindBand(kControlBarBand) : nullptr;
}

} // namespace

// The bar is held by a plain pointer and released through its own Delete in Terminate or the
// destructor. It is created at the first activation, so a component that never becomes active has
// none.
CVxlToolBar* CCustomControl::GetControlBar()
{
    if (!m_controlBar) {
        m_controlBar = new CVxlToolBar;
        m_controlBar->m_stretchX.Assign(1);
        if (CVxlAction* properties = GetActions()->FindAction(kCmdProperties))
            m_controlBar->AddButton(std::make_unique<CVxlToolBarButton>(properties, false, false));
    }
    return m_controlBar;
}

void CCustomControl::ShowControlBar()
{
    IVxlReBarBand* band = ControlBarBand();
    // Setting the same child again is skipped, as it would make the rebar lay itself out for
    // nothing.
    if (!band || (m_controlBar && band->GetChild() == m_controlBar)) return;
    band->SetChild(GetControlBar());
    band->Maximize();
}

void CCustomControl::HideControlBar()
{
    IVxlReBarBand* band = m_controlBar ? ControlBarBand() : nullptr;
    // The band is emptied just when it still shows this component's bar; the component activated
    // next may already have put its own there.
    if (band && band->GetChild() == m_controlBar) band->SetChild(nullptr);
}
