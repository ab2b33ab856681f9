#pragma once
// A paged dialog that shows its pages in a tab panel, one tab per page;
// Ctrl+Tab and Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp move between
// the tabs.

#include "ui/dialogs/VxlPagedDialogBase.h"
#include "ui/controls/VxlTabPanel.h"

class CVxlPagedDialog : public CVxlPagedDialogBase {
public:
    CVxlPagedDialog();

    void AddPage(IVxlPage* page) override;
    void RemovePage(IVxlPage* page) override;
    IVxlPage* GetActivePage() override;
    void SetActivePage(IVxlPage* page) override;

    bool OnInitDialog() override;
    bool PreTranslateMessage(MSG* message) override;

    CVxlTabPanel* GetTabPanel() const { return m_tabPanel; }

private:
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    void BringActivePageToTop();
    static int PageStep(const MSG& message);

    CVxlTabPanel* m_tabPanel;   // owned by the root panel
};
