// Windows that another party created: subclassing and giving back, hooks that
// route a window's messages to an alternate map of their owner, and
// superclasses of system controls.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/controls/Button.h"
#include "platform/window/ContainedWindow.h"
#include "platform/ModuleInstance.h"
#include "platform/window/WindowImpl.h"

namespace {

// Lets only digits into the edit it subclasses.
class DigitsOnly : public platform::WindowImplBase<> {
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId == 0 && message == WM_CHAR && (wParam < L'0' || wParam > L'9')) {
            ++refused;
            result = 0;
            return true;
        }
        return false;
    }
    void OnFinalMessage(HWND) override { ++finalMessages; }

    int refused = 0;
    int finalMessages = 0;
};

HWND CreateEdit(HWND parent)
{
    platform::Window edit;
    RECT place{0, 0, 100, 20};
    return edit.Create(L"EDIT", parent, &place, nullptr, WS_CHILD | WS_VISIBLE);
}

void Type(HWND hwnd, const wchar_t* text)
{
    for (; *text; ++text) ::SendMessageW(hwnd, WM_CHAR, *text, 1);
}

std::wstring TextOf(HWND hwnd) { return platform::Window(hwnd).GetWindowText(); }

TEST(Subclass, TakesOverASystemEditAndGivesItBack)
{
    TestHost host;
    HWND edit = CreateEdit(host);
    ASSERT_NE(edit, nullptr);

    DigitsOnly filter;
    ASSERT_TRUE(filter.SubclassWindow(edit));
    EXPECT_EQ(filter.m_hWnd, edit);
    EXPECT_FALSE(filter.SubclassWindow(edit));   // one window per object

    Type(edit, L"1x2");
    EXPECT_EQ(TextOf(edit), L"12");
    EXPECT_EQ(filter.refused, 1);

    EXPECT_EQ(filter.UnsubclassWindow(), edit);
    EXPECT_EQ(filter.m_hWnd, nullptr);
    EXPECT_EQ(filter.UnsubclassWindow(), nullptr);
    Type(edit, L"y");
    EXPECT_EQ(TextOf(edit), L"12y");
    EXPECT_EQ(filter.refused, 1);
    EXPECT_EQ(filter.finalMessages, 0);
}

// Gives its window back from inside one of the window's own messages, as a
// tree does with its label editor when editing ends.
class LetGoOnQ : public platform::WindowImplBase<> {
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&, DWORD mapId) override
    {
        if (mapId != 0 || message != WM_CHAR) return false;
        ++seen;
        if (wParam == L'q') released = UnsubclassWindow();
        return false;   // the edit still types the character
    }
    int seen = 0;
    HWND released = nullptr;
};

TEST(Subclass, GivenBackInsideItsOwnMessage)
{
    TestHost host;
    HWND edit = CreateEdit(host);
    LetGoOnQ hook;
    ASSERT_TRUE(hook.SubclassWindow(edit));
    Type(edit, L"aqb");
    EXPECT_EQ(hook.released, edit);
    EXPECT_EQ(hook.m_hWnd, nullptr);
    EXPECT_EQ(hook.seen, 2);
    EXPECT_EQ(TextOf(edit), L"aqb");
    EXPECT_TRUE(hook.SubclassWindow(edit));   // free for another window again
}

TEST(Subclass, LinksOfOneWindowComeOffInAnyOrder)
{
    TestHost host;
    HWND edit = CreateEdit(host);
    DigitsOnly first, second;
    ASSERT_TRUE(first.SubclassWindow(edit));
    ASSERT_TRUE(second.SubclassWindow(edit));

    Type(edit, L"a");
    EXPECT_EQ(second.refused, 1);   // the last one in sees the message first
    EXPECT_EQ(first.refused, 0);

    EXPECT_EQ(first.UnsubclassWindow(), edit);   // from below the other link
    Type(edit, L"b3");
    EXPECT_EQ(second.refused, 2);
    EXPECT_EQ(first.refused, 0);
    EXPECT_EQ(TextOf(edit), L"3");
}

TEST(Subclass, DestroyedWindowEndsTheBindingWithTheFinalMessage)
{
    TestHost host;
    HWND edit = CreateEdit(host);
    DigitsOnly filter;
    ASSERT_TRUE(filter.SubclassWindow(edit));
    ::DestroyWindow(edit);
    EXPECT_EQ(filter.m_hWnd, nullptr);
    EXPECT_EQ(filter.finalMessages, 1);
    // The object can take another window afterwards.
    HWND other = CreateEdit(host);
    EXPECT_TRUE(filter.SubclassWindow(other));
}

// Routes two hooked edits into its alternate maps 1 and 10.
class HookOwner : public platform::WindowImpl<HookOwner> {
public:
    HookOwner() : spinHook(this, 1), labelHook(this, 10) {}

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override
    {
        switch (mapId) {
        case 0:
            if (message == WM_CHAR) ++ownCharacters;
            return false;
        case 1:
            if (message == WM_CHAR) ++spinCharacters;   // seen, then left to the edit
            return false;
        case 10:
            if (message == WM_GETDLGCODE) {
                result = OnLabelGetDlgCode();
                return true;
            }
            if (message == WM_CHAR && wParam == L'!') {
                result = labelHook.DefWindowProc(WM_CHAR, L'?', 1);   // the hooked edit's own processing
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    LRESULT OnLabelGetDlgCode() { return DLGC_WANTALLKEYS; }

    platform::ContainedWindow spinHook;
    platform::ContainedWindow labelHook;
    int ownCharacters = 0;
    int spinCharacters = 0;
};

TEST(ContainedWindow, RoutesHookedWindowsToAlternateMaps)
{
    TestHost host;
    HookOwner owner;
    ASSERT_NE(owner.Create(host), nullptr);
    HWND spinEdit = CreateEdit(owner);
    HWND labelEdit = CreateEdit(owner);
    const LRESULT plainCode = ::SendMessageW(labelEdit, WM_GETDLGCODE, 0, 0);
    ASSERT_NE(plainCode, DLGC_WANTALLKEYS);

    ASSERT_TRUE(owner.spinHook.SubclassWindow(spinEdit));
    ASSERT_TRUE(owner.labelHook.SubclassWindow(labelEdit));

    Type(spinEdit, L"12");
    EXPECT_EQ(owner.spinCharacters, 2);
    EXPECT_EQ(TextOf(spinEdit), L"12");
    EXPECT_EQ(::SendMessageW(spinEdit, WM_GETDLGCODE, 0, 0), plainCode);   // map 10 is not asked

    EXPECT_EQ(::SendMessageW(labelEdit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    Type(labelEdit, L"a!");
    EXPECT_EQ(TextOf(labelEdit), L"a?");
    EXPECT_EQ(owner.spinCharacters, 2);
    EXPECT_EQ(owner.ownCharacters, 0);   // map 0 serves only the owner's window

    EXPECT_EQ(owner.labelHook.UnsubclassWindow(), labelEdit);
    EXPECT_EQ(::SendMessageW(labelEdit, WM_GETDLGCODE, 0, 0), plainCode);
}

// A check box superclass: our class name over the system button procedure.
class CheckBox : public platform::WindowImpl<CheckBox, platform::Button> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"PlatformTests.CheckBox";
        info.superclassOf = L"BUTTON";
        return info;
    }
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT&, DWORD mapId) override
    {
        if (mapId == 0 && message == BM_SETCHECK) ++checksSet;
        return false;
    }
    int checksSet = 0;
};

TEST(Superclass, BuildsOnTheSystemButton)
{
    TestHost host;
    CheckBox box;
    RECT place{0, 0, 100, 20};
    ASSERT_NE(box.Create(host, &place, L"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX), nullptr);

    wchar_t className[64] = {};
    ::GetClassNameW(box, className, 64);
    EXPECT_STREQ(className, L"PlatformTests.CheckBox");
    WNDCLASSEXW base{sizeof(base)}, ours{sizeof(ours)};
    ASSERT_TRUE(::GetClassInfoExW(nullptr, L"BUTTON", &base));
    ASSERT_TRUE(::GetClassInfoExW(platform::ModuleInstance(), L"PlatformTests.CheckBox", &ours));
    EXPECT_EQ(ours.cbWndExtra, base.cbWndExtra + static_cast<int>(sizeof(LONG_PTR)));

    // The button keeps its own state in its extra bytes: ours come after.
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    EXPECT_EQ(box.checksSet, 1);
    box.Click();   // the system procedure toggles the box
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(box.GetWindowText(), L"Check");
}

TEST(Superclass, FailsForAClassThatDoesNotExist)
{
    struct Missing : platform::WindowImpl<Missing> {
        static platform::WindowClassInfo GetWndClassInfo()
        {
            platform::WindowClassInfo info;
            info.superclassOf = L"PlatformTests.NoSuchClass";
            return info;
        }
    };
    TestHost host;
    Missing missing;
    EXPECT_EQ(missing.Create(host), nullptr);
}

} // namespace
