/*
 * Puts a defaults button into the button panel's spacer; a click resets the pages in index order.
 */
#include "ui/dialogs/VxlPagedResetDialog.h"

#include "../res/DialogStrings.h"

CVxlPagedResetDialog::CVxlPagedResetDialog() : m_defaults(new CVxlButton)
{
    m_defaults->m_label.Assign(IDS_BUTTON_DEFAULTS);
    m_defaults->m_x.Assign(0);
    m_defaults->m_y.Assign(0);
    m_defaults->ClickEvent.AppendHandler(MakeEventHandler(this, &CVxlPagedResetDialog::OnDefaultsClicked));
    GetButtonPanel().GetSpacer()->AddChild(m_defaults);
}

int CVxlPagedResetDialog::OnDefaultsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // GetPage needs no null test: the index stays in range and AcceptPage refuses null pages.
    for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->ResetChanges();
    return 0;
}
