#pragma once
// A radio button. The panel that holds radio buttons starts a group at the
// first of them. Layouts create it as "CVxlRadioButton".

#include "ui/controls/VxlCheckableButton.h"

class CVxlRadioButton : public CVxlCheckableButton {
public:
    CVxlRadioButton();

    // Only a checked radio button takes the focus.
    HWND SetFocus() override;
    DWORD GetWndStyle() override { return CVxlCheckableButton::GetWndStyle() | BS_AUTORADIOBUTTON; }
    void CalcDefaultSize() override;
};
