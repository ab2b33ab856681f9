#pragma once
// An OK/Cancel dialog of pages: OK validates every page in order (the first
// refusal keeps the dialog open) and then applies them in order; Cancel
// cancels them in order. The page list does not own the pages.

#include <vector>

#include "interfaces/window/IVxlPage.h"
#include "interfaces/window/IVxlPagedDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlPagedDialogBase : public CVxlOkCancelDialog, public IVxlPagedDialog {
public:
    CVxlPagedDialogBase() = default;

    // One object behind both dialog interfaces.
    CVxlWindow* GetWindow() override { return this; }
    void Delete() override { delete this; }
    void SetDefaultButton(IVxlPushButton* button) override { CVxlOkCancelDialog::SetDefaultButton(button); }
    IVxlDialog* GetDialog() override { return static_cast<IVxlPagedDialog*>(this); }

    // IVxlPagedDialog
    void AddPage(IVxlPage* page) override { AcceptPage(page); }
    void RemovePage(IVxlPage* page) override;
    IVxlPage* GetPage(int index) override;
    int GetPageCount() override { return static_cast<int>(m_pages.size()); }
    int GetPageIndex(IVxlPage* page) override;
    void NotifyPages(IVxlPage* sender, INT_PTR a, INT_PTR b) override;

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    void OnCancel() override;

protected:
    // AddPage; true when the page was taken.
    bool AcceptPage(IVxlPage* page);

private:
    std::vector<IVxlPage*> m_pages;   // not owned
};
