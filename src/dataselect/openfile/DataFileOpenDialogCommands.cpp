// The open-log-file dialog's commands: options, remove, the three pane
// switches (with their keys and tool-bar buttons) and one per column, and
// the filter reset buttons' pictures.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include "../res/OpenFileStrings.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

// Cyan is the transparent colour of the dialog's bitmaps.
constexpr COLORREF kBitmapMask = RGB(0, 255, 255);
// Any style but 0 makes a command's tool-bar button a check button.
constexpr BYTE kPlain = 0;
constexpr BYTE kCheck = 1;

// One row of the table in AddCommands. The pointer to member lets a single loop connect commands
// that have different handlers.
struct Command {
    int id;
    int bitmap;   // -1: none
    int key;      // a lower-case letter with Ctrl, or 0
    BYTE style;
    int (CDataFileOpenDialog::*handler)(CVxlAction*);
    bool onToolBar;
};

} // namespace

void CDataFileOpenDialog::SetUpResetButtons()
{
    for (Filter& filter : m_filters) {
        if (filter.reset) {
            // Image 0 for the normal state, image 1 for the disabled one.
            filter.reset->AddImage(IDB_OPENFILE_RESET, kBitmapMask);
            filter.reset->SetImages(0, -1, -1, 1);
            filter.reset->m_hideEdge.Assign(true);
            // Hidden until its combo box holds a real choice; ShowResetButton then brings it out.
            filter.reset->SetVisible(false);
        }
        // Combo box and reset button each carry the other's address as their tag, so one leads to
        // the other. The tag is 0 when the partner was not found.
        if (filter.combo) filter.combo->SetTag(reinterpret_cast<INT_PTR>(filter.reset));
        if (filter.reset) filter.reset->SetTag(reinterpret_cast<INT_PTR>(filter.combo));
    }
}

// Needs m_viewToolBar from FindControls; without a tool bar the commands still exist and keep
// their keys.
void CDataFileOpenDialog::AddCommands()
{
    const Command commands[] = {
        {IDS_OPENFILE_CMD_OPTIONS, -1, 0, kPlain, &CDataFileOpenDialog::OnOptionsCommand, false},
        {IDS_OPENFILE_CMD_REMOVE, -1, 0, kPlain, &CDataFileOpenDialog::OnRemoveCommand, false},
        {IDS_OPENFILE_CMD_SHOW_FOLDERS, IDB_OPENFILE_SHOW_FOLDERS, 'f', kCheck, &CDataFileOpenDialog::OnShowFoldersCommand,
         true},
        {IDS_OPENFILE_CMD_SHOW_SELECTED, IDB_OPENFILE_SHOW_SELECTED, 's', kCheck,
         &CDataFileOpenDialog::OnShowSelectedCommand, true},
        {IDS_OPENFILE_CMD_SHOW_DETAILS, IDB_OPENFILE_SHOW_DETAILS, 'd', kCheck, &CDataFileOpenDialog::OnShowDetailsCommand,
         true},
    };
    for (const Command& command : commands) {
        CVxlAction* action = GetActions()->AddAction(command.id, command.bitmap, command.style);
        // The modifier is set only along with a key, so 'f' becomes Ctrl+F while a row with 0 gets
        // no shortcut.
        if (command.key) {
            action->SetKey(command.key);
            action->SetModifiers(CVxlAction::kControl);
        }
        action->OnExecute.SetOwned(MakeActionEvent(this, command.handler));
        if (command.onToolBar && m_viewToolBar)
            m_viewToolBar->AddButton(std::make_unique<CVxlToolBarButton>(action, false, false));
    }
}

void CDataFileOpenDialog::AddColumnCommands()
{
    for (const auto& column : m_columns) {
        if (!column->IsChoosable()) continue;
        // The command id is the base plus the column id, so UpdateColumnCommands can find the
        // action from the column. The user value leads the other way, from the action to the
        // column in OnColumnCommand.
        CVxlAction* action = GetActions()->AddAction(CLogFileColumn::kCommandBase + column->GetId(), -1, kCheck);
        action->SetLabel(column->GetName().c_str());
        action->SetUserValue(column->GetId());
        // A fixed column still gets a command, but a disabled one, so the user cannot switch the
        // column off with it.
        action->SetEnabled(!column->IsFixed());
        action->OnExecute.SetOwned(MakeActionEvent(this, &CDataFileOpenDialog::OnColumnCommand));
        column->SetCommand(action);
    }
    UpdateColumnCommands();
}

// Columns that are not choosable have no action and are passed over. The action is set on the
// column again, which also serves column objects made after AddColumnCommands ran.
void CDataFileOpenDialog::UpdateColumnCommands()
{
    for (const auto& column : m_columns) {
        if (CVxlAction* action = GetActions()->FindAction(CLogFileColumn::kCommandBase + column->GetId())) {
            action->SetChecked(column->IsVisible());
            column->SetCommand(action);
        }
    }
}

void CDataFileOpenDialog::CheckCommand(int id, bool checked)
{
    // An id without an action is ignored, so a call that comes before the command has been added
    // does no harm.
    if (CVxlAction* action = GetActions()->FindAction(id)) action->SetChecked(checked);
}

int CDataFileOpenDialog::OnOptionsCommand(CVxlAction*)
{
    RunOptions();
    return 0;
}

int CDataFileOpenDialog::OnRemoveCommand(CVxlAction*)
{
    RemoveSelectedFromSelection();
    return 0;
}

int CDataFileOpenDialog::OnShowFoldersCommand(CVxlAction*)
{
    ShowFolders(!m_showFolders);
    return 0;
}

int CDataFileOpenDialog::OnShowSelectedCommand(CVxlAction*)
{
    // Hidden only while nothing is gathered in it.
    if (!m_showSelected || !m_selected || m_selected->GetEntries().empty()) ShowSelected(!m_showSelected);
    // Add, Open and the command itself depend on m_showSelected, so their states are worked out
    // again after the switch.
    UpdateButtons();
    return 0;
}

int CDataFileOpenDialog::OnShowDetailsCommand(CVxlAction*)
{
    ShowDetails(!m_showDetails);
    return 0;
}

int CDataFileOpenDialog::OnColumnCommand(CVxlAction* action)
{
    // The action carries the id and not a pointer, so a column that no longer exists is just not
    // found and nothing changes.
    const CLogFileColumn* column = m_columns.Find(action->GetUserValue());
    if (column) SetColumnVisible(column->GetId(), !column->IsVisible());
    return 0;
}
