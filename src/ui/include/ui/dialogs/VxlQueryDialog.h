#pragma once
// Asks for one line of text: a caption, a prompt above an edit box, OK and
// Cancel. An empty answer is refused.

#include "ui/controls/VxlEdit.h"
#include "ui/dialogs/VxlOkCancelDialog.h"
#include "ui/controls/VxlStatic.h"

class CVxlQueryDialog : public CVxlOkCancelDialog {
public:
    CVxlQueryDialog();

    void SetTitle(const tstring& title) { SetLabel(title.c_str()); }
    void SetPrompt(const tstring& prompt) { m_prompt->SetLabel(prompt.c_str()); }
    // The text shown first; after OK, the answer.
    void SetValue(const tstring& value) { m_value = value; }
    const tstring& GetValue() const { return m_value; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CVxlEdit* GetEdit() const { return m_edit; }

private:
    tstring m_value;
    CVxlStatic* m_prompt;   // owned by the content panel
    CVxlEdit* m_edit;       // owned by the content panel
};
