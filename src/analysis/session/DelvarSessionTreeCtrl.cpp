/*
 * Shows a session as a tree of workbooks and worksheets and turns actions on its items into calls
 * on those objects. The nodes subscribe to the objects they stand for; a change in a list makes
 * the tree run Populate, which matches nodes to objects, and then Insert, which brings the
 * control's items into line. Changes flow one way: a command alters the object, and the object's
 * notice alters the tree. Since such notices can arrive while items are being rebuilt, RunRebuild
 * holds them back and goes round again. Label edits are finished through posted messages, outside
 * the control's own notification.
 */
#include "analysis/session/DelvarSessionTreeCtrl.h"

#include <algorithm>
#include <utility>

#include "../res/AnalysisStrings.h"
#include "../res/LayoutStrings.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/LayoutEdits.h"
#include "analysis/session/SafeNames.h"
#include "analysis/session/SessionLayoutCommands.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "core/notifier/ObserverEvents.h"
#include "display/worksheet/Worksheet.h"
#include "platform/ModuleInstance.h"
#include "ui/window/CtrlFactory.h"

namespace {

// One bit per event, so they can be joined in a mask: the list and active workbook events together
// are 0x18000. The values have to match those the workbooks and sheets send.
constexpr DWORD kWorkbookListChanged = 0x8000;
constexpr DWORD kActiveWorkbookChanged = 0x10000;
constexpr DWORD kWorkbookRenamed = 0x4000;
constexpr DWORD kSheetChanged = 0x20000;
constexpr DWORD kSheetListChanged = 0x40000;
constexpr DWORD kActiveSheetChanged = 0x80000;

HICON SmallIcon(UINT id)
{
    // LR_SHARED leaves the icon with the system, so callers must not destroy the handle, and
    // repeated calls do not pile up icons.
    return static_cast<HICON>(::LoadImageW(platform::ModuleInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16,
                                           LR_SHARED));
}

// A refused name: the message over the tree, then the editor again.
void RefuseName(CLayoutTreeNode* node, HWND owner, UINT text, UINT caption, const tstring& name)
{
    ::MessageBoxW(owner, FormatResourceString(text, name.c_str()).c_str(), LoadResourceString(caption).c_str(),
                  MB_ICONERROR | MB_OK);
    // Only posts a request, so the editor opens after the current handling has returned.
    node->BeginRename();
}

// A leaf of the tree. The sheet can be destroyed before its node, for instance until the next
// rebuild drops the node; the notice clears m_sheet, and the methods that use the sheet test it
// first.
class CWorksheetLayoutTreeNode final : public CLayoutTreeNode, public IObserver {
public:
    CWorksheetLayoutTreeNode(CDelvarSessionTreeCtrl* tree, CLayoutTreeNode* parent, CWorkbookSheet* sheet)
        : CLayoutTreeNode(tree, parent), m_sheet(sheet)
    {
        m_sheet->Subscribe(this, kNotifyDestroyed | kSheetChanged);
    }
    ~CWorksheetLayoutTreeNode() override
    {
        // Skipped once the sheet has gone. The mask repeats the one used to subscribe and has to
        // change with it.
        if (m_sheet) m_sheet->Unsubscribe(this, kNotifyDestroyed | kSheetChanged);
    }
    CWorkbookSheet* GetSheet() const override { return m_sheet; }
    CWorkbookSheet* GetObject() const { return m_sheet; }
    tstring GetLabel() override { return m_sheet ? m_sheet->GetName() : tstring(); }
    HICON GetIcon() override { return nullptr; }
    bool IsActive() override
    {
        CWorksheets* sheets = m_sheet ? m_sheet->GetOwner() : nullptr;
        // Active means the whole chain: the sheet leads its workbook and the workbook leads the
        // session. The active sheet of a workbook in the background is therefore not active here.
        return sheets && sheets->GetActive() == m_sheet && m_parent && m_parent->IsActive();
    }
    bool CanDelete() override
    {
        CWorksheets* sheets = m_sheet ? m_sheet->GetOwner() : nullptr;
        // The last worksheet of a workbook cannot be deleted.
        return CLayoutTreeNode::CanDelete() && sheets && sheets->GetCount() > 1;
    }
    bool CanMoveToWorkbook() override { return m_sheet != nullptr; }
    bool CanCopyToWorkbook() override { return m_sheet != nullptr; }
    bool CanExport() override { return m_sheet != nullptr; }
    void Export() override
    {
        // Exports the workbook that holds the sheet, not the sheet alone.
        if (m_parent && m_parent->CanExport()) m_parent->Export();
    }
    void Rename(const tstring& name) override
    {
        if (!m_sheet || name == m_sheet->GetName()) return;
        CWorksheets* sheets = m_sheet->GetOwner();
        // Stays false for an unsafe name, for one the display refuses and for one already taken,
        // so these cases end in the same message with the editor opened again.
        bool renamed = false;
        if (IsSafeFileName(name)) {
            if (CWorksheet* display = m_sheet->GetWorksheet()) {
                renamed = display->Rename(name);
            } else if (sheets && sheets->IsNameUnique(name)) {
                // A worksheet without components tells nobody of its name.
                m_sheet->SetName(name);
                UpdateItem();
                renamed = true;
            }
        }
        if (!renamed) RefuseName(this, m_tree->GetHwnd(), IDS_WORKSHEET_NAME_TAKEN, IDS_RENAME_WORKSHEET_CAPTION, name);
    }
    void Activate() override
    {
        // Goes up first, so the workbook is active before its sheet is chosen.
        CLayoutTreeNode::Activate();
        if (CWorksheets* sheets = m_sheet ? m_sheet->GetOwner() : nullptr) sheets->SetActive(m_sheet);
    }
    void OnNotify(ISubject* subject, DWORD events) override
    {
        if (!subject || subject != static_cast<ISubject*>(m_sheet)) return;
        // Destruction is tested first: a sheet that is going must not be asked for its name by
        // UpdateItem.
        if (events & kNotifyDestroyed) m_sheet = nullptr;
        else if (events & kSheetChanged) UpdateItem();
    }

private:
    CWorkbookSheet* m_sheet;   // not owned; none once it went
};

// The middle level. It watches the workbook for its name and the sheet list for its contents, and
// keeps two pointers because the notice that either has gone arrives separately.
class CWorkbookLayoutTreeNode final : public CLayoutTreeNode, public IObserver {
public:
    CWorkbookLayoutTreeNode(CDelvarSessionTreeCtrl* tree, CLayoutTreeNode* parent, CWorkbook* workbook)
        : CLayoutTreeNode(tree, parent), m_workbook(workbook), m_sheets(workbook->GetWorksheets())
    {
        m_workbook->Subscribe(this, kNotifyDestroyed | kWorkbookRenamed);
        if (m_sheets) m_sheets->Subscribe(this, kNotifyDestroyed | kSheetListChanged | kActiveSheetChanged | kSheetChanged);
    }
    ~CWorkbookLayoutTreeNode() override
    {
        if (m_workbook) m_workbook->Unsubscribe(this, kNotifyDestroyed | kWorkbookRenamed);
        if (m_sheets)
            m_sheets->Unsubscribe(this, kNotifyDestroyed | kSheetListChanged | kActiveSheetChanged | kSheetChanged);
    }
    CWorkbook* GetWorkbook() const override { return m_workbook; }
    CWorkbook* GetObject() const { return m_workbook; }
    tstring GetLabel() override { return m_workbook ? m_workbook->GetName() : tstring(); }
    HICON GetIcon() override { return SmallIcon(IDI_DELVARER_WORKBOOK); }
    bool IsActive() override
    {
        CDelvarSession* session = m_tree->GetSession();
        return m_workbook && session && session->GetActiveWorkbook() == m_workbook && m_parent && m_parent->IsActive();
    }
    void AddWorksheet() override
    {
        if (m_workbook) AddWorksheetWithDialog(m_workbook, m_tree->GetHwnd());
    }
    void MoveChildUp(CLayoutTreeNode* child) override
    {
        // Changes the list and not the tree; the notice from the list then brings the rebuild. The
        // child is asked first, so the top one stays where it is.
        if (m_sheets && child->CanMoveUp()) m_sheets->MoveUp(SheetOf(child));
    }
    void MoveChildDown(CLayoutTreeNode* child) override
    {
        if (m_sheets && child->CanMoveDown()) m_sheets->MoveDown(SheetOf(child));
    }
    bool CanDelete() override
    {
        CDelvarSession* session = m_tree->GetSession();
        // The last workbook of the session cannot be deleted.
        return CLayoutTreeNode::CanDelete() && session && session->GetWorkbooks()->GetCount() > 1;
    }
    void DeleteChild(CLayoutTreeNode* child) override
    {
        // The child decides whether it may go, while this node supplies the session and the owner
        // window for the question.
        if (child->CanDelete()) DeleteWorksheetAsked(m_tree->GetSession(), child->GetSheet(), m_tree->GetHwnd());
    }
    void MoveChildToWorkbook(CLayoutTreeNode* child) override
    {
        if (child->CanMoveToWorkbook()) MoveWorksheetToChosenWorkbook(m_tree->GetSession(), child->GetSheet(), m_tree->GetHwnd());
    }
    void CopyChildToWorkbook(CLayoutTreeNode* child) override
    {
        if (child->CanCopyToWorkbook()) CopyWorksheetToChosenWorkbook(m_tree->GetSession(), child->GetSheet(), m_tree->GetHwnd());
    }
    bool CanExport() override { return m_workbook != nullptr; }
    void Export() override
    {
        if (m_workbook) ExportWorkbookAsked(m_workbook, ::GetActiveWindow());
    }
    void Rename(const tstring& name) override
    {
        if (!m_workbook || name == m_workbook->GetName()) return;
        // The workbook itself checks the name. After a success nothing is updated here, as the
        // item gets its new label through the renamed event.
        if (!m_workbook->Rename(name))
            RefuseName(this, m_tree->GetHwnd(), IDS_WORKBOOK_NAME_TAKEN, IDS_RENAME_WORKBOOK_CAPTION, name);
    }
    void Activate() override
    {
        CLayoutTreeNode::Activate();
        if (CDelvarSession* session = m_tree->GetSession(); session && m_workbook) session->SetActiveWorkbook(m_workbook);
    }
    void Populate() override
    {
        std::vector<CWorkbookSheet*> sheets;
        // Without a sheet list the loop does not run, and the empty vector makes Rebuild drop the
        // children.
        for (int i = 0; m_sheets && i < m_sheets->GetCount(); ++i) sheets.push_back(m_sheets->GetAt(i));
        Rebuild<CWorksheetLayoutTreeNode>(sheets, m_tree->m_showWorksheets.GetValue(), [this](CWorkbookSheet* sheet) {
            return std::make_unique<CWorksheetLayoutTreeNode>(m_tree, this, sheet);
        });
        // Done for kept and new nodes alike before Insert runs, which passes the bold state on to
        // the items.
        for (auto& child : m_children) child->SetBold(child->IsActive());
    }
    void OnNotify(ISubject* subject, DWORD events) override
    {
        if (!subject) return;
        if (subject == static_cast<ISubject*>(m_workbook)) {
            if (events & kNotifyDestroyed) m_workbook = nullptr;
            else if (events & kWorkbookRenamed) UpdateItem();
        } else if (subject == static_cast<ISubject*>(m_sheets)) {
            // The first match wins when a notice carries several bits. Destruction comes before
            // the rest, since the rebuild would read the list, and a rebuild refreshes the labels
            // of kept items as well.
            if (events & kNotifyDestroyed) m_sheets = nullptr;
            else if (events & kSheetListChanged) m_tree->Rebuild();
            else if (events & kActiveSheetChanged) m_tree->RefreshSelection();
            else if (events & kSheetChanged)
                for (auto& child : m_children) child->UpdateItem();
        }
    }

private:
    static CWorkbookSheet* SheetOf(CLayoutTreeNode* child) { return child->GetSheet(); }

    CWorkbook* m_workbook;   // not owned; none once it went
    CWorksheets* m_sheets;   // the workbook's list
};

// The root of the tree. It has no parent, so requests passed upwards end here, and it counts as
// active at any time, which is what the chain of IsActive calls from the lower nodes rests on. The
// session must outlive it, as m_session is not cleared by a notice; the tree drops the root in
// SetSession.
class CDelvarSessionLayoutTreeNode final : public CLayoutTreeNode, public IObserver {
public:
    CDelvarSessionLayoutTreeNode(CDelvarSessionTreeCtrl* tree, CDelvarSession* session)
        : CLayoutTreeNode(tree, nullptr), m_session(session), m_workbooks(session->GetWorkbooks())
    {
        if (m_workbooks) m_workbooks->Subscribe(this, kNotifyDestroyed | kWorkbookListChanged | kActiveWorkbookChanged);
    }
    ~CDelvarSessionLayoutTreeNode() override
    {
        if (m_workbooks)
            m_workbooks->Unsubscribe(this, kNotifyDestroyed | kWorkbookListChanged | kActiveWorkbookChanged);
    }
    tstring GetLabel() override { return m_session->GetName(); }
    HICON GetIcon() override { return SmallIcon(IDI_DELVARER_SESSION); }
    bool IsActive() override { return true; }
    bool CanAddWorksheet() override { return false; }
    bool CanRename() override { return false; }
    void AddWorkbook() override
    {
        // Goes through the profile's command, so the tree adds a workbook the same way as other
        // users of that command.
        if (CDelvarProfile* profile = m_session->GetProfile()) profile->ExecuteAction(profile_cmd::kNewWorkbook);
    }
    void MoveChildUp(CLayoutTreeNode* child) override
    {
        if (m_workbooks && child->CanMoveUp()) m_workbooks->MoveUp(WorkbookOf(child));
    }
    void MoveChildDown(CLayoutTreeNode* child) override
    {
        if (m_workbooks && child->CanMoveDown()) m_workbooks->MoveDown(WorkbookOf(child));
    }
    void DeleteChild(CLayoutTreeNode* child) override
    {
        if (child->CanDelete()) DeleteWorkbookAsked(m_session, child->GetWorkbook(), m_tree->GetHwnd());
    }
    void Populate() override
    {
        // The pointers are copied out first, so Rebuild works on a fixed list even if the
        // workbooks change meanwhile; such a change asks for another round.
        std::vector<CWorkbook*> workbooks;
        for (int i = 0; m_workbooks && i < m_workbooks->GetCount(); ++i) workbooks.push_back(m_workbooks->GetAt(i));
        Rebuild<CWorkbookLayoutTreeNode>(workbooks, m_tree->m_showWorkbooks.GetValue(), [this](CWorkbook* workbook) {
            return std::make_unique<CWorkbookLayoutTreeNode>(m_tree, this, workbook);
        });
    }
    void OnNotify(ISubject* subject, DWORD events) override
    {
        if (!subject || subject != static_cast<ISubject*>(m_workbooks)) return;
        if (events & kNotifyDestroyed) m_workbooks = nullptr;
        else if (events & kWorkbookListChanged) m_tree->Rebuild();
        else if (events & kActiveWorkbookChanged) m_tree->RefreshSelection();
    }

private:
    static CWorkbook* WorkbookOf(CLayoutTreeNode* child) { return child->GetWorkbook(); }

    CDelvarSession* m_session;   // not owned
    CWorkbooks* m_workbooks;     // the session's; none once it went
};

int CALLBACK CompareIndex(LPARAM a, LPARAM b, LPARAM)
{
    // The parameters are the node pointers Insert stored in the items. Indexes 0 and 2 give -2, so
    // the first goes before the second; they are small positions, so the difference cannot
    // overflow.
    return reinterpret_cast<CLayoutTreeNode*>(a)->GetIndex() - reinterpret_cast<CLayoutTreeNode*>(b)->GetIndex();
}

} // namespace

// ---- nodes ----

CLayoutTreeNode::~CLayoutTreeNode() = default;

void CLayoutTreeNode::AddWorkbook()
{
    // The request climbs until a node overrides it: asked of a worksheet, it passes the workbook
    // and is carried out by the root.
    if (m_parent) m_parent->AddWorkbook();
}

void CLayoutTreeNode::AddWorksheet()
{
    if (m_parent) m_parent->AddWorksheet();
}

bool CLayoutTreeNode::CanMoveDown()
{
    // With three children, indexes 0 and 1 may move down and 2 may not. The size is turned into an
    // int before the subtraction, so an empty list gives -1 and not a huge unsigned number.
    return m_parent && m_index >= 0 && m_index < static_cast<int>(m_parent->m_children.size()) - 1;
}

void CLayoutTreeNode::BeginRename()
{
    // Posted and not called, so the editor opens after the control has finished what it is doing.
    // The item handle is looked up again when the message arrives.
    if (m_item && CanRename()) ::PostMessageW(m_tree->GetHwnd(), kMsgBeginLabelEdit, reinterpret_cast<WPARAM>(m_item), 0);
}

void CLayoutTreeNode::Activate()
{
    if (m_parent) m_parent->Activate();
}

// Matches the children to a list of objects and keeps the nodes whose object is still there, with
// their items and subscriptions. With children A, B, C and objects C, A, D, the nodes of C and A
// are reused, D gets a new one and B is removed. Control items of kept nodes are not moved here;
// Insert sorts them afterwards.
template <class Node, class Object, class Make>
void CLayoutTreeNode::Rebuild(const std::vector<Object*>& objects, bool show, Make make)
{
    std::vector<std::unique_ptr<CLayoutTreeNode>> aside = std::move(m_children);
    m_children.clear();
    // When the level is hidden the loop runs over an empty list, so the children all stay in aside
    // and are removed below.
    for (Object* object : show ? objects : std::vector<Object*>{}) {
        auto kept = std::find_if(aside.begin(), aside.end(), [object](const std::unique_ptr<CLayoutTreeNode>& node) {
            auto* typed = dynamic_cast<Node*>(node.get());
            return typed && typed->GetObject() == object;
        });
        std::unique_ptr<CLayoutTreeNode> node;
        if (kept != aside.end()) {
            node = std::move(*kept);
            // Erased as well as moved from, so that what is left in aside is exactly the nodes
            // without an object.
            aside.erase(kept);
        } else {
            node = make(object);
        }
        // Populated before it joins the children, so its own subtree is complete when Insert walks
        // down.
        node->Populate();
        m_children.push_back(std::move(node));
    }
    // The items have to be deleted while the nodes still hold their handles; the nodes themselves
    // are freed when aside goes out of scope.
    for (auto& gone : aside) gone->Remove(true);
    // Needed for kept nodes too, as they may have changed places. Insert and the comparison used
    // for sorting rely on these numbers.
    Reindex();
}

// Brings the control into line with the nodes from here down: a node without an item gets one, a
// node with an item has it refreshed. The parent must have its item first, which the recursion
// ensures.
void CLayoutTreeNode::Insert()
{
    CVxlTree* tree = m_tree;
    if (!m_item) {
        // The image index is kept in the node, so an icon is added to the tree's images once per
        // node and not again at each insert.
        if (m_image < 0) {
            if (HICON icon = GetIcon()) m_image = tree->AddIcon(icon);
        }
        HTREEITEM after = TVI_LAST;
        // The item goes behind that of the sibling before it, which the parent's loop has already
        // inserted. If that sibling has no item, the new one goes to the end and the sort puts it
        // right.
        if (m_parent) after = m_index <= 0 ? TVI_FIRST : m_parent->m_children[m_index - 1]->m_item;
        TVINSERTSTRUCTW insert{};
        insert.hParent = m_parent ? m_parent->m_item : TVI_ROOT;
        insert.hInsertAfter = after ? after : TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        const tstring label = GetLabel();
        // The control copies the text during InsertItem, so the label has to live until that call
        // returns, and the const cast writes nothing.
        insert.item.pszText = const_cast<wchar_t*>(label.c_str());
        insert.item.lParam = reinterpret_cast<LPARAM>(this);
        insert.item.stateMask = TVIS_BOLD;
        insert.item.state = m_bold ? TVIS_BOLD : 0;
        if (m_image >= 0) {
            insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            insert.item.iImage = insert.item.iSelectedImage = m_image;
        }
        m_item = tree->InsertItem(&insert);
    } else {
        UpdateItem();
    }
    for (auto& child : m_children) child->Insert();
    if (m_item) {
        // New items are placed correctly, but kept ones stay where they were after a move up or
        // down. Sorting by index brings those into order too.
        TVSORTCB sort{m_item, &CompareIndex, 0};
        tree->SortChildrenCB(&sort);
        // Follows the children, since an item without any cannot be expanded. It also opens items
        // the user had closed, at each rebuild.
        tree->Expand(m_item);
    }
}

void CLayoutTreeNode::Remove(bool deleteItem)
{
    // Children first: deleting an item in the control deletes the items below it, and the handles
    // held by the children would then be stale. With deleteItem false the handles are just
    // forgotten, for when the control has been emptied already.
    for (auto& child : m_children) child->Remove(deleteItem);
    if (deleteItem && m_item) m_tree->DeleteItem(m_item);
    m_item = nullptr;
}

void CLayoutTreeNode::Reindex()
{
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->m_index = static_cast<int>(i);
}

void CLayoutTreeNode::UpdateItem()
{
    // Without an item there is nothing to refresh; Insert reads the label when it makes one.
    if (!m_item) return;
    const tstring label = GetLabel();
    TVITEMW item{};
    item.hItem = m_item;
    item.mask = TVIF_TEXT | TVIF_STATE;
    item.pszText = const_cast<wchar_t*>(label.c_str());
    item.stateMask = TVIS_BOLD;
    item.state = m_bold ? TVIS_BOLD : 0;
    if (m_image >= 0) {
        item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.iImage = item.iSelectedImage = m_image;
    }
    m_tree->SetItem(&item);
}

bool CLayoutTreeNode::IsAncestorItem(HTREEITEM item) const
{
    // Starts at the node itself, so its own item counts as well as those above it.
    for (const CLayoutTreeNode* node = this; node; node = node->m_parent)
        if (node->m_item == item) return true;
    return false;
}

void CLayoutTreeNode::SelectActive()
{
    if (!m_children.empty()) {
        // Follows the active child down to the leaf. If there are children and none is active,
        // nothing is selected.
        for (auto& child : m_children)
            if (child->IsActive()) {
                child->SelectActive();
                return;
            }
        return;
    }
    if (!IsActive() || !m_item) return;
    const HTREEITEM selected = m_tree->GetSelectedItem();
    // A selection on the way to the active node is left alone. If the user has clicked the
    // workbook that holds the active sheet, the selection stays there instead of jumping to the
    // sheet.
    if (!selected || !IsAncestorItem(selected)) {
        m_tree->EnsureVisible(m_item);
        m_tree->SelectItem(m_item);
    }
}

// ---- the tree ----

CDelvarSessionTreeCtrl::CDelvarSessionTreeCtrl()
    : m_showWorkbooks("ShowWorkbooks", true, &m_properties), m_showWorksheets("ShowWorksheets", true, &m_properties)
{
    m_editLabels.SetFromInt(1);
}

CDelvarSessionTreeCtrl::~CDelvarSessionTreeCtrl()
{
    // The nodes unsubscribe and hold a pointer back to this tree, so they are destroyed here,
    // before its members and base class go.
    m_root.reset();
}

void CDelvarSessionTreeCtrl::SetSession(CDelvarSession* session)
{
    if (m_root) {
        // The items go with the nodes: no selection change acts meanwhile.
        m_rebuilding = true;
        if (GetHwnd()) DeleteAllItems();
        // The items went with DeleteAllItems, so the nodes merely forget their handles and must
        // not delete them a second time.
        m_root->Remove(false);
        m_root.reset();
        m_rebuilding = false;
    }
    m_session = session;
    if (!m_session) return;
    m_root = std::make_unique<CDelvarSessionLayoutTreeNode>(this, session);
    // Selects the active node but does not announce a layout change, as a newly shown session has
    // not changed.
    RunRebuild(true, false);
}

CLayoutTreeNode* CDelvarSessionTreeCtrl::FindNode(CLayoutTreeNode* node, HTREEITEM item)
{
    // A null handle is refused because a node without an item also holds null and would match it.
    if (!node || !item) return nullptr;
    // The search compares handles and does not look inside them, so a handle that is stale or
    // foreign gives null.
    if (node->GetItem() == item) return node;
    for (auto& child : node->GetChildren())
        if (CLayoutTreeNode* found = FindNode(child.get(), item)) return found;
    return nullptr;
}

CLayoutTreeNode* CDelvarSessionTreeCtrl::NodeOfItem(HTREEITEM item)
{
    return FindNode(m_root.get(), item);
}

CLayoutTreeNode* CDelvarSessionTreeCtrl::GetSelectedNode()
{
    return GetHwnd() ? NodeOfItem(GetSelectedItem()) : nullptr;
}

void CDelvarSessionTreeCtrl::RunRebuild(bool select, bool announce)
{
    // Both wishes are noted before the test below, so a call made during a rebuild still has its
    // selection and announcement carried out by the outer one.
    m_selectAgain = m_selectAgain || select;
    m_announce = m_announce || announce;
    if (m_rebuilding) {
        // An object changed while the items were being rebuilt (a deleted
        // item moved the selection): once more when this one is done.
        m_rebuildAgain = true;
        return;
    }
    m_rebuilding = true;
    do {
        // Cleared before the work and not after it, so that a change arriving during this round
        // leads to another.
        m_rebuildAgain = false;
        if (m_root) {
            m_root->Populate();
            m_root->Insert();
            // Taken and cleared before selecting: a request made while the selection moves sets it
            // again and is met in the next round.
            if (std::exchange(m_selectAgain, false)) m_root->SelectActive();
        }
    } while (m_rebuildAgain);
    m_rebuilding = false;
    // Fired once however many rounds were needed, and after m_rebuilding is cleared, so a listener
    // that changes the layout starts a rebuild of its own.
    if (std::exchange(m_announce, false)) OnLayoutChanged.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CDelvarSessionTreeCtrl::Rebuild()
{
    RunRebuild(false, true);
}

void CDelvarSessionTreeCtrl::RefreshSelection()
{
    // A change of the active object alters the selection and the bold items but not the layout, so
    // it is not announced.
    if (m_root) RunRebuild(true, false);
}

int CDelvarSessionTreeCtrl::OnBeginLabelEdit(NMTVDISPINFOW* info)
{
    CVxlTree::OnBeginLabelEdit(info);
    CLayoutTreeNode* node = NodeOfItem(info->item.hItem);
    // The base class has already handled the start of the edit, so for an item that cannot be
    // renamed it is ended at once, with the text thrown away.
    if (!node || !node->CanRename()) EndEditLabelNow(true);
    return 0;
}

int CDelvarSessionTreeCtrl::OnEndLabelEdit(NMTVDISPINFOW* info)
{
    CVxlTree::OnEndLabelEdit(info);
    // Renamed once the editor has gone: a refusal's message box must not
    // end the same edit again. The item shows the new name when the object
    // reports it.
    if (info->item.pszText && NodeOfItem(info->item.hItem)) {
        // Handle and text are copied because the notification's data lasts no longer than this
        // call. A cancelled edit has no text and does not get here.
        m_renameItem = info->item.hItem;
        m_renameText = info->item.pszText;
        ::PostMessageW(GetHwnd(), kMsgApplyRename, 0, 0);
    }
    return 0;
}

bool CDelvarSessionTreeCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                  LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && message == kMsgApplyRename) {
        // Looked up anew, since a rebuild between the posting and now may have removed the item.
        // The handle is cleared as it is taken, so a second message finds no node and does
        // nothing.
        CLayoutTreeNode* node = NodeOfItem(std::exchange(m_renameItem, nullptr));
        // Asked again at this point, as the node may have lost the right to be renamed since the
        // edit began.
        if (node && node->CanRename()) node->Rename(m_renameText);
        result = 0;
        return true;
    }
    if (mapId == 0 && message == kMsgBeginLabelEdit) {
        // Only for an item of this tree, and only from this process.
        // Only posted or sent from this thread, and only for an item of this
        // tree: the value is looked up, never taken as a handle on trust.
        const DWORD sent = ::InSendMessageEx(nullptr);
        if (!(sent & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) && NodeOfItem(reinterpret_cast<HTREEITEM>(wParam)))
            EditLabel(reinterpret_cast<HTREEITEM>(wParam));
        result = 0;
        return true;
    }
    return CVxlTree::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void RegisterSessionTreeWindowClass()
{
    // Registers the tree under the name by which the factory is asked for it. Without a factory
    // the call does nothing.
    if (CVxlCtrlFactoryImpl* factory = GetCtrlFactory()) factory->Register<CDelvarSessionTreeCtrl>("CDelvarSessionTreeCtrl");
}
