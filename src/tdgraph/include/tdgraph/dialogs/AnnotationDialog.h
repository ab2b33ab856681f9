#pragma once
// Asks for the text of an annotation at the cursor, or for the new text of
// one already there.
#include "core/tstring.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlEdit;

class CXYAnnotationDialog : public CVxlOkCancelDialog {
public:
    CXYAnnotationDialog();

    const tstring& GetText() const { return m_text; }
    void SetText(const tstring& text) { m_text = text; }
    CVxlEdit* GetEdit() const { return m_edit; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

private:
    tstring m_text;
    CVxlEdit* m_edit;   // owned by the content panel
};
