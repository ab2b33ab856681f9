#pragma once
// The FFT plot's "Display" page: title and overlays (the graph display
// page), overlapped or tiled channels and their columns, and the channel
// legend.
#include "display/pages/GraphDisplayPP.h"

class CFFTChannelsPP;
class CFFTControl;
class CVxlCheckBox;
class CVxlIntEdit;
class CVxlRadioButton;
class CVxlStatic;

class CFFTDisplayPP : public CGraphDisplayPP {
public:
    explicit CFFTDisplayPP(CFFTControl* control);

    // The channels page, whose pending list sets the automatic columns.
    void SetChannelsPage(CFFTChannelsPP* page) { m_channelsPage = page; }
    void OnInitPage() override;
    void ApplyToControl() override;
    int CalcAutoColumnCount() const;

private:
    void BindControls();
    void OnLayoutClicked();
    void UpdateEnables();

    CFFTControl* m_fft;                     // not owned
    CFFTChannelsPP* m_channelsPage = nullptr;   // not owned
    CVxlRadioButton *m_tileAll, *m_tileChannels, *m_autoCols, *m_manualCols;
    CVxlCheckBox *m_tileAllActive, *m_showDataLegend;
    CVxlStatic *m_columnsLabel, *m_numColsLabel;
    CVxlIntEdit* m_numCols;
};
