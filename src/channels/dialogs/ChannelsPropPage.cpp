/*
 * Keeps an ordered set of channels in a one-column list, whose rows stand for the page's items at
 * the same index. The buttons change the items through functions such as AddItem, RemoveItem and
 * SwapItems, after which FillList rebuilds the rows and UpdateButtons sets the buttons to match
 * the selection. The list holds only row texts and the selection. Check state and colour are asked
 * from the items at each paint, so the list passes its custom draw and its clicks to the page.
 * FillList mutes the selection event, so its callers have to call UpdateButtons themselves.
 */
#include "channels/dialogs/ChannelsPropPage.h"

#include <memory>
#include <vector>

#include "ChannelStrings.h"
#include "channels/ChannelColors.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/Channel.h"
#include "data/ChannelFilter.h"
#include "display/controls/ControlInterfaces.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "interfaces/plugin/ISession.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewColumn.h"

namespace {

constexpr wchar_t kLayout[] = L"channelsproppage.ui";
constexpr UINT kColumnTitle = 6142;
// A row: margin, check image, gap, swatch, gap, text.
constexpr int kCheckLeft = 4;
constexpr int kCheckSize = 16;
// From the row's left edge the check image covers 4 to 20, the swatch 24 to 36, and the text
// starts at 40. DrawRow and ToggleCheckAt share these numbers, so the clickable strip stays under
// the painted image.
constexpr int kSwatchLeft = 24;
constexpr int kSwatchSize = 12;
constexpr int kTextLeft = 40;

// Makes the page's list for the layout's "CChanListView"; the registry
// makes every other class.
class CComponentFactory final : public IComponentFactory {
public:
    // The page passes itself here before its own construction has begun, so the pointer may only
    // be stored, as the list's constructor does too.
    explicit CComponentFactory(CChannelsPropPage* page) : m_page(page) {}
    // Frees itself, so the factory has to be made with new, as the page's constructor does.
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        return className == "CChanListView" ? new CChannelsPropPage::CListView(m_page) : nullptr;
    }

private:
    CChannelsPropPage* m_page;   // not owned
};

// The chosen window of the page's layout, a plain one when it is missing.
template <class T>
T* Find(CVxlPagedDialogLayoutPage& page, const char* name)
{
    return LayoutControl<T>(page.FindControl(name), &page);
}

// Gives the page a list in every case: when the layout has no "ChansList", or has one of another
// class, a new list is added as a child. The other functions therefore test only for the list's
// window, not for a null m_list.
CChannelsPropPage::CListView* FindList(CChannelsPropPage& page)
{
    if (auto* list = dynamic_cast<CChannelsPropPage::CListView*>(page.FindControl("ChansList"))) return list;
    auto* made = new CChannelsPropPage::CListView(&page);
    page.AddChild(made);
    return made;
}

} // namespace

// ---- the list ----

CChannelsPropPage::CListView::CListView(CChannelsPropPage* page) : m_page(page)
{
    // The list stores its row texts itself; FillList inserts them and DrawRow reads them back.
    m_ownerData.Assign(false);
    m_checkBoxes.Assign(true);
}

// Answers the reflected custom draw notification completely, so the base class doesn't see it. A
// left click is first offered to the check image and then handled by the base class, which still
// gets to select the row.
bool CChannelsPropPage::CListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                        LRESULT& result, DWORD mapId)
{
    if (mapId == 0) {
        if (message == OCM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
            result = m_page->DrawRow(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            return true;
        }
        // The click goes on to the list in every case.
        if (message == WM_LBUTTONDOWN) m_page->ToggleCheckAt(platform::PointFromLParam(lParam));
    }
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// ---- the page ----

CChannelsPropPage::CChannelsPropPage(IControl* control)
    : CVxlPagedDialogLayoutPage(kLayout, new CComponentFactory(this)), m_control(control),
      m_list(FindList(*this)), m_add(Find<CVxlButton>(*this, "AddButton")),
      m_remove(Find<CVxlButton>(*this, "RemoveButton")), m_moveUp(Find<CVxlButton>(*this, "MoveUpButton")),
      m_moveDown(Find<CVxlButton>(*this, "MoveDownButton")), m_edit(Find<CVxlButton>(*this, "EditButton"))
{
    m_label.Assign(IDS_CHANNELS);
    m_list->m_showColumns.Assign(false);
    // Enter in the list clicks this button, which is why OnItemActivated ignores that key.
    m_list->SetDefaultButton(m_edit);
    m_list->SetDeleteButton(m_remove);
    // The one column takes the list's whole width, whenever the list is
    // sized (the list's own fit of a last column happens once, at whatever
    // size the list has then).
    auto column = std::make_unique<CVxlListViewColumn>(LoadResourceString(kColumnTitle), CVxlListViewColumn::kFixed, 0);
    column->SetStretch(1);
    m_list->GetColumns()->AddColumn(std::move(column));
}

// The rows are filled before the handlers are attached, so the first selection raises no call into
// the page. The closing UpdateButtons then sets the buttons once.
void CChannelsPropPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    FillList();
    WhenClicked(m_add, this, &CChannelsPropPage::Add);
    WhenClicked(m_remove, this, &CChannelsPropPage::Remove);
    WhenClicked(m_edit, this, &CChannelsPropPage::EditClicked);
    WhenClicked(m_moveUp, this, &CChannelsPropPage::MoveUp);
    WhenClicked(m_moveDown, this, &CChannelsPropPage::MoveDown);
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CChannelsPropPage::OnSelectionChanged));
    m_list->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CChannelsPropPage::OnItemActivated));
    UpdateButtons();
}

// The first selected row, or -1 when the list has no window, no rows or no selection. Callers need
// to test only for a negative result.
int CChannelsPropPage::GetSelection() const
{
    if (!m_list->m_hWnd) return -1;
    const int n = m_list->GetItemCount();
    const int s = m_list->GetNextItem(-1, LVNI_SELECTED);
    return n > 0 && s >= 0 && s < n ? s : -1;
}

// Rebuilds all rows from the items, in item order, so that a row number can be used directly as an
// item index. The old selection is lost and row 0 is selected instead; Move puts its own selection
// back afterwards.
void CChannelsPropPage::FillList()
{
    if (!m_list->m_hWnd) return;
    m_list->SetRedraw(false);
    // Deleting and selecting rows would otherwise run UpdateButtons against a half-filled list.
    m_list->ItemChangedEvent.Enable(false);
    m_list->DeleteAllItems();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        tstring text;
        // An item may have no channel at the moment. It is then listed by its stored name, and
        // DrawRow leaves its swatch unfilled.
        if (CChannel* channel = GetItemChannel(i))
            text = channel->GetTitle(true);
        else
            GetItemName(i).GetName(text);
        m_list->InsertItem(i, text.c_str());
    }
    m_list->SetRedraw(true);
    m_list->Invalidate();
    if (m_list->GetItemCount() > 0) m_list->SelectItem(0);
    m_list->ItemChangedEvent.Enable(true);
}

// Move Up needs a row above the selected one and Move Down a row below. With three rows and row 2
// selected, 2 < 3 - 1 is false, so only Move Down is disabled.
void CChannelsPropPage::UpdateButtons()
{
    const int s = GetSelection();
    const int n = m_list->m_hWnd ? m_list->GetItemCount() : 0;
    const bool valid = s >= 0;
    m_remove->SetEnabled(valid);
    m_edit->SetEnabled(valid);
    m_moveUp->SetEnabled(valid && s > 0);
    m_moveDown->SetEnabled(valid && s < n - 1);
    // Disabling the button that was just clicked can leave the focus on a disabled window, where
    // keys are lost. Moving a channel up to row 0 does this to Move Up, so the list takes the
    // focus.
    HWND focus = ::GetFocus();
    if ((!focus || !::IsWindowEnabled(focus)) && m_list->m_hWnd) m_list->SetFocus();
}

void CChannelsPropPage::Add()
{
    CChannelSelectDialog dialog(true);
    dialog.SetChannelProfile(m_control->GetChannelProfile());
    std::unique_ptr<CChannelFilter> filter(CreateChannelFilter());
    dialog.SetChannelFilter(filter.get());
    if (dialog.DoModal(GetHwnd()) != IDOK) return;
    std::vector<CChannel*> chosen;
    dialog.GetSelectedChannels(chosen);
    bool added = false;
    // AddItem stands before the ||, so it is called for each chosen channel. With the operands
    // swapped, the first success would stop the rest from being added.
    for (CChannel* channel : chosen) added = AddItem(channel->GetId()) || added;
    // When no item was taken, the rows and the selection stay as they were.
    if (!added) return;
    FillList();
    UpdateButtons();
}

void CChannelsPropPage::Remove()
{
    const int s = GetSelection();
    // RemoveItem can refuse, and the list then keeps its rows and selection.
    if (s < 0 || !RemoveItem(s)) return;
    FillList();
    UpdateButtons();
}

// Swaps the selected item with the one the given number of rows away. With row 2 selected and -1
// given, items 2 and 1 change places and row 1 is selected. A target outside the list, or no
// selection, does nothing.
void CChannelsPropPage::Move(int by)
{
    const int s = GetSelection();
    const int n = m_list->m_hWnd ? m_list->GetItemCount() : 0;
    const int to = s + by;
    if (s < 0 || to < 0 || to >= n) return;
    SwapItems(s, to);
    FillList();
    // FillList has selected row 0, so the selection is moved to the item's new place, and repeated
    // clicks keep moving the same item. The event is muted because UpdateButtons follows.
    m_list->ItemChangedEvent.Enable(false);
    m_list->SelectItem(to);
    m_list->ItemChangedEvent.Enable(true);
    UpdateButtons();
}

void CChannelsPropPage::EditSelectedChannel()
{
    const int s = GetSelection();
    CChannel* channel = s >= 0 ? GetItemChannel(s) : nullptr;
    // An item without a channel has no descriptor to edit, and a false answer from the editor
    // leaves both session and list alone.
    if (!channel || !channel->EditDescriptor(GetHwnd())) return;
    if (auto* session = dynamic_cast<ISession*>(m_control->GetSession())) session->SaveFile();
    m_control->SetFocus();
    // The edit may have changed the title, which the list holds as a copied text.
    FillList();
    UpdateButtons();
}

int CChannelsPropPage::OnItemActivated(INT_PTR, INT_PTR, INT_PTR)
{
    // Enter also activates the row, and clicks the Edit button: one editor.
    if (::GetKeyState(VK_RETURN) < 0) return 0;
    EditSelectedChannel();
    return 0;
}

int CChannelsPropPage::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

// Flips an item's visibility when the click falls on its check image. Only x is compared, so the
// strip counts over the whole height of the row.
void CChannelsPropPage::ToggleCheckAt(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = m_list->SubItemHitTest(&hit);
    if (row < 0 || row >= GetItemCount()) return;
    RECT bounds{};
    if (!m_list->GetItemRect(row, &bounds, LVIR_BOUNDS)) return;
    // Measured from the row's own left edge, which moves with horizontal scrolling. With that edge
    // at 0, x from 4 to 19 counts and 20 does not.
    const int left = bounds.left + kCheckLeft;
    if (point.x < left || point.x >= left + kCheckSize) return;
    SetItemVisible(row, !IsItemVisible(row));
    // The list's own check state isn't used, so a repaint is what makes DrawRow ask IsItemVisible
    // again.
    m_list->Invalidate();
}

// Paints a whole row in place of the list. Custom draw works in stages: each answer asks for the
// next finer notification, and the painting happens in the subitem stage, which would not arrive
// without the two earlier answers.
LRESULT CChannelsPropPage::DrawRow(NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        break;
    default:
        return CDRF_DODEFAULT;
    }
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    if (draw->iSubItem != 0) return CDRF_SKIPDEFAULT;
    HDC dc = draw->nmcd.hdc;
    const bool selected = (m_list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focused = ::GetFocus() == m_list->m_hWnd;
    int background = COLOR_WINDOW, text = COLOR_WINDOWTEXT;
    UINT imageStyle = ILD_NORMAL;
    if (selected) {
        background = focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
        text = focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
        imageStyle = focused ? ILD_FOCUS : ILD_SELECTED;
    }
    RECT r{};
    m_list->GetSubItemRect(row, 0, &r, LVIR_BOUNDS);
    // The part under the check image keeps the window colour even in a selected row, so the
    // highlight starts at the swatch.
    RECT margin{r.left, r.top, r.left + kSwatchLeft, r.bottom};
    RECT rest{r.left + kSwatchLeft, r.top, r.right, r.bottom};
    ::FillRect(dc, &margin, ::GetSysColorBrush(COLOR_WINDOW));
    ::FillRect(dc, &rest, ::GetSysColorBrush(background));
    platform::ScopedSelectObject font(dc, m_list->GetFont());
    // In a row from 0 to 20 the middle is 10, so the check image covers 2 to 18 and the swatch 4
    // to 16.
    const int middle = (r.top + r.bottom) / 2;
    if (HIMAGELIST states = m_list->GetImageList(LVSIL_STATE))
        ::ImageList_Draw(states, IsItemVisible(row) ? 1 : 0, dc, r.left + kCheckLeft, middle - kCheckSize / 2, imageStyle);
    // BF_ADJUST in the DrawEdge call shrinks this rectangle to the inside of the edge, so the
    // colour fill below doesn't paint over the frame.
    RECT swatch{r.left + kSwatchLeft, middle - kSwatchSize / 2, r.left + kSwatchLeft + kSwatchSize,
                middle - kSwatchSize / 2 + kSwatchSize};
    ::DrawEdge(dc, &swatch, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    CChannel* channel = GetItemChannel(row);
    if (CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr) {
        platform::Brush color(::CreateSolidBrush(GetDescriptorColor(descriptor, 0)));
        ::FillRect(dc, &swatch, color.Handle());
    }
    tstring title;
    m_list->GetItemText(row, 0, title);
    RECT textRect{r.left + kTextLeft, r.top, r.right, r.bottom};
    // The device context belongs to the list, so its old colours are kept and put back after the
    // text is drawn. DT_NOPREFIX shows an ampersand in a title as it is.
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(text));
    const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(background));
    ::DrawTextW(dc, title.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
    // Keeps the list from drawing its own text and images over the finished row.
    return CDRF_SKIPDEFAULT;
}
