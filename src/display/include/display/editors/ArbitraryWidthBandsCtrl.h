#pragma once
// The editor of the borders of an arbitrary-width band axis (not owned):
// the list of border values with Insert (kept ascending), Remove and Edit
// (in place), and whether band labels show borders or centres. Layouts
// create it as "CArbitraryWidthBandsCtrl".

#include "display/editors/EditorPanel.h"
#include "ui/window/Event.h"

class CArbitraryWidthBandAxis;
class CVxlButton;
class CVxlListBox;
class CVxlRadioButton;

class CArbitraryWidthBandsCtrl : public CEditorPanel {
public:
    CArbitraryWidthBandsCtrl();

    void SetBandAxis(CArbitraryWidthBandAxis* axis);
    CArbitraryWidthBandAxis* GetBandAxis() const { return m_axis; }
    void SetPrecision(int decimals);
    void Refresh();
    void AxisToControls();
    void ControlsToAxis();
    // Asks for a border value; true with the value after OK.
    bool EditBorder(float& value);

    CVxlListBox* GetBorderList() const { return m_list; }
    CVxlButton* GetInsertButton() const { return m_insert; }
    CVxlButton* GetRemoveButton() const { return m_remove; }
    CVxlButton* GetEditButton() const { return m_edit; }
    CVxlRadioButton* GetBordersRadio() const { return m_borders; }
    CVxlRadioButton* GetCentredRadio() const { return m_centred; }

    CEvent Modified;

protected:
    void OnInitControls() override;

private:
    void UpdateEnabledStates();
    // The selected line when it shows a border; -1 otherwise.
    int SelectedBorder() const;
    void OnChoice();
    void OnInsert();
    void OnRemove();
    void OnEdit();

    CVxlListBox* m_list;
    CVxlButton* m_insert;
    CVxlButton* m_remove;
    CVxlButton* m_edit;
    CVxlRadioButton* m_borders;
    CVxlRadioButton* m_centred;
    CArbitraryWidthBandAxis* m_axis = nullptr;   // not owned
    int m_precision = 2;
};
