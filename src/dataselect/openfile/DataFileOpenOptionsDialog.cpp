/*
 * Lets the user pick which log columns are shown and in what order, working on the dialog's own
 * copy in m_columns. The two lists are views of that copy: each row carries a pointer to its
 * column, and the selected row decides what a command acts on. A command changes a column's
 * visibility or order, restores the sorting of m_columns, refills the lists it affects and then
 * updates the buttons. The lists must be refilled after m_columns is sorted, because the visible
 * list takes its row order from it.
 */
#include "dataselect/openfile/DataFileOpenOptionsDialog.h"

#include <algorithm>

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "core/ResourceModules.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "platform/gdi/Bitmap.h"

namespace {

// The visible list's one image marks the fixed columns.
constexpr int kFixedImage = 0;

void PrepareList(CVxlListView* list)
{
    if (!list) return;
    list->m_ownerData.Assign(false);
    list->m_showColumns.Assign(true);
    list->m_singleSelection.Assign(true);
    // Keeps the selected row marked while the focus is on a button, so the user still sees what
    // the button will act on.
    list->m_showSelectionAlways.Assign(true);
    auto column = std::make_unique<CVxlListViewColumn>(OpenFileText(IDS_OPENFILE_DETAIL_NAME, L"Detail Name"), 0, 40);
    column->SetStretch(1);
    list->GetColumns()->AddColumn(std::move(column));
}

} // namespace

CDataFileOpenOptionsDialog::CDataFileOpenOptionsDialog(const CLogFileColumns& columns)
    : CVxlLayoutDialog(L"dataopendlgoptions.ui"), m_columns(columns)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("DataFileOpenOptionsDialog"));
    SetLabel(OpenFileText(IDS_OPENFILE_OPTIONS_CAPTION, L"Open Log File - Options").c_str());
    // Gives the incoming columns distinct orders without gaps. Move swaps two order values, which
    // would do nothing if they were equal.
    Renumber(m_columns);
    // A control that is absent from the layout or has another type comes back null, so handlers
    // are attached only to those found.
    m_available = dynamic_cast<CVxlListView*>(FindControl("AvailDetailsLV"));
    m_visible = dynamic_cast<CVxlListView*>(FindControl("VisibleDetailsLV"));
    m_add = dynamic_cast<CVxlButton*>(FindControl("AddButton"));
    m_remove = dynamic_cast<CVxlButton*>(FindControl("RemoveButton"));
    m_moveUp = dynamic_cast<CVxlButton*>(FindControl("MoveUpButton"));
    m_moveDown = dynamic_cast<CVxlButton*>(FindControl("MoveDownButton"));
    PrepareList(m_available);
    PrepareList(m_visible);
    if (m_add) m_add->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnAdd));
    if (m_remove) m_remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnRemove));
    if (m_moveUp) m_moveUp->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnMoveUp));
    if (m_moveDown) m_moveDown->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnMoveDown));
    for (CVxlListView* list : {m_available, m_visible}) {
        if (!list) continue;
        list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnSelectionChanged));
    }
    // Activating a row does the same as the button beside it, and it can reach Add or Remove
    // whatever state that button is in.
    if (m_available) m_available->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnAdd));
    if (m_visible) m_visible->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenOptionsDialog::OnRemove));
}

// Numbers the columns from 0 in three groups: choosable and visible, choosable and hidden, then
// those not choosable. Within a group the former sequence is kept. With hidden B at 2, visible A
// at 5 and visible C at 7, the result is A 0, C 1, B 2.
void CDataFileOpenOptionsDialog::Renumber(CLogFileColumns& columns)
{
    columns.SortByOrder();
    // Orders are given from a snapshot, so numbering one group does not move
    // the members of the next.
    std::vector<CLogFileColumn*> snapshot;
    for (const auto& column : columns) snapshot.push_back(column.get());
    int next = 0;
    for (CLogFileColumn* column : snapshot)
        if (column->IsChoosable() && column->IsVisible()) column->SetOrder(next++);
    for (CLogFileColumn* column : snapshot)
        if (column->IsChoosable() && !column->IsVisible()) column->SetOrder(next++);
    for (CLogFileColumn* column : snapshot)
        if (!column->IsChoosable()) column->SetOrder(next++);
    // The new numbers do not move anything by themselves; this sort brings the container in line
    // with them for FillVisible and Move.
    columns.SortByOrder();
}

bool CDataFileOpenOptionsDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // The image goes in before the rows that refer to it, and needs a list whose window already
    // exists. If the bitmap cannot be loaded, the lists are filled all the same.
    if (m_visible && m_visible->GetHwnd()) {
        const LPCWSTR name = MAKEINTRESOURCEW(IDB_OPENFILE_FIXED_COLUMN);
        const HINSTANCE module = CResourceModules::Instance().FindResourceModule(name, RT_BITMAP);
        platform::Bitmap bitmap;
        if (bitmap.LoadImage(module, IDB_OPENFILE_FIXED_COLUMN, 0)) m_visible->AddImage(bitmap, CVxlListView::kSmallImages);
    }
    FillAvailable();
    FillVisible();
    UpdateButtons();
    return false;
}

// Returns the pointer that the fill methods stored with the row, or null without a selection. The
// column still belongs to m_columns. Sorting moves the owning pointers and not the columns, so the
// result stays valid across Renumber.
CLogFileColumn* CDataFileOpenOptionsDialog::SelectedColumn(CVxlListView* list)
{
    const int index = SelectedIndex(list);
    if (index < 0) return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    list->GetItem(&item);
    return reinterpret_cast<CLogFileColumn*>(item.lParam);
}

// Gives -1 for a missing list, a list without a window and a list without a selection, so callers
// need one test for all three.
int CDataFileOpenOptionsDialog::SelectedIndex(CVxlListView* list)
{
    return list && list->GetHwnd() ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Selects the row nearest to the index. After the last of five rows is removed, index 4 is clamped
// to 3. The list must not be null here; an empty list is left alone.
void CDataFileOpenOptionsDialog::Select(CVxlListView* list, int index)
{
    const int count = list->GetItemCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    list->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Refills the list of hidden columns, sorted by name since their order has no meaning to the user.
// The selection is kept by row number and not by column: once row 2 has been added to the other
// list, the column that followed it becomes selected.
void CDataFileOpenOptionsDialog::FillAvailable()
{
    if (!m_available || !m_available->GetHwnd()) return;
    const int previous = SelectedIndex(m_available);
    std::vector<CLogFileColumn*> shown;
    for (const auto& column : m_columns)
        if (column->IsChoosable() && !column->IsVisible() && !column->IsFixed()) shown.push_back(column.get());
    std::stable_sort(shown.begin(), shown.end(),
                     [](CLogFileColumn* a, CLogFileColumn* b) { return a->GetName().compare(b->GetName()) < 0; });
    m_available->DeleteAllItems();
    int row = 0;
    for (CLogFileColumn* column : shown) {
        // The list item wants a writable buffer, so the name is copied; the copy has to live until
        // InsertItem returns.
        tstring name = column->GetName();
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row++;
        item.pszText = name.data();
        item.lParam = reinterpret_cast<LPARAM>(column);
        m_available->InsertItem(&item);
    }
    // On the first fill nothing was selected, so the dialog opens without a selection.
    if (previous >= 0) Select(m_available, previous);
}

void CDataFileOpenOptionsDialog::FillVisible()
{
    if (!m_visible || !m_visible->GetHwnd()) return;
    // Read before the rows are deleted, as the selection goes with them.
    const int previous = SelectedIndex(m_visible);
    m_visible->DeleteAllItems();
    int row = 0;
    for (const auto& column : m_columns) {   // kept sorted by order
        // This is the exact opposite of the test in FillAvailable for choosable columns, so each
        // of them appears in one list and not in both. A fixed column is listed here even if its
        // visible flag is off.
        if (!column->IsChoosable() || !(column->IsVisible() || column->IsFixed())) continue;
        tstring name = column->GetName();
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = row++;
        item.pszText = name.data();
        item.lParam = reinterpret_cast<LPARAM>(column.get());
        item.iImage = column->IsFixed() ? kFixedImage : I_IMAGENONE;
        m_visible->InsertItem(&item);
    }
    if (previous >= 0) Select(m_visible, previous);
}

void CDataFileOpenOptionsDialog::UpdateButtons()
{
    const int visible = SelectedIndex(m_visible);
    const int count = m_visible && m_visible->GetHwnd() ? m_visible->GetItemCount() : 0;
    CLogFileColumn* column = SelectedColumn(m_visible);
    if (m_moveUp) m_moveUp->SetEnabled(visible > 0);
    // The last row cannot go down: with 4 rows, row 3 fails the test 3 < 3. Without a selection
    // the index is -1 and both move buttons are off.
    if (m_moveDown) m_moveDown->SetEnabled(visible >= 0 && visible < count - 1);
    if (m_add) m_add->SetEnabled(SelectedIndex(m_available) >= 0);
    if (m_remove) m_remove->SetEnabled(column && !column->IsFixed());
}

void CDataFileOpenOptionsDialog::Add()
{
    CLogFileColumn* column = SelectedColumn(m_available);
    if (!column) return;
    column->SetVisible(true);
    Renumber(m_columns);
    FillAvailable();
    FillVisible();
    // Hidden columns were numbered after the visible ones, so Renumber puts the new one behind
    // those already shown. The selection therefore goes to the end of the list.
    if (m_visible->GetItemCount() > 0) Select(m_visible, m_visible->GetItemCount() - 1);
    UpdateButtons();
}

void CDataFileOpenOptionsDialog::Remove()
{
    CLogFileColumn* column = SelectedColumn(m_visible);
    // Fixed columns are refused here as well as by the disabled button, because activating a row
    // calls this method directly.
    if (!column || column->IsFixed()) return;
    column->SetVisible(false);
    Renumber(m_columns);
    FillAvailable();
    FillVisible();
    UpdateButtons();
}

// Moves the selected column one place by swapping its order with the nearest choosable, visible
// column in that direction; step is -1 for up and 1 for down. With A 0, B 1, C 2, moving C up
// gives C 1 and B 2. A swap keeps the numbers distinct and without gaps, so Renumber is not
// needed.
void CDataFileOpenOptionsDialog::Move(int step)
{
    CLogFileColumn* column = SelectedColumn(m_visible);
    if (!column) return;
    const int index = SelectedIndex(m_visible);
    std::vector<CLogFileColumn*> order;
    for (const auto& each : m_columns) order.push_back(each.get());
    auto at = std::find(order.begin(), order.end(), column);
    if (at == order.end()) return;
    CLogFileColumn* neighbour = nullptr;
    if (step < 0) {
        // The iterator is tested before it is decremented, so a column at the very front ends the
        // search without a neighbour.
        for (auto it = at; it != order.begin();) {
            --it;
            if ((*it)->IsChoosable() && (*it)->IsVisible()) {
                neighbour = *it;
                break;
            }
        }
    } else {
        for (auto it = at + 1; it != order.end(); ++it) {
            if ((*it)->IsChoosable() && (*it)->IsVisible()) {
                neighbour = *it;
                break;
            }
        }
    }
    // At the end of the visible columns there is nothing to swap with, and the orders stay as they
    // are.
    if (!neighbour) return;
    const int swapped = neighbour->GetOrder();
    neighbour->SetOrder(column->GetOrder());
    column->SetOrder(swapped);
    m_columns.SortByOrder();
    FillVisible();
    // FillVisible has just restored the old row number, which now holds the neighbour; this makes
    // the selection follow the moved column.
    Select(m_visible, index + step);
    UpdateButtons();
}

void CDataFileOpenOptionsDialog::MoveUp()
{
    Move(-1);
}

void CDataFileOpenOptionsDialog::MoveDown()
{
    Move(1);
}

int CDataFileOpenOptionsDialog::OnAdd(INT_PTR, INT_PTR, INT_PTR)
{
    Add();
    return 0;
}

int CDataFileOpenOptionsDialog::OnRemove(INT_PTR, INT_PTR, INT_PTR)
{
    Remove();
    return 0;
}

int CDataFileOpenOptionsDialog::OnMoveUp(INT_PTR, INT_PTR, INT_PTR)
{
    MoveUp();
    return 0;
}

int CDataFileOpenOptionsDialog::OnMoveDown(INT_PTR, INT_PTR, INT_PTR)
{
    MoveDown();
    return 0;
}

// Item changes can also arrive while a list is being refilled. UpdateButtons only reads the lists,
// so it does not start another fill.
int CDataFileOpenOptionsDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}
