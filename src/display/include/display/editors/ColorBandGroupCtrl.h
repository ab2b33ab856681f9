#pragma once
// The editor of a free band group (the colour bands of a gauge): the band
// list with Add, Remove and Edit, each band edited in the band dialog.
// Adding and removing notify the group's observers; edits made in the
// dialog and visibility changes made in the list do not. Layouts create it
// as "CColorBandGroupCtrl".

#include "display/editors/EditorPanel.h"
#include "ui/window/Event.h"

class CBandColorListCtrl;
class CColorBand;
class CColorBandGroup;
class CVxlButton;

class CColorBandGroupCtrl : public CEditorPanel {
public:
    CColorBandGroupCtrl();

    void SetBandGroup(CColorBandGroup* group);
    CColorBandGroup* GetBandGroup() const { return m_group; }
    void SetPrecision(int decimals);
    void Refresh();
    // Runs the band dialog on the group's band of that index; true after
    // OK, with the band changed without a notice.
    bool EditBand(int index);

    CBandColorListCtrl* GetBandList() const { return m_list; }
    CVxlButton* GetAddButton() const { return m_add; }
    CVxlButton* GetRemoveButton() const { return m_remove; }
    CVxlButton* GetEditButton() const { return m_edit; }

    CEvent Modified;

protected:
    void OnInitControls() override { Refresh(); }
    void OnEnabledChanged() override;

private:
    // Runs the dialog filled from the band, and after OK writes it into the
    // band silently.
    bool RunBandDialog(CColorBand& band);
    void UpdateEnabledStates();
    void OnListModified();
    int OnBandActivated(INT_PTR, INT_PTR, INT_PTR band);
    void OnAdd();
    void OnRemove();
    void OnEdit();

    CBandColorListCtrl* m_list;
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_edit;
    CColorBandGroup* m_group = nullptr;   // not owned
    int m_precision = 0;
};
