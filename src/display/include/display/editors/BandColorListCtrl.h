#pragma once
// The bands of a group as a list: one row per band with its range, a check
// box for its visibility and a swatch of its colour, the group's last band
// in the top row. Rows know their band by index, never by pointer: a band
// axis makes new bands on every change. Layouts create it as
// "CBandColorListCtrl".

#include <vector>

#include "display/editors/EditorPanel.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewDataSource.h"
#include "ui/window/Event.h"

class CColorBandGroup;
class IVxlPushButton;

class CBandColorListCtrl : public CEditorPanel {
public:
    CBandColorListCtrl();
    ~CBandColorListCtrl() override;

    void SetBandGroup(CColorBandGroup* group);
    CColorBandGroup* GetBandGroup() const { return m_group; }
    void SetPrecision(int decimals);
    // The selected row, counted from the top; -1 for none.
    int GetSelectedIndex() const;
    // The band of a row (rows count from the top); -1 outside the list.
    int BandOfRow(int row) const;

    void Refresh();
    void GroupToControls();
    void ControlsToGroup();

    // The button that Delete clicks (not owned).
    void SetDeleteButton(IVxlPushButton* button) { m_deleteButton = button; }
    CVxlListView* GetListView() const { return m_list; }

    // (panel, 0, 0) after a selection, a check or a refresh.
    CEvent Modified;
    // (panel, 0, band index) for a double click or Enter on a row.
    CEvent BandActivated;

protected:
    void OnInitControls() override;

private:
    void FireModified();
    void Activate(int row);
    void SetRowCheck(int row, bool checked);
    void DeleteRows();
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnChecked(INT_PTR, INT_PTR, INT_PTR);
    int OnActivated(INT_PTR, INT_PTR, INT_PTR row);
    int OnKeyDown(INT_PTR, INT_PTR key, INT_PTR);
    int OnDrawCell(INT_PTR, INT_PTR, INT_PTR record);

    CVxlListView* m_list;                       // owned by the panel
    CVxlListViewItems m_rows;                   // shown by the list
    CColorBandGroup* m_group = nullptr;         // not owned
    IVxlPushButton* m_deleteButton = nullptr;   // not owned
    int m_precision = 0;
};
