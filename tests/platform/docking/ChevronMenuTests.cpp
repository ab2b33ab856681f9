// The chevron of a rebar band offers the buttons the band hides, for real:
// a rebar with tool bars in a visible window, the menu read back, and a
// command chosen from it with the keyboard.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuItems.h"
#include "RealInput.h"
#include "TestHost.h"
#include "platform/docking/ChevronMenu.h"

using namespace platform::docking;

namespace {

struct Button {
    const wchar_t* text;   // none for a separator
    int id;
    BYTE state;
};

struct ChevronFixture {
    TestHost host;
    HWND rebar = nullptr;

    ChevronFixture()
    {
        rebar = ::CreateWindowExW(0, REBARCLASSNAMEW, nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | RBS_VARHEIGHT | CCS_NODIVIDER, 0, 0, 380,
                                  30, host.m_hWnd, nullptr, nullptr, nullptr);
    }

    // A tool bar of fixed 50-pixel buttons in a band of its own.
    HWND AddBand(const std::vector<Button>& buttons)
    {
        HWND toolBar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                         WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE |
                                             CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                         0, 0, 300, 22, rebar, nullptr, nullptr, nullptr);
        ::SendMessageW(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ::SendMessageW(toolBar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(50, 50));
        for (const Button& b : buttons) {
            TBBUTTON button{};
            button.iBitmap = I_IMAGENONE;
            button.idCommand = b.id;
            button.fsState = b.state;
            button.fsStyle = b.text ? BTNS_BUTTON | BTNS_SHOWTEXT : BTNS_SEP;
            button.iString = reinterpret_cast<INT_PTR>(b.text);
            ::SendMessageW(toolBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        }
        REBARBANDINFOW band{};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE;
        band.fStyle = RBBS_NOGRIPPER | RBBS_USECHEVRON | RBBS_BREAK;
        band.hwndChild = toolBar;
        band.cyMinChild = 22;
        band.cx = 300;
        ::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
        return toolBar;
    }

    // A chevron whose left side is at x in the tool bar, in the rebar's
    // coordinates.
    RECT ChevronAt(HWND toolBar, int x)
    {
        RECT rect{x, 0, x + 14, 22};
        ::MapWindowPoints(toolBar, rebar, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

struct Item {
    std::wstring text;   // "-" for a separator
    UINT id;
    UINT state;          // MF_GRAYED, MF_CHECKED
    bool operator==(const Item&) const = default;
};

std::vector<Item> ReadMenu(HMENU menu)
{
    std::vector<Item> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = L"";
        ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            items.push_back({L"-", 0, MF_SEPARATOR});
            continue;
        }
        items.push_back({text, ::GetSubMenu(menu, i) ? 0u : ::GetMenuItemID(menu, i), state & (MF_GRAYED | MF_CHECKED)});
    }
    return items;
}

const std::vector<Button> kTools = {{L"One", 101, TBSTATE_ENABLED},  {L"Two", 102, TBSTATE_ENABLED},
                                    {L"Three", 103, 0},              {L"Four", 104, TBSTATE_ENABLED},
                                    {nullptr, 0, TBSTATE_ENABLED},   {L"Five", 105, TBSTATE_ENABLED | TBSTATE_CHECKED}};

// Answers the menu-bar question with the menu in data.
LRESULT CALLBACK AnswerBarMenu(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == BarMenuMessage()) return static_cast<LRESULT>(data);
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

TEST(ChevronMenu, OffersTheButtonsTheBandHidesWithTheirStates)
{
    ChevronFixture f;
    ASSERT_TRUE(f.rebar);
    HWND tools = f.AddBand(kTools);
    RECT second{};
    ::SendMessageW(tools, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    ASSERT_EQ(second.left, 50) << "the fixture's buttons are 50 pixels wide";
    ASSERT_EQ(second.right, 100);

    // The chevron at 120 cuts the third button: it and all after it are
    // offered, the separator kept between two items.
    HMENU menu = BuildChevronMenu(f.rebar, 0, f.ChevronAt(tools, 120));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ReadMenu(menu), (std::vector<Item>{{L"Three", 103, MF_GRAYED},
                                                 {L"Four", 104, 0},
                                                 {L"-", 0, MF_SEPARATOR},
                                                 {L"Five", 105, MF_CHECKED}}));
    DestroyChevronMenu(menu);

    // A separator never leads the menu; nothing hidden, no menu.
    RECT sep{};
    ::SendMessageW(tools, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&sep));
    menu = BuildChevronMenu(f.rebar, 0, f.ChevronAt(tools, sep.right - 1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ReadMenu(menu), (std::vector<Item>{{L"Five", 105, MF_CHECKED}}));
    DestroyChevronMenu(menu);
    RECT last{};
    ::SendMessageW(tools, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(BuildChevronMenu(f.rebar, 0, f.ChevronAt(tools, last.right)), nullptr);

    // A menu bar's hidden buttons bring their menus, which stay the bar's.
    HMENU bar = ::CreateMenu();
    for (const wchar_t* name : {L"File", L"Edit", L"View"}) {
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuW(popup, MF_STRING, 200, L"Item");
        ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), name);
    }
    HWND menuBar = f.AddBand({{L"File", 0, TBSTATE_ENABLED}, {L"Edit", 1, TBSTATE_ENABLED}, {L"View", 2, TBSTATE_ENABLED}});
    ASSERT_TRUE(::SetWindowSubclass(menuBar, AnswerBarMenu, 1, reinterpret_cast<DWORD_PTR>(bar)));
    menu = BuildChevronMenu(f.rebar, 1, f.ChevronAt(menuBar, 60));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ReadMenu(menu), (std::vector<Item>{{L"Edit", 0, 0}, {L"View", 0, 0}}));
    EXPECT_EQ(::GetSubMenu(menu, 0), ::GetSubMenu(bar, 1));
    DestroyChevronMenu(menu);
    EXPECT_TRUE(::IsMenu(::GetSubMenu(bar, 1))) << "the bar's menus survive the chevron's";
    ::RemoveWindowSubclass(menuBar, AnswerBarMenu, 1);
    ::DestroyMenu(bar);
}

TEST(ChevronMenu, AChosenItemReachesTheOwnerAsACommand)
{
    ChevronFixture f;
    HWND tools = f.AddBand(kTools);
    ::SetForegroundWindow(f.host.m_hWnd);
    PumpMessages();
    std::vector<int> commands;
    ASSERT_TRUE(::SetWindowSubclass(f.host.m_hWnd, RecordCommands, 1, reinterpret_cast<DWORD_PTR>(&commands)));

    RECT sep{};
    ::SendMessageW(tools, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&sep));
    NMREBARCHEVRON chevron{};
    chevron.hdr.hwndFrom = f.rebar;
    chevron.hdr.code = RBN_CHEVRONPUSHED;
    chevron.uBand = 0;
    chevron.rc = f.ChevronAt(tools, sep.right - 1);
    // The keys wait in the queue for the menu's own loop.
    PressKeys({VK_DOWN});
    PressKeys({VK_RETURN});
    ::SetTimer(nullptr, 0, 3000, EndMenuLate);
    EXPECT_TRUE(ShowChevronMenu(f.host.m_hWnd, chevron));
    PumpMessages();
    EXPECT_EQ(commands, std::vector<int>{105});
    ::RemoveWindowSubclass(f.host.m_hWnd, RecordCommands, 1);
}
