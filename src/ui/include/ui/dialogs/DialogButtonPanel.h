#pragma once
// The button row at the bottom of the framework's standard dialogs: a panel
// in row 2 of the root panel whose free width is taken by a spacer, with the
// buttons right-aligned in a row beside it, and a Help button that is in the
// row only while the dialog has a help id.

#include "ui/controls/VxlButton.h"
#include "ui/window/VxlPanel.h"

class CVxlBaseDialog;

class CDialogButtonPanel {
public:
    static constexpr UINT kHelpButtonId = 9;

    // The Help button goes into the given column once a help id is set.
    CDialogButtonPanel(CVxlBaseDialog* dialog, int helpColumn);
    // Deletes the Help button, and the panel unless the root panel took it.
    ~CDialogButtonPanel();
    CDialogButtonPanel(const CDialogButtonPanel&) = delete;
    CDialogButtonPanel& operator=(const CDialogButtonPanel&) = delete;

    // A push button with that control id and label in the row's column.
    CVxlButton* AddButton(UINT id, int labelId, int column);
    // Puts the panel into the root panel the first time.
    void AddTo(CVxlPanel* root);

    // The same id again does nothing; a negative id takes the Help button
    // out of the row, any other puts it in.
    void SetHelpId(int helpId);
    int GetHelpId() const { return m_helpId; }

    CVxlPanel* GetPanel() const { return m_panel; }
    CVxlPanel* GetSpacer() const { return m_spacer; }
    CVxlPanel* GetRow() const { return m_row; }
    CVxlButton* GetHelpButton() const { return m_help; }

private:
    int OnHelp(INT_PTR, INT_PTR, INT_PTR);

    CVxlBaseDialog* m_dialog;   // not owned
    CVxlPanel* m_panel;         // owned until the root panel takes it
    CVxlPanel* m_spacer;        // owned by the panel
    CVxlPanel* m_row;           // owned by the panel
    CVxlButton* m_help;         // owned
    int m_helpId = -1;
};
