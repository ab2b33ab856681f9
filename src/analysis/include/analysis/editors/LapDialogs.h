#pragma once
// The lap editor's dialogs for automatic beacon insertion and for the
// beacon offset all laps share.

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CLapEdits;
class CVxlEdit;
class CVxlFloatEdit;
class CVxlRadioButton;
class CVxlStatic;

// What the laps page keeps for the auto-insert dialog while the editor is
// open: the insertion method (0 track distance, 1 beacon to beacon
// distance, 2 custom distance) and the custom distance.
struct AutoInsertChoice {
    int method = 1;
    float customDistance = 0;
};

// "Auto Insert Beacons": a lap length from the track, the beacons or typed,
// and beacons inserted with it by "Execute". Layout "lapautoinsert.ui".
class CLapAutoInsertDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CLapAutoInsertDialog(CLapEdits* edits, AutoInsertChoice* choice);

    bool OnInitDialog() override;
    // A length under 0.05 keeps the dialog open; a run that inserts nothing
    // says so and closes.
    bool OnOK() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    float GetDistance() const { return m_distance; }
    int GetInserted() const { return m_inserted; }
    CVxlRadioButton* GetMethodButton(int method) const { return m_buttons[method]; }
    CVxlEdit* GetLengthEdit() const { return m_length; }

private:
    // The lap length of the method; -1: the stored method.
    float DistanceOf(int method) const;
    int SelectedMethod() const;
    void ShowDistance();
    void UpdateControls();
    void ReadLength();
    int OnMethodClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnLengthChanged(INT_PTR, INT_PTR, INT_PTR);

    CLapEdits* m_edits;           // not owned
    AutoInsertChoice* m_choice;   // not owned: the page's
    float m_distance = 0;
    int m_inserted = 0;
    CVxlRadioButton* m_buttons[3] = {};   // the layout's controls
    CVxlStatic* m_lengthLabel = nullptr;
    CVxlEdit* m_length = nullptr;
};

// "Beacon Offset": the offset in the distance channel's display unit.
// Layout "lapoffset.ui".
class CLapOffsetDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    explicit CLapOffsetDialog(CLapEdits* edits);

    // In SI; shown in the display unit.
    void SetOffset(float offset);
    float GetOffset() const;

    bool OnInitDialog() override;
    bool ValidateChanges() override;

    CVxlFloatEdit* GetDistanceEdit() const { return m_edit; }

private:
    CLapEdits* m_edits;   // not owned
    float m_offset = 0;   // display unit
    CVxlFloatEdit* m_edit = nullptr;
    CVxlStatic* m_units = nullptr;
};
