#pragma once
// "Group Properties" of one pane of the time/distance graph: its place on
// the screen (a size in the tiled layout, low and high edges in the
// overlapped one, as percentages of the plot height from the bottom), how
// its values are scaled, and its zero, minimum and maximum lines.
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CScaleCtrl;
class CVxlCheckBox;
class CVxlColor;
class CVxlFloatEdit;
class CVxlFloatSpinEdit;
class CVxlStatic;
class CXYGraph;

class CXYGraphDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    explicit CXYGraphDialog(CXYGraph* pane);

    void SetTiled(bool tiled) { m_tiled = tiled; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CScaleCtrl* GetScaleCtrl() const { return m_scales; }
    CVxlFloatSpinEdit* GetLoEdit() const { return m_lo; }
    CVxlFloatSpinEdit* GetHiEdit() const { return m_hi; }
    CVxlCheckBox* GetMinLine() const { return m_minLine; }
    CVxlFloatEdit* GetMinLineValue() const { return m_minValue; }
    CVxlColor* GetMinLineColor() const { return m_minColor; }

private:
    void BindControls();
    void LoadFromPane();
    void SaveToPane();
    void UpdateLineControls();
    int OnAutoCalculate(INT_PTR, INT_PTR, INT_PTR);
    void OnLineChecked() { UpdateLineControls(); }

    CXYGraph* m_pane; // not owned
    bool m_tiled = false;
    CVxlStatic* m_loLabel;
    CVxlStatic* m_hiLabel;
    CVxlFloatSpinEdit* m_lo;
    CVxlFloatSpinEdit* m_hi;
    CScaleCtrl* m_scales;
    CVxlCheckBox* m_zeroLine;
    CVxlCheckBox* m_minLine;
    CVxlCheckBox* m_maxLine;
    CVxlColor* m_minColor;
    CVxlColor* m_maxColor;
    CVxlFloatEdit* m_minValue;
    CVxlFloatEdit* m_maxValue;
};
