/*
 * Extends the scheme panel for schemes whose entries form a numbered sequence that can grow and
 * shrink at its end. Add builds an entry outside the scheme and hands it over only after the
 * dialog is confirmed, while Remove takes the last one away. GetMaxEntries limits both the rows
 * shown and the entries added, and a negative value means no limit.
 */
#include "display/editors/IndexedColorSchemeCtrl.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewItem.h"

CIndexedColorSchemeCtrl::CIndexedColorSchemeCtrl(const wchar_t* layoutName)
    : CColorSchemePanel(layoutName), m_addButton(Control<CVxlButton>("AddButton")),
      m_removeButton(Control<CVxlButton>("RemoveButton"))
{
    m_list->SetDeleteButton(m_removeButton);
    m_addButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CIndexedColorSchemeCtrl::OnAdd));
    m_removeButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CIndexedColorSchemeCtrl::OnRemove));
}

CIndexedColorScheme* CIndexedColorSchemeCtrl::EditedIndexed() const
{
    // The cast is unchecked, so a derived class's Accepts must refuse anything that is not an
    // indexed scheme. A null scheme stays null.
    return static_cast<CIndexedColorScheme*>(GetEditedScheme());
}

void CIndexedColorSchemeCtrl::FillRows(CVxlListViewItems& rows)
{
    const auto& entries = GetEditedScheme()->GetEntries();
    size_t count = entries.size();
    // Entries beyond the limit stay in the scheme but get no row: with ten entries and a limit of
    // eight, eight rows appear.
    if (GetMaxEntries() >= 0 && static_cast<size_t>(GetMaxEntries()) < count) count = GetMaxEntries();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i]) rows.push_back(std::make_unique<CVxlListViewItem>(GetEntryText(*entries[i]), -1, reinterpret_cast<void*>(i), false));
    }
}

void CIndexedColorSchemeCtrl::UpdateButtons()
{
    if (!m_list->GetHwnd()) return;
    const int rows = m_list->GetItemCount();
    const int selected = GetSelectedRow();
    const CIndexedColorScheme* edited = EditedIndexed();
    m_addButton->SetEnabled(edited && (GetMaxEntries() < 0 || rows < GetMaxEntries()));
    m_editButton->SetEnabled(selected >= 0);
    // Removal is offered only on the last row and while entries beyond the fixed ones exist. With
    // four entries, three of them fixed, row 3 can be removed; after that the button stays
    // disabled.
    m_removeButton->SetEnabled(edited && rows > 0 && selected == rows - 1 &&
                               edited->GetEntryCount() > edited->GetFixedCount());
}

void CIndexedColorSchemeCtrl::Edit()
{
    const int row = GetSelectedRow();
    CColorSchemeEntry* entry = EntryOfRow(row);
    if (!entry) return;
    RunEntryDialog(entry, ReferenceEntryOfRow(row), IDS_SCHEME_EDIT_ENTRY, false);
}

void CIndexedColorSchemeCtrl::Add()
{
    CIndexedColorScheme* edited = EditedIndexed();
    if (!edited) return;
    const int count = edited->GetEntryCount();
    if (GetMaxEntries() >= 0 && count >= GetMaxEntries()) return;
    // The count before adding serves as the new entry's index: with three entries, the new one
    // gets index 3.
    std::unique_ptr<CColorSchemeEntry> entry = edited->CreateEntry(count, RGB(0, 0, 0));
    // On cancel the entry is freed with its pointer and the scheme has not been touched. A new
    // entry has nothing to reset to, hence the null.
    if (!RunEntryDialog(entry.get(), nullptr, IDS_SCHEME_ADD_ENTRY, false)) return;
    edited->AddEntry(std::move(entry));
    // The rows must be rebuilt before SelectRow, which would otherwise reject the new row as out
    // of range.
    Refill();
    SelectRow(count);
    UpdateButtons();
}

void CIndexedColorSchemeCtrl::Remove()
{
    CIndexedColorScheme* edited = EditedIndexed();
    const int row = GetSelectedRow();
    // Only the last entry goes, and never one of the fixed entries.
    if (!edited || !EntryOfRow(row) || row + 1 != edited->GetEntryCount()) return;
    edited->RemoveLastEntry();
}

int CIndexedColorSchemeCtrl::OnAdd(INT_PTR, INT_PTR, INT_PTR)
{
    Add();
    return 0;
}

int CIndexedColorSchemeCtrl::OnRemove(INT_PTR, INT_PTR, INT_PTR)
{
    Remove();
    return 0;
}
