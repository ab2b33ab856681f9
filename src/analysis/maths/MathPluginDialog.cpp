/*
 * Lists the maths plug-ins registered under a machine-wide registry key, lets the user pick one
 * and can install another from a DLL. FillList reads the subkeys and keeps m_keys in step with the
 * rows, so that ApplyChanges can turn the selected row into the key name in m_key. It runs when
 * the dialog opens and again after each successful installation.
 */
#include "analysis/maths/MathPluginDialog.h"

#include "../res/MathsStrings.h"
#include "analysis/maths/MathPluginInstaller.h"
#include "analysis/maths/MathsFileChoice.h"
#include "core/TextConversion.h"
#include "mathlang/functions/MathsInstallKeys.h"
#include "platform/RegKey.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"

namespace {

constexpr int kInstallColumn = 2;
// Registry key names have at most 255 characters, so a name and its closing zero fit. The display
// name is read with the same limit.
constexpr DWORD kNameCapacity = 257;
constexpr wchar_t kPluginFolder[] = L"C:\\Vexlo\\Math Plugins";

} // namespace

CMathPluginDialog::CMathPluginDialog() : CVxlLayoutDialog(L"mathplugindlg.ui")
{
    m_allowResize.Assign(false);
    m_defaultCX.Assign(320);
    m_defaultCY.Assign(100);
    SetLabel(LoadResourceString(IDS_MATHS_PLUGIN_CAPTION).c_str());
    m_list = dynamic_cast<CVxlListView*>(FindControl("PluginList"));
    // Made before the list is set up, because the list takes it as its default button.
    m_install = GetButtonPanel().AddButton(kInstallButtonId, IDS_MATHS_PLUGIN_INSTALL, kInstallColumn);
    m_install->ClickEvent.AppendHandler(MakeEventHandler(this, &CMathPluginDialog::OnInstallClicked));
    if (m_list) {
        m_list->SetDefaultButton(m_install);
        m_list->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CMathPluginDialog::OnRowActivated));
    }
}

bool CMathPluginDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // The column is added only when there is none yet, so a repeated initialisation does not
    // double it.
    if (m_list && m_list->GetColumns()->GetCount() == 0) {
        m_list->GetColumns()->AddColumn(
            std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_MATHS_PLUGIN_NAME_COLUMN), CVxlListViewColumn::kFitContents, 0));
        m_list->UpdateColumns();
    }
    FillList();
    // With no rows to choose from, the install button gets the focus instead of an empty list.
    HWND focus = m_list && m_list->GetItemCount() > 0 ? m_list->GetHwnd() : m_install->GetHwnd();
    if (!focus) return false;
    FocusControl(focus);
    return true;
}

void CMathPluginDialog::FillList()
{
    if (!m_list || !m_list->GetHwnd()) return;
    m_list->DeleteAllItems();
    m_keys.clear();
    const tstring keyPath = GetMathsInstallKeyPath(L"Plugins");
    platform::RegKey plugins;
    // Listing needs reading only: users without administrator rights see
    // the plug-ins too.
    const bool opened = !keyPath.empty() && plugins.Open(HKEY_LOCAL_MACHINE, keyPath.c_str(), KEY_READ) == ERROR_SUCCESS;
    for (DWORD index = 0; opened; ++index) {
        wchar_t name[kNameCapacity] = {};
        // Set anew in each round: the call overwrites it with the length of the name found, and
        // the next, longer name would then fail and end the loop early.
        DWORD length = kNameCapacity;
        if (::RegEnumKeyExW(plugins, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        platform::RegKey plugin;
        if (plugin.Open(plugins, name, KEY_READ) != ERROR_SUCCESS) continue;
        std::wstring shown;
        // The key's default value is the name to show. If it is missing or empty, the name of the
        // key itself appears.
        if (!plugin.QueryString(nullptr, shown, kNameCapacity) || shown.empty()) shown = name;
        LVITEMW row{};
        row.mask = LVIF_TEXT;
        row.iItem = m_list->GetItemCount();
        row.pszText = shown.data();
        // A row that could not be inserted gets no entry in m_keys either; otherwise later rows
        // would point to the wrong key.
        if (m_list->InsertItem(&row) < 0) continue;
        m_keys.push_back(ToUtf8(name));
    }
    if (opened && m_list->GetItemCount() > 0) m_list->SelectItem(0);
    // OK depends on the key alone, not on the number of rows. With an empty list it is enabled,
    // but ValidateChanges refuses for want of a selection.
    if (CVxlButton* ok = GetOkButton()) ok->SetEnabled(opened);
    // Without the key only installing is left to do.
    SetDefaultButton(opened ? GetOkButton() : m_install);
    m_list->GetColumns()->FitColumns();
}

bool CMathPluginDialog::ValidateChanges()
{
    return m_list && m_list->GetNextItem(-1, LVNI_SELECTED) >= 0;
}

void CMathPluginDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    const int row = m_list ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    // With no valid row selected, m_key keeps its previous value.
    if (row >= 0 && row < static_cast<int>(m_keys.size())) m_key = m_keys[static_cast<size_t>(row)];
}

bool CMathPluginDialog::Install(const tstring& chosen)
{
    tstring dll = chosen;
    // The user is asked only when the caller names no file. A cancelled choice returns false
    // without a message.
    if (dll.empty()) dll = ChooseMathsFile(m_hWnd, {IDS_MATHS_PLUGIN_FILTER, L"*.dll", L"dll"}, kPluginFolder, false);
    if (dll.empty()) return false;
    if (!math_plugins::InstallPlugin(dll)) {
        ::MessageBoxW(m_hWnd, LoadResourceString(IDS_MATHS_PLUGIN_FAILED).c_str(),
                      LoadResourceString(IDS_MATHS_PLUGIN_FAILED_CAPTION).c_str(), MB_ICONERROR | MB_OK);
        return false;
    }
    // Reads the registry again so that the new plug-in appears; the selection goes back to the
    // first row.
    FillList();
    return true;
}

int CMathPluginDialog::OnInstallClicked(INT_PTR, INT_PTR, INT_PTR)
{
    Install();
    return 0;
}

int CMathPluginDialog::OnRowActivated(INT_PTR, INT_PTR, INT_PTR)
{
    // Acts like pressing OK. The message is posted, so the dialog handles it only after the list
    // has finished with the activation.
    PostMessage(WM_COMMAND, IDOK);
    return 0;
}
