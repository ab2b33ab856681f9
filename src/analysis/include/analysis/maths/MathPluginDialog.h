#pragma once
// "Add Math Plugin": the maths plug-ins registered under the program's
// plug-in key (HKEY_LOCAL_MACHINE, preference "Plugins"), one per subkey,
// listed by their default value or else the key name; OK hands back the
// chosen key name. "Install Plugin..." registers a further plug-in DLL.

#include <string>
#include <vector>

#include "core/tstring.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlButton;
class CVxlListView;

class CMathPluginDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    static constexpr UINT kInstallButtonId = 0x3EA;

    CMathPluginDialog();

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    // After OK: the chosen plug-in's key name.
    const std::string& GetPluginKey() const { return m_key; }
    // Lists the plug-in key's subkeys again.
    void FillList();
    // Registers the DLL; the list is filled again on success, else the
    // failure is reported. An empty path asks for the file.
    bool Install(const tstring& dll = tstring());

    CVxlListView* GetList() const { return m_list; }
    CVxlButton* GetInstallButton() const { return m_install; }
    const std::vector<std::string>& GetKeys() const { return m_keys; }

private:
    int OnInstallClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRowActivated(INT_PTR, INT_PTR, INT_PTR);

    std::string m_key;
    std::vector<std::string> m_keys;
    CVxlListView* m_list = nullptr;   // the windows belong to the dialog
    CVxlButton* m_install = nullptr;
};
