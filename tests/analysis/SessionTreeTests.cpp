// The session tree as a real window over a session: its items and their
// order, what each node allows, moves and activations that it follows, and
// renames by in-place label editing with a refused name reopening the editor.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "ModalDialogs.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "controls/ControlHost.h"
#include "ui/window/CtrlFactory.h"

namespace {

// The tree's items, depth first: "label" indented by two spaces a level.
void Collect(CVxlTree* tree, HTREEITEM item, int depth, std::vector<std::wstring>& out)
{
    // Walks the siblings from the given item on and calls itself for the children of each one. A
    // null item ends the loop at once, so a leaf or an empty tree adds nothing.
    for (; item; item = tree->GetNextSiblingItem(item)) {
        // The root has depth 0 and no indent, so a workbook starts with two spaces and a worksheet
        // with four.
        out.push_back(std::wstring(2 * depth, L' ') + tree->GetItemText(item));
        Collect(tree, tree->GetChildItem(item), depth + 1, out);
    }
}

// Each test starts with the workbooks Race (Laps, Sectors) and Test (Speed), Race being active.
// The tree is made by the test itself through MakeTree, since some tests need other switches. The
// tests change either the nodes or the window and then compare the items shown with the session
// behind them.
class SessionTree : public testing::Test {
protected:
    void SetUp() override
    {
        books = fixture.session->GetWorkbooks();
        AddBook(L"Race", {L"Laps", L"Sectors"});
        AddBook(L"Test", {L"Speed"});
        // Race is activated explicitly, because the tests rely on its first worksheet, Laps, being
        // the one selected.
        books->SetActive(books->GetAt(0));
        PumpMessages();
    }
    // Workbooks and worksheets are named before they are added, and adding hands over their
    // ownership. Only the pointer that AddWorkbook returns is used afterwards, as made is empty by
    // then.
    void AddBook(const wchar_t* name, std::vector<const wchar_t*> sheets)
    {
        std::unique_ptr<CWorkbook> made = books->CreateWorkbook();
        made->SetName(name);
        CWorkbook* book = books->AddWorkbook(std::move(made));
        ASSERT_TRUE(book);
        for (const wchar_t* sheetName : sheets) {
            std::unique_ptr<CWorkbookSheet> sheet = book->GetWorksheets()->CreateWorksheet();
            sheet->SetName(sheetName);
            ASSERT_TRUE(book->GetWorksheets()->AddWorksheet(std::move(sheet)));
        }
    }
    // Sets the layout and the two switches, shows the host and gives the tree its session last, so
    // that the items are built with the switches already in place. Each call adds another tree to
    // the same host, and the member then points to the newest.
    CDelvarSessionTreeCtrl* MakeTree(bool workbooks = true, bool worksheets = true)
    {
        tree = host.Add(new CDelvarSessionTreeCtrl);
        tree->m_alignX.SetFromInt(3);
        tree->m_alignY.SetFromInt(3);
        tree->m_stretchX.SetFromInt(1);
        tree->m_stretchY.SetFromInt(1);
        tree->m_showWorkbooks = workbooks;
        tree->m_showWorksheets = worksheets;
        host.Show();
        tree->SetSession(fixture.session.Get());
        return tree;
    }
    std::vector<std::wstring> Items()
    {
        // Read from the tree window and not from the session, so a change that the window failed
        // to follow shows up as a difference.
        std::vector<std::wstring> out;
        Collect(tree, tree->GetRootItem(), 0, out);
        return out;
    }
    // Finds a node by its present position; without a sheet index it is the workbook's own node.
    // There is no range check, so the position must exist. After a move the same index gives
    // another node.
    CLayoutTreeNode* Node(int book, int sheet = -1)
    {
        CLayoutTreeNode* node = tree->GetRootNode()->GetChildren()[book].get();
        return sheet < 0 ? node : node->GetChildren()[sheet].get();
    }

    TempFolder folder;
    // Needs the folder, so it is declared after it. The host comes later still and is destroyed
    // first, while the session is still there.
    SessionFixture fixture{folder, L"Circuit"};
    CWorkbooks* books = nullptr;
    ControlHost host{300, 300, true};
    CDelvarSessionTreeCtrl* tree = nullptr;
};

} // namespace

TEST_F(SessionTree, LayoutsCreateItByNameAndItListsTheSessionInOrder)
{
    // Layouts know a control by its class name only. The cast gives null if the factory made
    // nothing or a control of another class.
    IVxlWindow* made = GetCtrlFactory()->CreateWindow("CDelvarSessionTreeCtrl");
    ASSERT_NE(nullptr, dynamic_cast<CDelvarSessionTreeCtrl*>(made));
    made->Delete();

    MakeTree();
    const std::wstring session = fixture.session->GetName();
    EXPECT_EQ(Items(), (std::vector<std::wstring>{session, L"  Race", L"    Laps", L"    Sectors", L"  Test",
                                                  L"    Speed"}));
    // The active worksheet of the active workbook is selected.
    EXPECT_EQ(Node(0, 0), tree->GetSelectedNode());
}

TEST_F(SessionTree, WorkbooksAndWorksheetsShowOnlyWhenAsked)
{
    const struct {
        bool workbooks, worksheets;
        size_t items;
    } cases[] = {{false, true, 1}, {true, false, 3}};
    // Worksheets hang under workbooks, so with workbooks off only the session's item is left, even
    // with worksheets on. With worksheets off there are three: the session and its two workbooks.
    for (const auto& c : cases) {
        MakeTree(c.workbooks, c.worksheets);
        EXPECT_EQ(c.items, Items().size()) << c.workbooks << c.worksheets;
        // Taking the session away must empty the tree. It also leaves this tree without a session
        // before the next round makes another.
        tree->SetSession(nullptr);
        EXPECT_EQ(0u, tree->GetCount());
    }
}

TEST_F(SessionTree, EachNodeAllowsWhatItsPlaceAllows)
{
    MakeTree();
    CLayoutTreeNode* root = tree->GetRootNode();
    // Moves depend on the place among the siblings, and deleting needs a sibling to remain: Speed
    // can be renamed but not removed, as it is Test's only worksheet. A worksheet node can also
    // add a worksheet, beside itself.
    const struct {
        const char* what;
        CLayoutTreeNode* node;
        bool rename, remove, up, down, addSheet;
    } cases[] = {
        {"session", root, false, false, false, false, false},
        {"first workbook", Node(0), true, true, false, true, true},
        {"last workbook", Node(1), true, true, true, false, true},
        {"first of two worksheets", Node(0, 0), true, true, false, true, true},
        {"the only worksheet", Node(1, 0), true, false, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rename, c.node->CanRename()) << c.what;
        EXPECT_EQ(c.remove, c.node->CanDelete()) << c.what;
        EXPECT_EQ(c.up, c.node->CanMoveUp()) << c.what;
        EXPECT_EQ(c.down, c.node->CanMoveDown()) << c.what;
        EXPECT_EQ(c.addSheet, c.node->CanAddWorksheet()) << c.what;
    }
}

TEST_F(SessionTree, MovesAreFollowedAndActivatingASheetActivatesItsWorkbook)
{
    MakeTree();
    int changes = 0;
    struct Counter {
        int* count;
        int OnChanged(INT_PTR, INT_PTR, INT_PTR) { return ++*count; }
    } counter{&changes};
    tree->OnLayoutChanged.AppendHandler(MakeEventHandler(&counter, &Counter::OnChanged));
    // The node order changes at once, before any message is pumped, which is what lets the next
    // line find Race at index 1.
    tree->GetRootNode()->MoveChildUp(Node(1));
    Node(1)->MoveChildDown(Node(1, 0));   // "Race" is second now: its "Laps" goes down
    PumpMessages();
    const std::wstring session = fixture.session->GetName();
    EXPECT_EQ(Items(), (std::vector<std::wstring>{session, L"  Test", L"    Speed", L"  Race", L"    Sectors",
                                                  L"    Laps"}));
    // At least one notice for each of the two moves; more are allowed.
    EXPECT_GE(changes, 2);

    // This is now Speed, in Test, while Race is still the active workbook. Activating the
    // worksheet must therefore switch the workbook too, and the selection must follow.
    Node(0, 0)->Activate();
    PumpMessages();
    EXPECT_EQ(L"Test", fixture.session->GetActiveWorkbook()->GetName());
    EXPECT_EQ(Node(0, 0), tree->GetSelectedNode());
}

TEST_F(SessionTree, ARefusedRenameSaysWhyAndReopensTheEditor)
{
    MakeTree();
    HWND hwnd = tree->GetHwnd();
    // BeginRename only asks for the editor, which opens once messages are pumped. The edit control
    // is therefore fetched after the wait.
    auto edit = [&](CLayoutTreeNode* node) {
        node->BeginRename();
        modal::PumpUntil([&] { return tree->IsEditingLabel(); });
        return reinterpret_cast<HWND>(::SendMessageW(hwnd, TVM_GETEDITCONTROL, 0, 0));
    };
    HWND editor = edit(Node(1));
    ASSERT_NE(nullptr, editor);
    ::SetWindowTextW(editor, L"race");   // taken, ignoring case
    std::wstring said;
    // The message box is modal and holds up this thread, so a second one has to answer it. It is
    // started before the edit is ended with FALSE, which means accept the text.
    std::thread user([&] { said = modal::AnswerMessageBox(L"Rename Workbook", IDOK); });
    ::SendMessageW(hwnd, TVM_ENDEDITLABELNOW, FALSE, 0);
    // Joining first would stop this thread from pumping messages while the other may still be
    // waiting for the box.
    modal::PumpUntil([&] { return !said.empty(); }, 10000);
    user.join();
    EXPECT_EQ(said, L"A Workbook with the name 'race' already exists.\nPlease enter a unique name for the Workbook.");
    // The refusal must open the editor again by itself. It is then ended with TRUE, which cancels,
    // so the workbook is still called Test.
    EXPECT_TRUE(modal::PumpUntil([&] { return tree->IsEditingLabel(); }));
    ::SendMessageW(hwnd, TVM_ENDEDITLABELNOW, TRUE, 0);
    PumpMessages();
    EXPECT_EQ(L"Test", books->GetAt(1)->GetName());

    editor = edit(Node(1, 0));
    ASSERT_NE(nullptr, editor);
    ::SetWindowTextW(editor, L"Top Speed");
    ::SendMessageW(hwnd, TVM_ENDEDITLABELNOW, FALSE, 0);
    PumpMessages();
    // An accepted name has to reach both the worksheet and the label shown.
    EXPECT_EQ(L"Top Speed", books->GetAt(1)->GetWorksheets()->GetAt(0)->GetName());
    EXPECT_EQ(L"Top Speed", tree->GetItemText(Node(1, 0)->GetItem()));

    // The session's item is no label to edit, and the message names only
    // items of this tree.
    tree->GetRootNode()->BeginRename();
    ::PostMessageW(hwnd, kMsgBeginLabelEdit, 12345, 0);
    // The edit request is a posted message, so without pumping the check below would pass before
    // the request was handled.
    PumpMessages();
    EXPECT_FALSE(tree->IsEditingLabel());
}

TEST_F(SessionTree, ADeleteAsksOnceAndRemovesTheNodesOwnWorksheetOrWorkbookNotTheActiveOne)
{
    MakeTree();
    CWorkbook* test = books->GetAt(1);
    // The path is taken and the file written now: the workbook is gone by the end, and the last
    // check needs a real file that can disappear.
    const std::wstring file = books->ResolveSessionPath(test->GetFileRef());
    ASSERT_TRUE(test->SaveToFile(file));
    // Race and its Laps are active; Sectors and Test go, each after one
    // question (a No first keeps Sectors).
    const struct {
        CLayoutTreeNode* parent;
        CLayoutTreeNode* node;
        int answer;
        const wchar_t* question;
    } steps[] = {
        {Node(0), Node(0, 1), IDNO, L"Are you sure you want to remove Worksheet 'Sectors' ?"},
        {Node(0), Node(0, 1), IDYES, L"Are you sure you want to remove Worksheet 'Sectors' ?"},
        {tree->GetRootNode(), Node(1), IDYES,
         L"Deleting this Workbook will remove it from the project and delete the Workbook file in the project "
         L"directory.\nAre you sure you want to proceed ?"},
    };
    for (const auto& step : steps) {
        std::vector<std::wstring> said;
        {
            modal::Answerer user([&] {
                said.push_back(modal::AnswerMessageBox(L"Warning", step.answer));
                // No second question follows.
                modal::WaitUntil([] { return modal::FindWindowOf(nullptr, L"#32770") != nullptr; }, 500);
                // A second box is recorded, which makes the comparison with the single question
                // fail, and cancelled so that DeleteChild can return.
                if (HWND more = modal::FindWindowOf(nullptr, L"#32770")) {
                    said.push_back(modal::MessageText(more));
                    ::PostMessageW(more, WM_COMMAND, IDCANCEL, 0);
                }
            });
            // Blocks in the message box until the other thread has answered. The node is passed
            // explicitly, and neither Sectors nor Test is active, so a delete that took the active
            // item would remove the wrong one.
            step.parent->DeleteChild(step.node);
            // Waits for the answering thread to end, so that it no longer writes to the list when
            // the list is compared.
            EXPECT_TRUE(user.Finish());
        }
        EXPECT_EQ(said, std::vector<std::wstring>{step.question});
        PumpMessages();
    }
    const std::wstring session = fixture.session->GetName();
    EXPECT_EQ(Items(), (std::vector<std::wstring>{session, L"  Race", L"    Laps"}));
    EXPECT_EQ(L"Laps", books->GetActive()->GetActiveWorksheet()->GetName());
    // Removing a workbook also deletes its file from the disk.
    EXPECT_FALSE(Exists(file));
    // The last workbook and its last worksheet stay.
    EXPECT_FALSE(Node(0)->CanDelete());
    EXPECT_FALSE(Node(0, 0)->CanDelete());
}
