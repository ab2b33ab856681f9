#pragma once
// The gallery page that opens the framework's other dialogs and screens:
// the query dialog, the units and unit select dialogs, a progress screen
// and a context menu.

#include "core/units/Units.h"
#include "ui/controls/VxlButton.h"
#include "ui/dialogs/VxlPagedDialogPage.h"
#include "ui/menus/VxlPopupMenu.h"

class CLauncherPage : public CVxlPagedDialogPage {
public:
    explicit CLauncherPage(IQuantityMgr* manager);

    // The dialogs the page opens (the query, units and unit select
    // dialogs), by index; each runs modal until it is closed.
    int GetDialogCount() const { return 3; }
    void OpenDialog(int index);

private:
    CVxlButton* AddLauncher(const wchar_t* label, int row, int (CLauncherPage::*open)(INT_PTR, INT_PTR, INT_PTR));
    int OpenQuery(INT_PTR, INT_PTR, INT_PTR);
    int OpenUnits(INT_PTR, INT_PTR, INT_PTR);
    int OpenUnitSelect(INT_PTR, INT_PTR, INT_PTR);
    int ShowProgress(INT_PTR, INT_PTR, INT_PTR);
    int ShowMenu(INT_PTR, INT_PTR, INT_PTR);

    IQuantityMgr* m_manager;   // not owned
    CVxlPopupMenu m_menu;
};
