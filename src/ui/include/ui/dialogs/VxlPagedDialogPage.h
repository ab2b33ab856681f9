#pragma once
// The base of every page of a paged dialog: a view (a container window of
// its own) that knows its dialog. Pages override the page operations to
// load, check and store their controls.

#include "interfaces/window/IVxlPage.h"
#include "interfaces/window/IVxlPagedDialog.h"
#include "ui/controls/VxlView.h"

class CVxlPagedDialogPage : public CVxlView, public IVxlPage {
public:
    CVxlPagedDialogPage() = default;

    // One object behind the window and page interfaces.
    CVxlWindow* GetWindow() override { return this; }
    void Delete() override { delete this; }
    IVxlPagedDialog* GetDialog() override { return m_dialog; }

    // IVxlPage
    void SetDialog(IVxlPagedDialog* dialog) override { m_dialog = dialog; }
    bool PreTranslateMessage(MSG*) override { return false; }
    // Lets visual styles draw the page like the tab's body.
    void OnInitPage() override;
    bool ValidateChanges() override { return true; }
    void ApplyChanges() override {}
    void CancelChanges() override {}
    void ResetChanges() override {}
    void Activate() override;
    void OnDialogNotify(INT_PTR, INT_PTR) override {}

private:
    IVxlPagedDialog* m_dialog = nullptr;   // not owned
};
