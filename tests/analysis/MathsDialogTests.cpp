// The maths dialog over two maths files and two logs of a session: the tree
// of blocks, what each block offers by its flags, the file commands on disk,
// the clipboard, and the saving on close.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "MathsTestSession.h"
#include "DialogTestWindows.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "ModalDialogs.h"
#include "WindowPicture.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/maths/MathsDialog.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkClipboard.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/sources/MathSource.h"
#include "mathlang/tables/MathTable.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlTree.h"

namespace {

using MathsDialog = Scripted<CMathsDialog>;

// Builds one channel record for a test log. The samples are taken by value and moved into the
// record, so a caller's braced list ends up there without a second copy.
LdTestChannel Numeric(int16_t id, const char* name, std::vector<int16_t> samples)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.samples = std::move(samples);
    return c;
}

// One root of the tree with the texts of its direct children. The defaulted comparison goes
// through the children in order, so a test that expects {"Temporary", "A", "B"} also fails when B
// is listed before A.
struct Node {
    std::wstring text;
    std::vector<std::wstring> children;
    bool operator==(const Node&) const = default;
};

// Steps through the tree control by the relation given in code: TVGN_ROOT, TVGN_NEXT, TVGN_CHILD
// or TVGN_CARET. The root and caret queries do not start from an item, so the callers pass nullptr
// for those two.
HTREEITEM Next(HWND tree, HTREEITEM item, UINT code)
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// Reads the tree as it stands into plain values that can be compared after the window is gone. It
// goes two levels deep, roots and their children, and would not report a third level.
std::vector<Node> Tree(HWND tree)
{
    std::vector<Node> nodes;
    for (HTREEITEM root = Next(tree, nullptr, TVGN_ROOT); root; root = Next(tree, root, TVGN_NEXT)) {
        Node node{modal::TreeItemText(tree, root), {}};
        for (HTREEITEM child = Next(tree, root, TVGN_CHILD); child; child = Next(tree, child, TVGN_NEXT))
            node.children.push_back(modal::TreeItemText(tree, child));
        nodes.push_back(node);
    }
    return nodes;
}

// Selects the node of that text (a root or a block) as a click would.
bool SelectNode(HWND tree, const std::wstring& text)
{
    // Each root is tested before its children and the first match wins, so with two nodes of the
    // same text the upper one is selected.
    for (HTREEITEM root = Next(tree, nullptr, TVGN_ROOT); root; root = Next(tree, root, TVGN_NEXT)) {
        // The selection message is sent, not posted. Tests read rows and buttons right after this
        // call and so rely on the dialog having dealt with the new selection by the time it
        // returns.
        if (modal::TreeItemText(tree, root) == text) return ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
        for (HTREEITEM child = Next(tree, root, TVGN_CHILD); child; child = Next(tree, child, TVGN_NEXT))
            if (modal::TreeItemText(tree, child) == text)
                return ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
    }
    // With no match the selection stays where it was. The tests do not look at this result; a
    // wrong name shows up in the rows or buttons they compare later.
    return false;
}

std::wstring SelectedNode(HWND tree)
{
    HTREEITEM selected = Next(tree, nullptr, TVGN_CARET);
    return selected ? modal::TreeItemText(tree, selected) : L"<none>";
}

// The item rows (header rows have no item) as "name = summary".
std::vector<std::wstring> Rows(CMathsDialog& dialog)
{
    std::vector<std::wstring> rows;
    HWND list = dialog.GetList()->GetHwnd();
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (dialog.GetList()->GetItemData(row)) rows.push_back(modal::ListText(list, row, 0) + L" = " + modal::ListText(list, row, 1));
    return rows;
}

// Finds the row whose first column is exactly this name and that carries an item. The result is
// the list's own index, which counts header rows, so it can be passed to clicks and check marks
// but is not an index into Rows(). The first column includes the unit: the name to pass is "Double
// RPM [rpm]", not "Double RPM". Returns -1 when nothing matches.
int RowOf(CMathsDialog& dialog, const std::wstring& name)
{
    HWND list = dialog.GetList()->GetHwnd();
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (dialog.GetList()->GetItemData(row) && modal::ListText(list, row, 0) == name) return row;
    return -1;
}

// True only for a button that exists, has a window and is enabled. A false result therefore covers
// a missing button as well as a disabled one.
bool Enabled(CMathsDialog& dialog, const char* button)
{
    CVxlButton* found = dialog.GetButton(button);
    return found && found->GetHwnd() && ::IsWindowEnabled(found->GetHwnd());
}

// Reads the state of the command itself, for cut, copy and paste. The id has to be one the dialog
// has registered, because the found action is used without a null check.
bool ActionEnabled(CMathsDialog& dialog, int id)
{
    return dialog.GetActions()->FindAction(id)->IsEnabled();
}

// The data starts zeroed, so a file that cannot be queried gives a zero time.
FILETIME WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// Common starting point of the tests: maths files A and B on disk, two attached logs, and helpers
// to look up a block and prepare a dialog. Many expected lists below repeat the names, units and
// order set here, so a change to these items has to be carried through to them.
class MathsDialogTest : public MathsTestSession {
protected:
    // Two maths files in the session's maths folder before the profile
    // reads them: A with expressions, a table and PI; B with a plug-in.
    void BeforeProfile() override
    {
        // The folder comes from the session, and Open hands the same path to the dialog, so files
        // checked on disk are the ones the dialog works on.
        mathsFolder = fixture.session->GetMathsFolder();
        CMathSource a;
        a.SetName(L"A");
        CMathBlock* block = a.GetMathBlock();
        auto doubled = std::make_unique<CMathExpression>(CQualifiedName("Double RPM"), "'Engine RPM' * 2");
        // The unit becomes part of the list text: this row reads "Double RPM [rpm]", while "Half
        // RPM" below has no unit and no brackets.
        doubled->SetUnit("rpm");
        block->GetExpressions().AddItem(std::move(doubled));
        // The order of adding matters. This is expression 1, which the check box test reads by
        // index, and the Move Down test starts from "Double RPM" standing above it.
        block->GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("Half RPM"), "'Engine RPM' / 2"));
        std::unique_ptr<CMathTable> gear = NewMathTable("MathTable2D");
        gear->SetName("Gear");
        block->GetTables().AddItem(std::move(gear));
        block->GetConstants().AddConstant(std::make_unique<CMathConstant>("PI", "3.14159265", "Vexlo.Float", ""));
        // The file name repeats the source's name. A failed ASSERT leaves only this function, not
        // the whole test run.
        ASSERT_TRUE(a.Export(mathsFolder + L"\\A.xml"));
        CMathSource b;
        b.SetName(L"B");
        b.GetMathBlock()->GetPlugins().AddItem(std::make_unique<CMathPlugin>("Vexlo.Test.NoSuchPlugin"));
        ASSERT_TRUE(b.Export(mathsFolder + L"\\B.xml"));
    }
    void SetUp() override
    {
        MathsTestSession::SetUp();
        LdTestLog spa;
        spa.venue = "Spa";
        spa.channels = {Numeric(1, "Engine RPM", {5000, 5100, 5200}), Numeric(2, "Throttle", {10, 20, 30})};
        LdTestLog monza;
        monza.venue = "Monza";
        monza.channels = {Numeric(1, "Engine RPM", {7000, 7100, 7200})};
        // Spa is attached first and Monza second, so logNames[0] is Spa's block. The tree test
        // expects the nodes under "Local Maths" in this same order.
        for (const LdTestLog& log : {spa, monza}) {
            CSessionChannelProfile::CLoggedItem* item =
                AttachLog(logs.WriteFile(FromUtf8(log.venue) + L".ld", LdTestFile(log).Bytes()));
            ASSERT_NE(item, nullptr);
            // The name is taken from the attached data block instead of being spelled out, so the
            // tests follow whatever name the log was given.
            logNames.push_back(item->GetDataBlock()->GetName());
        }
    }
    // Looks up a block among the direct children of the profile's maths, to check the data behind
    // the dialog. The child list keeps ownership; the caller gets a plain pointer, or nullptr when
    // no name matches.
    CMathBlock* Block(const wchar_t* name)
    {
        for (const auto& child : profile->GetMaths()->GetChildren())
            if (child->GetName() == name) return child.get();
        return nullptr;
    }
    // Gives the dialog its profile and folder. It does not show the window, so it has to run
    // before DoModal.
    void Open(MathsDialog& dialog)
    {
        dialog.SetChannelProfile(profile);
        dialog.SetMathsFolder(mathsFolder);
    }

    // Set in BeforeProfile, before any test body runs.
    std::wstring mathsFolder;
    // One entry per attached log, in the order of attaching.
    std::vector<std::wstring> logNames;
};

} // namespace

// The tree holds the shown global blocks and one node per log; each block
// offers the file and item commands its flags allow.
TEST_F(MathsDialogTest, TheTreeListsTheBlocksAndEachOffersWhatItsFlagsAllow)
{
    MathsDialog dialog;
    Open(dialog);
    std::vector<Node> tree;
    std::vector<std::wstring> rowsOfA, headers;
    bool native = false, pictured = false;
    // The button and command states for one selected node. They are collected while the dialog
    // runs and compared once it has closed, when the windows can no longer be asked.
    struct Seen {
        std::wstring node;
        bool deleteFile, renameFile, exportFile, cut, copy, remove, moveUp, moveDown;
    };
    std::vector<Seen> seen;
    dialog.script = [&](MathsDialog& running) {
        HWND handle = running.GetTree()->GetHwnd();
        tree = Tree(handle);
        // The order of these four nodes has to match the rows of the expected table below, because
        // the two are compared by index.
        for (const std::wstring& node : {std::wstring(L"A"), std::wstring(L"Temporary"), logNames[0],
                                         std::wstring(L"Global Maths")}) {
            SelectNode(handle, node);
            seen.push_back({node, Enabled(running, "DeleteFileButton"), Enabled(running, "RenameFileButton"),
                            Enabled(running, "ExportFileButton"), ActionEnabled(running, CMathsDialog::kCutItem),
                            ActionEnabled(running, CMathsDialog::kCopyItem), Enabled(running, "MathRemove"),
                            Enabled(running, "MathMoveUp"), Enabled(running, "MathMoveDown")});
            // The list shows the selected block, so A's rows and headers have to be read during
            // A's turn, before the loop selects the next node.
            if (node == L"A") {
                rowsOfA = Rows(running);
                HWND list = running.GetList()->GetHwnd();
                for (int row = 0; row < running.GetList()->GetItemCount(); ++row)
                    if (!running.GetList()->GetItemData(row)) headers.push_back(modal::ListText(list, row, 0));
                native = running.GetList()->GetGroups().IsNative();
            }
        }
        // The loop ends on the root, which has no block. Going back to A leaves a filled list for
        // the picture taken in the later step.
        SelectNode(handle, L"A");
    };
    // Once the dialog's loop painted it.
    dialog.stepDelay = 300;
    // The picture is taken in a step of its own, after the script has returned and the message
    // loop has had time to paint. More than 8 colours are required, so a bitmap that saves but
    // shows a blank window does not pass.
    dialog.steps.push_back([&](MathsDialog& running) {
        WindowPicture picture(running.GetHwnd());
        pictured = picture.Save(TestProgramFolder() + L"\\maths-dialog.bmp") && picture.CountColours() > 8;
        running.PostMessage(WM_COMMAND, IDOK);
    });
    // DoModal returns only after the posted IDOK has been handled. Everything the script and the
    // step captured by reference is complete from here on.
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // "Internal" (hidden) is not listed.
    EXPECT_EQ(tree, (std::vector<Node>{{L"Global Maths", {L"Temporary", L"A", L"B"}}, {L"Local Maths", logNames}}));
    // Rows come out by group, expressions, then tables, then constants, and in the order of adding
    // within a group. The table has an empty summary, which leaves "Gear = " with its trailing
    // space.
    EXPECT_EQ(rowsOfA, (std::vector<std::wstring>{L"Double RPM [rpm] = 'Engine RPM' * 2", L"Half RPM = 'Engine RPM' / 2",
                                                  L"Gear = ", L"PI = 3.14159265"}));
    // Where the system list shows no groups, the list draws header rows of
    // its own above each group that has rows.
    if (!native) {
        // A has no plug-ins, so no header for them is expected: three headers for the three groups
        // that have rows.
        EXPECT_EQ(headers, (std::vector<std::wstring>{L"Expressions", L"Tables", L"Constants"}));
    }
    EXPECT_TRUE(pictured);
    // The loop below indexes the four-row table by i, so the count is checked with ASSERT to stop
    // the test first.
    ASSERT_EQ(seen.size(), 4u);
    // Block: delete, rename, export file; with the first row selected: cut,
    // copy, delete, move up, move down.
    const bool expected[4][8] = {
        {true, true, true, true, true, true, false, true},        // a maths file (0xBF)
        {false, false, true, false, false, false, false, false},  // "Temporary" (0xB0), empty
        {false, false, true, false, false, false, false, false},  // a log's local maths (0xB8), empty
        {false, false, false, false, false, false, false, false}, // the root: no block
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].node);
        const Seen& s = seen[i];
        const bool got[8] = {s.deleteFile, s.renameFile, s.exportFile, s.cut, s.copy, s.remove, s.moveUp, s.moveDown};
        // The trace names the node and k the column. A failure for node "A" with k = 6, for
        // example, concerns Move Up, expected off because the first row is selected.
        for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], expected[i][k]) << k;
    }
}

// Create by real input: a taken name and an unsafe one keep the prompt
// open with their messages; then Test.xml is written holding PI and
// becomes the current block.
TEST_F(MathsDialogTest, CreateRefusesTakenAndUnsafeNamesAndWritesThePiFile)
{
    MathsDialog dialog;
    Open(dialog);
    std::vector<std::wstring> messages;
    std::wstring selected;
    std::vector<std::wstring> rows;
    HWND prompt = nullptr;
    // Queues the steps for one name: the first types it and presses Enter, the second, queued only
    // when a caption is given, reads the refusal and dismisses it. The three calls below queue 2 +
    // 2 + 1 = 5 steps, ahead of the one that closes the dialog.
    auto answerName = [&](const wchar_t* name, const wchar_t* boxCaption) {
        // The name is captured by value because the parameter is gone by the time the step runs.
        // The shared results are captured by reference.
        dialog.steps.push_back([&, name](MathsDialog&) {
            prompt = modal::FindWindowOf(nullptr, L"#32770", L"Create Maths File");
            if (!prompt) return;
            modal::ReplaceText(::FindWindowExW(prompt, nullptr, L"VxlEdit", nullptr), name);
            modal::PressKey(VK_RETURN);
        });
        if (boxCaption)
            dialog.steps.push_back([&, boxCaption](MathsDialog&) {
                HWND box = modal::FindMessageBox(boxCaption);
                // A missing box still adds an entry, so the two messages stay at their places and
                // the failure shows which refusal did not appear.
                messages.push_back(box ? modal::MessageText(box) : L"<no box>");
                // Posting lets this step return before the box closes. The prompt stays open
                // beneath it, and the next step types the next name there.
                if (box) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            });
    };
    // The click opens the prompt, which runs on top of the dialog; the queued steps are what
    // answers it.
    dialog.script = [&](MathsDialog& running) { modal::Click(running.GetButton("CreateFileButton")->GetHwnd()); };
    answerName(L"A", L"Math File Exists");
    answerName(L"..\\Outside", L"Create Maths File");
    answerName(L"Test", nullptr);
    dialog.steps.push_back([&](MathsDialog& running) {
        selected = SelectedNode(running.GetTree()->GetHwnd());
        rows = Rows(running);
        running.PostMessage(WM_COMMAND, IDOK);
    });
    // Leaves each prompt or box time to appear before the next step looks for it.
    dialog.stepDelay = 400;
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], L"The math file 'A' already exists. Please choose a unique name for the new maths file.");
    // Only part of the text is compared, the sentence with the refused name in it. The doubled
    // backslash is C++ escaping; the message shows '..\Outside'.
    EXPECT_NE(messages[1].find(L"'..\\Outside' cannot be the name of a maths file."), std::wstring::npos) << messages[1];
    // Joined to the maths folder, the refused name would lead to the parent folder, so that is
    // where the check looks.
    EXPECT_FALSE(Exists(mathsFolder + L"\\..\\Outside.xml"));
    const std::string written = ReadBytes(mathsFolder + L"\\Test.xml");
    EXPECT_NE(written.find("Name=\"PI\""), std::string::npos) << written;
    EXPECT_NE(written.find("3.14159265"), std::string::npos) << written;
    EXPECT_EQ(selected, L"Test");
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"PI = 3.14159265"}));
    EXPECT_TRUE(dialog.IsModified());
}

// Export writes the block under the file's name and leaves the dialog's
// name alone; deleting a file that is not empty asks first, and No keeps it.
TEST_F(MathsDialogTest, ExportRenamesTheBlockInTheFileOnlyAndDeleteAsksFirst)
{
    MathsDialog dialog;
    Open(dialog);
    // The target lies among the log files, outside the maths folder. Its name without the
    // extension, "Other", is what the exported file must carry as its Id.
    const std::wstring exported = logs.File(L"Other.xml");
    std::vector<Node> treeAfterExport, treeAfterDelete;
    std::wstring firstAnswer, secondAnswer;
    dialog.script = [&](MathsDialog& running) {
        HWND tree = running.GetTree()->GetHwnd();
        SelectNode(tree, L"A");
        running.ExportMathsFile(exported);
        treeAfterExport = Tree(tree);
        {
            // The answerer is set up before the click because the message box holds everything up
            // until somebody answers it. Each has its own scope, so the No is dealt with before
            // the second click is made.
            modal::Answerer no([&] { firstAnswer = modal::AnswerMessageBox(L"Math File Deletion", IDNO); });
            modal::Click(running.GetButton("DeleteFileButton")->GetHwnd());
        }
        {
            modal::Answerer yes([&] { secondAnswer = modal::AnswerMessageBox(L"Math File Deletion", IDYES); });
            modal::Click(running.GetButton("DeleteFileButton")->GetHwnd());
        }
        treeAfterDelete = Tree(tree);
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    const std::string file = ReadBytes(exported);
    EXPECT_NE(file.find("Id=\"Other\""), std::string::npos) << file;
    // Index 0 is "Global Maths". A still being listed as "A" shows that the new Id went into the
    // exported file and not into the open block.
    EXPECT_EQ(treeAfterExport[0], (Node{L"Global Maths", {L"Temporary", L"A", L"B"}}));
    EXPECT_EQ(firstAnswer, L"The selected math file is not empty.\nAre you sure you want to delete this math file ?");
    // Being asked the same question again shows that the No left the file in place with its
    // contents.
    EXPECT_EQ(firstAnswer, secondAnswer);
    EXPECT_EQ(treeAfterDelete[0], (Node{L"Global Maths", {L"Temporary", L"B"}}));
    EXPECT_FALSE(Exists(mathsFolder + L"\\A.xml"));
    EXPECT_TRUE(dialog.IsModified());
}

// Ctrl+C and Ctrl+V in the list: a constant pasted into its own block is
// numbered, a table gets "(copy)", and a plug-in is not pasted into a log's
// local maths, which may hold none.
TEST_F(MathsDialogTest, PastedConstantsAreNumberedTablesCopiedAndPlugInsKeptOutOfLocalMaths)
{
    MathsDialog dialog;
    Open(dialog);
    std::vector<std::wstring> rowsOfA, rowsOfLocal;
    // The flags start at the opposite of what is expected, so a step that never runs fails the
    // test instead of passing unnoticed.
    bool pasteBeforeCopy = true, pasteOffered = false;
    std::wstring format;
    // Selects the row by a click on the list, so that the list has the focus and receives the
    // shortcut keys that follow.
    auto focusRow = [](MathsDialog& running, const std::wstring& name) {
        HWND list = running.GetList()->GetHwnd();
        modal::ClickRow(list, RowOf(running, name));
    };
    // The virtual-key codes of letters equal their upper-case characters, so 'C' and 'V' can be
    // passed as keys directly. Lower-case letters would name other keys.
    auto keys = [](wchar_t key) {
        modal::PressKey(static_cast<WORD>(key), VK_CONTROL);
    };
    // The clipboard is emptied first, so that data left by an earlier test cannot make Paste
    // available before anything was copied.
    dialog.script = [&](MathsDialog& running) {
        ::OpenClipboard(nullptr);
        ::EmptyClipboard();
        ::CloseClipboard();
        SelectNode(running.GetTree()->GetHwnd(), L"A");
        // Emptying the clipboard happens outside the dialog, so the command states are brought up
        // to date explicitly before Paste is read.
        running.UpdateControls();
        pasteBeforeCopy = ActionEnabled(running, CMathsDialog::kPasteItem);
        format = CMathsDialog::GetClipboardFormatName();
        focusRow(running, L"PI");
    };
    // Each key press has its own step, so the message loop can handle it before the next one. PI
    // is copied once and pasted twice, then Gear is copied and pasted once, then the plug-in is
    // copied from B.
    dialog.steps = {
        [&](MathsDialog&) { keys('C'); },
        [&](MathsDialog& running) {
            pasteOffered = ActionEnabled(running, CMathsDialog::kPasteItem);
            keys('V');
        },
        [&](MathsDialog&) { keys('V'); },
        [&](MathsDialog& running) { focusRow(running, L"Gear"); },
        [&](MathsDialog&) { keys('C'); },
        [&](MathsDialog&) { keys('V'); },
        [&](MathsDialog& running) {
            // A's rows have to be read before B is selected, since the list then shows B.
            rowsOfA = Rows(running);
            SelectNode(running.GetTree()->GetHwnd(), L"B");
            focusRow(running, L"Vexlo.Test.NoSuchPlugin");
        },
        [&](MathsDialog&) { keys('C'); },
        [&](MathsDialog& running) {
            SelectNode(running.GetTree()->GetHwnd(), logNames[0]);
            // The log's block has no rows to click, so the paste is called directly instead of
            // through the keyboard.
            running.PasteItem();
            rowsOfLocal = Rows(running);
            running.PostMessage(WM_COMMAND, IDOK);
        },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // The name ends in the process id: process 1234 would use "Vexlo.Math.1234".
    EXPECT_EQ(format, L"Vexlo.Math." + std::to_wstring(::GetCurrentProcessId()));
    EXPECT_FALSE(pasteBeforeCopy);
    EXPECT_TRUE(pasteOffered);
    // The copies land in their own groups, so "Gear(copy)" stands above the constants although it
    // was pasted last. The numbers count up from 1, one for each paste of PI.
    EXPECT_EQ(rowsOfA, (std::vector<std::wstring>{L"Double RPM [rpm] = 'Engine RPM' * 2", L"Half RPM = 'Engine RPM' / 2",
                                                  L"Gear = ", L"Gear(copy) = ", L"PI = 3.14159265",
                                                  L"PI (1) = 3.14159265", L"PI (2) = 3.14159265"}));
    EXPECT_TRUE(rowsOfLocal.empty());
    // Pasting saved the file at once.
    const std::string file = ReadBytes(mathsFolder + L"\\A.xml");
    EXPECT_NE(file.find("PI (2)"), std::string::npos);
}

// A blob under another process's format name is not offered for pasting.
TEST_F(MathsDialogTest, AnotherProcesssClipboardFormatIsNotPasted)
{
    // Adding 4 gives an id other than this process's own. With id 1000 the blob goes under
    // "Vexlo.Math.1004", while the dialog's own name ends in 1000.
    const std::wstring other = L"Vexlo.Math." + std::to_wstring(::GetCurrentProcessId() + 4);
    CMemBlobStream stream;
    // One integer keeps the blob from being empty, so that the format name is what decides the
    // outcome.
    stream.WriteInt32(0);
    ASSERT_TRUE(CopyChunkBlobToClipboard(nullptr, ::RegisterClipboardFormatW(other.c_str()), stream));
    // Asked of the class itself; no dialog has to be open.
    EXPECT_FALSE(CMathsDialog::IsPasteAvailable());
}

// A check box toggled marks the dialog modified and saves only its own
// file when the dialog closes; the current block is selected again at the
// next opening.
TEST_F(MathsDialogTest, AToggledCheckBoxIsSavedOnCloseWithItsFileOnly)
{
    const std::wstring a = mathsFolder + L"\\A.xml", b = mathsFolder + L"\\B.xml";
    // B is compared by its write time, because saving it again with the same contents would leave
    // the bytes equal. For A the contents are expected to differ, so its bytes are compared.
    const FILETIME bBefore = WriteTime(b);
    const std::string aBefore = ReadBytes(a);
    {
        // The inner scope destroys this dialog before the files are checked and the second dialog
        // is created.
        MathsDialog dialog;
        Open(dialog);
        bool savedBeforeClose = true;
        dialog.script = [&](MathsDialog& running) {
            SelectNode(running.GetTree()->GetHwnd(), L"A");
            ListView_SetCheckState(running.GetList()->GetHwnd(), RowOf(running, L"Half RPM"), FALSE);
            // Read while the dialog is still open: the toggle alone must not have touched the file
            // yet.
            savedBeforeClose = ReadBytes(a) != aBefore;
            running.PostMessage(WM_COMMAND, IDOK);
        };
        EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
        EXPECT_FALSE(savedBeforeClose);
        EXPECT_TRUE(dialog.IsModified());
    }
    // Index 1 is "Half RPM", the second expression added to A. This checks the profile's own
    // block, apart from what was written to disk.
    EXPECT_FALSE(Block(L"A")->GetExpressions().GetItem(1)->IsActive());
    EXPECT_NE(ReadBytes(a), aBefore);
    const FILETIME bAfter = WriteTime(b);
    EXPECT_EQ(::CompareFileTime(&bBefore, &bAfter), 0);
    // The log's local maths did not change, so no Spa.ldx may have been written either.
    EXPECT_FALSE(Exists(logs.File(L"Spa.ldx")));

    // A new dialog object, so the selection it starts with has to have been kept somewhere outside
    // the first one.
    MathsDialog again;
    Open(again);
    std::wstring selected;
    again.script = [&](MathsDialog& running) {
        selected = SelectedNode(running.GetTree()->GetHwnd());
        running.PostMessage(WM_COMMAND, IDOK);
    };
    again.DoModal();
    EXPECT_EQ(selected, L"A");
    // Opening the dialog with a block selected and closing it again does not count as a change.
    EXPECT_FALSE(again.IsModified());
}

// The profile's Maths command runs the dialog over the session's channel
// profile with on-demand calculation off while it is open.
TEST_F(MathsDialogTest, TheProfilesMathsCommandRunsTheDialogWithCalculationOff)
{
    CDelvarProfile* analysisProfile = fixture.session->GetProfile();
    ASSERT_NE(analysisProfile, nullptr);
    bool shown = false, calculatingMeanwhile = true;
    std::vector<Node> tree;
    // Set up before the command runs, because ExecuteAction does not return while the dialog is
    // open and something else has to close it.
    modal::Answerer close([&] {
        HWND dialog = modal::WaitForDialog(L"Maths");
        shown = dialog != nullptr;
        if (!dialog) return;
        // Read while the dialog is up; after it has closed, the same question has to give the
        // opposite answer.
        calculatingMeanwhile = profile->IsCalculationEnabled();
        tree = Tree(modal::FindWindowOf(dialog, L"VxlTree"));
        modal::ClickAndClose(dialog, IDOK);
    });
    EXPECT_TRUE(analysisProfile->ExecuteAction(profile_cmd::kMaths));
    // The answerer has to be finished before the values it fills in are looked at.
    EXPECT_TRUE(close.Finish());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(calculatingMeanwhile);
    EXPECT_TRUE(profile->IsCalculationEnabled());
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0], (Node{L"Global Maths", {L"Temporary", L"A", L"B"}}));
}

// Rename refuses a taken name and then renames the file; Import copies a
// file into the maths folder once and refuses it the second time; Move Down
// reorders and saves; Delete asks, Cut does not, and both leave the file.
TEST_F(MathsDialogTest, RenameImportMoveCutAndDeleteChangeTheFilesOnDisk)
{
    // The file to import starts outside the maths folder, so that finding it there later shows it
    // was copied.
    const std::wstring outside = logs.File(L"Brakes.xml");
    {
        CMathSource brakes;
        brakes.SetName(L"Brakes");
        brakes.GetMathBlock()->GetConstants().AddConstant(std::make_unique<CMathConstant>("Bias", "0.6", "Vexlo.Float", ""));
        ASSERT_TRUE(brakes.Export(outside));
    }
    MathsDialog dialog;
    Open(dialog);
    std::wstring taken, importRefused, deleteAsked, selectedBeforeDelete;
    std::vector<std::wstring> treeAfter, rowsAfterMove, rowsAfterCut;
    dialog.script = [&](MathsDialog& running) {
        HWND tree = running.GetTree()->GetHwnd();
        SelectNode(tree, L"B");
        {
            // Handles the whole exchange in one go: the taken name, the message box on top of the
            // prompt, then a free name. The prompt stays open after the refusal, so the edit box
            // found at the start can be used again.
            modal::Answerer rename([&] {
                HWND prompt = modal::WaitForDialog(L"Rename Maths File");
                if (!prompt) return;
                HWND edit = ::FindWindowExW(prompt, nullptr, L"VxlEdit", nullptr);
                ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"A"));
                ::PostMessageW(prompt, WM_COMMAND, IDOK, 0);
                // The OK before this was posted, not sent. A sent one would wait until the message
                // box closes, and the box is answered only here, so neither would ever finish.
                taken = modal::AnswerMessageBox(L"Math File Exists", IDOK);
                ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Plugins"));
                modal::ClickAndClose(prompt, IDOK);
            });
            modal::Click(running.GetButton("RenameFileButton")->GetHwnd());
        }
        // No answerer stands by for the first import, since it is expected to succeed without a
        // message. The second one below meets the name "Brakes" already in use.
        running.ImportMathsFile(outside);
        {
            modal::Answerer refused([&] { importRefused = modal::AnswerMessageBox(L"Math File Import", IDOK); });
            running.ImportMathsFile(outside);
        }
        // Taken before the row commands start: "Plugins" stands where B was, and the imported file
        // comes last.
        treeAfter = Tree(tree)[0].children;
        SelectNode(tree, L"A");
        modal::ClickRow(running.GetList()->GetHwnd(), RowOf(running, L"Double RPM [rpm]"));
    };
    // Works through A's rows: move "Double RPM" down, cut "Gear", delete "PI". The rows are read
    // at the start of the following step, when the command before it has been handled.
    dialog.steps = {
        [&](MathsDialog& running) { modal::Click(running.GetButton("MathMoveDown")->GetHwnd()); },
        [&](MathsDialog& running) {
            rowsAfterMove = Rows(running);
            modal::ClickRow(running.GetList()->GetHwnd(), RowOf(running, L"Gear"));
        },
        [&](MathsDialog&) { modal::PressKey('X', VK_CONTROL); },
        [&](MathsDialog& running) {
            rowsAfterCut = Rows(running);
            modal::ClickRow(running.GetList()->GetHwnd(), RowOf(running, L"PI"));
        },
        [&](MathsDialog& running) {
            // The selected row is noted just before Delete is pressed, so a failure can be told
            // apart from a click that chose another row.
            selectedBeforeDelete = modal::ListText(running.GetList()->GetHwnd(), modal::SelectedRow(running.GetList()->GetHwnd()), 0);
            {
                // Only Delete gets an answerer. The Cut step has none, as it must go through
                // without a question.
                modal::Answerer yes([&] { deleteAsked = modal::AnswerMessageBox(L"Delete Math Item", IDYES); });
                modal::PressKey(VK_DELETE);
            }
            running.PostMessage(WM_COMMAND, IDOK);
        },
    };
    // Clicks a double-click time apart, so that no two make a double click.
    dialog.stepDelay = ::GetDoubleClickTime() + 100;
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(taken, L"The math file 'A' already exists. Please choose a unique name for the new maths file.");
    EXPECT_FALSE(Exists(mathsFolder + L"\\B.xml"));
    EXPECT_TRUE(Exists(mathsFolder + L"\\Plugins.xml"));
    EXPECT_NE(ReadBytes(mathsFolder + L"\\Brakes.xml").find("Bias"), std::string::npos);
    EXPECT_EQ(importRefused,
              L"Failed to import the math file.\nEnure names are unique and you have write permission to the maths folder.\n");
    EXPECT_EQ(treeAfter, (std::vector<std::wstring>{L"Temporary", L"A", L"Plugins", L"Brakes"}));
    // "Double RPM" went from first to second place. The move stays inside its group, with the
    // table and the constant after it.
    EXPECT_EQ(rowsAfterMove, (std::vector<std::wstring>{L"Half RPM = 'Engine RPM' / 2", L"Double RPM [rpm] = 'Engine RPM' * 2",
                                                        L"Gear = ", L"PI = 3.14159265"}));
    EXPECT_EQ(rowsAfterCut, (std::vector<std::wstring>{L"Half RPM = 'Engine RPM' / 2", L"Double RPM [rpm] = 'Engine RPM' * 2",
                                                       L"PI = 3.14159265"}));
    EXPECT_EQ(selectedBeforeDelete, L"PI");
    EXPECT_EQ(deleteAsked, L"Are you sure wish to delete the math item ?");
    const std::string a = ReadBytes(mathsFolder + L"\\A.xml");
    EXPECT_EQ(a.find("Gear"), std::string::npos) << a;
    // The quotes make the search match the complete name, not the two letters inside some other
    // word.
    EXPECT_EQ(a.find("\"PI\""), std::string::npos) << a;
    // Comparing the two positions checks the order within the file, so the move was saved and not
    // just shown.
    EXPECT_LT(a.find("Half RPM"), a.find("Double RPM")) << a;
}

// Add Expression runs the expression editor: its result lands in the block
// and in the maths file at once. Add 2D Table runs the table editor.
TEST_F(MathsDialogTest, AddExpressionAndAddTableRunTheirEditors)
{
    MathsDialog dialog;
    Open(dialog);
    bool expressionEnabled = false, tableEnabled = false, tableEditor = false;
    std::vector<std::wstring> rows;
    dialog.stepDelay = 400;
    dialog.script = [&](MathsDialog& running) {
        SelectNode(running.GetTree()->GetHwnd(), L"B");
        // Both states are read before the click, because the editor it opens runs on top of the
        // dialog.
        expressionEnabled = ::IsWindowEnabled(running.GetButton("ExpressionAdd")->GetHwnd()) != FALSE;
        tableEnabled = ::IsWindowEnabled(running.GetButton("TableAdd2D")->GetHwnd()) != FALSE;
        modal::Click(running.GetButton("ExpressionAdd")->GetHwnd());
    };
    dialog.steps = {
        [&](MathsDialog&) {
            // The steps go on while the editor is open. If it did not appear, the step does
            // nothing and the row and file checks at the end fail.
            HWND editor = modal::FindWindowOf(nullptr, L"#32770", L"Math Expression Editor");
            if (!editor) return;
            // A new expression starts with the focus in the name box.
            HWND name = ::GetFocus();
            ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Three"));
            HWND script = modal::FindWindowOf(editor, L"VxlRichEdit");
            ::SendMessageW(script, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1 + 2"));
        },
        [&](MathsDialog&) {
            // OK comes in a step of its own, after the editor has had time to take in the two
            // texts, and is posted so that the step returns before the editor closes.
            HWND editor = modal::FindWindowOf(nullptr, L"#32770", L"Math Expression Editor");
            if (editor) ::PostMessageW(editor, WM_COMMAND, IDOK, 0);
        },
        [&](MathsDialog& running) {
            // By now the editor has closed, so the list has to show the new expression beside B's
            // plug-in.
            rows = Rows(running);
            modal::Click(running.GetButton("TableAdd2D")->GetHwnd());
        },
        [&](MathsDialog&) {
            HWND editor = modal::FindWindowOf(nullptr, L"#32770", L"Math Table Properties");
            // For the table it is enough that the editor opens. It is cancelled, so the test
            // leaves the new table unmade.
            tableEditor = editor != nullptr;
            if (editor) ::PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        },
        [&](MathsDialog& running) { running.PostMessage(WM_COMMAND, IDOK); },
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(expressionEnabled);
    EXPECT_TRUE(tableEnabled);
    EXPECT_TRUE(tableEditor);
    // Looks for the one row among the others, since B already lists its plug-in.
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"Three = 1 + 2"), rows.end());
    const std::string written = ReadBytes(mathsFolder + L"\\B.xml");
    EXPECT_NE(written.find("1 + 2"), std::string::npos) << written;
}
