/*
 * Provides the list pages and the two-page dialog on which the track editors are built. The base
 * page connects the buttons and the list to OnInsert, OnRemove and OnEdit and offers BeginFill,
 * AddRow and EndFill for filling; the range and marker pages supply the rows. After a change a
 * page calls RefreshAndNotify, which refills its own list and tells the dialog's pages, whose
 * OnOtherPageChanged then runs. The pages hold plain pointers in row order to objects they don't
 * own, so these have to be dropped before the objects are replaced.
 */
#include "analysis/editors/EditorPages.h"

#include <commctrl.h>

#include "../res/EditorStrings.h"
#include "analysis/editors/MarkerEditDialogs.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "core/ResourceModules.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

namespace {

constexpr int kFirstColumnWidth = 120;
// "Cl&ose" of the framework's own strings.
constexpr int kCloseLabel = 14;
// The pages' notification that the beacons changed.
constexpr INT_PTR kBeaconsChanged = 1;
// A marker's position edited, as its group tells its observers.
constexpr DWORD kPositionEdited = 0x400;

}  // namespace

// Gives null without a session and also when its profile is of another kind, so callers need a
// single test.
CDelvarTrackProfile* TrackProfileOf(CDelvarSession* session)
{
    return session ? dynamic_cast<CDelvarTrackProfile*>(session->GetProfile()) : nullptr;
}

// Gives null when there is no profile or it has no first range.
CDataLayer* FirstRangeLayer(CDelvarTrackProfile* profile)
{
    CRange* first = profile ? profile->GetFirstRange() : nullptr;
    return first ? first->GetDataLayer() : nullptr;
}

// The list pages carry out their edits at once, so the dialog is left with one button that just
// closes it.
void MakeCloseOnly(CVxlOkCancelDialog& dialog)
{
    if (CVxlButton* ok = dialog.GetOkButton()) ok->m_label = kCloseLabel;
    if (CVxlButton* cancel = dialog.GetCancelButton()) cancel->SetVisible(false);
}

// Connects the controls the layout has; a button that is missing is skipped. The derived class
// fills the list later, in OnInitPage, once there is a window.
CLapEditorPage::CLapEditorPage(const wchar_t* layoutName, int labelId, CLapEdits* edits, const char* listName)
    : CVxlPagedDialogLayoutPage(layoutName), m_edits(edits)
{
    SetLabel(LoadResourceString(labelId).c_str());
    m_list = dynamic_cast<CVxlListView*>(FindControl(listName));
    CVxlButton* insert = GetButton("InsertButton");
    CVxlButton* remove = GetButton("RemoveButton");
    CVxlButton* edit = GetButton("EditButton");
    if (insert) insert->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnInsertClicked));
    if (remove) remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnRemoveClicked));
    if (edit) edit->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnEditClicked));
    if (m_list) {
        m_list->SetDefaultButton(edit);
        m_list->SetDeleteButton(remove);
        // A double click takes the same path as the Edit button. That path goes by the selected
        // row, so a click that leaves no row selected edits nothing.
        m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnEditClicked));
        m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnSelectionChanged));
        m_list->ItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnItemPrePaint));
    }
}

CVxlButton* CLapEditorPage::GetButton(const char* name)
{
    return dynamic_cast<CVxlButton*>(FindControl(name));
}

void CLapEditorPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    // The key below the list explains its trusted tick.
    if (auto* key = dynamic_cast<CVxlImage*>(FindControl("TrustedImg")))
        key->LoadFromResource(CResourceModules::Instance().FindResourceModule(MAKEINTRESOURCEW(IDB_TRUSTED_KEY), RT_BITMAP),
                              IDB_TRUSTED_KEY);
    // The list can't be filled before this point, because BeginFill refuses a list without a
    // window.
    FillList();
    if (m_list && m_list->GetHwnd()) ::SetFocus(m_list->GetHwnd());
}

// The notice about changed beacons ends here; other codes go on to the base class.
void CLapEditorPage::OnDialogNotify(INT_PTR code, INT_PTR object)
{
    if (code == kBeaconsChanged) {
        OnOtherPageChanged();
        return;
    }
    CVxlPagedDialogLayoutPage::OnDialogNotify(code, object);
}

// Searching from -1 starts at the top and finds the first selected row. The result is -1 when
// nothing is selected or the list has no window, and GetRange and GetMarker turn that into null.
int CLapEditorPage::GetSelectedRow() const
{
    return m_list && m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// To be called after the data has changed. This page's list is refilled first, then the notice
// goes out so that the other page can follow.
void CLapEditorPage::RefreshAndNotify()
{
    FillList();
    if (IVxlPagedDialog* dialog = GetDialog()) dialog->NotifyPages(this, kBeaconsChanged, 0);
}

void CLapEditorPage::UpdateButtons()
{
    const int row = GetSelectedRow();
    const bool selected = m_list && row >= 0 && row < m_list->GetItemCount();
    if (CVxlButton* remove = GetButton("RemoveButton")) remove->SetEnabled(selected);
    if (CVxlButton* edit = GetButton("EditButton")) edit->SetEnabled(selected);
}

// Readies the list for new rows and returns false when it has no window. After true the caller
// must finish with EndFill, since redrawing stays off until then. Each pair holds a title id and a
// width: 120 makes a fixed column, 0 one fitted to its header.
bool CLapEditorPage::BeginFill(const std::vector<std::pair<int, int>>& columns)
{
    if (!m_list || !m_list->GetHwnd()) return false;
    CVxlListViewColumns* list = m_list->GetColumns();
    // The columns are made on the first fill and kept for later ones, so titles passed afterwards
    // have no effect.
    if (list->GetCount() == 0) {
        list->BeginUpdate();
        for (const auto& [titleId, width] : columns) {
            auto column = std::make_unique<CVxlListViewColumn>(LoadResourceString(titleId),
                                                               width > 0 ? CVxlListViewColumn::kFixed : CVxlListViewColumn::kFitHeader,
                                                               width);
            column->SetStretch(1);
            list->AddColumn(std::move(column));
        }
        list->EndUpdate();
        m_list->UpdateColumns();
    }
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    return true;
}

// Appends a row at the end, which keeps row n in step with entry n of the page's pointer list. The
// first text belongs to the item itself and the others to its subitems.
void CLapEditorPage::AddRow(const std::vector<tstring>& texts, int image)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = m_list->GetItemCount();
    // The structure wants a writable pointer, but an insertion only reads the text.
    item.pszText = const_cast<wchar_t*>(texts.empty() ? L"" : texts[0].c_str());
    item.iImage = image;
    const int row = m_list->InsertItem(&item);
    // A failed insertion returns a negative row, and the remaining texts are then skipped.
    for (size_t i = 1; row >= 0 && i < texts.size(); ++i) m_list->SetItemText(row, static_cast<int>(i), texts[i].c_str());
}

// Selects the first row, so the selection from before the refill is not kept. The columns are
// fitted after the rows are in, because their width depends on the contents.
void CLapEditorPage::EndFill()
{
    if (m_list->GetItemCount() > 0) m_list->SelectItem(0);
    m_list->SetRedraw(true);
    m_list->GetColumns()->FitColumns();
    ::InvalidateRect(m_list->GetHwnd(), nullptr, TRUE);
    // Needed for an empty list too, where no row gets selected and both buttons must be disabled.
    UpdateButtons();
}

int CLapEditorPage::Ask(int textId, UINT flags)
{
    return AskText(LoadResourceString(textId), flags);
}

int CLapEditorPage::AskText(const tstring& text, UINT flags)
{
    return ::MessageBoxW(m_hWnd, text.c_str(), GetLabel(), flags);
}

int CLapEditorPage::OnInsertClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnInsert();
    return 0;
}

int CLapEditorPage::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnRemove();
    return 0;
}

int CLapEditorPage::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnEdit();
    return 0;
}

// Draws rows in the system's grey text colour when the derived page says so. CDRF_NEWFONT tells
// the list view to take up the changed colour; with the default answer it may be ignored.
int CLapEditorPage::OnItemPrePaint(INT_PTR, INT_PTR, INT_PTR record)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(record);
    if (!IsRowGrey(static_cast<int>(draw->nmcd.dwItemSpec))) return CDRF_DODEFAULT;
    draw->clrText = ::GetSysColor(COLOR_GRAYTEXT);
    return CDRF_NEWFONT;
}

int CLapEditorPage::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

// ---------------------------------------------------------------- ranges

CRangeListPage::CRangeListPage(const wchar_t* layoutName, const char* listName, int labelId, CLapEdits* edits,
                               const int (&columnIds)[5])
    : CLapEditorPage(layoutName, labelId, edits, listName)
{
    for (int i = 0; i < 5; ++i) m_columnIds[i] = columnIds[i];
}

// Answers null for -1 and for any row once the pointers have been dropped, so a late call while
// the list is being rebuilt finds nothing.
CRange* CRangeListPage::GetRange(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_ranges.size() ? m_ranges[static_cast<size_t>(row)] : nullptr;
}

void CRangeListPage::FillList()
{
    // Comes before the window test, so old pointers are gone even when the list can't be filled.
    m_ranges.clear();
    if (!BeginFill({{m_columnIds[0], kFirstColumnWidth},
                    {m_columnIds[1], 0},
                    {m_columnIds[2], 0},
                    {m_columnIds[3], 0},
                    {m_columnIds[4], 0}}))
        return;
    // The image is added to the list once and its index reused; a negative index means it has not
    // been added yet.
    if (m_trustedImage < 0) m_trustedImage = GetList()->AddImage(IDB_TRUSTED_RANGE, CVxlCustomListView::kSmallImages);
    m_ranges = m_edits->GetLaps();
    for (CRange* range : m_ranges) {
        CMarker* start = CLapEdits::StartBeaconOf(range);
        CMarker* end = CLapEdits::EndBeaconOf(range);
        // A range may lack a start or end beacon, and its cell is then blank.
        AddRow({range->GetName(), FormatTimeValue(CLapEdits::BeaconTimeOf(range), TF_MMSSHH), range->FormatDuration(),
                start ? start->GetQualifiedName() : tstring(), end ? end->GetQualifiedName() : tstring()},
               range->IsTrusted() ? m_trustedImage : -1);
    }
    EndFill();
}

bool CRangeListPage::IsRowGrey(int row) const
{
    CRange* range = GetRange(row);
    return range && !range->IsEnabled();
}

// Rebuilds the ranges from the changed beacons. The rebuild happens even when this page has no
// list window; FillList then just leaves the pointers empty.
void CRangeListPage::OnOtherPageChanged()
{
    m_ranges.clear();
    m_edits->RebuildLaps();
    FillList();
}

// Edits the selected range in place and returns true only after OK. The range's end is offered for
// change only when it has a beacon and that beacon is adjustable.
bool CRangeListPage::EditRange(int captionId, bool moveFollowing)
{
    const int row = GetSelectedRow();
    CRange* range = GetRange(row);
    if (!range) return false;
    CMarker* end = CLapEdits::EndBeaconOf(range);
    // Taken before the dialog can alter the range; EndLapEdit gets this record back after OK.
    const CLapEdits::LapEdit edit = m_edits->BeginLapEdit(row);
    CRangeEditDialog dialog(false, end && end->IsAdjustable(), false);
    dialog.SetRange(range);
    dialog.SetLabel(LoadResourceString(captionId).c_str());
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return false;
    // EndLapEdit works on the ranges, so this page's pointers go first; FillList fetches them
    // again.
    m_ranges.clear();
    m_edits->EndLapEdit(edit, moveFollowing);
    RefreshAndNotify();
    return true;
}

// ---------------------------------------------------------------- markers

CMarkerListPage::CMarkerListPage(const wchar_t* layoutName, const char* listName, int labelId, CLapEdits* edits,
                                 int nameColumnId, int timeColumnId, int removeQuestionId)
    : CLapEditorPage(layoutName, labelId, edits, listName),
      m_nameColumnId(nameColumnId), m_timeColumnId(timeColumnId), m_removeQuestionId(removeQuestionId)
{
}

CMarker* CMarkerListPage::GetMarker(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_markers.size() ? m_markers[static_cast<size_t>(row)] : nullptr;
}

void CMarkerListPage::FillList()
{
    m_markers.clear();
    if (!BeginFill({{m_nameColumnId, kFirstColumnWidth}, {m_timeColumnId, 0}})) return;
    if (CMarkerGroup* group = m_edits->FindBeaconGroup()) {
        auto markers = group->GetMarkers();
        m_markers.assign(markers.begin(), markers.end());
    }
    // Without a beacon group this adds nothing, but EndFill must still run to turn redrawing back
    // on.
    for (CMarker* marker : m_markers) AddRow({marker->GetQualifiedName(), marker->FormatPosition(TF_MMSSHH)});
    EndFill();
}

bool CMarkerListPage::IsRowGrey(int row) const
{
    CMarker* marker = GetMarker(row);
    return marker && !marker->IsAdjustable();
}

void CMarkerListPage::OnRemove()
{
    CMarker* marker = GetMarker(GetSelectedRow());
    CMarkerGroup* group = marker ? marker->GetMarkerGroup() : nullptr;
    if (!group) return;
    if (Ask(m_removeQuestionId, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    // The local pointer keeps the marker alive until the function returns, which is after the
    // notice below. Deleting it sooner would leave ranges pointing to a destroyed marker during
    // the rebuild.
    std::unique_ptr<CMarker> removed = group->RemoveMarker(marker);
    group->SetModified(true);
    m_markers.clear();
    // The other page rebuilds the ranges on the notice; then none refers to
    // the marker any more.
    RefreshAndNotify();
}

void CMarkerListPage::OnEdit()
{
    CMarker* marker = GetMarker(GetSelectedRow());
    if (!marker) return;
    CMarkerEditDialog dialog(false, marker->IsAdjustable());
    dialog.SetMarker(marker);
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return;
    // The group is marked and its observers told before the lists are refilled. The pointers
    // needn't be dropped, because the marker stays in its group.
    if (CMarkerGroup* group = marker->GetMarkerGroup()) {
        group->SetModified(true);
        group->NotifyMarkerChanged(marker, kPositionEdited);
    }
    RefreshAndNotify();
}

// ---------------------------------------------------------------- dialog

void CTrackEditorDialog::Build(int labelId, const char* componentName, SIZE defaultSize, int helpId,
                               CLapEditorPage* first, CLapEditorPage* second)
{
    // From here on the dialog owns both pages and deletes them in its destructor, so the caller
    // must pass pages made with new.
    m_first = first;
    m_second = second;
    SetLabel(LoadResourceString(labelId).c_str());
    m_componentName.Assign(std::string(componentName));
    m_allowResize.Assign(true);
    m_defaultCX.Assign(defaultSize.cx);
    m_defaultCY.Assign(defaultSize.cy);
    SetHelpId(helpId);
    MakeCloseOnly(*this);
    AddPage(first);
    AddPage(second);
}

CTrackEditorDialog::~CTrackEditorDialog()
{
    // The pages are taken out of the dialog before they are deleted, so that it holds no pointer
    // to a destroyed page.
    RemovePage(m_second);
    RemovePage(m_first);
    delete m_second;
    delete m_first;
}
