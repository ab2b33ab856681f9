/*
 * Prompts for a text value. m_value fills the edit box when the dialog opens and takes the text
 * back in ApplyChanges, so until then edits live in the control alone. ValidateChanges refuses an
 * empty text with a message box.
 */
#include "ui/dialogs/VxlQueryDialog.h"

#include "../res/DialogStrings.h"

CVxlQueryDialog::CVxlQueryDialog() : m_prompt(new CVxlStatic), m_edit(new CVxlEdit)
{
    auto* content = new CVxlPanel;
    content->m_y.Assign(1);
    content->m_alignX.Assign(3);
    content->m_alignY.Assign(3);
    content->m_stretchX.Assign(1);
    content->m_stretchY.Assign(1);
    m_prompt->m_x.Assign(0);
    m_prompt->m_y.Assign(0);
    m_edit->m_y.Assign(1);
    m_edit->m_alignX.Assign(3);
    m_edit->m_stretchX.Assign(1);
    content->AddChild(m_prompt);
    content->AddChild(m_edit);
    GetRootPanel()->AddChild(content);
}

bool CVxlQueryDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    m_edit->SetText(m_value);
    // Selected whole, so that typing replaces it.
    m_edit->SetSel(0, -1, true);
    m_edit->SetFocus();
    return false;
}

bool CVxlQueryDialog::ValidateChanges()
{
    // Only emptiness is tested, so a single space passes and the base class decides the rest.
    if (!m_edit->GetText().empty()) return CVxlOkCancelDialog::ValidateChanges();
    const tstring text = LoadResourceString(IDS_QUERY_EMPTY_VALUE);
    const tstring caption = LoadResourceString(IDS_QUERY_INVALID_DATA);
    ::MessageBoxW(m_hWnd, text.c_str(), caption.c_str(), MB_ICONERROR);
    // MessageBoxW returns once the user has closed it, so the focus goes back afterwards.
    m_edit->SetFocus();
    return false;
}

void CVxlQueryDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    m_value = m_edit->GetText();
}
