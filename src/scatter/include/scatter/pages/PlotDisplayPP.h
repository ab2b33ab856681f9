#pragma once
// The scatter plot's "Display" page: title and overlays (the graph display
// page), tiling and columns, grid lines and the colour legend, the trend
// line, the point style and size, and the cursor style. Derived plots give
// their own layout, which may leave out the trend-line and join controls.
#include "display/pages/GraphDisplayPP.h"

class CPlotAxisPP;
class CPlotControl;
class CVxlComboBox;
class CVxlIntEdit;
class CVxlRadioButton;

namespace scatter {
// The colour page's notice that the colour channel was switched on or off.
constexpr INT_PTR kColorChannelEnabledNotice = 100;
} // namespace scatter

class CPlotDisplayPP : public CGraphDisplayPP {
public:
    explicit CPlotDisplayPP(CPlotControl* control, const wchar_t* layout = nullptr);

    // The channels page, whose Y channel list sets the automatic columns.
    void SetAxisPage(CPlotAxisPP* page) { m_axisPage = page; }
    void OnInitPage() override;
    void ApplyToControl() override;
    void OnDialogNotify(INT_PTR code, INT_PTR value) override;
    virtual void UpdateEnableState();
    // 2 when the channels page (or, without one, the plot) lists more than
    // one Y channel, else 1.
    virtual int GetAutoColumnCount();

private:
    template <class T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(FindControl(name));
    }
    void OnTilingClicked();

    CPlotControl* m_plot;                // not owned
    CPlotAxisPP* m_axisPage = nullptr;   // not owned
    bool m_colorChannel = false;
    CVxlRadioButton *m_tileAll, *m_tileAverage, *m_tileChannels;
    CVxlCheckBox* m_tileAllActive;
    CVxlStatic *m_columnsLabel, *m_numColumnsLabel;
    CVxlRadioButton *m_autoColumns, *m_manualColumns;
    CVxlIntEdit* m_numColumns;
    CVxlCheckBox *m_gridLines, *m_colorLegend, *m_binSamples;
    CVxlRadioButton *m_pointsOnly, *m_lineOnly, *m_lineAndPoints;   // optional
    CVxlStatic* m_regressionLabel;                                   // optional
    CVxlRadioButton *m_linear, *m_polynomial;                        // optional
    CVxlStatic* m_orderLabel;                                        // optional
    CVxlIntEdit* m_order;                                            // optional
    CVxlCheckBox* m_showEquation;                                    // optional
    CVxlStatic *m_styleLabel, *m_sizeLabel;
    CVxlRadioButton *m_point, *m_square, *m_circle;
    CVxlRadioButton *m_small, *m_medium, *m_large;
    CVxlCheckBox* m_drawLines;   // optional
    CVxlComboBox* m_cursorStyle;
};
