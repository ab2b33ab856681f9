/*
 * Wraps the system tree view and turns its reflected notifications and some of its messages into
 * events. Item icons live in an image list owned here, which is made on first use and attached
 * once the window exists. Context menus from mouse and keyboard meet in AnnounceContextMenu, which
 * settles the item and the screen position. While a label is being edited, m_editing is set and
 * the edit control is subclassed under its own map id, so ProcessWindowMessage serves two windows.
 */
#include "ui/controls/VxlTree.h"

#include "SmallImageList.h"

namespace {

constexpr COLORREF kTransparentColor = RGB(0, 255, 255);

} // namespace

platform::WindowClassInfo CVxlTree::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlTree";
    info.superclassOf = WC_TREEVIEWW;
    return info;
}

CVxlTree::CVxlTree()
    : m_hasButtons("HasButtons", true, &m_properties),
      m_linesAtRoot("LinesAtRoot", true, &m_properties),
      m_hasLines("HasLines", true, &m_properties),
      m_showSelectionAlways("ShowSelectionAlways", true, &m_properties),
      m_trackSelect("TrackSelect", true, &m_properties),
      m_editLabels("EditLabels", false, &m_properties),
      m_labelEditor(this, kLabelEditorMapId)
{
    m_defaultCX.SetFromInt(150);
    m_defaultCY.SetFromInt(200);
    m_clientEdge.SetFromInt(1);
    m_tabStop.SetFromInt(1);
    m_hasButtons.SetChangeCallback(MakeNotifyEvent(this, &CVxlTree::OnHasButtonsChanged));
    m_linesAtRoot.SetChangeCallback(MakeNotifyEvent(this, &CVxlTree::OnLinesAtRootChanged));
    m_hasLines.SetChangeCallback(MakeNotifyEvent(this, &CVxlTree::OnHasLinesChanged));
    m_showSelectionAlways.SetChangeCallback(MakeNotifyEvent(this, &CVxlTree::OnShowSelectionAlwaysChanged));
    m_trackSelect.SetChangeCallback(MakeNotifyEvent(this, &CVxlTree::OnTrackSelectChanged));
}

CVxlTree::~CVxlTree()
{
    DestroyWindow();
}

void CVxlTree::DestroyWindow()
{
    // The list belongs to this object, so the tree lets go of it before its window closes.
    if (m_hWnd && !m_images.IsNull()) SetImageList(nullptr);
    CVxlWindow::DestroyWindow();
}

void CVxlTree::CreateHwnd()
{
    if (!CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0)) return;
    // Images added before the window existed are attached here.
    if (!m_images.IsNull()) SetImageList(m_images);
}

DWORD CVxlTree::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle();
    if (m_hasButtons.GetValue()) style |= TVS_HASBUTTONS;
    if (m_hasLines.GetValue()) style |= TVS_HASLINES;
    if (m_linesAtRoot.GetValue()) style |= TVS_LINESATROOT;
    if (m_showSelectionAlways.GetValue()) style |= TVS_SHOWSELALWAYS;
    if (m_trackSelect.GetValue()) style |= TVS_TRACKSELECT;
    if (m_editLabels.GetValue()) style |= TVS_EDITLABELS;
    return style;
}

int CVxlTree::AddImage(HBITMAP bitmap)
{
    if (!EnsureSmallImageList(m_images)) return -1;
    return AddToImages(m_images.AddMasked(bitmap, kTransparentColor));
}

int CVxlTree::AddIcon(HICON icon)
{
    if (!EnsureSmallImageList(m_images)) return -1;
    return AddToImages(m_images.AddIcon(icon));
}

int CVxlTree::AddToImages(int added)
{
    // A failed add is passed back as the negative index and leaves the window alone.
    if (added >= 0 && m_hWnd) SetImageList(m_images);
    return added;
}

void CVxlTree::SortChildren(HTREEITEM parent, PFNTVCOMPARE compare, LPARAM parameter)
{
    TVSORTCB sort{parent, compare, parameter};
    SortChildrenCB(&sort, false);
}

void CVxlTree::SelectItemAt(POINT point)
{
    if (!m_hWnd) return;
    TVHITTESTINFO hit{};
    hit.pt = point;
    if (HTREEITEM item = HitTest(&hit)) SelectItem(item);
}

int CVxlTree::OnBeginLabelEdit(NMTVDISPINFOW* info)
{
    m_labelEditor.UnsubclassWindow();
    if (HWND editor = GetEditControl()) m_labelEditor.SubclassWindow(editor);
    // A nonzero answer cancels the edit through EndEditLabelNow, not through the return value,
    // which stays 0.
    if (BeginLabelEditEvent.HasHandlers() &&
        BeginLabelEditEvent.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(info->item.hItem), 0) != 0)
        EndEditLabelNow(true);
    return 0;
}

int CVxlTree::OnEndLabelEdit(NMTVDISPINFOW* info)
{
    // With 0 the tree keeps the old label, so a new text is taken over only if a handler answers
    // otherwise. A cancelled edit arrives with a null text.
    int answer = 0;
    if (EndLabelEditEvent.HasHandlers())
        answer = EndLabelEditEvent.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(info->item.hItem),
                                        reinterpret_cast<INT_PTR>(info->item.pszText));
    m_labelEditor.UnsubclassWindow();
    return answer;
}

bool CVxlTree::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    // These messages come from the subclassed edit control; all but WM_GETDLGCODE are left
    // unhandled.
    if (mapId == kLabelEditorMapId) {
        // Enter and Escape end the edit, also inside a dialog.
        if (message != WM_GETDLGCODE) return false;
        result = DLGC_WANTALLKEYS;
        return true;
    }
    if (mapId == 0) {
        switch (message) {
        case WM_KEYDOWN:
            result = 0;
            if (m_editing) return true;
            // The tree acts on the key first, so a handler sees the selection as the key has left
            // it.
            result = DefWindowProc();
            if (KeyDownEvent.HasHandlers())
                KeyDownEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam);
            return true;
        case WM_RBUTTONDOWN:
            // A right click selects here only if nothing is selected yet, and the message still
            // goes on to the base class.
            if (!GetSelectedItem()) SelectItemAt(platform::PointFromLParam(lParam));
            break;
        case WM_CONTEXTMENU:
            result = 0;
            if (!ContextMenuEvent.HasHandlers()) return true;
            AnnounceContextMenu(platform::PointFromLParam(lParam));
            result = DefWindowProc();
            return true;
        case OCM_NOTIFY:
            if (HandleReflectedNotify(platform::NotifyHeader(lParam), result)) return true;
            break;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CVxlTree::AnnounceContextMenu(POINT position)
{
    HTREEITEM item = nullptr;
    if (position.x == -1 || position.y == -1) {
        // From the keyboard: at the selected item's label, else at the corner.
        item = GetSelectedItem();
        POINT at{0, 0};
        if (item) {
            EnsureVisible(item);
            // The middle of the label is used: 20 to 80 across and 40 to 56 down give (50, 48),
            // turned into screen coordinates below.
            if (RECT label{}; GetItemRect(item, &label, true))
                at = POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        }
        ClientToScreen(&at);
        position = at;
    } else {
        POINT client = position;
        ScreenToClient(&client);
        TVHITTESTINFO hit{};
        hit.pt = client;
        item = HitTest(&hit);
        // The item under the pointer becomes the selection, so menu and selection agree. Over
        // empty space the selection stays and the event carries a null item.
        if (item) SelectItem(item);
    }
    ContextMenuEvent.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(item),
                          static_cast<INT_PTR>(MAKELPARAM(position.x, position.y)));
}

bool CVxlTree::HandleReflectedNotify(const NMHDR* header, LRESULT& result)
{
    const auto self = reinterpret_cast<INT_PTR>(this);
    switch (header->code) {
    case NM_RCLICK:
        // WM_CONTEXTMENU is sent from here with the pointer's screen position, and the result 1
        // tells the tree to skip its own handling.
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(::GetMessagePos()));
        result = 1;
        return true;
    case NM_DBLCLK:
        DblClkEvent.Fire(self, reinterpret_cast<INT_PTR>(GetSelectedItem()), 0);
        result = 0;
        return true;
    case TVN_SELCHANGEDW: {
        if (!SelChangedEvent.HasHandlers()) return false;
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
        SelChangedEvent.Fire(self, reinterpret_cast<INT_PTR>(change->itemNew.hItem),
                             reinterpret_cast<INT_PTR>(change->itemOld.hItem));
        // False lets the base class see the change as well.
        return false;
    }
    case TVN_BEGINLABELEDITW:
        // Set before the handler runs: cancelling there sends TVN_ENDLABELEDITW, which clears the
        // flag again. Set afterwards, it would stay on and block the keys.
        m_editing = true;
        result = OnBeginLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(const_cast<NMHDR*>(header)));
        return true;
    case TVN_ENDLABELEDITW:
        m_editing = false;
        result = OnEndLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(const_cast<NMHDR*>(header)));
        return true;
    default:
        return false;
    }
}

// Each of these handlers uses the same TVS_ bit that GetWndStyle sets for its property, so the two
// must change together.
void CVxlTree::OnHasButtonsChanged() { SetStyleBit(false, TVS_HASBUTTONS, m_hasButtons.GetValue()); }
void CVxlTree::OnLinesAtRootChanged() { SetStyleBit(false, TVS_LINESATROOT, m_linesAtRoot.GetValue()); }
void CVxlTree::OnHasLinesChanged() { SetStyleBit(false, TVS_HASLINES, m_hasLines.GetValue()); }
void CVxlTree::OnShowSelectionAlwaysChanged()
{
    SetStyleBit(false, TVS_SHOWSELALWAYS, m_showSelectionAlways.GetValue());
}
void CVxlTree::OnTrackSelectChanged() { SetStyleBit(false, TVS_TRACKSELECT, m_trackSelect.GetValue()); }
