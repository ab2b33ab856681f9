#pragma once
// Sets the time or distance offset of a range, absolutely or relative to the
// offset it has. Typing one quantity shows the other as the range converts
// it; a text that is no offset is refused with a message.
#include "core/tstring.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CRange;
class CVxlButton;
class CVxlEdit;
class CVxlRadioButton;

class COffsetDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    COffsetDialog();

    // Names the range in the caption and the relative choice; none leaves
    // the offsets disabled and OK changes nothing.
    void SetRange(CRange* range);
    CRange* GetRange() const { return m_range; }
    // Starts with the distance chosen rather than the time.
    void SetDistanceMode(bool distance) { m_distanceMode = distance; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CVxlRadioButton* GetAbsoluteRadio() const { return m_absolute; }
    CVxlRadioButton* GetRelativeRadio() const { return m_relative; }
    CVxlRadioButton* GetTimeRadio() const { return m_timeRadio; }
    CVxlRadioButton* GetDistanceRadio() const { return m_distanceRadio; }
    CVxlEdit* GetTimeEdit() const { return m_timeEdit; }
    CVxlEdit* GetDistanceEdit() const { return m_distanceEdit; }
    CVxlButton* GetZeroButton() const { return m_zero; }

private:
    void UpdateEnables();
    int OnChoiceClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnTimeTextChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDistanceTextChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnZeroOffset(INT_PTR, INT_PTR, INT_PTR);
    bool TimeChosen() const;
    bool DistanceChosen() const;
    // The offset the chosen edit holds; false when it holds none.
    bool ReadTime(double& microseconds) const;
    bool ReadDistance(float& distance) const;

    CRange* m_range = nullptr;   // not owned
    bool m_distanceMode = false;
    CVxlRadioButton* m_absolute;        // the layout's controls
    CVxlRadioButton* m_relative;
    CVxlRadioButton* m_timeRadio;
    CVxlRadioButton* m_distanceRadio;
    CVxlEdit* m_timeEdit;
    CVxlEdit* m_distanceEdit;
    CVxlButton* m_zero;
};
