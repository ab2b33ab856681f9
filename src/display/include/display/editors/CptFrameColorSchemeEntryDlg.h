#pragma once
// The entry dialog of the component frame, whose screen colour is either a
// 3D edge (the button-face system colour, which components draw as an
// edge) or an RGB colour.

#include "display/editors/ColorSchemeEntryBaseDlg.h"

class CCptFrameColorSchemeEntryDlg : public CColorSchemeEntryBaseDlg {
public:
    CCptFrameColorSchemeEntryDlg(CColorSchemeEntry* target, const CColorSchemeEntry* reset);

    bool OnInitDialog() override;

protected:
    void ScreenToControls() override;
    void ControlsToScreen() override;

private:
    CVxlRadioButton* m_screen3D;
};
