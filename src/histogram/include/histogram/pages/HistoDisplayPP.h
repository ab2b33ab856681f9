#pragma once
// The histogram's "Display" page: the style (table, bars, lines),
// overlapped or tiled channels and their columns, stacking of the colour
// bands and the legends. The colour-channel switch is shared with the
// colour page, which reads and writes it here. Derived pages may give a
// layout without the table style and the colour controls.
#include "display/pages/GraphDisplayPP.h"

class CHistoChannelsPP;
class CHistoControl;
class CVxlCheckBox;
class CVxlIntEdit;
class CVxlRadioButton;
class CVxlStatic;

class CHistoDisplayPP : public CGraphDisplayPP {
public:
    CHistoDisplayPP(CHistoControl* control, CHistoChannelsPP* channels, const wchar_t* layout = nullptr);

    void OnInitPage() override;
    void ApplyToControl() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    bool GetUseColors() const { return m_useColors; }
    void SetUseColors(bool on) { m_useColors = on; }
    void Refresh();

protected:
    virtual void UpdateEnableState();
    // The columns "Auto" gives: 2 for more than one channel, else 1.
    virtual int GetAutoColumnCount();

private:
    void FindControls();
    void SettingsToControls();
    void ControlsToSettings();
    void OnOptionClicked();
    void OnUseColorsClicked();
    void OnShowWindow();

    CHistoControl* m_histo;                // not owned
    CHistoChannelsPP* m_channelsPage;      // not owned
    bool m_updating = false;
    int m_style;
    int m_tileMode;
    bool m_useColors;
    bool m_invert;
    bool m_stack;
    bool m_showDataLegend;
    bool m_showColorLegend;
    CVxlRadioButton *m_tileNone, *m_tileChannels;
    CVxlStatic* m_columnsLabel;
    CVxlRadioButton *m_autoCols, *m_manualCols;
    CVxlStatic* m_numColsLabel;   // optional
    CVxlIntEdit* m_numCols;
    CVxlRadioButton *m_basicText, *m_basicBar, *m_basicLine;   // the table optional
    CVxlCheckBox* m_showDataLegendCheck;
    CVxlCheckBox *m_colorByChannel, *m_stacked, *m_inverted, *m_showColorLegendCheck, *m_binSamples;   // optional
};
