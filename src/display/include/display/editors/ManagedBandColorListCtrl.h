#pragma once
// The palette editor of a band axis (not owned): the palette mode
// (Gradient, Blend or Manual), the colours each mode needs, Reverse, and
// the band list, in which Manual mode picks each band's colour. Layouts
// create it as "CManagedBandColorListCtrl".

#include "display/editors/EditorPanel.h"
#include "ui/window/Event.h"

class CBandColorListCtrl;
class CManagedBandAxis;
class CVxlButton;
class CVxlColor;
class CVxlRadioButton;
class CVxlSwitchPanel;

class CManagedBandColorListCtrl : public CEditorPanel {
public:
    CManagedBandColorListCtrl();

    void SetBandAxis(CManagedBandAxis* axis);
    CManagedBandAxis* GetBandAxis() const { return m_axis; }
    void SetPrecision(int decimals);
    void Refresh();
    void AxisToControls();
    void ControlsToAxis();
    void ShowSelectedBandColor();

    CBandColorListCtrl* GetBandList() const { return m_list; }
    CVxlRadioButton* GetGradientRadio() const { return m_gradient; }
    CVxlRadioButton* GetBlendRadio() const { return m_blend; }
    CVxlRadioButton* GetManualRadio() const { return m_manual; }
    CVxlRadioButton* GetAxisChannelRadio() const { return m_gradientAxisChannel; }
    CVxlButton* GetReverseButton() const { return m_reverse; }
    CVxlSwitchPanel* GetSwitchPanel() const { return m_switch; }
    CVxlColor* GetBlendColor1() const { return m_blendColor1; }
    CVxlColor* GetBlendColor2() const { return m_blendColor2; }
    CVxlColor* GetManualColor() const { return m_manualColor; }

    // Each (panel, 0, 0).
    CEvent Modified;
    CEvent PaletteModeChanged;
    CEvent ColorsChanged;

protected:
    void OnInitControls() override { Refresh(); }
    void OnEnabledChanged() override;

private:
    void UpdateEnabledStates();
    // The band shown in the selected row; -1 without one.
    int SelectedBand() const;
    void Fire(CEvent& event);
    void OnListModified();
    int OnBandActivated(INT_PTR, INT_PTR, INT_PTR band);
    void OnRadio();
    void OnPickerColor();
    void OnReverse();

    CBandColorListCtrl* m_list;
    CVxlRadioButton* m_gradient;
    CVxlRadioButton* m_blend;
    CVxlRadioButton* m_manual;
    CVxlSwitchPanel* m_switch;
    CVxlRadioButton* m_gradientBandChannel;
    CVxlRadioButton* m_gradientAxisChannel;
    CVxlRadioButton* m_gradientCustom;
    CVxlColor* m_gradientColor;
    CVxlColor* m_blendColor1;
    CVxlColor* m_blendColor2;
    CVxlColor* m_manualColor;
    CVxlButton* m_reverse;
    CManagedBandAxis* m_axis = nullptr;   // not owned
};
