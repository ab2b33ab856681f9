#pragma once
// The entry dialog of every colour but the component frame: the screen
// colour is a system colour or an RGB colour.

#include "display/editors/ColorSchemeEntryBaseDlg.h"

class CColorSchemeEntryDialog : public CColorSchemeEntryBaseDlg {
public:
    CColorSchemeEntryDialog(CColorSchemeEntry* target, const CColorSchemeEntry* reset);

    bool OnInitDialog() override;

protected:
    void FillSysColorCombos() override;
    void ScreenToControls() override;
    void ControlsToScreen() override;
    void UpdateEnableState() override;
    void OnScreenModeChanged() override;

private:
    void OnScreenSysColorPicked();

    CVxlRadioButton* m_screenUseSysColor;
    CVxlComboBox* m_screenSysColorCombo;
    CVxlColorSwatchCtrl* m_screenSysColorSwatch;
};
