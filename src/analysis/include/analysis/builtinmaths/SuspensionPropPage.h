#pragma once
// "Velocity Calculation": how the suspension maths finds its position
// channels (automatically, or six chosen by hand), its filter time and the
// two motion ratios. Auto select shows at once which channels it would use;
// the plug-in changes only when the page is applied.

#include <memory>

#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CChannelEditText;
class CQuantityChannelFilter;
class CVxlCheckBox;
class CVxlFloatEdit;
class CVxlRadioButton;

class CSuspensionPropPage : public CVxlPagedDialogLayoutPage {
public:
    explicit CSuspensionPropPage(CSuspensionMathsPlugin* plugin);
    ~CSuspensionPropPage() override;

    void OnInitPage() override;
    void ApplyChanges() override;

    CVxlRadioButton* GetAutoSelectRadio() const { return m_auto; }
    CVxlRadioButton* GetManualSelectRadio() const { return m_manual; }
    CVxlCheckBox* GetCornerCheck(int corner) const { return m_checks[corner]; }
    CChannelEditText* GetCornerEdit(int corner) const { return m_edits[corner]; }
    CVxlFloatEdit* GetFilterEdit() const { return m_filter; }
    CVxlFloatEdit* GetFrontRatioEdit() const { return m_front; }
    CVxlFloatEdit* GetRearRatioEdit() const { return m_rear; }

private:
    void ShowCorners(const CSuspensionMathsPlugin::Corners& corners);
    void UpdateEnables();
    int OnAutoSelect(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDefaultFilter(INT_PTR, INT_PTR, INT_PTR);
    int OnDefaultRatios(INT_PTR, INT_PTR, INT_PTR);

    CSuspensionMathsPlugin* m_plugin;   // not owned
    std::unique_ptr<CQuantityChannelFilter> m_lengthFilter;
    CVxlRadioButton* m_auto = nullptr;    // the windows belong to the layout
    CVxlRadioButton* m_manual = nullptr;
    CVxlCheckBox* m_checks[CSuspensionMathsPlugin::kCornerCount] = {};
    CChannelEditText* m_edits[CSuspensionMathsPlugin::kCornerCount] = {};
    CVxlFloatEdit* m_filter = nullptr;
    CVxlFloatEdit* m_front = nullptr;
    CVxlFloatEdit* m_rear = nullptr;
};
