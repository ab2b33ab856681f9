/*
 * Edits one scheme entry whose screen colour is either a system colour or a plain RGB value.
 * ScreenToControls copies the working entry, m_working, into the radio buttons, combo and swatch,
 * and ControlsToScreen copies the choice back. The event handlers keep the two in step while the
 * dialog is open. What both entry dialogs share comes from the base class, whose version runs
 * first in OnInitDialog, FillSysColorCombos and UpdateEnableState.
 */
#include "display/editors/ColorSchemeEntryDialog.h"

#include "display/colors/ColorScheme.h"

CColorSchemeEntryDialog::CColorSchemeEntryDialog(CColorSchemeEntry* target, const CColorSchemeEntry* reset)
    : CColorSchemeEntryBaseDlg(L"colorschemeentrydlg.ui", target, reset),
      m_screenUseSysColor(FindChild<CVxlRadioButton>("ScreenUseSysColorRB")),
      m_screenSysColorCombo(FindChild<CVxlComboBox>("ScreenSysColorCombo")),
      m_screenSysColorSwatch(FindChild<CVxlColorSwatchCtrl>("ScreenSysColorSwatch"))
{
}

bool CColorSchemeEntryDialog::OnInitDialog()
{
    const bool result = CColorSchemeEntryBaseDlg::OnInitDialog();
    WatchScreenMode(m_screenUseSysColor);
    if (m_screenSysColorCombo)
        m_screenSysColorCombo->SelChangeEvent.AppendHandler(
            MakeAction(this, &CColorSchemeEntryDialog::OnScreenSysColorPicked));
    return result;
}

void CColorSchemeEntryDialog::FillSysColorCombos()
{
    CColorSchemeEntryBaseDlg::FillSysColorCombos();
    FillSysColorCombo(m_screenSysColorCombo);
}

void CColorSchemeEntryDialog::ScreenToControls()
{
    const int mode = m_working->GetScreenMode();
    // The mode is tested bit by bit, with the system bit taking precedence; if neither bit is set,
    // both radio buttons stay as they are.
    if (mode & kColorModeSystem) {
        Check(m_screenUseSysColor, true);
        Check(m_screenUseRGB, false);
        SelectSysColor(m_screenSysColorCombo, m_working->GetScreenValue());
        ShowSwatch(m_screenSysColorCombo, m_screenSysColorSwatch);
    } else if (mode & kColorModeRGB) {
        Check(m_screenUseSysColor, false);
        Check(m_screenUseRGB, true);
    }
    // Set in both modes, so the RGB control also shows the colour that a system choice currently
    // gives.
    if (m_screenColor) m_screenColor->m_color = m_working->GetScreenColor();
}

void CColorSchemeEntryDialog::ControlsToScreen()
{
    if (Checked(m_screenUseSysColor)) {
        const int index = SelectedSysColor(m_screenSysColorCombo);
        // A negative index means nothing is picked, and the working entry then keeps its old
        // colour.
        if (index >= 0) m_working->SetScreenSysColor(index);
    } else if (Checked(m_screenUseRGB) && m_screenColor) {
        m_working->SetScreenRGB(m_screenColor->m_color.GetValue());
    }
}

void CColorSchemeEntryDialog::UpdateEnableState()
{
    CColorSchemeEntryBaseDlg::UpdateEnableState();
    Enable(m_screenSysColorCombo, Checked(m_screenUseSysColor));
    Show(m_screenSysColorSwatch, Checked(m_screenUseSysColor));
}

void CColorSchemeEntryDialog::OnScreenModeChanged()
{
    if (Checked(m_screenUseSysColor)) {
        // The combo is settled before the base handler runs, because ControlsToScreen stores
        // nothing while no system colour is selected.
        SelectFaceWhenEmpty(m_screenSysColorCombo);
        ShowSwatch(m_screenSysColorCombo, m_screenSysColorSwatch);
    }
    CColorSchemeEntryBaseDlg::OnScreenModeChanged();
}

void CColorSchemeEntryDialog::OnScreenSysColorPicked()
{
    ShowSwatch(m_screenSysColorCombo, m_screenSysColorSwatch);
    ControlsToScreen();
    UpdateEnableState();
}
