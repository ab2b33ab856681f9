#pragma once
// One colour band's properties: its lower and upper border (each switched
// on or off), whether it is shown, and its colour. Which parts may be
// edited is given at construction. Borders that hold no finite number are
// refused with a message.

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlCheckBox;
class CVxlColor;
class CVxlFloatEdit;

class CColorBandDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    struct Values {
        bool useMin = true;
        float min = 0;
        bool useMax = true;
        float max = 0;
        bool visible = true;
        COLORREF color = 0;
    };

    CColorBandDialog(bool rangeEditable, bool lowerEditable, bool upperEditable, bool colorEditable, int precision);

    Values& GetValues() { return m_values; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CVxlCheckBox* GetUseMinCheck() const { return m_useMin; }
    CVxlFloatEdit* GetMinEdit() const { return m_minEdit; }
    CVxlCheckBox* GetUseMaxCheck() const { return m_useMax; }
    CVxlFloatEdit* GetMaxEdit() const { return m_maxEdit; }
    CVxlCheckBox* GetVisibleCheck() const { return m_visible; }
    CVxlColor* GetColorEdit() const { return m_color; }

private:
    void UpdateEnabledStates();

    CVxlCheckBox* m_useMin;
    CVxlFloatEdit* m_minEdit;
    CVxlCheckBox* m_useMax;
    CVxlFloatEdit* m_maxEdit;
    CVxlCheckBox* m_visible;
    CVxlColor* m_color;
    Values m_values;
    bool m_rangeEditable;
    bool m_lowerEditable;
    bool m_upperEditable;
    bool m_colorEditable;
    int m_precision;
};
