/*
 * Builds a dialog's button row: a panel with a spacer and a row that takes buttons by column. The
 * Help button is made at once but joins the row only while a help id is set.
 */
#include "ui/dialogs/DialogButtonPanel.h"

#include "../res/DialogStrings.h"
#include "ui/dialogs/VxlBaseDialog.h"

CDialogButtonPanel::CDialogButtonPanel(CVxlBaseDialog* dialog, int helpColumn)
    : m_dialog(dialog), m_panel(new CVxlPanel), m_spacer(new CVxlPanel), m_row(new CVxlPanel), m_help(new CVxlButton)
{
    m_panel->m_y.Assign(2);
    m_panel->m_stretchX.Assign(1);
    m_panel->m_alignX.Assign(3);
    m_spacer->m_x.Assign(0);
    m_spacer->m_y.Assign(0);
    m_spacer->m_stretchX.Assign(1);
    m_row->m_x.Assign(1);
    m_row->m_y.Assign(0);
    m_row->m_stretchX.Assign(1);
    m_row->m_alignX.Assign(1);
    m_panel->AddChild(m_spacer);
    m_panel->AddChild(m_row);

    m_help->m_buttonID.Assign(kHelpButtonId);
    m_help->m_label.Assign(IDS_BUTTON_HELP);
    m_help->m_x.Assign(helpColumn);
    m_help->ClickEvent.AppendHandler(MakeEventHandler(this, &CDialogButtonPanel::OnHelp));
}

// Must run while the row still exists, so before the dialog's root panel is deleted. Once the
// panel has a parent, its deletion is left to that parent.
CDialogButtonPanel::~CDialogButtonPanel()
{
    // The Help button may not be in the row: it is deleted here.
    m_row->RemoveChild(m_help);
    delete m_help;
    if (!m_panel->GetParent()) m_panel->Delete();
}

CVxlButton* CDialogButtonPanel::AddButton(UINT id, int labelId, int column)
{
    auto* button = new CVxlButton;
    button->m_buttonID.Assign(id);
    button->m_label.Assign(labelId);
    button->m_x.Assign(column);
    m_row->AddChild(button);
    return button;
}

void CDialogButtonPanel::AddTo(CVxlPanel* root)
{
    if (m_panel->GetParent() != root) root->AddChild(m_panel);
}

// A negative id takes the Help button out of the row without deleting it, so a later id of 0 or
// more can put it back.
void CDialogButtonPanel::SetHelpId(int helpId)
{
    if (helpId == m_helpId) return;
    m_helpId = helpId;
    if (helpId < 0) {
        m_row->RemoveChild(m_help);
    } else if (m_help->GetParent() != m_row) {
        m_row->AddChild(m_help);
    }
}

int CDialogButtonPanel::OnHelp(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_helpId >= 0) m_dialog->ShowHelp(m_helpId);
    return 0;
}
