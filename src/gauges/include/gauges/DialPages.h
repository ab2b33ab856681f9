#pragma once
// The dial's own pages: its display (indicator style and colour, divisions,
// scale factor) and its colour bands (on the needle, on the dial, pie or
// ring).
#include "gauges/GaugePages.h"

class CDialGauge;
class CVxlColor;
class CVxlComboBox;
class CVxlIntSpinEdit;
class CVxlRadioButton;

class CDialGaugeDisplayPP : public CGaugeDisplayPP {
public:
    explicit CDialGaugeDisplayPP(CDialGauge* dial);

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    void OnChannelChanged(CChannel* channel) override;

    CVxlIntSpinEdit* GetMajorEdit() const { return m_major; }
    CVxlIntSpinEdit* GetMinorEdit() const { return m_minor; }

private:
    void UpdateDialEnabling();
    void OnOverrideClicked();

    CDialGauge* m_dial;   // not owned
    CVxlColor* m_indicatorColor;
    CVxlCheckBox* m_override;
    CVxlRadioButton* m_pointer;
    CVxlRadioButton* m_bar;
    CVxlIntSpinEdit* m_major;
    CVxlIntSpinEdit* m_minor;
    CVxlComboBox* m_scaleFactor;
};

class CDialGaugeColorBandsPP : public CGaugeColorBandsPP {
public:
    explicit CDialGaugeColorBandsPP(CDialGauge* dial);

    void OnInitPage() override;
    void ApplyChanges() override;

protected:
    void UpdateEnabling() override;

private:
    CDialGauge* m_dial;   // not owned
    CVxlCheckBox* m_indicatorBanding;
    CVxlCheckBox* m_dialBanding;
    CVxlRadioButton* m_pie;
    CVxlRadioButton* m_ring;
};
