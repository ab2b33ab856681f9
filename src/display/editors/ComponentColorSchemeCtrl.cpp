/*
 * Lists the entries of a component colour scheme by caption and opens the matching dialog for the
 * selected one. The base panel holds the scheme, the rows and the reference; this class only
 * decides which schemes and entries fit and when editing is possible.
 */
#include "display/editors/ComponentColorSchemeCtrl.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewItem.h"

CComponentColorSchemeCtrl::CComponentColorSchemeCtrl() : CColorSchemePanel(L"colorschemectrl.ui")
{
    AddColumns(IDS_SCHEME_COMPONENT_COLUMN, IDS_SCHEME_SCREEN_COLUMN, IDS_SCHEME_PRINT_COLUMN);
}

bool CComponentColorSchemeCtrl::Accepts(const CColorScheme* scheme) const
{
    // The cast also yields null for a null scheme, so null is never accepted.
    return dynamic_cast<const CComponentColorScheme*>(scheme) != nullptr;
}

void CComponentColorSchemeCtrl::FillRows(CVxlListViewItems& rows)
{
    const auto& entries = GetEditedScheme()->GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries of another type get no row, so the item data carries the entry position i and
        // not the row number.
        if (const auto* entry = dynamic_cast<const CComponentColorSchemeEntry*>(entries[i].get()))
            rows.push_back(std::make_unique<CVxlListViewItem>(entry->GetCaption(), -1, reinterpret_cast<void*>(i), false));
    }
}

void CComponentColorSchemeCtrl::UpdateButtons()
{
    m_editButton->SetEnabled(GetSelectedRow() >= 0);
}

void CComponentColorSchemeCtrl::Edit()
{
    const int row = GetSelectedRow();
    CColorSchemeEntry* entry = EntryOfRow(row);
    if (!entry) return;
    // The frame entry gets its own dialog, which offers a 3D choice in place of the system colour
    // list.
    RunEntryDialog(entry, ReferenceEntryOfRow(row), IDS_SCHEME_EDIT_ENTRY, entry->GetIndex() == kCptFrame);
}
