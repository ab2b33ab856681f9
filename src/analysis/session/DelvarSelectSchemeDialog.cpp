/*
 * Shows the known colour schemes in a two-column list, name and location, and hands back the one
 * chosen. OnInitDialog passes a builder to the preferences manager, and the builder fills two
 * vectors side by side: the records with the data and the rows that the list shows. A row carries
 * the index of its record, which is how ApplyChanges gets from the selected row to a name, a path
 * and a user flag. SetScheme has to come before the dialog opens, since the preselection is made
 * there.
 */
#include "analysis/session/DelvarSelectSchemeDialog.h"

#include "AnalysisStrings.h"
#include "analysis/session/SafeNames.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"

namespace {

constexpr int kSchemeColumnWidth = 100;
constexpr int kLocationColumnWidth = 70;

} // namespace

void CDelvarSelectSchemeDialog::CSchemeLVBuilder::AddRow(SchemeRecord record, unsigned locationId)
{
    // The row's data is the index its record is about to get: 0 for the first, 1 for the second.
    // The record must therefore be pushed exactly once per row, and its name read here before it
    // is moved below.
    auto row = std::make_unique<CVxlListViewItem>(record.name, -1, reinterpret_cast<void*>(m_records.size()), false);
    row->SetText(LoadResourceString(locationId), 1);
    m_rows.push_back(std::move(row));
    m_records.push_back(std::move(record));
}

void CDelvarSelectSchemeDialog::CSchemeLVBuilder::Begin()
{
    // Empties the records but not the rows, which ClearRows must have emptied before; otherwise
    // old rows would carry indexes into the new records.
    m_records.clear();
    AddRow({LoadResourceString(IDS_SCHEME_DEFAULT_NAME), tstring(), false}, IDS_SCHEME_LOCATION_INTERNAL);
    // The default's record has no name: choosing it means the built-in colours.
    m_records.front().name.clear();
}

void CDelvarSelectSchemeDialog::CSchemeLVBuilder::Add(const tstring& path, bool user)
{
    AddRow({NameOfFile(path), path, user}, user ? IDS_SCHEME_LOCATION_USER : IDS_SCHEME_LOCATION_SUPPLIED);
}

CDelvarSelectSchemeDialog::CDelvarSelectSchemeDialog() : m_list(new CVxlListView)
{
    m_allowResize.Assign(true);
    m_componentName.SetFromString("SelectColorSchemeDialog");
    m_label.Assign(IDS_SELECT_SCHEME_CAPTION);
    auto* group = new CVxlGroupBox;
    group->m_alignX.Assign(3);
    group->m_alignY.Assign(3);
    group->m_stretchX.Assign(1);
    group->m_stretchY.Assign(1);
    group->m_label.Assign(IDS_AVAILABLE_SCHEMES);
    m_list->m_alignX.Assign(3);
    m_list->m_alignY.Assign(3);
    m_list->m_defaultCX.Assign(280);
    m_list->m_defaultCY.Assign(180);
    m_list->m_stretchX.Assign(1);
    m_list->m_stretchY.Assign(1);
    m_list->m_showColumns.Assign(true);
    m_list->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CDelvarSelectSchemeDialog::OnActivate));
    group->AddChild(m_list);
    GetRootPanel()->AddChild(group);
}

CDelvarSelectSchemeDialog::~CDelvarSelectSchemeDialog()
{
    ClearRows();
}

void CDelvarSelectSchemeDialog::ClearRows()
{
    // The list holds the address of m_rows, so it has to let go of it before the rows are
    // destroyed.
    m_list->SetItems(nullptr);
    m_rows.clear();
}

void CDelvarSelectSchemeDialog::SetScheme(const tstring& name, bool user)
{
    m_name = name;
    m_user = user;
}

bool CDelvarSelectSchemeDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    CVxlListViewColumns* columns = m_list->GetColumns();
    // The columns outlive one showing of the dialog, so they are added when there are none yet.
    if (columns->GetCount() == 0) {
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_SCHEME_COLUMN), CVxlListViewColumn::kFixed,
                                                                kSchemeColumnWidth));
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_LOCATION_COLUMN), CVxlListViewColumn::kFitHeader,
                                                                kLocationColumnWidth));
    }
    ClearRows();
    CSchemeLVBuilder builder(m_records, m_rows);
    CUserPrefsManager::EnumerateSchemes(builder);
    m_list->SetItems(&m_rows);
    columns->FitColumns();
    // Row 0 is the fallback when the name is empty or no longer found. The user flag is compared
    // too, because a user's scheme and a supplied one may share a name.
    int selected = 0;
    if (!m_name.empty()) {
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (m_records[i].user != m_user || m_records[i].name != m_name) continue;
            selected = static_cast<int>(i);
            break;
        }
    }
    m_list->SelectItem(selected);
    m_list->EnsureVisible(selected, false);
    return true;
}

void CDelvarSelectSchemeDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    // Cleared first, so that each early return below leaves an empty name and path, which stands
    // for the default.
    m_name.clear();
    m_path.clear();
    m_user = false;
    const int row = m_list->GetNextItem(-1, LVNI_SELECTED);
    if (!m_list->IsWindowEnabled() || row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const auto index = reinterpret_cast<size_t>(m_rows[row]->GetData());
    if (index >= m_records.size()) return;
    m_name = m_records[index].name;
    m_path = m_records[index].path;
    m_user = m_records[index].user;
}

int CDelvarSelectSchemeDialog::OnActivate(INT_PTR, INT_PTR, INT_PTR)
{
    OnOK();
    return 0;
}
