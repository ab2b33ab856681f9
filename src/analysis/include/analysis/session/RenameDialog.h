#pragma once
// The small dialog that asks for the name of a new or renamed workbook or
// worksheet: an icon place, a prompt, a rule and the name.

#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CRenameDialog : public CVxlOkCancelDialog {
public:
    CRenameDialog();

    CVxlStatic* GetIconLabel() const { return m_icon; }
    CVxlStatic* GetPromptLabel() const { return m_prompt; }
    CVxlEdit* GetEdit() const { return m_edit; }
    // Shown on opening; after OK, what the user entered.
    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetName() const { return m_name; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

private:
    tstring m_name;
    CVxlStatic* m_icon;     // owned by the panel
    CVxlStatic* m_prompt;   // owned by the panel
    CVxlEdit* m_edit;       // owned by the panel
};
