/*
 * Shows a colour scheme as a list with a screen and a print swatch per row, and lets derived
 * panels edit it. Edits go to m_edited, a clone of the caller's scheme, and reach the caller's
 * object only through ApplyChanges; an optional second clone, m_reference, serves for comparison
 * and for resetting entries. The panel subscribes to the edited clone, so a change notice rebuilds
 * the rows and then fires ChangedEvent. Derived classes supply Accepts, FillRows, UpdateButtons
 * and Edit. Much of the state can be set before the window exists, and OnInitControls then brings
 * the list up to date.
 */
#include "display/editors/ColorSchemePanel.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/ColorSchemeEntryDialog.h"
#include "display/editors/CptFrameColorSchemeEntryDlg.h"
#include "display/editors/SwatchCell.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"

namespace {

constexpr DWORD kWatchedEvents = kColorSchemeChanged | kNotifyDestroyed;
// These sub-item numbers must match the order in which AddColumns adds the columns; column 0 holds
// the text.
constexpr int kScreenColumn = 1;
constexpr int kPrintColumn = 2;
constexpr int kFirstColumnWidth = 100;
constexpr int kColorColumnWidth = 60;

} // namespace

CColorSchemePanel::CColorSchemePanel(const wchar_t* layoutName)
    : CEditorPanel(layoutName), m_list(Control<CVxlListView>("ColorList")), m_editButton(Control<CVxlButton>("EditButton"))
{
    m_list->m_showColumns.Assign(true);
    m_list->m_singleSelection.Assign(true);
    m_list->m_showSelectionAlways.Assign(true);
    m_list->SetDefaultButton(m_editButton);
    m_list->SubItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CColorSchemePanel::OnDrawCell));
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CColorSchemePanel::OnSelectionChanged));
    // Activating a row and clicking the button share one handler, so both end in the derived
    // class's Edit.
    m_list->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CColorSchemePanel::OnEdit));
    m_editButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CColorSchemePanel::OnEdit));
    SetFocusChild(m_list);
}

CColorSchemePanel::~CColorSchemePanel()
{
    // The subscription ends while m_edited is still alive, and the list lets go of m_rows before
    // the rows are destroyed.
    Unobserve();
    DeleteRows();
}

void CColorSchemePanel::AddColumns(unsigned firstTitleId, unsigned screenTitleId, unsigned printTitleId)
{
    CVxlListViewColumns* columns = m_list->GetColumns();
    auto first = std::make_unique<CVxlListViewColumn>(LoadResourceString(firstTitleId), CVxlListViewColumn::kFixed, kFirstColumnWidth);
    // Only the first column stretches; the two swatch columns keep their fixed width.
    first->SetStretch(1);
    columns->AddColumn(std::move(first));
    columns->AddColumn(
        std::make_unique<CVxlListViewColumn>(LoadResourceString(screenTitleId), CVxlListViewColumn::kFixed, kColorColumnWidth));
    columns->AddColumn(
        std::make_unique<CVxlListViewColumn>(LoadResourceString(printTitleId), CVxlListViewColumn::kFixed, kColorColumnWidth));
}

void CColorSchemePanel::Unobserve()
{
    if (m_edited) m_edited->Unsubscribe(this, kWatchedEvents);
}

void CColorSchemePanel::DeleteRows()
{
    // The list is given a pointer to m_rows, so it must be detached before the items behind that
    // pointer are freed.
    m_list->SetItems(nullptr);
    m_rows.clear();
}

void CColorSchemePanel::SetColorScheme(CColorScheme* scheme)
{
    // A scheme of the wrong kind is treated like null, which leaves the panel empty.
    if (scheme && !Accepts(scheme)) scheme = nullptr;
    // Setting the same scheme again returns here, so pending edits and the reference survive. To
    // reload from an unchanged pointer, pass null first.
    if (scheme == m_scheme) return;
    Unobserve();
    m_edited.reset();
    // The reference belongs to the previous scheme, so keeping it would make IsModified compare
    // unrelated schemes.
    DiscardReferenceScheme();
    m_scheme = scheme;
    if (m_scheme) {
        m_edited = m_scheme->Clone();
        m_edited->Subscribe(this, kWatchedEvents);
    }
    Refill();
    if (IsCreated()) UpdateButtons();
}

CColorScheme* CColorSchemePanel::SaveReferenceScheme()
{
    // Copies the caller's scheme, not the edited clone, and only on the first call. Later calls
    // return the same snapshot until it is discarded, even if ApplyChanges has run in between.
    if (!m_reference && m_scheme) m_reference = m_scheme->Clone();
    return m_reference.get();
}

void CColorSchemePanel::DiscardReferenceScheme()
{
    m_reference.reset();
}

bool CColorSchemePanel::IsModified() const
{
    // Without a reference there is nothing to compare with, so this reports false even after
    // edits.
    return m_reference && m_edited && m_reference->IsDifferent(*m_edited);
}

void CColorSchemePanel::ApplyChanges()
{
    if (m_scheme && m_edited) m_scheme->CopyFrom(*m_edited);
}

int CColorSchemePanel::GetSelectedRow() const
{
    // Before the list has a window, the row remembered by SetSelectedRow stands in for the
    // selection. Afterwards the list itself is asked, and -1 means no row is selected.
    if (!m_list->GetHwnd()) return m_pendingRow;
    return m_list->GetNextItem(-1, LVNI_SELECTED);
}

void CColorSchemePanel::SetSelectedRow(int row)
{
    // Remembered even when no window exists, so that OnInitControls can select it later.
    m_pendingRow = row;
    if (!m_list->GetHwnd()) return;
    SelectRow(row);
    UpdateButtons();
}

void CColorSchemePanel::SelectRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_list->SelectItem(row);
    m_list->EnsureVisible(row, false);
}

CColorSchemeEntry* CColorSchemePanel::EntryOfRow(int row) const
{
    if (!m_edited || row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    // The item data holds the entry's position in the scheme, which can differ from the row
    // because FillRows may skip entries. If entry 1 of 0, 1 and 2 is skipped, row 1 carries
    // position 2.
    const auto position = reinterpret_cast<size_t>(m_rows[row]->GetData());
    const auto& entries = m_edited->GetEntries();
    // The position is checked again because the scheme may have shrunk since the rows were built.
    return position < entries.size() ? entries[position].get() : nullptr;
}

CColorSchemeEntry* CColorSchemePanel::ReferenceEntryOfRow(int row) const
{
    if (!m_reference || row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    const auto position = reinterpret_cast<size_t>(m_rows[row]->GetData());
    const auto& entries = m_reference->GetEntries();
    // An entry added after the snapshot has no counterpart: with three reference entries, position
    // 3 gives null, and the entry dialog then gets no reset entry.
    return position < entries.size() ? entries[position].get() : nullptr;
}

void CColorSchemePanel::Refill()
{
    if (!m_list->GetHwnd()) return;
    // While this guard lives, OnSelectionChanged ignores the list's events, so the buttons are not
    // updated from a half-built list.
    Updating updating(m_updating);
    DeleteRows();
    // FillRows may rely on a scheme being present, as it is called only when m_edited is set.
    if (m_edited) FillRows(m_rows);
    m_list->SetItems(&m_rows);
    m_list->GetColumns()->FitColumns();
}

void CColorSchemePanel::OnInitControls()
{
    Refill();
    // Has to follow Refill, because SelectRow rejects any row outside m_rows.
    SelectRow(m_pendingRow);
    UpdateButtons();
}

void CColorSchemePanel::OnSchemeChanged()
{
    if (!m_list->GetHwnd()) return;
    // Read before Refill, which throws the old rows and their selection away.
    int row = GetSelectedRow();
    Refill();
    const int last = static_cast<int>(m_rows.size()) - 1;
    // Keeps the selection near its old place. If row 4 of five was selected and four rows remain,
    // row 3 is selected. With no earlier selection, -1 becomes 0, and for an empty list SelectRow
    // ignores that 0.
    if (row > last) row = last;
    if (row < 0) row = 0;
    SelectRow(row);
    UpdateButtons();
}

void CColorSchemePanel::OnNotify(ISubject* subject, DWORD events)
{
    // Notices from anything but the current clone are dropped, including late ones from a clone
    // already replaced.
    if (!subject || subject->GetTypeId() != kColorSchemeTypeId || subject != m_edited.get()) return;
    // Gone by another hand: no longer ours to delete.
    if (events & kNotifyDestroyed) (void)m_edited.release();
    if (!(events & (kNotifyDestroyed | kColorSchemeChanged))) return;
    // The list is rebuilt before ChangedEvent fires, so its handlers find rows that match the
    // scheme. After a destroy notice m_edited is null and the list ends up empty.
    OnSchemeChanged();
    ChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

bool CColorSchemePanel::RunEntryDialog(CColorSchemeEntry* entry, CColorSchemeEntry* reset, unsigned captionId,
                                       bool frame)
{
    std::unique_ptr<CColorSchemeEntryBaseDlg> dialog;
    if (frame)
        dialog = std::make_unique<CCptFrameColorSchemeEntryDlg>(entry, reset);
    else
        dialog = std::make_unique<CColorSchemeEntryDialog>(entry, reset);
    dialog->m_label.Assign(static_cast<int>(captionId));
    // True only if the user closed the dialog with OK; callers use this to decide whether to keep
    // a new entry.
    return dialog->DoModalFor(this) == CVxlBaseDialog::kEndedByOK;
}

int CColorSchemePanel::OnDrawCell(INT_PTR, INT_PTR, INT_PTR record)
{
    const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(record);
    if (draw->iSubItem != kScreenColumn && draw->iSubItem != kPrintColumn) return CDRF_DODEFAULT;
    const CColorSchemeEntry* entry = EntryOfRow(static_cast<int>(draw->nmcd.dwItemSpec));
    if (!entry) return CDRF_DODEFAULT;
    // The colour comes from the edited clone, so the swatches show changes not yet applied to the
    // caller's scheme.
    const COLORREF color = draw->iSubItem == kScreenColumn ? entry->GetScreenColor() : entry->GetPrintColor();
    return static_cast<int>(PaintSwatchCell(*draw, &color));
}

int CColorSchemePanel::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_updating) UpdateButtons();
    return 0;
}

int CColorSchemePanel::OnEdit(INT_PTR, INT_PTR, INT_PTR)
{
    Edit();
    return 0;
}
