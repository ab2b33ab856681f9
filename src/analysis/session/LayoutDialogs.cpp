/*
 * Provides two dialogs around the same session tree: a picker that yields a workbook or a
 * worksheet, and an editor whose buttons act on the selected node. The constructors find the
 * controls by name and hook up the handlers, then OnInitDialog gives the tree its session. In the
 * editor, tree events lead to UpdateButtons, which works out afresh what the selected node allows.
 * Button clicks meet in OnButton, which passes the work to the node, to its parent or, for an
 * import, to the layout edits.
 */
#include "analysis/session/LayoutDialogs.h"

#include "LayoutStrings.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/session/LayoutEdits.h"
#include "ui/controls/VxlButton.h"

namespace {

constexpr int kLayoutEditorHelpId = 28;

} // namespace

// ---- CLayoutSelectDialog ----

CLayoutSelectDialog::CLayoutSelectDialog(CDelvarSession* session, bool selectWorkbook)
    : CVxlLayoutDialog(L"layoutseldlg.ui"), m_session(session), m_selectWorkbook(selectWorkbook)
{
    // The one flag decides the caption, the default size and, further down, whether the tree lists
    // worksheets.
    SetLabel(LoadResourceString(selectWorkbook ? IDS_SELECT_WORKBOOK_CAPTION : IDS_SELECT_WORKSHEET_CAPTION).c_str());
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("LayoutDialog"));
    m_defaultCX.Assign(selectWorkbook ? 320 : 480);
    m_defaultCY.Assign(selectWorkbook ? 240 : 520);
    // The cast gives null when the layout has no such control or it is of another type, so each
    // use of m_tree is guarded.
    m_tree = dynamic_cast<CDelvarSessionTreeCtrl*>(FindControl("AnalysisTree"));
    if (m_tree) {
        m_tree->DblClkEvent.AppendHandler(MakeEventHandler(this, &CLayoutSelectDialog::OnTreeDoubleClick));
        // With label editing off, a click in the picker cannot start a rename.
        m_tree->m_editLabels.Assign(false);
        m_tree->m_showWorkbooks.Assign(true);
        m_tree->m_showWorksheets.Assign(!selectWorkbook);
    }
}

bool CLayoutSelectDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_tree) {
        m_tree->SetSession(m_session);
        if (m_tree->GetHwnd()) FocusControl(m_tree->GetHwnd());
    }
    // In the WM_INITDIALOG convention, false says that the handler has placed the focus itself.
    return false;
}

int CLayoutSelectDialog::OnTreeDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    // A double click stands for OK, but not while nothing is selected.
    if (m_tree && m_tree->GetSelectedNode()) OnOK();
    return 0;
}

bool CLayoutSelectDialog::ValidateChanges()
{
    CLayoutTreeNode* node = m_tree ? m_tree->GetSelectedNode() : nullptr;
    // A node that stands for neither a workbook nor a worksheet is no valid choice.
    return node && (node->GetWorkbook() || node->GetSheet());
}

void CLayoutSelectDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // Clearing both first means that at most one result is set afterwards. A node that has a sheet
    // reports the sheet and leaves the workbook null.
    m_selectedWorkbook = nullptr;
    m_selectedWorksheet = nullptr;
    CLayoutTreeNode* node = m_tree ? m_tree->GetSelectedNode() : nullptr;
    if (!node) return;
    if (node->GetSheet()) m_selectedWorksheet = node->GetSheet();
    else m_selectedWorkbook = node->GetWorkbook();
}

// ---- CLayoutManagerDialog ----

CLayoutManagerDialog::CLayoutManagerDialog(CDelvarSession* session)
    : CVxlLayoutDialog(L"layoutmgrdlg.ui"), m_session(session)
{
    SetLabel(LoadResourceString(IDS_LAYOUT_EDITOR_CAPTION).c_str());
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("LayoutEditor"));
    m_defaultCX.Assign(480);
    m_defaultCY.Assign(520);
    SetHelpId(kLayoutEditorHelpId);
    m_tree = dynamic_cast<CDelvarSessionTreeCtrl*>(FindControl("AnalysisTree"));
    // The order must match the button constants, because UpdateButtons and OnButton index
    // m_buttons by them. "CopyToButton" is the third name and lands in m_buttons[2], so kCopyTo
    // has to be 2.
    static constexpr const char* kNames[kButtonCount] = {
        "AddWkbButton", "AddWksButton",   "CopyToButton", "RenameButton", "DeleteButton",
        "MoveUpButton", "MoveDownButton", "MoveToButton", "ImportButton", "ExportButton"};
    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i] = dynamic_cast<CVxlButton*>(FindControl(kNames[i]));
        // All the buttons share one handler, which tells them apart by their address.
        if (m_buttons[i]) m_buttons[i]->ClickEvent.AppendHandler(MakeEventHandler(this, &CLayoutManagerDialog::OnButton));
    }
    if (m_tree) {
        m_tree->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CLayoutManagerDialog::OnSelectionChanged));
        // Both the start and the end of a label edit refresh the buttons, since they are disabled
        // while a name is being typed.
        m_tree->BeginLabelEditEvent.AppendHandler(MakeEventHandler(this, &CLayoutManagerDialog::OnTreeChanged));
        m_tree->EndLabelEditEvent.AppendHandler(MakeEventHandler(this, &CLayoutManagerDialog::OnTreeChanged));
        m_tree->OnLayoutChanged.AppendHandler(MakeEventHandler(this, &CLayoutManagerDialog::OnTreeChanged));
    }
}

bool CLayoutManagerDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_tree) m_tree->SetSession(m_session);
    // Comes after SetSession, so that the states reflect the filled tree and its selection.
    UpdateButtons();
    FocusTree();
    return false;
}

void CLayoutManagerDialog::FocusTree()
{
    if (m_tree && m_tree->GetHwnd()) FocusControl(m_tree->GetHwnd());
}

// The states start as false and stay so during a label edit, when the Close button is disabled
// too. Otherwise the selected node is asked about each operation; with no selection, Import alone
// is enabled.
void CLayoutManagerDialog::UpdateButtons()
{
    const bool editing = m_tree && m_tree->IsEditingLabel();
    CLayoutTreeNode* n = m_tree && !editing ? m_tree->GetSelectedNode() : nullptr;
    // A locked session bars adding worksheets and deleting; the other operations do not look at it
    // here.
    const bool locked = m_session && m_session->IsLocked();
    bool enabled[kButtonCount] = {};
    if (!editing) {
        enabled[kAddWorkbook] = n && n->CanAddWorkbook();
        enabled[kCopyTo] = n && n->CanCopyToWorkbook();
        enabled[kMoveTo] = n && n->CanMoveToWorkbook();
        enabled[kImport] = true;
        enabled[kExport] = n && n->CanExport();
        enabled[kAddWorksheet] = n && n->CanAddWorksheet() && !locked;
        enabled[kRename] = n && n->CanRename();
        enabled[kDelete] = n && n->CanDelete() && !locked;
        enabled[kMoveUp] = n && n->CanMoveUp();
        enabled[kMoveDown] = n && n->CanMoveDown();
    }
    for (int i = 0; i < kButtonCount; ++i)
        if (m_buttons[i]) m_buttons[i]->SetEnabled(enabled[i]);
    if (CVxlButton* close = GetCloseButton()) close->SetEnabled(!editing);
}

int CLayoutManagerDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // A rebuild moves the selection by itself; only the user's choice
    // makes its workbook or worksheet the active one.
    if (m_tree && !m_tree->IsRebuilding()) {
        if (CLayoutTreeNode* node = m_tree->GetSelectedNode()) node->Activate();
        FocusTree();
    }
    // Runs during a rebuild as well, because the selected node may have changed even though
    // nothing is activated.
    UpdateButtons();
    return 0;
}

int CLayoutManagerDialog::OnTreeChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

int CLayoutManagerDialog::OnButton(INT_PTR button, INT_PTR, INT_PTR)
{
    // The first argument is the address of the clicked button. If no slot matches, which ends as
    // kButtonCount and the switch returns by its default case.
    int which = 0;
    while (which < kButtonCount && reinterpret_cast<INT_PTR>(m_buttons[which]) != button) ++which;
    // Import comes before the check for a selected node because it needs none, so it also works on
    // an empty tree.
    if (which == kImport) {
        ImportWorkbookAsked(m_session, m_hWnd);
        UpdateButtons();
        return 0;
    }
    CLayoutTreeNode* n = m_tree ? m_tree->GetSelectedNode() : nullptr;
    if (!n) return 0;
    // The operations on a node's place are its parent's.
    using ParentOperation = void (CLayoutTreeNode::*)(CLayoutTreeNode*);
    // Stays null for the cases that call the node directly. For the others it names the parent's
    // method: Move Up on n ends as n->GetParent()->MoveChildUp(n).
    ParentOperation onParent = nullptr;
    switch (which) {
    case kAddWorkbook:
        n->AddWorkbook();
        FocusTree();
        break;
    case kAddWorksheet:
        n->AddWorksheet();
        FocusTree();
        break;
    case kRename: n->BeginRename(); break;
    case kExport: n->Export(); break;
    case kDelete: onParent = &CLayoutTreeNode::DeleteChild; break;
    case kMoveUp: onParent = &CLayoutTreeNode::MoveChildUp; break;
    case kMoveDown: onParent = &CLayoutTreeNode::MoveChildDown; break;
    case kMoveTo: onParent = &CLayoutTreeNode::MoveChildToWorkbook; break;
    case kCopyTo: onParent = &CLayoutTreeNode::CopyChildToWorkbook; break;
    default: return 0;
    }
    // A node without a parent is left as it is. Nothing below uses n, which matters after
    // DeleteChild.
    if (CLayoutTreeNode* parent = n->GetParent(); parent && onParent) (parent->*onParent)(n);
    // After BeginRename this finds the label being edited and disables the buttons.
    UpdateButtons();
    return 0;
}
