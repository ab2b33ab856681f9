#pragma once
// The mixture map's properties pages: the scatter plot's axis, colour and
// display pages in the mixture map's words, with its lambda and gear-change
// settings under the channels of the axis page and its trend line on the
// display page. The dialog's "Defaults" button resets each page to what a
// new mixture map has.
#include <memory>

#include "scatter/mixture/MixtureMapCtrl.h"
#include "scatter/pages/PlotAxisPP.h"
#include "scatter/pages/PlotColorPP.h"
#include "scatter/pages/PlotDisplayPP.h"
#include "ui/window/VxlPanel.h"

class CUiFileLoader;
class CVxlButton;
class CVxlCheckBox;
class CVxlFloatEdit;
class CVxlIntEdit;
class CVxlStatic;

class CMixtureMapDisplayPP : public CPlotDisplayPP {
public:
    explicit CMixtureMapDisplayPP(CMixtureMapCtrl* map);

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyToControl() override;
    void ResetChanges() override;
    void UpdateEnableState() override;
    // The bin width in the engine-speed channel's decimals and unit.
    void UpdateBinWidthUnits(CChannel* channel);

private:
    template <class T>
    T* Named(const char* name);

    CMixtureMapCtrl* m_map;   // not owned
    CVxlStatic *m_calcLabel, *m_calcUnits, *m_lineWidthLabel;
    CVxlFloatEdit* m_calcEdit;
    CVxlIntEdit* m_lineWidth;
};

class CMixtureMapAxisPP : public CPlotAxisPP {
public:
    class CDataExtraProps;

    explicit CMixtureMapAxisPP(CMixtureMapCtrl* map);
    ~CMixtureMapAxisPP() override;

    void SetDisplayPage(CMixtureMapDisplayPP* page) { m_displayPage = page; }
    void OnInitPage() override;
    void ApplyChanges() override;
    void ResetChanges() override;
    void RefillList() override;

protected:
    void OnXChannelChanged() override;

private:
    CMixtureMapCtrl* m_map;                         // not owned
    CMixtureMapDisplayPP* m_displayPage = nullptr;  // not owned
    CDataExtraProps* m_extra;                       // owned by the page as its child
};

// The lambda settings and the gear-change filter.
class CMixtureMapAxisPP::CDataExtraProps : public CVxlPanel {
public:
    explicit CDataExtraProps(CMixtureMapCtrl* map);
    ~CDataExtraProps() override;

    void Load();
    void Apply();
    void LambdaDefaults();
    void GearDefaults();
    // The threshold in the first lambda channel's decimals and unit.
    void UpdateLambdaUnits(CChannel* channel);

private:
    template <class T>
    T* Control(const char* name);
    void EnableGear();

    CMixtureMapCtrl* m_map;   // not owned
    std::unique_ptr<CUiFileLoader> m_loader;
    CVxlFloatEdit *m_lambdaDelay, *m_lambdaThreshold, *m_maxRate, *m_minRate, *m_gearDelay, *m_filterTime;
    CVxlStatic* m_lambdaUnits;
    CVxlCheckBox* m_gearChange;
    CVxlButton *m_lambdaDefaults, *m_gearDefaults;
};

class CMixtureMapColorPP : public CPlotColorPP {
public:
    explicit CMixtureMapColorPP(CMixtureMapCtrl* map);

    void ResetChanges() override;
};
