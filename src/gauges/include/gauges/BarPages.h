#pragma once
// The bar's own pages: its display (direction, origin, bar colour) and its
// colour bands (banding of the bar, band outlines).
#include "gauges/GaugePages.h"

class CBarGauge;
class CVxlColor;
class CVxlRadioButton;

class CBarGaugeDisplayPP : public CGaugeDisplayPP {
public:
    explicit CBarGaugeDisplayPP(CBarGauge* bar);

    void OnInitPage() override;
    void ApplyChanges() override;
    void OnChannelChanged(CChannel* channel) override;

private:
    void UpdateBarEnabling();
    void OnOverrideClicked();

    CBarGauge* m_bar;   // not owned
    CVxlColor* m_color;
    CVxlCheckBox* m_override;
    CVxlRadioButton* m_horizontal;
    CVxlRadioButton* m_vertical;
    CVxlRadioButton* m_minOrigin;
    CVxlRadioButton* m_maxOrigin;
    CVxlRadioButton* m_midOrigin;
};

class CBarGaugeColorBandsPP : public CGaugeColorBandsPP {
public:
    explicit CBarGaugeColorBandsPP(CBarGauge* bar);

    void OnInitPage() override;
    void ApplyChanges() override;

protected:
    void UpdateEnabling() override;

private:
    CBarGauge* m_bar;   // not owned
    CVxlCheckBox* m_barBanding;
    CVxlCheckBox* m_boundaries;
};
