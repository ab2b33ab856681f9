#pragma once
// The editor of an even-width band axis: its data range through a scale
// control, the band width or the number of bands, and centring. The axis
// (not owned) regenerates its bands on every edit. Layouts create it as
// "CEvenWidthBandsCtrl".

#include "display/editors/EditorPanel.h"
#include "ui/window/Event.h"

class CEvenWidthBandAxis;
class CScaleCtrl;
class CVxlCheckBox;
class CVxlFloatEdit;
class CVxlIntEdit;
class CVxlRadioButton;

class CEvenWidthBandsCtrl : public CEditorPanel {
public:
    // The most bands a typed count asks for.
    static constexpr int kMaxTypedBandCount = 2000;

    CEvenWidthBandsCtrl();

    void SetBandAxis(CEvenWidthBandAxis* axis);
    CEvenWidthBandAxis* GetBandAxis() const { return m_axis; }
    void SetPrecision(int decimals);

    // Between BeginUpdate and EndUpdate these read and write a cache; else
    // the scale control (and the minimum and maximum also the axis).
    int GetScaleMode() const;
    void SetScaleMode(int mode);
    float GetMinimum() const;
    void SetMinimum(float value, bool significantDigits);
    float GetMaximum() const;
    void SetMaximum(float value, bool significantDigits);
    void BeginUpdate();
    void EndUpdate(bool refresh);

    bool Validate();
    void Refresh();
    void AxisToControls();
    void OnEnabledChanged() override;

    CScaleCtrl* GetScaleCtrl() const { return m_scale; }
    CVxlRadioButton* GetBandWidthRadio() const { return m_widthRadio; }
    CVxlFloatEdit* GetBandWidthEdit() const { return m_widthEdit; }
    CVxlRadioButton* GetNumBandsRadio() const { return m_countRadio; }
    CVxlIntEdit* GetNumBandsEdit() const { return m_countEdit; }
    CVxlCheckBox* GetCentredCheck() const { return m_centred; }

    // (panel or the scale control's arguments, ...).
    CEvent AutoCalcRequested;
    CEvent Modified;

protected:
    void OnInitControls() override;

private:
    struct Cache {
        int mode = 0;
        float minimum = 0;
        float maximum = 0;
        bool minimumSignificant = false;
        bool maximumSignificant = false;
    };

    void UpdateEnabledStates();
    void ShowBandSettings();
    void FireModified();
    int OnAutoCalcRequested(INT_PTR a, INT_PTR b, INT_PTR c);
    void OnScaleModeChanged();
    void OnScaleValuesChanged();
    void OnBandSettingChanged();
    void OnCentredClicked();

    CScaleCtrl* m_scale;
    CVxlRadioButton* m_widthRadio;
    CVxlFloatEdit* m_widthEdit;
    CVxlRadioButton* m_countRadio;
    CVxlIntEdit* m_countEdit;
    CVxlCheckBox* m_centred;
    CEvenWidthBandAxis* m_axis = nullptr;   // not owned
    int m_precision = 2;
    bool m_inUpdate = false;
    Cache m_cache;
};
