/*
 * Edits the table that maps logged channel names to analysis names and units. The dialog works on
 * its own copy of the profile's import map, and ApplyChanges copies it back, so until then the
 * profile is unchanged. Adding and editing go through the item dialog, a question when the name is
 * already taken, and Store, which changes the copy and refreshes the list. Each row carries a
 * pointer to its entry in the copy, so a removal has to be followed by Refresh before the
 * selection is read through again.
 */
#include "channels/dialogs/ImportMapDialog.h"

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "channels/dialogs/ImportMapItemDialog.h"
#include "core/units/Units.h"
#include "data/ChannelProfile.h"
#include "data/files/ImportMap.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"

namespace {

constexpr int kHelpId = 14;
constexpr UINT kEditButtonId = 15;

// Empty without a quantity manager, for an empty symbol and for a symbol the manager doesn't know.
// A unit named Metre and displayed as m gives "Metre (m)".
tstring UnitText(IQuantityMgr* quantities, const std::string& symbol)
{
    IUnit* unit = quantities && !symbol.empty() ? quantities->FindUnit(symbol) : nullptr;
    return unit ? FormatString(L"%s (%s)", unit->GetName().c_str(), unit->GetDisplay().c_str()) : tstring();
}

} // namespace

CImportMapDialog::CImportMapDialog()
    : m_list(new CVxlListView), m_add(new CVxlButton), m_remove(new CVxlButton), m_edit(new CVxlButton)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("ChannelMappingDialog"));
    m_defaultCX.Assign(640);
    m_defaultCY.Assign(480);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_CHANNEL_MAPPINGS_CAPTION).c_str());
    BuildControls();
}

CImportMapDialog::~CImportMapDialog() = default;

void CImportMapDialog::BuildControls()
{
    m_list->m_gridLines.Assign(true);
    m_list->m_ownerData.Assign(false);
    m_list->m_showColumns.Assign(true);
    m_list->m_showSelectionAlways.Assign(true);
    m_edit->m_buttonID.Assign(kEditButtonId);
    // The rows are 0, 1 and 3: the skipped row 2 sets Edit apart from Add and Remove.
    channels_layout::BuildListWithButtons(
        GetRootPanel(), IDS_MAPPED_CHANNELS_LABEL, m_list,
        {{m_add, IDS_MAPPING_ADD, 0}, {m_remove, IDS_MAPPING_REMOVE, 1}, {m_edit, IDS_MAPPING_EDIT, 3}});
    m_list->SetDefaultButton(m_edit);
    m_list->SetDeleteButton(m_remove);
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CImportMapDialog::OnSelectionChanged));
    // A double click shares the Edit button's handler, and so also its fallback to Add when no row
    // is selected.
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CImportMapDialog::OnEditClicked));
    m_add->ClickEvent.AppendHandler(MakeEventHandler(this, &CImportMapDialog::OnAddClicked));
    m_remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CImportMapDialog::OnRemoveClicked));
    m_edit->ClickEvent.AppendHandler(MakeEventHandler(this, &CImportMapDialog::OnEditClicked));
}

// Makes the working copy before the first Refresh, which reads it. Without a profile, or with a
// profile that has no map, the dialog starts with an empty one.
bool CImportMapDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    CImportMap* profileMap = m_profile ? m_profile->GetImportMap() : nullptr;
    m_map = profileMap ? profileMap->Clone() : std::make_unique<CImportMap>();
    Refresh();
    // An empty list offers nothing to select, so the focus then goes to Add.
    CVxlWindow* focus = m_list->GetItemCount() > 0 ? static_cast<CVxlWindow*>(m_list) : m_add;
    if (focus->GetHwnd()) FocusControl(focus->GetHwnd());
    return false;
}

// The notice appears only after an entry was stored or removed. The copy back doesn't depend on
// that flag, only on the profile having a map to receive it.
void CImportMapDialog::ApplyChanges()
{
    if (m_changed)
        ::MessageBoxW(m_hWnd, LoadResourceString(IDS_MAPPING_APPLIES_LATER).c_str(),
                      LoadResourceString(IDS_MAPPING_INFORMATION).c_str(), MB_ICONINFORMATION);
    CImportMap* profileMap = m_profile ? m_profile->GetImportMap() : nullptr;
    if (profileMap && m_map) profileMap->CopyFrom(*m_map);
    CVxlOkCancelDialog::ApplyChanges();
}

void CImportMapDialog::Refresh()
{
    FillList();
    UpdateButtons();
}

// Rebuilds the rows from the working copy and selects the first one. Without a window it does
// nothing.
void CImportMapDialog::FillList()
{
    if (!m_list->GetHwnd()) return;
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    CVxlListViewColumns* columns = m_list->GetColumns();
    // The columns are made on the first fill and kept by later ones, which would otherwise add
    // them again.
    if (columns->GetCount() == 0) {
        columns->BeginUpdate();
        struct Column {
            unsigned title;
            int width;
            int stretch;
        };
        for (const Column& entry : {Column{IDS_MAPPING_LOGGED_NAME, 64, 2}, Column{IDS_MAPPING_ANALYSIS_NAME, 64, 2},
                                    Column{IDS_MAPPING_ANALYSIS_UNIT, 48, 1}}) {
            auto column = std::make_unique<CVxlListViewColumn>(LoadResourceString(entry.title), CVxlListViewColumn::kFixed, entry.width);
            column->SetStretch(entry.stretch);
            columns->AddColumn(std::move(column));
        }
        columns->EndUpdate();
    }
    if (m_map) {
        IQuantityMgr* quantities = m_profile ? m_profile->GetQuantityMgr() : nullptr;
        m_map->ForEach([&](CImportMapItem* entry) {
            // Held in a local because item.pszText points into it until InsertItem returns.
            tstring from = FromUtf8(entry->from);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            // The current count as index appends the row, so entries are inserted in the order
            // ForEach visits them.
            item.iItem = m_list->GetItemCount();
            item.pszText = from.data();
            // The row refers to the map's entry itself, not a copy; SelectedItem casts this value
            // back.
            item.lParam = reinterpret_cast<LPARAM>(entry);
            const int row = m_list->InsertItem(&item);
            // Leaves only the lambda, so one failed row doesn't stop the entries after it.
            if (row < 0) return;
            m_list->SetItemText(row, 1, FromUtf8(entry->to).c_str());
            m_list->SetItemText(row, 2, UnitText(quantities, entry->unit).c_str());
        });
        if (m_list->GetItemCount() > 0) m_list->SelectItem(0);
    }
    m_list->SetRedraw(true);
    m_list->Invalidate();
    columns->FitColumns();
}

void CImportMapDialog::UpdateButtons()
{
    const bool selected = SelectedItem() != nullptr;
    m_remove->SetEnabled(selected);
    m_edit->SetEnabled(selected);
}

// The map entry behind the first selected row, or null without a window or a selection. The
// pointer is good only as long as that entry stays in m_map.
CImportMapItem* CImportMapDialog::SelectedItem()
{
    const int row = m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 ? reinterpret_cast<CImportMapItem*>(m_list->GetItemData(row)) : nullptr;
}

// True when the dialog was closed with OK. The item dialog writes into the item it is given, so
// callers pass a temporary or a copy rather than an entry of the map.
bool CImportMapDialog::EditItem(CImportMapItem& item)
{
    CImportMapItemDialog dialog(m_profile, &item);
    return dialog.DoModal(m_hWnd) == kEndedByOK;
}

// Asks only when the name already has an entry; a free name is accepted silently. Needs m_map to
// be set.
bool CImportMapDialog::MayOverwrite(const std::string& from)
{
    if (!m_map->Find(from)) return true;
    return ::MessageBoxW(m_hWnd, LoadResourceString(IDS_MAPPING_EXISTS).c_str(),
                         LoadResourceString(IDS_MAPPING_EXISTS_CAPTION).c_str(), MB_ICONWARNING | MB_YESNO) == IDYES;
}

// Writes the values under their logged name, reusing an entry that has this name and adding one
// otherwise. An accepted overwrite therefore replaces the old values and makes no second entry.
void CImportMapDialog::Store(const CImportMapItem& values)
{
    CImportMapItem* target = m_map->FindOrAdd(values.from);
    target->to = values.to;
    target->unit = values.unit;
    target->unitlessOnly = values.unitlessOnly;
    m_changed = true;
    Refresh();
}

void CImportMapDialog::OnAdd()
{
    if (!m_map) return;
    CImportMapItem added{std::string()};
    // Cancelling the item dialog or answering No ends here, with the map untouched.
    if (!EditItem(added) || !MayOverwrite(added.from)) return;
    Store(added);
}

void CImportMapDialog::OnEdit()
{
    CImportMapItem* selected = SelectedItem();
    if (!selected) {
        OnAdd();
        return;
    }
    // A copy keeps the map unchanged on cancel, and it still holds the values after the selected
    // entry is removed below.
    CImportMapItem edited = *selected;
    if (!EditItem(edited)) return;
    // A new logged name that another entry has is the Add question again.
    CImportMapItem* other = m_map->Find(edited.from);
    if (other && other != selected && !MayOverwrite(edited.from)) return;
    // The entry is found by its logged name, so a rename would otherwise leave the old one behind.
    // Renaming A to an existing B removes A and then overwrites B. The selected pointer must not
    // be used after this.
    m_map->Remove(selected->from);
    Store(edited);
}

void CImportMapDialog::OnRemove()
{
    CImportMapItem* selected = SelectedItem();
    if (!selected) return;
    if (::MessageBoxW(m_hWnd, LoadResourceString(IDS_MAPPING_REMOVE_QUESTION).c_str(),
                      LoadResourceString(IDS_MAPPING_REMOVE_CAPTION).c_str(), MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    m_map->Remove(selected->from);
    m_changed = true;
    // Drops the row that still points at the removed entry.
    Refresh();
}

int CImportMapDialog::OnAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnAdd();
    return 0;
}

int CImportMapDialog::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnRemove();
    return 0;
}

int CImportMapDialog::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnEdit();
    return 0;
}

int CImportMapDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}
