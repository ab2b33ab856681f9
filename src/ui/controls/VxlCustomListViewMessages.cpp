// The list view's message handling: clicks on check boxes, keys, focus and
// the default button, context menus, header tracking and the reflected
// notifications of the control (virtual rows, custom drawing, activation,
// changes, label editing).

#include "interfaces/window/IVxlDialog.h"
#include "ui/controls/VxlCustomListView.h"

namespace {

// Bits 12 to 15 of an item's state hold its state image index: a state of 0x2000 shifted down by
// 12 gives 2.
constexpr UINT kStateImageShift = 12;

// Masking first drops the selection and focus bits, so 0x2003 still gives 2. Index 1 is an empty
// check box, 2 a checked one, 0 no state image at all.
UINT StateImageIndex(UINT state)
{
    return (state & LVIS_STATEIMAGEMASK) >> kStateImageShift;
}

bool IsEnterDown(const MSG* message)
{
    return message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
}

} // namespace

// Returning true makes result the final answer; a break hands the message on to the base class,
// even after an event has fired for it.
bool CVxlCustomListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_ERASEBKGND:
        if (!EraseBackgroundEvent.HasHandlers()) break;
        result = EraseBackgroundEvent.Fire(Self(), static_cast<INT_PTR>(wParam), 0);
        if (result != 0) return true;
        break;
    case WM_LBUTTONDOWN:
        // The click still goes on to the base class afterwards, so the control's own selecting and
        // focusing take place as well.
        if (m_checkBoxes.GetValue()) ToggleCheckBoxAt(lParam);
        break;
    case WM_KEYDOWN:
        result = OnKeyDown(wParam, lParam);
        return true;
    case WM_WINDOWPOSCHANGED:
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOSIZE) break;
        // The control learns its new size from the default handling (its
        // WM_SIZE): only then does a last column fitted to its title fill
        // the rest of the new width.
        result = DefWindowProc(message, wParam, lParam);
        m_columns->FitColumns();
        return true;
    case WM_SIZE:
        if (!SizeEvent.HasHandlers()) break;
        result = SizeEvent.Fire(Self(), static_cast<INT_PTR>(wParam), lParam);
        if (result != 0) return true;
        break;
    case WM_CONTEXTMENU:
        if (ContextMenuEvent.HasHandlers()) FireContextMenu(lParam);
        break;
    case WM_SETFOCUS:
        // Posted, not sent: the offer is made after the current focus message is done, with the
        // focus read at that later moment.
        PostMessage(kMsgOfferDefaultButton);
        break;
    case WM_KILLFOCUS:
        // Sent, so the offer is dealt with before the base class sees the loss of focus; with the
        // focus elsewhere it clears the dialog's default button.
        SendMessage(kMsgOfferDefaultButton);
        break;
    case WM_GETDLGCODE:
        // The default button may have been enabled or disabled since the
        // list took the focus: the dialog's default follows before Enter.
        if (IsEnterDown(reinterpret_cast<const MSG*>(lParam)) && ::GetFocus() == m_hWnd) OfferDefaultButton();
        if (!WantsKey(reinterpret_cast<const MSG*>(lParam))) break;
        result = DLGC_WANTALLKEYS;
        return true;
    case kMsgOfferDefaultButton:
        OfferDefaultButton();
        result = 0;
        return true;
    case kMsgFirstFill:
        FirstFill();
        result = 0;
        return true;
    case OCM_NOTIFY:
        if (OnReflectedNotify(reinterpret_cast<NMHDR*>(lParam), result)) return true;
        break;
    case WM_NOTIFY:
        if (OnHeaderNotify(platform::NotifyHeader(lParam), result)) return true;
        break;
    default:
        break;
    }
    return ImplBase::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// A virtual row is toggled here through its data source. A normal row is only selected; its check
// mark is left to the handling that follows in the base class.
void CVxlCustomListView::ToggleCheckBoxAt(LPARAM lParam)
{
    LVHITTESTINFO hit{};
    hit.pt = platform::PointFromLParam(lParam);
    // LVHT_ONITEMSTATEICON has the same value as LVHT_ABOVE, so the test for a row is needed
    // beside the flag test. A click on the label, the icon or another column ends here.
    if (SubItemHitTest(&hit) < 0 || hit.iSubItem != 0 || hit.flags != LVHT_ONITEMSTATEICON) return;
    const int item = hit.iItem;
    if (IsVirtual()) {
        if (IListViewItem* row = CheckableRow(item)) ToggleCheck(item, row);
    } else if (item >= 0 && item < GetItemCount()) {
        SelectItem(item);
    }
}

// Null means there is nothing to toggle: no virtual list, no check boxes, no data source, or no
// focused row (GetNextItem then gives -1).
IListViewItem* CVxlCustomListView::CheckableRow(int item)
{
    if (!IsVirtual() || !m_checkBoxes.GetValue() || !m_dataSource || item < 0) return nullptr;
    return m_dataSource->GetItem(item);
}

// The row object keeps the mark, so it changes first; Update then has the control draw the row
// anew, and handlers of the event already see the new state. The row must not be null.
void CVxlCustomListView::ToggleCheck(int item, IListViewItem* row)
{
    row->SetChecked(!row->IsChecked());
    Update(item);
    ItemCheckedEvent.Fire(Self(), item, 0);
}

// The control handles the key first, so handlers see the selection it leads to. A KeyDownEvent
// handler replaces the built-in actions for Enter, Space and Delete below.
LRESULT CVxlCustomListView::OnKeyDown(WPARAM key, LPARAM lParam)
{
    // An open label edit keeps its keys.
    if (m_labelEditing) return 0;
    // Row and mark are read before the default handling, to tell afterwards whether the control
    // has toggled the row. Without the comparison a row could be toggled twice and end up
    // unchanged.
    IListViewItem* spaced = key == VK_SPACE ? CheckableRow(GetNextItem(-1, LVNI_FOCUSED)) : nullptr;
    const bool wasChecked = spaced && spaced->IsChecked();
    DefWindowProc(WM_KEYDOWN, key, lParam);
    // Not every version of the control hands a virtual row's new check mark
    // back (LVN_SETDISPINFOW): then Space checks it here.
    if (spaced && spaced->IsChecked() == wasChecked) ToggleCheck(GetNextItem(-1, LVNI_FOCUSED), spaced);
    if (KeyDownEvent.HasHandlers()) {
        KeyDownEvent.Fire(Self(), static_cast<INT_PTR>(key), lParam);
        return 0;
    }
    // With check boxes, Space only toggles the check mark.
    if (key == VK_RETURN || (key == VK_SPACE && !m_checkBoxes.GetValue())) {
        // Enter clicks the default button if it has handlers. Failing that, a single-selection
        // list treats Enter as a double click on the selected row; with multiple selection nothing
        // happens.
        if (m_defaultButton && m_defaultButton->HasClickHandlers()) {
            m_defaultButton->Click(0, 0);
        } else if (m_singleSelection.GetValue()) {
            const int selected = GetNextItem(-1, LVNI_SELECTED);
            if (selected >= 0) DoubleClickEvent.Fire(Self(), 0, selected);
        }
    } else if (key == VK_DELETE && m_deleteButton && m_deleteButton->HasClickHandlers()) {
        m_deleteButton->Click(0, 0);
    }
    return 0;
}

// Claiming a key keeps the dialog from acting on it, so that it reaches OnKeyDown. A null message
// is the dialog's general question and gets the base class's answer.
bool CVxlCustomListView::WantsKey(const MSG* message)
{
    if (!message || message->message != WM_KEYDOWN) return false;
    return (message->wParam == VK_RETURN && DefaultButtonUsable()) ||
           (message->wParam == VK_DELETE && m_deleteButton);
}

// A button that is not a CVxlWindow cannot be asked whether it is enabled and counts as usable.
// With no button the cast gives null too, and the first test answers false.
bool CVxlCustomListView::DefaultButtonUsable()
{
    auto* window = dynamic_cast<CVxlWindow*>(m_defaultButton);
    return m_defaultButton && (!window || window->IsEnabled());
}

void CVxlCustomListView::OfferDefaultButton()
{
    IVxlDialog* dialog = GetDialog();
    if (!dialog) return;
    // Without the focus the list withdraws the dialog's default button. A hidden list that still
    // has the focus leaves the default as it is.
    if (::GetFocus() != m_hWnd) {
        dialog->SetDefaultButton(nullptr);
    } else if (m_visible.GetValue()) {
        dialog->SetDefaultButton(DefaultButtonUsable() ? m_defaultButton : nullptr);
    }
}

// Handlers get the row, or -1 for none, and the screen position packed in lParam.
void CVxlCustomListView::FireContextMenu(LPARAM lParam)
{
    int item = -1;
    POINT point = platform::PointFromLParam(lParam);
    // Both coordinates -1: opened from the keyboard.
    if (point.x == -1 && point.y == -1) {
        // The menu opens at the middle of the selected row's first cell: left 0, right 100, top 40
        // and bottom 60 give (50, 50). With no row selected it opens at the client area's top left
        // corner.
        item = GetNextItem(-1, LVNI_SELECTED);
        point = POINT{0, 0};
        RECT cell{};
        if (item >= 0 && GetSubItemRect(item, 0, &cell, LVIR_BOUNDS)) {
            point.x = cell.left + (cell.right - cell.left) / 2;
            point.y = cell.top + (cell.bottom - cell.top) / 2;
        }
        ClientToScreen(&point);
        lParam = MAKELPARAM(point.x, point.y);
    } else {
        // HitTest works in client coordinates; lParam keeps the screen position for the event.
        ScreenToClient(&point);
        int subItem = 0;
        HitTest(point, &item, &subItem);
    }
    ContextMenuEvent.Fire(Self(), item, lParam);
}

bool CVxlCustomListView::OnHeaderNotify(const NMHDR* header, LRESULT& result)
{
    // Notifications of other child windows, such as a label's edit, go to the base class.
    if (header->hwndFrom != ListBase::GetHeader()) return false;
    switch (header->code) {
    case HDN_BEGINTRACKW: {
        // This is an index in the header, which need not be the column's place in m_columns, hence
        // the search by GetHeaderIndex. If no column matches, the drag is allowed.
        const int shown = reinterpret_cast<const NMHEADERW*>(header)->iItem;
        result = 0;
        for (int i = 0; i < m_columns->GetCount(); ++i) {
            CVxlListViewColumn* column = m_columns->GetColumn(static_cast<unsigned>(i));
            if (column->GetHeaderIndex() != shown) continue;
            if (!column->IsResizable()) {
                // A nonzero answer stops the drag before it starts, and auto fit stays as it was.
                result = 1;
                break;
            }
            m_columns->SetAutoFit(false);
            break;
        }
        return true;
    }
    case HDN_TRACKW:
    case HDN_DIVIDERDBLCLICKW:
        // Returning false lets the control go on with its own resizing; only auto fit is switched
        // off here.
        m_columns->SetAutoFit(false);
        return false;
    case HDN_ENDTRACKW:
        m_columns->SetAutoFit(false);
        if (!m_fullDrag.GetValue()) Invalidate(true);
        return false;
    default:
        return false;
    }
}

// Custom drawing is answered first for both kinds of list, then what only a virtual list needs,
// then the common notifications. False leaves the notification to the base class.
bool CVxlCustomListView::OnReflectedNotify(NMHDR* header, LRESULT& result)
{
    result = 0;
    if (header->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        return true;
    }
    if (IsVirtual()) {
        switch (header->code) {
        case LVN_GETDISPINFOW:
            OnGetDispInfo(reinterpret_cast<NMLVDISPINFOW*>(header));
            return true;
        case LVN_SETDISPINFOW:
            return OnSetDispInfo(reinterpret_cast<const NMLVDISPINFOW*>(header));
        case LVN_ODSTATECHANGED:
            ODStateChangedEvent.Fire(Self(), 0, reinterpret_cast<INT_PTR>(header));
            return true;
        case LVN_ODFINDITEMW:
            // Without a handler nothing is found, rather than row 0.
            result = ODFindItemEvent.HasHandlers() ? ODFindItemEvent.Fire(Self(), 0, reinterpret_cast<INT_PTR>(header))
                                                   : -1;
            return true;
        default:
            break;
        }
    }
    switch (header->code) {
    case LVN_ITEMACTIVATE:
        ItemActivateEvent.Fire(Self(), 0, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return true;
    case LVN_ITEMCHANGED: {
        // Differing state image indexes mean a check: 0x1000 to 0x2000 compares 1 with 2 and fires
        // ItemCheckedEvent, as does a first box, 0 to 1. Selecting a row, 0 to 0x0002, compares 0
        // with 0 and fires ItemChangedEvent.
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // A virtual list keeps no check marks: a change of all its rows at
        // once (item -1) checks none of them.
        const bool checked = StateImageIndex(change->uOldState) != StateImageIndex(change->uNewState) &&
                             !(IsVirtual() && change->iItem < 0);
        (checked ? ItemCheckedEvent : ItemChangedEvent).Fire(Self(), change->iItem, 0);
        return true;
    }
    case NM_DBLCLK:
        DoubleClickEvent.Fire(Self(), 0, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return true;
    case LVN_COLUMNCLICK:
        if (!ColumnClickEvent.HasHandlers()) return false;
        ColumnClickEvent.Fire(Self(), reinterpret_cast<NMLISTVIEW*>(header)->iSubItem, 0);
        return true;
    case LVN_BEGINLABELEDITW:
        // A nonzero answer forbids the edit, so the flag that makes OnKeyDown stand aside is set
        // only for an answer of 0.
        result = BeginLabelEditEvent.Fire(Self(), 0, reinterpret_cast<INT_PTR>(header));
        m_labelEditing = result == 0;
        return true;
    case LVN_ENDLABELEDITW:
        m_labelEditing = false;
        result = EndLabelEditEvent.Fire(Self(), 0, reinterpret_cast<INT_PTR>(header));
        return true;
    default:
        return false;
    }
}

// Each drawing stage comes only if the one before asked for it. The first stage therefore asks for
// item stages even when only subitem handlers exist.
LRESULT CVxlCustomListView::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    const INT_PTR record = reinterpret_cast<INT_PTR>(draw);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return ItemPrePaintEvent.HasHandlers() || SubItemPrePaintEvent.HasHandlers() ? CDRF_NOTIFYITEMDRAW
                                                                                      : CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT: {
        const LRESULT item = ItemPrePaintEvent.HasHandlers() ? ItemPrePaintEvent.Fire(Self(), 0, record) : 0;
        // A nonzero answer from the item handler is final: the subitem stage then follows only if
        // that answer itself contains CDRF_NOTIFYSUBITEMDRAW.
        if (item != 0 || !SubItemPrePaintEvent.HasHandlers()) return item;
        return CDRF_NOTIFYSUBITEMDRAW;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        return SubItemPrePaintEvent.Fire(Self(), 0, record);
    default:
        return 0;
    }
}

// Only the fields named in the mask are filled. Without a row the record goes back as it came.
void CVxlCustomListView::OnGetDispInfo(NMLVDISPINFOW* info)
{
    LVITEMW& item = info->item;
    IListViewItem* row = m_dataSource ? m_dataSource->GetItem(item.iItem) : nullptr;
    if (!row) return;
    if (item.mask & LVIF_IMAGE) item.iImage = row->GetImage();
    // A checked row gets index 2, which is 0x2000 in the state, an unchecked one index 1, 0x1000.
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_STATEIMAGEMASK) && m_checkBoxes.GetValue())
        item.state |= INDEXTOSTATEIMAGEMASK(row->IsChecked() ? 2 : 1);
    // The control uses the pointer after this method has returned, so GetText must return a
    // reference to a string that lives on; a temporary would leave the pointer dangling.
    if (item.mask & LVIF_TEXT) {
        // The control reads the row's own text; nothing is copied here. The
        // length field stays: some versions of the control copy no more than
        // it says.
        item.pszText = const_cast<wchar_t*>(row->GetText(item.iSubItem).c_str());
    }
}

bool CVxlCustomListView::OnSetDispInfo(const NMLVDISPINFOW* info)
{
    const LVITEMW& item = info->item;
    if (!(item.mask & LVIF_STATE) || !(item.stateMask & LVIS_STATEIMAGEMASK) || !m_checkBoxes.GetValue()) return false;
    IListViewItem* row = m_dataSource ? m_dataSource->GetItem(item.iItem) : nullptr;
    if (!row) return false;
    // Index 2 checks the row; 1 and 0 uncheck it.
    row->SetChecked(StateImageIndex(item.state) > 1);
    return true;
}
