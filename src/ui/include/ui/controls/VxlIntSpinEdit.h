#pragma once
// An int edit with an up-down control beside it that steps the value and
// writes it into the edit. Layouts create it as "CVxlIntSpinEdit".

#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlSpinButton.h"

class CVxlIntSpinEdit : public CVxlIntEdit {
public:
    CVxlIntSpinEdit();

    // Also moves the up-down control.
    void SetValue(int value) override;
    // Also the up-down control's range.
    void SetRange(int minimum, int maximum) override;

    void OnVisibleChanged() override;
    void OnEnabledChanged() override;
    void CalcDefaultSize() override;
    void SetBounds(const RECT* rect) override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    CVxlSpinButton m_spin;
};
