/*
 * Lets the user edit a filter item on top of the shared channel item dialog. Callers move mode,
 * sample count, time and unit through the public accessors, while the overrides plug the filter's
 * own values into the base class's opening, checking, resetting and storing.
 */
#pragma once
// "Math Filter Properties": a channel smoothed over a time (shown in
// seconds, kept in milliseconds) or a number of samples.

#include <string>

#include "analysis/maths/MathChannelItemDialog.h"

class CMathFilter;
class CVxlFloatEdit;
class CVxlIntSpinEdit;
class CVxlRadioButton;
class CVxlStatic;

class CMathFilterDialog : public CMathChannelItemDialog {
public:
    static constexpr int kMaxSamples = 100;
    // In seconds, unlike the millisecond accessors below: 60.0 here corresponds to 60000 there.
    static constexpr float kMaxSeconds = 60.0f;

    CMathFilterDialog(CMathFilter* item, CMathBlock* block, IEditMathContext* context);

    bool GetUseTime();
    void SetUseTime(bool useTime);
    int GetSamples();
    void SetSamples(int samples);
    int GetTimeMs();
    void SetTimeMs(int milliseconds);
    const std::string& GetUnit() const { return m_unit; }
    // Changes only the stored string; a label already on screen keeps its text.
    void SetUnit(const std::string& unit) { m_unit = unit; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;

    static void InstallEditor();
    // The item's values into the dialog.
    void ShowItem(CMathFilter* item);

protected:
    void ResetValues() override;
    void StoreValues(CMathExpression* item) override;
    void OnChannelChanged() override;
    HWND GetValueFocus() override;

private:
    void UpdateMode();
    bool Refuse(unsigned textId, HWND focus);
    int OnModeClicked(INT_PTR, INT_PTR, INT_PTR);

    std::string m_unit;
    // The control pointers start null, so nothing may go through them before they are assigned.
    CVxlRadioButton* m_timeMode = nullptr;
    CVxlRadioButton* m_samplesMode = nullptr;
    CVxlFloatEdit* m_time = nullptr;
    CVxlStatic* m_timeLabel = nullptr;
    CVxlIntSpinEdit* m_samples = nullptr;
    CVxlStatic* m_samplesLabel = nullptr;
};
