#pragma once
// Asks for one band border value. A text that holds no finite number is
// refused with a message.

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlFloatEdit;

class CBandBorderDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    explicit CBandBorderDialog(int precision);

    void SetValue(float value) { m_value = value; }
    float GetValue() const { return m_value; }
    CVxlFloatEdit* GetEdit() const { return m_edit; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

private:
    CVxlFloatEdit* m_edit;
    float m_value = 0;
    int m_precision;
};
