#pragma once
// "Get Logged Data": the installed device programs, one row per device
// name (its latest version), the one chosen last selected. OK hands back a
// manager for the chosen row's program.

#include <memory>
#include <vector>

#include "dataselect/devices/DeviceManagers.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlListView;

class CSelectDeviceDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CSelectDeviceDialog();

    bool OnInitDialog() override;
    void ApplyChanges() override;

    // The list's rows: every family enumerated, turned round so the latest
    // versions come first, one row per display name.
    void FillDeviceList();
    const std::vector<DeviceProgramEntry>& GetEntries() const { return m_entries; }
    // The entry chosen on OK; none when no row was selected.
    const DeviceProgramEntry* GetChosen() const { return m_chosen; }
    CVxlListView* GetList() const { return m_list; }

private:
    int OnDoubleClick(INT_PTR, INT_PTR, INT_PTR);

    CVxlListView* m_list = nullptr;   // the layout's
    std::vector<DeviceProgramEntry> m_entries;
    const DeviceProgramEntry* m_chosen = nullptr;
};

// Runs the dialog over the application's main window; a manager for the
// chosen program, or none.
std::unique_ptr<CDeviceManager> SelectDevice();
