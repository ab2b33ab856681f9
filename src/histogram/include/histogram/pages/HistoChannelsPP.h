#pragma once
// The histogram's "Channels" page: the channels shown (rows of an
// owner-drawn list under one row for the bin axis), the bins (width or
// count, centring, extra bins), the bin labelling, the value axis and the
// gating channel. The page edits copies; the histogram changes only when
// the dialog is confirmed. The colour and display pages read its trace list
// and gating setting.
#include <memory>
#include <utility>
#include <vector>

#include "histogram/histo/HistoControl.h"
#include "display/pages/GraphChannelsListView.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CBandOptionsCtrl;
class CChannelEditText;
class CHistoColorPP;
class CScaleCtrl;
class CVxlButton;
class CVxlCheckBox;
class CVxlFloatEdit;
class CVxlIntEdit;
class CVxlRadioButton;
class CVxlStatic;

class CHistoChannelsPP : public CVxlPagedDialogLayoutPage {
public:
    class CHistoChannelsListView;
    class CHistoAxisRow;
    class CHistoTraceRow;
    class CComponentFactory;

    explicit CHistoChannelsPP(CHistoControl* control);
    ~CHistoChannelsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override { ApplyToControl(); }
    virtual void ApplyToControl();
    // Code 1 rebuilds the list.
    void OnDialogNotify(INT_PTR code, INT_PTR value) override;

    void SetColorPage(CHistoColorPP* page) { m_colorPage = page; }
    CScaleCtrl* GetScaleCtrl() const { return m_scale.get(); }
    CEvenWidthBandAxis* GetBinAxis() const { return m_binAxis.get(); }
    // True only with gating switched on; the name is the gating channel's.
    bool GetGatingChannelName(CQualifiedName& name) const;
    int GetAutoLabelStep() const;
    int GetBinDecimals() const;
    std::pair<BYTE, BYTE> GetAutoScaleOptions() const { return m_options; }
    int GetLabelStep() const { return m_labelStep; }
    int GetUnitMode() const { return m_unitMode; }
    double GetValueScale() const { return m_scaleValue; }

    // Ranges on the bin axis. Minimum and maximum are widened, not set;
    // flags gather 1 and 2 for ends from the data, 4 and 8 for ends from
    // the channel's display range.
    bool CalcBinRange(float& minimum, float& maximum);
    bool CalcTraceBinRange(CHistoTrace* trace, float& minimum, float& maximum, int& flags);
    bool CalcBinRangeFor(float& minimum, float& maximum, CScaleCtrl* scale, std::pair<BYTE, BYTE> options);
    bool CalcTraceBinRangeFor(CHistoTrace* trace, float& minimum, float& maximum, CScaleCtrl* scale,
                              std::pair<BYTE, BYTE> options, int& flags);
    // The bin-axis dialog was confirmed: the bins take its range.
    void ApplyAxisScale();

    int GetTraceCount() const { return static_cast<int>(m_traces.size()); }
    CHistoTrace* GetTrace(int index) const;
    int FindTrace(const CHistoTrace* trace) const;
    COLORREF GetTraceColor(int index) const;
    void SetCurrentTrace(CHistoTrace* trace) { m_current = trace; }
    CHistoTrace* GetCurrentTrace() const { return m_current; }
    bool AddChannels();
    bool RemoveTrace(CHistoTrace* trace);
    bool MoveTraceUp(CHistoTrace* trace);
    bool MoveTraceDown(CHistoTrace* trace);
    void FillList();
    void UpdateControls();
    CHistoControl* GetControl() const { return m_control; }

private:
    void FindControls();
    bool CalcChannelScaleRange(CHistoTrace* trace, double& minimum, double& maximum, std::pair<BYTE, BYTE> options,
                               int& flags);
    CQualifiedName GatingName() const;
    void CalcAutoValueScale();
    void UpdateAutoValueScale();
    void ShowBinSettings(int decimals);
    void ShowLabelStep();
    void ShowValueAxis();
    void ReadValueAxisControls();
    void NotifyColorPage();
    CGraphChannelsListView::CRow* SelectedRow() const;
    // Handlers.
    int OnListItemChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnCheckChanged(INT_PTR, INT_PTR item, INT_PTR);
    int OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    void OnEdit();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void AfterRowChange(bool select);
    void OnBinModeClicked();
    void OnBinValueChanged();
    void OnCenterBinsClicked();
    void OnBinOptionsChanged();
    void OnLabelStepChanged();
    void OnGatingChanged();
    void OnValueAxisChanged();

    CHistoControl* m_control;   // not owned
    std::vector<std::unique_ptr<CHistoTrace>> m_traces;
    std::vector<std::unique_ptr<CGraphChannelsListView::CRow>> m_rows;
    CHistoTrace* m_current = nullptr;   // not owned
    std::unique_ptr<CEvenWidthBandAxis> m_binAxis;
    std::unique_ptr<CScaleCtrl> m_scale;   // never laid out; the bin-axis dialog edits it
    int m_labelStep = -1;
    int m_unitMode = 1;
    bool m_autoValueScale = true;
    bool m_allowOverlays = false;
    bool m_excludeUntrusted = true;
    float m_scaleValue = 1;
    std::pair<BYTE, BYTE> m_options{0, 0};
    CHistoColorPP* m_colorPage = nullptr;   // not owned
    bool m_filling = false;

    CGraphChannelsListView* m_list;
    CVxlButton *m_add, *m_remove, *m_edit, *m_moveUp, *m_moveDown;
    CVxlRadioButton *m_binWidth, *m_binCount;
    CVxlFloatEdit* m_bandWidthEdit;
    CVxlIntEdit* m_binCountEdit;
    CVxlCheckBox* m_centerBins;
    CBandOptionsCtrl* m_bandOptions;
    CVxlRadioButton *m_autoLabel, *m_manualLabel;
    CVxlStatic *m_labelStepLabel, *m_labelStepUnits;
    CVxlIntEdit* m_labelStepEdit;
    CVxlRadioButton *m_percentMode, *m_timeMode, *m_autoScale, *m_manualScale;
    CVxlCheckBox *m_allowOverridesCheck, *m_excludeUntrustedCheck;
    CVxlFloatEdit* m_scaleEdit;
    CVxlStatic* m_scaleUnits;
    CVxlCheckBox* m_gatingCheck;
    CVxlStatic* m_gatingLabel;
    CChannelEditText* m_gatingChannel;
};
