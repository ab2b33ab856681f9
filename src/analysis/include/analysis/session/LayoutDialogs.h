#pragma once
// The two dialogs over a session's layout, both showing it in the session
// tree. "Select Worksheet" / "Select Workbook" picks one worksheet or one
// workbook (a workbook node is taken in both modes). The "Layout Editor"
// edits the layout through the tree's nodes: add, rename, reorder, move,
// copy, delete, export workbooks and worksheets, and import a workbook file;
// its changes take effect at once.

#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CDelvarSession;
class CDelvarSessionTreeCtrl;
class CVxlButton;
class CWorkbook;
class CWorkbookSheet;

class CLayoutSelectDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CLayoutSelectDialog(CDelvarSession* session, bool selectWorkbook);

    bool OnInitDialog() override;
    // A workbook or a worksheet must be selected.
    bool ValidateChanges() override;
    void ApplyChanges() override;

    // After OK exactly one is set; after Cancel neither.
    CWorkbook* GetSelectedWorkbook() const { return m_selectedWorkbook; }
    CWorkbookSheet* GetSelectedWorksheet() const { return m_selectedWorksheet; }
    CDelvarSessionTreeCtrl* GetTree() const { return m_tree; }

private:
    int OnTreeDoubleClick(INT_PTR, INT_PTR, INT_PTR);

    CDelvarSession* m_session;                   // not owned
    CDelvarSessionTreeCtrl* m_tree = nullptr;    // the layout's
    bool m_selectWorkbook;
    CWorkbook* m_selectedWorkbook = nullptr;
    CWorkbookSheet* m_selectedWorksheet = nullptr;
};

class CLayoutManagerDialog : public CVxlLayoutDialog<CVxlCloseDialog> {
public:
    // The buttons, by their names in the layout.
    enum Button {
        kAddWorkbook, kAddWorksheet, kCopyTo, kRename, kDelete, kMoveUp, kMoveDown, kMoveTo, kImport, kExport,
        kButtonCount
    };

    explicit CLayoutManagerDialog(CDelvarSession* session);

    bool OnInitDialog() override;
    // Each button enabled for what the selected node allows; while a label
    // is being edited, none (Close neither).
    void UpdateButtons();

    CDelvarSessionTreeCtrl* GetTree() const { return m_tree; }
    CVxlButton* GetButton(Button button) const { return m_buttons[button]; }

private:
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnButton(INT_PTR button, INT_PTR, INT_PTR);
    void FocusTree();

    CDelvarSession* m_session;                   // not owned
    CDelvarSessionTreeCtrl* m_tree = nullptr;    // the layout's
    CVxlButton* m_buttons[kButtonCount] = {};    // the layout's
};
