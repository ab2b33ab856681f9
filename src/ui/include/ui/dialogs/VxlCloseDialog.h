#pragma once
// A dialog with one Close button (and Help, once it has a help id) at the
// bottom right; Close ends it with OK.

#include "ui/dialogs/DialogButtonPanel.h"
#include "ui/dialogs/VxlBaseDialog.h"

class CVxlCloseDialog : public CVxlBaseDialog {
public:
    CVxlCloseDialog();
    ~CVxlCloseDialog() override;

    // None makes Close the default button again.
    void SetDefaultButton(IVxlPushButton* button) override;
    bool OnInitDialog() override;

    void SetHelpId(int helpId) { m_buttons.SetHelpId(helpId); }
    int GetHelpId() const { return m_buttons.GetHelpId(); }
    CVxlButton* GetCloseButton() const { return m_close; }
    CDialogButtonPanel& GetButtonPanel() { return m_buttons; }

private:
    int OnCloseClicked(INT_PTR, INT_PTR, INT_PTR);

    CDialogButtonPanel m_buttons;
    CVxlButton* m_close;   // owned by the button row
};
