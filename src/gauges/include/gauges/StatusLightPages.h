#pragma once
// The status light's own pages: its channel with the threshold and the
// side of it that lights the light, and its display with the status text
// and the active light's colours.
#include "gauges/GaugePages.h"

class CStatusLightGauge;
class CVxlColor;
class CVxlFloatEdit;
class CVxlRadioButton;

class CStatusLightChannelPP : public CGaugeChannelPP {
public:
    explicit CStatusLightChannelPP(CStatusLightGauge* light);

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

private:
    void OnChannelPicked();
    int Places() const;

    CStatusLightGauge* m_light;   // not owned
    CVxlFloatEdit* m_threshold;
    CVxlRadioButton* m_greater;
    CVxlRadioButton* m_less;
};

class CStatusLightDisplayPP : public CGaugeDisplayPP {
public:
    explicit CStatusLightDisplayPP(CStatusLightGauge* light);

    void OnInitPage() override;
    void ApplyChanges() override;
    void OnChannelChanged(CChannel* channel) override;

private:
    void UpdateLightEnabling();

    CStatusLightGauge* m_light;   // not owned
    CVxlEdit* m_statusText;
    CVxlCheckBox* m_override;
    CVxlColor* m_foreground;
    CVxlColor* m_background;
};
