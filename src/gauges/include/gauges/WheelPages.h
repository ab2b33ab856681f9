#pragma once
// The wheel's own pages: its channel with the direction positive values
// turn it, its display with the wheel colour, and its colour bands.
#include "gauges/GaugePages.h"

class CWheelGauge;
class CVxlColor;
class CVxlRadioButton;

class CWheelGaugeChannelsPP : public CGaugeChannelPP {
public:
    explicit CWheelGaugeChannelsPP(CWheelGauge* wheel);

    void OnInitPage() override;
    void ApplyChanges() override;

private:
    CWheelGauge* m_wheel;   // not owned
    CVxlRadioButton* m_clockwise;
    CVxlRadioButton* m_anticlockwise;
};

class CWheelGaugeDisplayPP : public CGaugeDisplayPP {
public:
    explicit CWheelGaugeDisplayPP(CWheelGauge* wheel);

    void OnInitPage() override;
    void ApplyChanges() override;
    void OnChannelChanged(CChannel* channel) override;

private:
    void UpdateWheelEnabling();
    void OnOverrideClicked();
    CChannel* PageChannel() const;

    CWheelGauge* m_wheel;   // not owned
    CVxlColor* m_color;
    CVxlCheckBox* m_override;
};

class CWheelGaugeColorBandsPP : public CGaugeColorBandsPP {
public:
    explicit CWheelGaugeColorBandsPP(CWheelGauge* wheel);
};
