#pragma once
// "Math Scale & Offset Properties": output = channel x scale + offset, the
// offset in the channel's display unit. When the channel's unit changes the
// offset is converted as an absolute value between units of one quantity.

#include <string>

#include "analysis/maths/MathChannelItemDialog.h"

class CMathScaleOffset;
class CVxlFloatEdit;
class CVxlStatic;

class CMathScaleOffsetDialog : public CMathChannelItemDialog {
public:
    CMathScaleOffsetDialog(CMathScaleOffset* item, CMathBlock* block, IEditMathContext* context);

    float GetScale();
    void SetScale(float scale);
    float GetOffset();
    void SetOffset(float offset);
    // The unit the offset is in, shown beside it.
    std::string GetUnit() const;
    void SetUnit(const std::string& unit);

    bool ValidateChanges() override;

    // Edits the item through the dialog; installed as the items' editor.
    static void InstallEditor();

protected:
    void ResetValues() override;
    void StoreValues(CMathExpression* item) override;
    void OnChannelChanged() override;
    HWND GetValueFocus() override;

private:
    CVxlFloatEdit* m_scale = nullptr;
    CVxlFloatEdit* m_offset = nullptr;
    CVxlStatic* m_unit = nullptr;
};
