/*
 * Edits the list of margins and colours of a section time report's consistency generator, with a
 * list page and a modal dialog for a single band. OnInitPage copies the bands into m_bands, the
 * buttons change only that copy, and ApplyChanges hands it back to the generator. After each
 * change the list is rebuilt by Refresh and the buttons are set by UpdateEnabling. A row's
 * position in the list is also its index in m_bands, and selection, editing and the drawing of the
 * colour swatches all rely on that.
 */
#include "reports/pages/TimeRptColorBandsPP.h"

#include <algorithm>
#include <cmath>

#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "display/editors/SwatchCell.h"
#include "platform/gdi/Brush.h"
#include "reports/ReportControl.h"
#include "reports/SectionTimesReportGen.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"
#include "ui/controls/VxlStatic.h"

namespace {
constexpr UINT kIdsBandsTab = 6161;
constexpr UINT kIdsValueColumn = 12510;
constexpr UINT kIdsColourColumn = 12511;
constexpr UINT kIdsValueFormat = 12512;
constexpr UINT kIdsBandDialogTitle = 12520;
constexpr int kColourColumn = 1;
constexpr int kColourColumnWidth = 60;
constexpr int kSwatchSize = 12;
constexpr int kValueDecimals = 1;
constexpr float kMaximumPercent = 100.0f;
// Margins are kept in tenths of a per cent.
constexpr double kTenthsPerPercent = 10.0;
// The margin is 20 tenths, so a new band is offered at 2.0 per cent.
constexpr CReportSumGenRowNearMin::Band kNewBand{20, RGB(0, 200, 0)};
const wchar_t kCellPlaceholder[] = L"";

} // namespace

// The dialog holds a reference to the caller's band, which must stay in place until the dialog is
// gone. Both controls are used without a null test, so the layout has to provide them.
CTimeRptColorBandDlg::CTimeRptColorBandDlg(Band& band)
    : CVxlLayoutDialog<CVxlOkCancelDialog>(L"reportprops_time_colbanddlg.ui"), m_band(band),
      m_value(LayoutControl<CVxlFloatSpinEdit>(FindControl("ValueEdit"), GetContentPanel())),
      m_color(LayoutControl<CVxlColor>(FindControl("ColorEdit"), GetContentPanel()))
{
    m_label.Assign(kIdsBandDialogTitle);
}

bool CTimeRptColorBandDlg::OnInitDialog()
{
    const bool result = CVxlLayoutDialog<CVxlOkCancelDialog>::OnInitDialog();
    m_value->SetDecimalPlaces(kValueDecimals);
    m_value->SetRange(0.0f, kMaximumPercent);
    // Turns tenths into per cent for display: a margin of 25 shows as 2.5.
    m_value->SetValue(static_cast<float>(m_band.margin / kTenthsPerPercent));
    m_color->m_color = m_band.color;
    return result;
}

bool CTimeRptColorBandDlg::ValidateChanges()
{
    if (!CVxlLayoutDialog<CVxlOkCancelDialog>::ValidateChanges()) return false;
    tstring message;
    // On bad text the control supplies the message, and the focus goes back to the field so that
    // the user can correct it.
    if (m_value->ValidateText(message)) return true;
    ::MessageBoxW(m_hWnd, message.c_str(), GetLabel(), MB_OK | MB_ICONWARNING);
    m_value->SetFocus();
    return false;
}

void CTimeRptColorBandDlg::ApplyChanges()
{
    CVxlLayoutDialog<CVxlOkCancelDialog>::ApplyChanges();
    try {
        // Rounding matters because many tenths have no exact binary form. As a float, 2.3 is
        // slightly too small, and times 10 it gives about 22.9999995, which a plain cast would cut
        // to 22 instead of 23.
        m_band.margin = static_cast<int>(std::lround(m_value->GetValue() * kTenthsPerPercent));
    } catch (const tstring::bad_format_exception&) {
        // Validation refused such a text before OK got here.
    }
    // Also reached after the exception above, in which case the margin keeps its old value and the
    // colour is still stored.
    m_band.color = m_color->m_color.GetValue();
}

// m_rows is built from m_list, so the class has to declare m_list first: members are initialised
// in the order of their declaration.
CTimeRptColorBandsPP::CTimeRptColorBandsPP(CReportControl* control)
    : CVxlPagedDialogLayoutPage(L"reportprops_time_colbands.ui"), m_control(control),
      m_enabled(FindPageControl<CVxlCheckBox>(this, "BandsChkBox")), m_bandsLabel(FindPageControl<CVxlStatic>(this, "BandsLabel")),
      m_list(FindPageControl<CVxlListView>(this, "BandsLV")), m_rows(m_list), m_add(FindPageControl<CVxlButton>(this, "AddButton")),
      m_remove(FindPageControl<CVxlButton>(this, "RemoveButton")), m_edit(FindPageControl<CVxlButton>(this, "EditButton"))
{
    m_label.Assign(kIdsBandsTab);
    WhenClicked(m_enabled, this, &CTimeRptColorBandsPP::UpdateEnabling);
    WhenClicked(m_add, this, &CTimeRptColorBandsPP::AddBand);
    WhenClicked(m_remove, this, &CTimeRptColorBandsPP::RemoveSelected);
    WhenClicked(m_edit, this, &CTimeRptColorBandsPP::EditSelected);
    if (!m_list) return;
    m_list->m_showColumns.Assign(true);
    // The value column has no width of its own but a stretch of 1, so it takes the space that the
    // colour column's fixed 60 leaves over.
    auto value = std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsValueColumn), CVxlListViewColumn::kFixed, 0);
    value->SetStretch(1);
    m_list->GetColumns()->AddColumn(std::move(value));
    m_list->GetColumns()->AddColumn(
        std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsColourColumn), CVxlListViewColumn::kFixed, kColourColumnWidth));
    m_list->SetDefaultButton(m_edit);
    m_list->SetDeleteButton(m_remove);
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CTimeRptColorBandsPP::OnSelectionChanged));
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CTimeRptColorBandsPP::OnDoubleClick));
    m_list->SubItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CTimeRptColorBandsPP::OnDrawCell));
}

CTimeRptColorBandsPP::~CTimeRptColorBandsPP() = default;

// Looked up anew on each call and not kept, so the page follows a control that gets another
// generator. The result is null if there is no generator or it is not one for section times.
CReportSumGenRowNearMin* CTimeRptColorBandsPP::Generator() const
{
    IReportGenerator* generator = m_control->GetGenerator();
    CSectionTimesReportGen* sections = generator ? generator->AsSectionTimesReportGen() : nullptr;
    return sections ? sections->GetConsistencyGen() : nullptr;
}

void CTimeRptColorBandsPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    if (CReportSumGenRowNearMin* generator = Generator()) {
        if (m_enabled) m_enabled->SetCheck(generator->IsEnabled());
        m_bands = generator->GetBands();
    }
    Refresh();
    UpdateEnabling();
}

void CTimeRptColorBandsPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    CReportSumGenRowNearMin* generator = Generator();
    if (!generator) return;
    if (m_enabled) generator->SetEnabled(m_enabled->GetCheck());
    // The bands are stored whether or not the box is checked, so switching the colouring off does
    // not lose them.
    generator->SetBands(m_bands);
}

int CTimeRptColorBandsPP::GetSelectedIndex() const
{
    return m_rows.GetSelectedIndex();
}

void CTimeRptColorBandsPP::Refresh()
{
    if (!m_list) return;
    // Has to be read before Clear, which takes the selected row away.
    const int selected = GetSelectedIndex();
    m_rows.Clear();
    for (size_t index = 0; index < m_bands.size(); ++index) {
        const tstring text = FormatResourceString(kIdsValueFormat, m_bands[index].margin / kTenthsPerPercent);
        // The item carries the band's index cast to a pointer; it is a number and must not be
        // dereferenced.
        auto row = std::make_unique<CVxlListViewItem>(text, -1, reinterpret_cast<void*>(index), false);
        row->SetText(kCellPlaceholder, kColourColumn);
        m_rows.Add(std::move(row));
    }
    m_rows.Show();
    m_list->GetColumns()->FitColumns();
    // Restores the position, not the band, so after a sort another band may be selected there. If
    // the last of three rows is removed, position 2 becomes min(2, 1) = 1, the new last row.
    if (selected >= 0) m_rows.Select(std::min(selected, m_rows.GetCount() - 1));
}

void CTimeRptColorBandsPP::UpdateEnabling()
{
    const bool on = m_enabled && m_enabled->GetCheck();
    const int selected = GetSelectedIndex();
    // No selection gives a negative index, which leaves Remove and Edit disabled.
    const bool valid = selected >= 0 && selected < static_cast<int>(m_bands.size());
    if (m_bandsLabel) m_bandsLabel->SetEnabled(on);
    if (m_list) {
        m_list->SetEnabled(on);
        m_list->Invalidate(false);
    }
    if (m_add) m_add->SetEnabled(on);
    if (m_remove) m_remove->SetEnabled(on && valid);
    if (m_edit) m_edit->SetEnabled(on && valid);
}

void CTimeRptColorBandsPP::SortBands()
{
    // The sort is stable, so bands with equal margins keep their order. As AddBand appends first,
    // a new band with margin 20 ends up behind an existing one with 20.
    std::stable_sort(m_bands.begin(), m_bands.end(), [](const Band& a, const Band& b) { return a.margin < b.margin; });
}

// The dialog writes its result straight into the band in ApplyChanges; the return value tells the
// caller whether it was closed with OK.
bool CTimeRptColorBandsPP::EditBand(Band& band)
{
    CTimeRptColorBandDlg dialog(band);
    return dialog.DoModal(GetHwnd()) == IDOK;
}

void CTimeRptColorBandsPP::AddBand()
{
    // A local copy is edited, so m_bands gains nothing if the dialog is cancelled.
    Band band = kNewBand;
    if (!EditBand(band)) return;
    m_bands.push_back(band);
    SortBands();
    Refresh();
    UpdateEnabling();
}

void CTimeRptColorBandsPP::RemoveSelected()
{
    const int selected = GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_bands.size())) return;
    m_bands.erase(m_bands.begin() + selected);
    Refresh();
    UpdateEnabling();
}

void CTimeRptColorBandsPP::EditSelected()
{
    const int selected = GetSelectedIndex();
    // Needed although the Edit button is disabled without a selection, because a double click
    // calls this method directly.
    if (selected < 0 || selected >= static_cast<int>(m_bands.size())) return;
    // The dialog refers to the vector's own element while it is open, so m_bands must not grow,
    // shrink or be sorted until it returns.
    if (!EditBand(m_bands[selected])) return;
    SortBands();
    Refresh();
    UpdateEnabling();
}

int CTimeRptColorBandsPP::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateEnabling();
    return 0;
}

int CTimeRptColorBandsPP::OnDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    EditSelected();
    return 0;
}

// Paints the colour column only. Other columns, and rows with no band behind them, are left to the
// list's default drawing, while CDRF_SKIPDEFAULT keeps the list from drawing over the finished
// swatch.
int CTimeRptColorBandsPP::OnDrawCell(INT_PTR, INT_PTR, INT_PTR record)
{
    const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(record);
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    if (draw->iSubItem != kColourColumn || row < 0 || row >= static_cast<int>(m_bands.size())) return CDRF_DODEFAULT;
    HWND list = draw->nmcd.hdr.hwndFrom;
    RECT cell{};
    ListView_GetSubItemRect(list, row, kColourColumn, LVIR_BOUNDS, &cell);
    // The whole cell is filled first, since skipping the default drawing also skips the cell's
    // background.
    platform::Brush background(::CreateSolidBrush(SwatchCellBackground(list, row)));
    ::FillRect(draw->nmcd.hdc, &cell, background);
    // Centred across but not down: in a cell from 100 to 160 the swatch runs from 100 + 48 / 2 =
    // 124 to 136, and its top stays one pixel below the cell's.
    const int left = cell.left + (cell.right - cell.left - kSwatchSize) / 2;
    RECT swatch{left, cell.top + 1, left + kSwatchSize, cell.top + 1 + kSwatchSize};
    platform::Brush fill(::CreateSolidBrush(m_bands[row].color));
    ::FillRect(draw->nmcd.hdc, &swatch, fill);
    ::FrameRect(draw->nmcd.hdc, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return CDRF_SKIPDEFAULT;
}
