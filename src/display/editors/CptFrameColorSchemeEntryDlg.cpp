/*
 * Edits the frame entry, whose screen colour is either the 3D look or an RGB value. The base class
 * holds the working entry, and the two overrides translate between its mode and the radio buttons.
 */
#include "display/editors/CptFrameColorSchemeEntryDlg.h"

#include "display/colors/ColorScheme.h"

CCptFrameColorSchemeEntryDlg::CCptFrameColorSchemeEntryDlg(CColorSchemeEntry* target, const CColorSchemeEntry* reset)
    : CColorSchemeEntryBaseDlg(L"cptframecolorschemeentrydlg.ui", target, reset),
      m_screen3D(FindChild<CVxlRadioButton>("Screen3DRB"))
{
}

bool CCptFrameColorSchemeEntryDlg::OnInitDialog()
{
    const bool result = CColorSchemeEntryBaseDlg::OnInitDialog();
    WatchScreenMode(m_screen3D);
    return result;
}

void CCptFrameColorSchemeEntryDlg::ScreenToControls()
{
    const int mode = m_working->GetScreenMode();
    // Any system colour is shown as the 3D choice, since this dialog has no list of system
    // colours.
    if (mode & kColorModeSystem) {
        Check(m_screen3D, true);
        Check(m_screenUseRGB, false);
    } else if (mode & kColorModeRGB) {
        Check(m_screen3D, false);
        Check(m_screenUseRGB, true);
    }
    if (m_screenColor) m_screenColor->m_color = m_working->GetScreenColor();
}

void CCptFrameColorSchemeEntryDlg::ControlsToScreen()
{
    if (Checked(m_screen3D))
        m_working->SetScreenSysColor(COLOR_BTNFACE);
    else if (Checked(m_screenUseRGB) && m_screenColor)
        m_working->SetScreenRGB(m_screenColor->m_color.GetValue());
}
