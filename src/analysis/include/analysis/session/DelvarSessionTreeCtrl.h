#pragma once
// A tree view of one analysis session: the session at the root, its
// workbooks below and their worksheets below those. Every item's node knows
// what can be done with its workbook or worksheet and does it; the nodes
// observe their objects, so the tree follows every change of the layout.
// Labels are edited in place to rename. Layouts create it as
// "CDelvarSessionTreeCtrl".
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/window/AppMessages.h"
#include "ui/controls/VxlTree.h"

class CDelvarSession;
class CDelvarSessionTreeCtrl;
class CWorkbook;
class CWorkbookSheet;

class CLayoutTreeNode {
public:
    CLayoutTreeNode(CDelvarSessionTreeCtrl* tree, CLayoutTreeNode* parent) : m_tree(tree), m_parent(parent) {}
    virtual ~CLayoutTreeNode();
    CLayoutTreeNode(const CLayoutTreeNode&) = delete;
    CLayoutTreeNode& operator=(const CLayoutTreeNode&) = delete;

    virtual tstring GetLabel() = 0;
    virtual HICON GetIcon() = 0;
    virtual bool IsActive() = 0;
    virtual bool CanAddWorkbook() { return true; }
    virtual bool CanAddWorksheet() { return true; }
    virtual void AddWorkbook();
    virtual void AddWorksheet();
    virtual bool CanMoveUp() { return m_parent && m_index > 0; }
    virtual void MoveChildUp(CLayoutTreeNode*) {}
    virtual bool CanMoveDown();
    virtual void MoveChildDown(CLayoutTreeNode*) {}
    virtual bool CanMoveToWorkbook() { return false; }
    // Moves or copies the child's worksheet into a workbook the user picks.
    virtual void MoveChildToWorkbook(CLayoutTreeNode*) {}
    virtual bool CanCopyToWorkbook() { return false; }
    virtual void CopyChildToWorkbook(CLayoutTreeNode*) {}
    virtual bool CanDelete() { return m_parent && m_index >= 0; }
    // Asks once, then removes the child's own workbook or worksheet.
    virtual void DeleteChild(CLayoutTreeNode*) {}
    virtual bool CanRename() { return true; }
    // Opens the label editor on the node's item.
    void BeginRename();
    virtual void Rename(const tstring&) {}
    virtual bool CanExport() { return false; }
    // Saves the workbook to a file the user chooses.
    virtual void Export() {}
    virtual void Activate();
    virtual void Populate() {}
    void Insert();
    void Remove(bool deleteItem);

    void Reindex();
    void UpdateItem();
    void SelectActive();
    void SetBold(bool bold) { m_bold = bold; }
    HTREEITEM GetItem() const { return m_item; }
    CLayoutTreeNode* GetParent() const { return m_parent; }
    int GetIndex() const { return m_index; }
    const std::vector<std::unique_ptr<CLayoutTreeNode>>& GetChildren() const { return m_children; }
    // The node's own object: a workbook node's workbook, a worksheet node's
    // worksheet; none for other nodes and once the object went.
    virtual CWorkbook* GetWorkbook() const { return nullptr; }
    virtual CWorkbookSheet* GetSheet() const { return nullptr; }

protected:
    // Takes the children of the last rebuild, keyed by their objects, and
    // keeps in order those still there (made anew when missing).
    template <class Node, class Object, class Make>
    void Rebuild(const std::vector<Object*>& objects, bool show, Make make);
    bool IsAncestorItem(HTREEITEM item) const;

    CDelvarSessionTreeCtrl* m_tree;   // not owned
    HTREEITEM m_item = nullptr;
    CLayoutTreeNode* m_parent;        // not owned
    std::vector<std::unique_ptr<CLayoutTreeNode>> m_children;
    int m_index = -1;
    int m_image = -1;
    bool m_bold = false;
};

class CDelvarSessionTreeCtrl : public CVxlTree {
public:
    CDelvarSessionTreeCtrl();
    ~CDelvarSessionTreeCtrl() override;

    void SetSession(CDelvarSession* session);
    CDelvarSession* GetSession() const { return m_session; }
    CLayoutTreeNode* GetRootNode() const { return m_root.get(); }
    CLayoutTreeNode* GetSelectedNode();
    // Rebuilt from the session, then OnLayoutChanged.
    void Rebuild();
    void RefreshSelection();
    // True while the items are being rebuilt: selection changes then come
    // from the rebuild, not from the user.
    bool IsRebuilding() const { return m_rebuilding; }

    int OnBeginLabelEdit(NMTVDISPINFOW* info) override;
    int OnEndLabelEdit(NMTVDISPINFOW* info) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_showWorkbooks;
    CBoolProperty m_showWorksheets;
    // (tree, 0, 0) after every rebuild.
    CEvent OnLayoutChanged;

private:
    // The node of one of this tree's items; none for any other value.
    CLayoutTreeNode* NodeOfItem(HTREEITEM item);
    static CLayoutTreeNode* FindNode(CLayoutTreeNode* node, HTREEITEM item);
    // Populate and Insert, then SelectActive and OnLayoutChanged when
    // asked; a rebuild asked for during one (an object's event) runs once
    // the first has finished.
    void RunRebuild(bool select, bool announce);

    CDelvarSession* m_session = nullptr;   // not owned
    std::unique_ptr<CLayoutTreeNode> m_root;
    HTREEITEM m_renameItem = nullptr;
    tstring m_renameText;
    bool m_rebuilding = false;
    bool m_rebuildAgain = false;
    bool m_selectAgain = false;
    bool m_announce = false;
};

// Registers the tree with the framework's window factory.
void RegisterSessionTreeWindowClass();
