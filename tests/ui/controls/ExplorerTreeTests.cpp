// The explorer tree over the real shell namespace of the test prefix: folders
// made by the test are found by path, expanded lazily, shown with the
// shell's names (asked once) and read back as paths.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

#include "ControlHost.h"
#include "MessagePump.h"
#include "platform/com/ScopedOle.h"
#include "ui/controls/VxlExplorerTree.h"
#include "ui/controls/VxlListBox.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"

namespace {

// Drives a real tree view filled from the shell, and checks it both through the control's own
// calls and through tree-view messages to its window. FolderFixture puts known folders on disk and
// waits until the shell can parse them; ExplorerTreeTest then hands a new tree to a host and shows
// it, still unpopulated. Tests built on that fixture choose when to call SetPath and Populate,
// because a path set first is only stored, while one set later moves the selection at once. Paths
// are compared without regard to case, so the spelling of a path the shell returns does not
// matter.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

// A folder tree under the system drive's root, removed afterwards:
// <root>\Logs\Day1 and <root>\Logs\Day2.
class FolderFixture {
public:
    FolderFixture()
    {
        wchar_t windows[MAX_PATH]{};
        GetWindowsDirectoryW(windows, MAX_PATH);
        // The first three characters of the Windows directory are its drive root: "C:\windows"
        // gives "C:\", and process 1234 gets "C:\VexloTree1234". The process id keeps two runs at
        // the same time out of each other's folders.
        root = std::wstring(windows, 3) + L"VexloTree" + std::to_wstring(GetCurrentProcessId());
        // Parents come before children, because CreateDirectoryW makes only the last part of a
        // path.
        for (const wchar_t* sub : {L"", L"\\Logs", L"\\Logs\\Day1", L"\\Logs\\Day2"})
            CreateDirectoryW((root + sub).c_str(), nullptr);
        // A prefix just started may not show its drives to the shell yet.
        PumpUntil([this] { return ShellFinds(root); }, 30000);
    }
    static bool ShellFinds(const std::wstring& path)
    {
        // The shell allocates the item list for the caller. Only its existence matters here, so it
        // is freed at once.
        PIDLIST_ABSOLUTE found = nullptr;
        if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &found, 0, nullptr)) || !found) return false;
        CoTaskMemFree(found);
        return true;
    }
    ~FolderFixture()
    {
        // RemoveDirectoryW takes only empty folders, so the file goes first and the deepest
        // folders before their parents. Day3 and lap.ld are made by single tests; in the others
        // these calls simply fail.
        DeleteFileW((root + L"\\Logs\\Day2\\lap.ld").c_str());
        for (const wchar_t* sub : {L"\\Logs\\Day3", L"\\Logs\\Day2", L"\\Logs\\Day1", L"\\Logs", L""})
            RemoveDirectoryW((root + sub).c_str());
    }
    // Has no trailing backslash, so sub-paths are appended with a leading one.
    std::wstring root;
};

class ExplorerTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = host.Add(new CVxlExplorerTree);
        host.Show();
        // Read after the host is shown, when the control's window exists.
        hwnd = tree->GetHwnd();
    }

    std::wstring TextOf(HTREEITEM item)
    {
        // Zeroed, so a query that fails, as for a null item, gives an empty string.
        wchar_t buffer[MAX_PATH]{};
        TVITEMW query{};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = buffer;
        query.cchTextMax = MAX_PATH;
        SendMessageW(hwnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
        return buffer;
    }
    HTREEITEM Selected() { return TreeView_GetSelection(hwnd); }
    // Lists the direct children in display order and expands nothing, so a closed folder whose
    // items were dropped gives an empty list.
    std::vector<std::wstring> ChildTexts(HTREEITEM item)
    {
        std::vector<std::wstring> texts;
        for (HTREEITEM child = TreeView_GetChild(hwnd, item); child; child = TreeView_GetNextSibling(hwnd, child))
            texts.push_back(TextOf(child));
        return texts;
    }

    // Members are constructed in this order and destroyed in reverse. OLE has to be ready before
    // folders, whose constructor calls the shell, and has to outlast the host and its tree.
    platform::ScopedOleInit ole;
    FolderFixture folders;
    ControlHost host{300, 400};
    CVxlExplorerTree* tree = nullptr;
    HWND hwnd = nullptr;
};

TEST(VxlExplorerTree, IsMadeByNameAndAnswersItsShellInterfaces)
{
    CVxlCtrlFactoryImpl registry;
    IVxlWindow* made = registry.CreateWindow("CVxlExplorerTree");
    ASSERT_NE(made, nullptr);
    auto* tree = dynamic_cast<CVxlExplorerTree*>(made);
    ASSERT_NE(tree, nullptr);

    IShellBrowser* browser = tree;
    void* out = nullptr;
    EXPECT_EQ(browser->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(browser));
    EXPECT_EQ(browser->QueryInterface(IID_ICommDlgBrowser, &out), S_OK);
    // With several base classes each interface has its own address inside the object, so the
    // expected pointer is the ICommDlgBrowser part and not browser.
    EXPECT_EQ(out, static_cast<void*>(static_cast<ICommDlgBrowser*>(tree)));
    EXPECT_EQ(browser->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    // The query before left a valid pointer in out, so null here shows that a refused query clears
    // it.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(browser->QueryInterface(IID_IShellBrowser, nullptr), E_POINTER);
    // The count went from 1 to 3 with the two successful queries; the refused ones added nothing.
    // The remaining reference is not released, since the object ends through Delete.
    EXPECT_EQ(browser->Release(), 2u);   // after the two successful queries
    EXPECT_EQ(browser->Release(), 1u);
    // A non-null start value, so the null found afterwards must have been written by the call.
    IShellView* view = reinterpret_cast<IShellView*>(1);
    EXPECT_EQ(browser->QueryActiveShellView(&view), S_OK);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(browser->BrowseObject(nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(browser->TranslateAcceleratorSB(nullptr, 0), S_OK);
    EXPECT_EQ(static_cast<ICommDlgBrowser*>(tree)->IncludeObject(nullptr, nullptr), S_OK);
    EXPECT_FALSE(tree->ShowBackgroundMenu(POINT{0, 0}));
    made->Delete();
}

TEST_F(ExplorerTreeTest, APathSetBeforePopulatingIsSelectedAndReadBack)
{
    const std::wstring day1 = folders.root + L"\\Logs\\Day1";
    tree->SetPath(tstring(day1.c_str()));
    EXPECT_EQ(TreeView_GetCount(hwnd), 0u);   // only stored
    // Applies the stored path: the folders down to Day1 are opened and Day1 is selected.
    tree->Populate();
    ASSERT_TRUE(tree->IsPopulated());
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(TextOf(Selected()), L"Day1");
    EXPECT_TRUE(SamePath(tree->GetPath(), day1));
    // Its parent was opened on the way, with the sub-folders in the shell's order.
    HTREEITEM logs = TreeView_GetParent(hwnd, Selected());
    EXPECT_EQ(TextOf(logs), L"Logs");
    EXPECT_EQ(ChildTexts(logs), (std::vector<std::wstring>{L"Day1", L"Day2"}));

    // A path that goes on past what exists selects its longest existing part.
    const std::wstring day2 = folders.root + L"\\Logs\\Day2";
    // Only the part up to Day2 exists, so GetPath answers the Day2 path and not the longer one
    // given.
    tree->SetPath(tstring((day2 + L"\\Missing\\Deeper").c_str()));
    EXPECT_EQ(TextOf(Selected()), L"Day2");
    EXPECT_TRUE(SamePath(tree->GetPath(), day2));
}

TEST_F(ExplorerTreeTest, DriveLettersAndTheDesktopFolderSelectTheirRoots)
{
    tree->Populate();
    HTREEITEM root = TreeView_GetRoot(hwnd);
    ASSERT_NE(root, nullptr);
    const std::wstring drive = folders.root.substr(0, 3);   // "C:\"
    // The three spellings are "C", "C:" and "C:\"; GetPath has to answer "C:\" for each.
    for (const std::wstring& given : {drive.substr(0, 1), drive.substr(0, 2), drive}) {
        // Moves the selection into the test folder first, so that each spelling has to bring it
        // back to the drive. Otherwise the later ones could pass on the selection left by the one
        // before.
        tree->SetPath(tstring(folders.root.c_str()));
        tree->SetPath(tstring(given.c_str()));
        EXPECT_TRUE(SamePath(tree->GetPath(), drive)) << given;
        // GetPath can answer from a stored path, so the selection itself is checked too.
        EXPECT_NE(Selected(), root) << given;
    }

    // Selecting the computer folder (no file-system path) keeps the stored path.
    HTREEITEM computer = TreeView_GetParent(hwnd, Selected());
    ASSERT_NE(computer, nullptr);
    TreeView_SelectItem(hwnd, computer);
    EXPECT_TRUE(SamePath(tree->GetPath(), drive));

    wchar_t desktop[MAX_PATH]{};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop)));
    // The desktop at the root is a shell folder too, but it has a directory behind it, so here the
    // path does change.
    TreeView_SelectItem(hwnd, root);
    EXPECT_TRUE(SamePath(tree->GetPath(), desktop));
}

TEST_F(ExplorerTreeTest, CollapsingDropsChildrenAndExpandingFindsNewFolders)
{
    tree->SetPath(tstring((folders.root + L"\\Logs\\Day1").c_str()));
    tree->Populate();
    HTREEITEM logs = TreeView_GetParent(hwnd, Selected());
    ASSERT_EQ(TextOf(logs), L"Logs");
    // Belongs to the Day1 item and is used only before the collapse below, which removes that
    // item.
    auto* record = tree->GetItemRecord(TreeView_GetChild(hwnd, logs));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->parentFolder, nullptr);

    // Painting asked the shell once; the name is kept with the item.
    UpdateWindow(hwnd);
    TextOf(TreeView_GetChild(hwnd, logs));
    EXPECT_TRUE(record->hasText);
    EXPECT_EQ(record->text, tstring(L"Day1"));

    CreateDirectoryW((folders.root + L"\\Logs\\Day3").c_str(), nullptr);
    // Day3 is on disk by now, but an open folder is not read again, so the tree still shows two
    // children.
    EXPECT_EQ(ChildTexts(logs).size(), 2u);
    // The keyboard collapses and expands as the user does: announced.
    TreeView_SelectItem(hwnd, logs);
    SendMessageW(hwnd, WM_KEYDOWN, VK_LEFT, 0);
    // The items are gone and not just hidden. The next key must still be able to expand Logs, and
    // reading the folder afresh then brings in Day3.
    EXPECT_EQ(TreeView_GetChild(hwnd, logs), nullptr);
    SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(ChildTexts(logs), (std::vector<std::wstring>{L"Day1", L"Day2", L"Day3"}));
}

TEST_F(ExplorerTreeTest, RefreshRebuildsKeepsThePathAndAnnouncesOnce)
{
    const std::wstring day2 = folders.root + L"\\Logs\\Day2";
    tree->SetPath(tstring(day2.c_str()));
    tree->Populate();
    EventProbe changed;
    // Attached after Populate, so that the count holds just what Refresh announces, although
    // rebuilding removes the selected item and selects it again.
    tree->SelChangedEvent.SetHandler(MakeEventHandler(&changed, &EventProbe::OnEvent));
    tree->Refresh();
    EXPECT_EQ(changed.calls, 1);
    // The sender arrives as the address of the CVxlTree base, which need not equal that of the
    // derived object, hence the cast before the comparison.
    EXPECT_EQ(changed.a, reinterpret_cast<INT_PTR>(static_cast<CVxlTree*>(tree)));
    EXPECT_EQ(changed.b, 0);
    EXPECT_EQ(changed.c, 0);
    EXPECT_EQ(TextOf(Selected()), L"Day2");
    EXPECT_TRUE(SamePath(tree->GetPath(), day2));

    // The selected folder is bound for the caller: its files parse in it.
    HANDLE file = CreateFileW((day2 + L"\\lap.ld").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // Comes with a reference for the caller, given back by the Release at the end.
    IShellFolder* folder = tree->GetSelectedFolder();
    ASSERT_NE(folder, nullptr);
    LPITEMIDLIST parsed = nullptr;
    // A writable array, because ParseDisplayName takes a non-const string. The bare file name can
    // be parsed only if the folder is Day2 itself and not its parent.
    wchar_t name[] = L"lap.ld";
    EXPECT_EQ(folder->ParseDisplayName(nullptr, nullptr, name, nullptr, &parsed, nullptr), S_OK);
    CoTaskMemFree(parsed);
    folder->Release();
}

TEST(GalleryFolders, TheLayoutBuildsTheTreeAndTheListBox)
{
    platform::ScopedOleInit ole;
    ControlHost host(500, 300);
    CUiFileLoader loader(L"gallery-folders.ui", &host);
    auto* tree = dynamic_cast<CVxlExplorerTree*>(loader.FindControl("Folders"));
    auto* lines = dynamic_cast<CVxlListBox*>(loader.FindControl("Lines"));
    ASSERT_TRUE(tree && lines);
    // Added before the host is shown; the count read afterwards shows that the line is still there
    // once the window exists.
    lines->AddString(tstring(L"0.0"));
    host.Show();
    ASSERT_TRUE(tree->GetHwnd() && lines->GetHwnd());
    EXPECT_EQ(lines->GetCount(), 1);
    tree->Populate();
    EXPECT_NE(TreeView_GetRoot(tree->GetHwnd()), nullptr);
    RECT treePlace{}, linesPlace{};
    GetWindowRect(tree->GetHwnd(), &treePlace);
    GetWindowRect(lines->GetHwnd(), &linesPlace);
    // Both rectangles are in screen coordinates, so edges of two different windows can be compared
    // directly.
    EXPECT_LE(treePlace.right, linesPlace.left);   // side by side
    EXPECT_GT(treePlace.right - treePlace.left, 150);
}

} // namespace
