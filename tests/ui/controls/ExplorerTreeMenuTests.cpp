// The explorer tree's shell menu: a right click on a folder opens the
// shell's context menu for it; cancelling changes nothing, a chosen command
// is carried out and the tree is built again; a verb handler may take the
// command over.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "platform/com/ScopedOle.h"
#include "ui/controls/VxlExplorerTree.h"

namespace {

// What the script did with the menu that came up.
struct MenuScript {
    std::wstring choose;   // the item text to choose (without '&'); empty: cancel
    bool seen = false;
    std::vector<std::wstring> items;
};
MenuScript g_menu;

std::wstring PlainText(HMENU menu, int index)
{
    wchar_t text[128]{};
    GetMenuStringW(menu, index, text, 128, MF_BYPOSITION);
    std::wstring plain;
    for (const wchar_t* c = text; *c && *c != L'\t'; ++c) {
        if (*c != L'&') plain += *c;
    }
    return plain;
}

// Once the pop-up menu is up: notes its items, then walks to the chosen one
// with the arrow keys and takes it, or leaves the menu.
void CALLBACK AnswerMenu(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    KillTimer(hwnd, id);
    g_menu.seen = true;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    int steps = 0;
    int target = -1;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        if (state & MF_SEPARATOR) continue;
        g_menu.items.push_back(PlainText(menu, i));
        if (state & (MF_DISABLED | MF_GRAYED)) continue;
        ++steps;
        if (target < 0 && !g_menu.choose.empty() && g_menu.items.back() == g_menu.choose) target = steps;
    }
    if (target < 0) {
        EndMenu();
        return;
    }
    std::vector<WORD> keys(static_cast<size_t>(target), VK_DOWN);
    for (WORD key : keys) PressKeys({key});
    PressKeys({VK_RETURN});
}

constexpr UINT_PTR kMenuTimer = 91;

class ExplorerTreeMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t windows[MAX_PATH]{};
        GetWindowsDirectoryW(windows, MAX_PATH);
        root = std::wstring(windows, 3) + L"VexloMenu" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW((root + L"\\Laps").c_str(), nullptr);
        tree = host.Add(new CVxlExplorerTree);
        host.Show();
        SetForegroundWindow(host.GetHwnd());
        tree->SetPath(tstring((root + L"\\Laps").c_str()));
        tree->Populate();
        PumpMessages();
    }
    void TearDown() override
    {
        RemoveDirectoryW((root + L"\\Laps").c_str());
        RemoveDirectoryW(root.c_str());
    }
    // Right-clicks the selected folder's label as the user would.
    void RightClickSelected()
    {
        RECT label{};
        HTREEITEM item = TreeView_GetSelection(tree->GetHwnd());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(TreeView_GetItemRect(tree->GetHwnd(), item, &label, TRUE));
        POINT at{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        ClientToScreen(tree->GetHwnd(), &at);
        RightClickAt(at);
    }
    void Script(const wchar_t* choose)
    {
        g_menu = MenuScript{};
        g_menu.choose = choose;
        SetTimer(host.GetHwnd(), kMenuTimer, 50, AnswerMenu);
    }

    platform::ScopedOleInit ole;
    ControlHost host{300, 400, true};
    CVxlExplorerTree* tree = nullptr;
    std::wstring root;
};

TEST_F(ExplorerTreeMenuTest, ARightClickOpensTheShellMenuAndACommandRebuildsTheTree)
{
    EventProbe rebuilt;
    tree->SelChangedEvent.SetHandler(MakeEventHandler(&rebuilt, &EventProbe::OnEvent));

    // Left without a choice: nothing else happens.
    Script(L"");
    RightClickSelected();
    EXPECT_TRUE(PumpUntil([] { return g_menu.seen; }));
    PumpMessages();
    ASSERT_FALSE(g_menu.items.empty());
    EXPECT_EQ(rebuilt.calls, 0);
    INPUT away = MouseAt({1200, 1000});
    SendInput(1, &away, sizeof(INPUT));
    PumpFor(1000);

    // "Copy" puts the folder on the clipboard; the tree is built again on
    // the same path.
    Script(L"Copy");
    RightClickSelected();
    EXPECT_TRUE(PumpUntil([] { return g_menu.seen; }));
    EXPECT_TRUE(PumpUntil([&] { return rebuilt.calls > 0; }));
    KillTimer(host.GetHwnd(), kMenuTimer);
    EXPECT_EQ(rebuilt.calls, 1);
    EXPECT_EQ(lstrcmpiW(tree->GetPath().c_str(), (root + L"\\Laps").c_str()), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
}

struct VerbLog : IVerbHandler {
    std::string verb;
    bool HandleVerb(const char* chosen) override
    {
        verb = chosen ? chosen : "";
        return true;
    }
};

TEST_F(ExplorerTreeMenuTest, AVerbHandlerTakesTheChosenCommandOver)
{
    IShellFolder* desktop = nullptr;
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    LPITEMIDLIST folder = nullptr;
    std::wstring path = root + L"\\Laps";
    ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, path.data(), nullptr, &folder, nullptr), S_OK);
    LPCITEMIDLIST items[] = {folder};
    VerbLog verbs;
    Script(L"Copy");
    POINT at{100, 100};
    ClientToScreen(tree->GetHwnd(), &at);
    EXPECT_TRUE(tree->ShowContextMenu(tree->GetHwnd(), desktop, 1, items, CMF_NORMAL, &at, &verbs));
    KillTimer(host.GetHwnd(), kMenuTimer);
    EXPECT_EQ(verbs.verb, "copy");
    // Cancelled: nothing chosen.
    Script(L"");
    EXPECT_FALSE(tree->ShowContextMenu(tree->GetHwnd(), desktop, 1, items, CMF_NORMAL, &at, &verbs));
    KillTimer(host.GetHwnd(), kMenuTimer);
    CoTaskMemFree(folder);
    desktop->Release();
}

} // namespace
