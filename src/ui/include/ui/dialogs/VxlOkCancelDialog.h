#pragma once
// A dialog with OK and Cancel (and Help, once it has a help id) in a row at
// the bottom right; OK is its default button.

#include "ui/dialogs/DialogButtonPanel.h"
#include "ui/dialogs/VxlBaseDialog.h"

class CVxlOkCancelDialog : public CVxlBaseDialog {
public:
    CVxlOkCancelDialog();
    ~CVxlOkCancelDialog() override;

    // None makes OK the default button again.
    void SetDefaultButton(IVxlPushButton* button) override;
    bool OnInitDialog() override;

    void SetHelpId(int helpId) { m_buttons.SetHelpId(helpId); }
    int GetHelpId() const { return m_buttons.GetHelpId(); }
    CVxlButton* GetOkButton() const { return m_ok; }
    CVxlButton* GetCancelButton() const { return m_cancel; }
    CDialogButtonPanel& GetButtonPanel() { return m_buttons; }

private:
    int OnOkClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnCancelClicked(INT_PTR, INT_PTR, INT_PTR);

    CDialogButtonPanel m_buttons;
    CVxlButton* m_ok;       // owned by the button row
    CVxlButton* m_cancel;   // owned by the button row
};
