#pragma once
// A float edit with an up-down control beside it that steps the value, by
// one unit of the last decimal place or by a step of its own. Layouts create
// it as "CVxlFloatSpinEdit".

#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlSpinButton.h"

class CVxlFloatSpinEdit : public CVxlFloatEdit {
public:
    CVxlFloatSpinEdit();

    // Also moves the up-down control.
    void SetValue(float value) override;
    // Also the up-down control's range.
    void SetRange(float minimum, float maximum) override;
    void SetStep(float step);
    void ClearStep() { m_stepSet = false; }

    void OnVisibleChanged() override;
    void OnEnabledChanged() override;
    void CalcDefaultSize() override;
    void SetBounds(const RECT* rect) override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // After a step of the up-down control set the value: (edit, 0, 0).
    CEvent SpinEvent;

protected:
    void OnTextChanged() override;

private:
    // The up-down position of a value: the value in units of the last
    // decimal place.
    int ToPosition(double value) const;
    void OnDeltaPos(NMUPDOWN* change);

    CVxlSpinButton m_spin;
    bool m_setBySpin = false;
    bool m_stepSet = false;
    int m_step = 0;
};
