#pragma once
// The "Display" page of the time/distance and outing graphs' properties:
// on top of the shared title and overlay controls, the graph's layout,
// linking, key, variance, axes, bands, cursor and trace settings. The
// outing graph's layout lacks the linking, statistics, status, variance,
// scroll bar and band controls; whatever a layout lacks is left alone.
#include "display/pages/GraphDisplayPP.h"

class CRangeGroupSelectCtrl;
class CVxlPagedDialog;
class CVxlCheckBox;
class CVxlCheckableButton;
class CVxlComboBox;
class CVxlFloatEdit;
class CVxlIntSpinEdit;
class CVxlRadioButton;
class CVxlStatic;
class CXYControl;
class IVxlWindow;

class CXYDisplayPP : public CGraphDisplayPP {
public:
    // What the page tells the dialog's other pages when the layout radio
    // buttons change; the value is 1 when overlapped.
    static constexpr INT_PTR kLayoutChangedNotice = 2;

    CXYDisplayPP(CXYControl* control, const wchar_t* layout);

    void OnInitPage() override;
    void ApplyToControl() override;

private:
    template <class T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(FindControl(name));
    }
    void LoadCursor();
    void LoadTrace();
    void ApplyCursor();
    void ApplyTrace();
    void OnLegendChanged();
    void OnLayoutClicked();
    void OnVarianceChanged();
    void OnBandChanged();
    void OnTraceStyleClicked();
    void UpdateEnableState();

    CXYControl* m_graph;   // not owned
    bool m_varianceOffered = false;
    CVxlRadioButton* m_overlapped;
    CVxlRadioButton* m_tiled;
    CVxlCheckBox* m_keyForAll;
    CVxlCheckBox* m_cursorLinked;
    CVxlCheckBox* m_datumLinked;
    CVxlCheckBox* m_zoomLinked;
    CVxlCheckBox* m_legend;
    CVxlCheckBox* m_legendValues;
    CVxlCheckBox* m_legendStats;
    CVxlCheckBox* m_statusErrors;
    CVxlCheckBox* m_variance;
    IVxlWindow* m_varianceScale;
    CVxlCheckBox* m_varianceManual;
    CVxlStatic* m_varianceMinLabel;
    CVxlFloatEdit* m_varianceMin;
    CVxlStatic* m_varianceMaxLabel;
    CVxlFloatEdit* m_varianceMax;
    CVxlCheckBox* m_gridLines;
    CVxlCheckBox* m_xAxis;
    CVxlCheckBox* m_xScrollBar;
    CVxlCheckBox* m_yAxis;
    CVxlCheckBox* m_yScrollBar;
    CVxlCheckBox* m_markerBand;
    CVxlCheckBox* m_band;
    CRangeGroupSelectCtrl* m_bandGroup;
    CVxlCheckBox* m_bandMode;
    CVxlComboBox* m_cursorStyle;
    CVxlRadioButton* m_snapPixel;
    CVxlRadioButton* m_snapSample;
    CVxlRadioButton* m_lines;
    CVxlRadioButton* m_points;
    CVxlStatic* m_lineWidthLabel;
    CVxlIntSpinEdit* m_lineWidth;
    CVxlStatic* m_pointSizeLabel;
    CVxlIntSpinEdit* m_pointSize;
};

// Adds the graph's pages to its properties dialog: the analysis plug-in
// names it to the graphs when it starts.
void AddXYGraphPages(CXYControl* control, CVxlPagedDialog* dialog);
