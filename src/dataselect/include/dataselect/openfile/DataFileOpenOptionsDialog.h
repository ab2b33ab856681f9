#pragma once
// The open-log-file dialog's options: the columns the file lists may show,
// split into available and visible ones, with the visible ones in order. It
// works on a copy of the column list; the caller takes the copy on OK.

#include "dataselect/openfile/LogFileColumn.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlButton;
class CVxlListView;

class CDataFileOpenOptionsDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    explicit CDataFileOpenOptionsDialog(const CLogFileColumns& columns);

    const CLogFileColumns& GetColumns() const { return m_columns; }

    bool OnInitDialog() override;

    // The operations of the buttons, on the selected item of each list.
    void Add();
    void Remove();
    void MoveUp();
    void MoveDown();
    // Choosable visible columns first, then choosable hidden ones, then the
    // rest, each group in its present order, numbered from 0.
    static void Renumber(CLogFileColumns& columns);

    CVxlListView* GetAvailableList() const { return m_available; }
    CVxlListView* GetVisibleList() const { return m_visible; }

private:
    void FillAvailable();
    void FillVisible();
    void UpdateButtons();
    CLogFileColumn* SelectedColumn(CVxlListView* list);
    int SelectedIndex(CVxlListView* list);
    void Select(CVxlListView* list, int index);
    void Move(int step);

    int OnAdd(INT_PTR, INT_PTR, INT_PTR);
    int OnRemove(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveUp(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveDown(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);

    CLogFileColumns m_columns;
    CVxlListView* m_available = nullptr;   // owned by the layout
    CVxlListView* m_visible = nullptr;
    CVxlButton* m_add = nullptr;
    CVxlButton* m_remove = nullptr;
    CVxlButton* m_moveUp = nullptr;
    CVxlButton* m_moveDown = nullptr;
};
