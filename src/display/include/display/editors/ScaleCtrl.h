#pragma once
// A one-row panel that edits a scale: its mode (the channel's or an
// automatic scale, or a manual one) and a manual minimum and maximum. In
// the automatic modes it asks its owner for the range (AutoCalcRequested),
// which the owner sets with SetMinimum and SetMaximum. Layouts create it as
// "CScaleCtrl".

#include "display/editors/EditorPanel.h"
#include "ui/window/Event.h"

class CVxlButton;
class CVxlComboBox;
class CVxlFloatEdit;
class CVxlStatic;

class CScaleCtrl : public CEditorPanel {
public:
    enum ScaleMode { kChannelOrAuto = 0, kManual = 1, kAuto = 2 };

    CScaleCtrl();

    // Between the two, Refresh does nothing.
    void BeginUpdate() { m_suspended = true; }
    void EndUpdate(bool refresh);

    int GetScaleMode() const { return m_mode; }
    void SetScaleMode(int mode);
    float GetMinimum() const { return m_minimum; }
    void SetMinimum(float value, bool significantDigits);
    float GetMaximum() const { return m_maximum; }
    void SetMaximum(float value, bool significantDigits);
    int GetPrecision() const { return m_precision; }
    void SetPrecision(int decimals);

    void Refresh();
    // Checks the manual range (always when forced); false after telling the
    // user what is wrong.
    bool Validate(bool force, bool focusOnError);
    void OnEnabledChanged() override;

    CVxlComboBox* GetModeCombo() const { return m_modeCombo; }
    CVxlFloatEdit* GetMinEdit() const { return m_minEdit; }
    CVxlFloatEdit* GetMaxEdit() const { return m_maxEdit; }
    CVxlButton* GetAutoCalcButton() const { return m_autoCalc; }

    // Each fired with (panel, 0, 0).
    CEvent AutoCalcRequested;
    CEvent ValuesChanged;
    CEvent ModeChanged;

protected:
    void OnInitControls() override;

private:
    void UpdateEnabledStates();
    void ControlsToValues();
    void OnModePicked();
    void OnEditLeft();
    void OnAutoCalc();
    void Fire(CEvent& event);
    void Warn(unsigned textId, CVxlFloatEdit* focus, bool focusOnError);

    CVxlComboBox* m_modeCombo;
    CVxlStatic* m_minLabel;
    CVxlFloatEdit* m_minEdit;
    CVxlStatic* m_maxLabel;
    CVxlFloatEdit* m_maxEdit;
    CVxlButton* m_autoCalc;
    int m_precision = 2;
    int m_mode = kChannelOrAuto;
    float m_minimum = 0;
    float m_maximum = 0;
    bool m_suspended = false;
};
