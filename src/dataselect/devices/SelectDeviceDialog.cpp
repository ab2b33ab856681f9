/*
 * Lets the user choose one of the installed device programs and makes the manager for it. Opening
 * the dialog fills the list from the registry, one row per display name, and selects the device
 * chosen last time. OK runs ApplyChanges, which records the chosen entry and remembers its name;
 * SelectDevice then reads that entry while the dialog still exists.
 */
#include "dataselect/devices/SelectDeviceDialog.h"

#include <algorithm>

#include "core/AppContext.h"
#include "core/prefs/PrefAccess.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/window/Callbacks.h"

namespace {

constexpr UINT kIdsCaption = 11785;   // "Get Logged Data"
constexpr UINT kIdsDeviceColumn = 11786;
constexpr int kHelpId = 50;
constexpr SIZE kDefaultSize{320, 100};
constexpr wchar_t kLastDevice[] = L"LastUnloadDevice";

} // namespace

CSelectDeviceDialog::CSelectDeviceDialog() : CVxlLayoutDialog(L"selectdevicedlg.ui")
{
    m_componentName.Assign(std::string("DeviceSelectDialog"));
    m_defaultCX.Assign(kDefaultSize.cx);
    m_defaultCY.Assign(kDefaultSize.cy);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(kIdsCaption).c_str());
    m_list = dynamic_cast<CVxlListView*>(FindControl("DeviceList"));
    // The layout may lack the list, so the other methods check m_list too.
    if (!m_list) return;
    // Enter or a double click chooses the row.
    m_list->SetDefaultButton(GetOkButton());
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CSelectDeviceDialog::OnDoubleClick));
}

bool CSelectDeviceDialog::OnInitDialog()
{
    const bool result = CVxlLayoutDialog::OnInitDialog();
    if (m_list) {
        CVxlListViewColumns* columns = m_list->GetColumns();
        // Adds the column just when there is none, so a list that already has columns keeps them.
        if (columns->GetCount() == 0)
            columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsDeviceColumn),
                                                                    CVxlListViewColumn::kFitContents, 0));
        m_list->UpdateColumns();
    }
    FillDeviceList();
    return result;
}

void CSelectDeviceDialog::FillDeviceList()
{
    const tstring last = ReadPrefText(kLastDevice);
    m_entries = EnumerateAllDevicePrograms();
    // Reversed so that, among entries sharing a name, the one enumerated last is met first and
    // gets the row: with "Kesh" 3.5 then 3.8, the row stands for 3.8.
    std::reverse(m_entries.begin(), m_entries.end());
    if (!m_list || !m_list->GetHwnd()) return;
    m_list->DeleteAllItems();
    std::vector<tstring> listed;
    int selected = -1;
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const tstring& name = m_entries[index].displayName;
        if (std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
        // The row carries its index into m_entries, because skipped duplicates make row numbers
        // and entry indices differ.
        const int row = m_list->InsertItem(static_cast<int>(listed.size()), name.c_str(), static_cast<LPARAM>(index));
        listed.push_back(name);
        if (selected < 0 && row >= 0 && name == last) selected = row;
    }
    // Without a match for the remembered device the first row is selected, so OK has something to
    // take.
    if (selected < 0 && m_list->GetItemCount() > 0) selected = 0;
    if (selected >= 0) m_list->SelectItem(selected);
    m_list->GetColumns()->FitColumns();
}

int CSelectDeviceDialog::OnDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    // Posted, not sent, so the list finishes handling the double click before the dialog closes.
    if (m_list && m_list->GetNextItem(-1, LVNI_SELECTED) >= 0) ::PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
    return 0;
}

void CSelectDeviceDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // Cleared first, so an early return leaves no earlier choice standing.
    m_chosen = nullptr;
    const int row = m_list ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0) return;
    const auto index = static_cast<size_t>(m_list->GetItemData(row));
    if (index >= m_entries.size()) return;
    // Points into m_entries, so it holds until the list is filled again or the dialog goes.
    m_chosen = &m_entries[index];
    StorePrefText(kLastDevice, m_chosen->displayName);
}

// Returns null when the dialog is cancelled, when no row was chosen or when the factory does not
// know the type.
std::unique_ptr<CDeviceManager> SelectDevice()
{
    IAppContext* context = GetAppContext();
    CSelectDeviceDialog dialog;
    if (dialog.DoModal(context ? context->GetMainWindow() : nullptr) != IDOK || !dialog.GetChosen()) return nullptr;
    const DeviceProgramEntry& chosen = *dialog.GetChosen();
    return CreateDeviceManagerForProgram(chosen.deviceType, chosen.versionText, chosen.programPath);
}
