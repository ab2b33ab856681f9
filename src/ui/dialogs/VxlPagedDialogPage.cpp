/*
 * Gives a themed page the tab background texture and forwards activation to its dialog, if it has
 * one.
 */
#include "ui/dialogs/VxlPagedDialogPage.h"

#include <uxtheme.h>

#include "ui/theme/VxlTheme.h"

void CVxlPagedDialogPage::OnInitPage()
{
    CVxlTheme& theme = GetTheme();
    if (theme.IsThemed() && m_hWnd) theme.EnableThemeDialogTexture(m_hWnd, ETDT_ENABLETAB);
}

void CVxlPagedDialogPage::Activate()
{
    if (m_dialog) m_dialog->SetActivePage(this);
}
