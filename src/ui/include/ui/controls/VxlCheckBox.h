#pragma once
// A check box. Layouts create it as "CVxlCheckBox".

#include "ui/controls/VxlCheckableButton.h"

class CVxlCheckBox : public CVxlCheckableButton {
public:
    CVxlCheckBox();

    DWORD GetWndStyle() override { return CVxlCheckableButton::GetWndStyle() | BS_AUTOCHECKBOX; }
    void CalcDefaultSize() override;
};
