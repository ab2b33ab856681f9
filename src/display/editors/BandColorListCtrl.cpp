/*
 * Shows the bands of a group as rows with a check mark for visibility, a range text and a colour
 * swatch. Rows run from the last band to the first, and each row carries its band's index as item
 * data, which BandOfRow reads back. Refresh rebuilds the rows from the group, while a changed
 * check mark goes the other way through OnChecked and ControlsToGroup. m_updating blocks that
 * second path during a rebuild. The list view works on m_rows through a pointer, so the two must
 * be changed together.
 */
#include "display/editors/BandColorListCtrl.h"

#include "EditorResources.h"
#include "display/bands/ColorBand.h"
#include "display/editors/SwatchCell.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"

namespace {

constexpr int kColorColumn = 1;
constexpr int kRangeColumnWidth = 40;
constexpr int kColorColumnWidth = 50;
// The plus and minus keys of the number pad and of the main keyboard.
constexpr INT_PTR kPadPlus = VK_ADD;
constexpr INT_PTR kPadMinus = VK_SUBTRACT;
constexpr INT_PTR kPlus = VK_OEM_PLUS;
constexpr INT_PTR kMinus = VK_OEM_MINUS;
// Only fills the colour column's text; OnDrawCell has PaintSwatchCell draw that cell.
const wchar_t kSwatchPlaceholder[] = L"??";

} // namespace

CBandColorListCtrl::CBandColorListCtrl() : m_list(new CVxlListView)
{
    m_list->m_alignX.Assign(3);
    m_list->m_alignY.Assign(3);
    m_list->m_stretchX.Assign(1);
    m_list->m_stretchY.Assign(1);
    m_list->m_defaultCX.Assign(200);
    m_list->m_defaultCY.Assign(140);
    m_list->m_showColumns.Assign(true);
    m_list->m_checkBoxes.Assign(true);
    m_list->m_singleSelection.Assign(true);
    m_list->m_showSelectionAlways.Assign(true);
    auto range = std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_BAND_RANGE_COLUMN), CVxlListViewColumn::kFixed,
                                                      kRangeColumnWidth);
    range->SetStretch(1);
    m_list->GetColumns()->AddColumn(std::move(range));
    m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_BAND_COLOR_COLUMN),
                                                                         CVxlListViewColumn::kFixed, kColorColumnWidth));
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CBandColorListCtrl::OnSelectionChanged));
    m_list->ItemCheckedEvent.AppendHandler(MakeEventHandler(this, &CBandColorListCtrl::OnChecked));
    m_list->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CBandColorListCtrl::OnActivated));
    m_list->KeyDownEvent.AppendHandler(MakeEventHandler(this, &CBandColorListCtrl::OnKeyDown));
    m_list->SubItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CBandColorListCtrl::OnDrawCell));
    AddChild(m_list);
    SetFocusChild(m_list);
}

CBandColorListCtrl::~CBandColorListCtrl()
{
    DeleteRows();
}

// The list must let go of m_rows before the rows are destroyed, or it would be left pointing at
// deleted items.
void CBandColorListCtrl::DeleteRows()
{
    m_list->SetItems(nullptr);
    m_rows.clear();
}

void CBandColorListCtrl::SetBandGroup(CColorBandGroup* group)
{
    // Setting the same group again does nothing, so call Refresh after changing the bands inside
    // it.
    if (group == m_group) return;
    m_group = group;
    Refresh();
    if (!m_rows.empty() && m_list->GetHwnd()) {
        m_list->SelectItem(0);
        m_list->EnsureVisible(0, false);
    }
}

void CBandColorListCtrl::SetPrecision(int decimals)
{
    if (decimals == m_precision) return;
    m_precision = decimals;
    Refresh();
}

// Returns a row, not a band index, and -1 when nothing is selected or the list has no window yet.
int CBandColorListCtrl::GetSelectedIndex() const
{
    return m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Turns a row into a band index, or -1 for a row outside the list. With 3 bands, rows 0, 1 and 2
// give bands 2, 1 and 0.
int CBandColorListCtrl::BandOfRow(int row) const
{
    if (!m_group || row < 0 || row >= static_cast<int>(m_rows.size())) return -1;
    return static_cast<int>(reinterpret_cast<INT_PTR>(m_rows[row]->GetData()));
}

void CBandColorListCtrl::OnInitControls()
{
    Refresh();
}

void CBandColorListCtrl::Refresh()
{
    if (!IsCreated()) return;
    {
        Updating updating(m_updating);
        GroupToControls();
    }
    FireModified();
}

void CBandColorListCtrl::GroupToControls()
{
    // The selection is read before the rows go, because rebuilding the list loses it. It is kept
    // by row number, not by band.
    const int selected = GetSelectedIndex();
    DeleteRows();
    const int n = m_group ? m_group->GetBandCount() : 0;
    // Counting down puts the highest band in the top row.
    for (int band = n - 1; band >= 0; --band) {
        const CColorBand* shown = m_group->GetBand(band);
        tstring range;
        shown->FormatRange(range, m_precision);
        auto row = std::make_unique<CVxlListViewItem>(range, -1, reinterpret_cast<void*>(static_cast<INT_PTR>(band)),
                                                      shown->GetVisible());
        row->SetText(kSwatchPlaceholder, kColorColumn);
        m_rows.push_back(std::move(row));
    }
    m_list->SetItems(&m_rows);
    m_list->GetColumns()->FitColumns();
    if (selected >= 0 && !m_rows.empty()) {
        // If the old row is gone, the last one is taken: row 4 with 3 rows left becomes row 2.
        const int row = selected < static_cast<int>(m_rows.size()) ? selected : static_cast<int>(m_rows.size()) - 1;
        m_list->SelectItem(row);
        m_list->EnsureVisible(row, false);
    }
}

void CBandColorListCtrl::ControlsToGroup()
{
    if (m_updating || !m_group) return;
    // Bands without a row (the group grew since the rows were made) keep
    // their visibility.
    std::vector<bool> visible;
    // Starts from the present state of every band, then overwrites the entries that have a row.
    for (int band = 0; band < m_group->GetBandCount(); ++band) visible.push_back(m_group->GetBand(band)->GetVisible());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const int band = BandOfRow(static_cast<int>(row));
        // The group may also have shrunk since the rows were made, so a stored index can lie past
        // its end and is skipped.
        if (band >= 0 && band < static_cast<int>(visible.size())) visible[band] = m_rows[row]->IsChecked();
    }
    m_group->SetBandVisibilities(visible);
}

void CBandColorListCtrl::FireModified()
{
    Modified.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CBandColorListCtrl::Activate(int row)
{
    const int band = BandOfRow(row);
    // The event carries the band index, so receivers need no knowledge of the reversed row order.
    if (band >= 0) BandActivated.Fire(reinterpret_cast<INT_PTR>(this), 0, band);
}

void CBandColorListCtrl::SetRowCheck(int row, bool checked)
{
    // A row of -1, which GetSelectedIndex gives without a selection, ends here. So does a row
    // already in the wanted state, which spares a needless Modified.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[row]->IsChecked() == checked) return;
    m_rows[row]->SetChecked(checked);
    m_list->Update(row);
    // Called directly so that a change made by key reaches the group and fires Modified just as a
    // click on the check box does.
    OnChecked(0, row, 0);
}

int CBandColorListCtrl::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_updating) FireModified();
    return 0;
}

int CBandColorListCtrl::OnChecked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_updating) return 0;
    ControlsToGroup();
    // The swatch depends on visibility too, so the cells need repainting after the group has
    // changed.
    m_list->Invalidate(false);
    FireModified();
    return 0;
}

int CBandColorListCtrl::OnActivated(INT_PTR, INT_PTR, INT_PTR row)
{
    Activate(static_cast<int>(row));
    return 0;
}

int CBandColorListCtrl::OnKeyDown(INT_PTR, INT_PTR key, INT_PTR)
{
    // Without check boxes none of the keys below act here, Return and Delete included.
    if (!m_list->m_checkBoxes.GetValue()) return 0;
    const int row = GetSelectedIndex();
    switch (key) {
    case VK_RETURN:
        Activate(row);
        break;
    case kPadPlus:
    case kPlus:
        SetRowCheck(row, true);
        break;
    case kPadMinus:
    case kMinus:
        SetRowCheck(row, false);
        break;
    case VK_DELETE:
        // Delete goes through the button's click, so key and button share one handler; with no
        // handler attached the key does nothing.
        if (m_deleteButton && m_deleteButton->HasClickHandlers()) m_deleteButton->Click(0, 0);
        break;
    default:
        // Space toggles the check mark in the list itself.
        break;
    }
    return 0;
}

int CBandColorListCtrl::OnDrawCell(INT_PTR, INT_PTR, INT_PTR record)
{
    const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(record);
    if (draw->iSubItem != kColorColumn) return CDRF_DODEFAULT;
    // For a list view's item drawing, dwItemSpec holds the row number.
    const int band = BandOfRow(static_cast<int>(draw->nmcd.dwItemSpec));
    const CColorBand* shown = m_group ? m_group->GetBand(band) : nullptr;
    // A hidden band is drawn without a colour, so the swatch shows visibility as well.
    if (!shown || !shown->GetVisible()) return static_cast<int>(PaintSwatchCell(*draw, nullptr));
    const COLORREF color = m_list->IsWindowEnabled() ? shown->GetColor() : ::GetSysColor(COLOR_GRAYTEXT);
    return static_cast<int>(PaintSwatchCell(*draw, &color));
}
