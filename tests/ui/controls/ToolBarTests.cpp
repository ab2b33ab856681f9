// Tool bars: buttons for actions, placed by priority with separators where
// they ask for breaks, following their actions at once, with tool tips of
// label and key, and clicks that go to the action handlers.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../TestResources.h"
#include "../TestSurface.h"
#include "ControlTestWindows.h"
#include "ui/controls/ProjectButtonBar.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

// The tests number their actions from 1, so 0 cannot be mistaken for a button.
constexpr int kSeparator = 0;   // command id the control reports for separators

struct ToolBarFixture : ::testing::Test {
    TestViewRoot top{400, 200};
    CVxlToolBar* bar = new CVxlToolBar;
    TestChainHandler handler;
    ActionCounter runs;

    // Only the handler is connected here. The bar is put into the window by Create, so a test can
    // add buttons both before and after the control exists.
    void SetUp() override { top.SetActionHandler(&handler); }

    void Create()
    {
        top.AddChild(bar);
        top.Create();
        ASSERT_NE(bar->m_hWnd, nullptr);
    }

    // The action belongs to the handler's action list, and the pointer is only lent to the test.
    // All actions report to the same counter, which tells them apart by lastId.
    CVxlAction* Action(int id, const wchar_t* label, int bitmap = -1, BYTE style = 0)
    {
        CVxlAction* action = handler.GetActions()->AddAction(id, bitmap, style);
        action->SetLabel(label);
        action->OnExecute.SetOwned(MakeActionEvent(&runs, &ActionCounter::Run));
        return action;
    }

    // The bar takes ownership, and the returned pointer is good for as long as the button exists.
    // It is taken before the move, which empties the unique_ptr, and the priority is set before
    // AddButton because it decides the button's place.
    CVxlToolBarButton* Button(CVxlAction* action, bool before = false, bool after = false, int priority = 100)
    {
        auto owned = std::make_unique<CVxlToolBarButton>(action, before, after);
        CVxlToolBarButton* button = owned.get();
        button->SetPriority(priority);
        bar->AddButton(std::move(owned));
        return button;
    }

    // The command ids of the control's items, 0 for separators.
    std::vector<int> Items()
    {
        std::vector<int> ids;
        // Asks the control and not the bar's own list, so the result shows separators and also
        // buttons that the bar keeps but has not put in.
        const int count = static_cast<int>(bar->SendMessage(TB_BUTTONCOUNT));
        for (int i = 0; i < count; ++i) {
            TBBUTTON item{};
            bar->SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&item));
            ids.push_back((item.fsStyle & BTNS_SEP) ? kSeparator : item.idCommand);
        }
        return ids;
    }

    TBBUTTON Item(int id)
    {
        TBBUTTON item{};
        // TB_GETBUTTON wants a position, in which separators count too, so the command id is
        // translated first.
        bar->SendMessage(TB_GETBUTTON, bar->CommandToIndex(id), reinterpret_cast<LPARAM>(&item));
        return item;
    }

    // Presses and releases in the middle of the button. Both messages are sent, so the action has
    // run, or not, when this returns.
    void ClickButton(int id)
    {
        RECT rect{};
        bar->GetItemRect(bar->CommandToIndex(id), &rect);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        SendMessageW(bar->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(bar->m_hWnd, WM_LBUTTONUP, 0, point);
    }
};

TEST_F(ToolBarFixture, ButtonsStandInPriorityOrder)
{
    Button(Action(1, L"first"), false, false, 100);
    Button(Action(2, L"second"), false, false, 50);
    Create();
    Button(Action(3, L"third"), false, false, 100);
    Button(Action(4, L"fourth"), false, false, 75);
    // Lower priorities stand further left: 50, 75, 100, 100. With equal priorities the order of
    // adding decides, so 1 comes before 3, although 3 was added to the live control.
    EXPECT_EQ(Items(), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(bar->GetButtonCount(), 4);
    EXPECT_EQ(bar->GetButton(1)->GetId(), 4);
    EXPECT_EQ(bar->FindButton(3)->GetIndex(), 3);
    EXPECT_EQ(bar->FindButton(9), nullptr);
}

TEST_F(ToolBarFixture, BreaksGiveOneSeparatorBetweenButtons)
{
    Button(Action(1, L"A"), true, true);   // the break before it has nothing to stand after
    CVxlToolBarButton* b = Button(Action(2, L"B"));
    Create();
    Button(Action(3, L"C"), true, false);
    // The first separator comes from the break after A, the second from the break before C. B asks
    // for none.
    EXPECT_EQ(Items(), (std::vector<int>{1, kSeparator, 2, kSeparator, 3}));

    // The result owns the button until the test ends, so b remains a valid pointer for the checks
    // below.
    const std::unique_ptr<IVxlToolBarButton> removed = bar->RemoveButton(b);
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(b->GetToolBar(), nullptr);
    // The break after A and the break before C now meet in the same gap and still give a single
    // separator.
    EXPECT_EQ(Items(), (std::vector<int>{1, kSeparator, 3}));
    // A button no longer here is not handed back twice.
    EXPECT_EQ(bar->RemoveButton(b), nullptr);
    EXPECT_EQ(bar->GetButtonCount(), 2);

    // The returned owner is a temporary, so the button is destroyed at the end of this statement.
    // The break after A then has no button behind it and its separator goes too.
    EXPECT_NE(bar->RemoveButton(bar->FindButton(3)), nullptr);
    EXPECT_EQ(Items(), (std::vector<int>{1}));   // none left at the end
}

TEST_F(ToolBarFixture, TextButtonsImageButtonsAndTheirToolTips)
{
    // The part before the line break serves as the button's text and its tool tip; the longer part
    // after it does not show up in either.
    CVxlAction* open = Action(1, L"Open\nOpens a file", IDB_TEST_RED16);
    // The key and its modifiers appear in brackets in the tool tip. The second action has no key,
    // so its tip is the bare label.
    open->SetKey('o');
    open->SetModifiers(FCONTROL);
    CVxlAction* close = Action(2, L"Close\nCloses it");
    Button(open);
    Button(close);
    Create();
    EXPECT_GE(Item(1).iBitmap, 0);
    // A button with a bitmap gets no text in the control, where -1 stands for no string. The
    // action without a bitmap shows its label instead.
    EXPECT_EQ(Item(1).iString, -1);
    EXPECT_EQ(bar->GetButtonText(2), L"Close");
    EXPECT_EQ(bar->FindButton(1)->GetToolTip(), L"Open (" + std::wstring(open->GetKeyText()) + L")");
    EXPECT_EQ(std::wstring(bar->FindButton(2)->GetToolTip()), L"Close");

    // The tool tip asks through the view, which finds the tool bar by the
    // owner the tool tip names.
    HWND tip = bar->GetToolTips();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetToolTipOwner(tip), bar->m_hWnd);
    NMTTDISPINFOW info{};
    // Builds the notification that a tool tip sends for its text. The id is the command id, and it
    // goes to the view's window, as the real one would.
    info.hdr = NMHDR{tip, 1, static_cast<UINT>(TTN_GETDISPINFOW)};
    SendMessageW(top.GetHwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(std::wstring(info.lpszText), bar->FindButton(1)->GetToolTip());
    // This flag lets the tool tip keep the text, so that it does not ask again for the same tool.
    EXPECT_TRUE(info.uFlags & TTF_DI_SETITEM);

    // Asked the tool tip's own way.
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    // The tool tip checks the size of the structure. It finds the tool by the pair of window and
    // id, so both must match what the bar registered.
    tool.cbSize = sizeof(tool);
    tool.hwnd = bar->m_hWnd;
    tool.uId = 1;
    tool.lpszText = text;
    // The 80 is the room in text, in characters, so that the tool tip does not write past the
    // buffer.
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(text), bar->FindButton(1)->GetToolTip());

    // No button has the id 77, so the text must stay null as it was set up here.
    NMTTDISPINFOW unknown{};
    unknown.hdr = NMHDR{tip, 77, static_cast<UINT>(TTN_GETDISPINFOW)};
    SendMessageW(top.GetHwnd(), WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&unknown));
    EXPECT_EQ(unknown.lpszText, nullptr);
}

TEST_F(ToolBarFixture, ButtonsFollowTheirActionsAtOnce)
{
    CVxlAction* save = Action(1, L"Save");
    // Style 1 makes the action one that can be checked, which becomes BTNS_CHECK on its button.
    CVxlAction* grid = Action(2, L"Grid", -1, 1);
    Button(save);
    Button(grid);
    Create();
    EXPECT_TRUE(bar->GetState(1) & TBSTATE_ENABLED);
    // No messages are pumped between the change and the check: the action tells its button
    // directly.
    save->SetEnabled(false);
    EXPECT_FALSE(bar->GetState(1) & TBSTATE_ENABLED);
    save->SetEnabled(true);
    EXPECT_TRUE(bar->GetState(1) & TBSTATE_ENABLED);

    EXPECT_TRUE(Item(2).fsStyle & BTNS_CHECK);
    EXPECT_FALSE(bar->GetState(2) & TBSTATE_CHECKED);
    grid->SetChecked(true);
    EXPECT_TRUE(bar->GetState(2) & TBSTATE_CHECKED);

    // A new label empties the caches; the text in the control stays.
    save->SetLabel(L"Store\nKeeps it");
    EXPECT_EQ(std::wstring(bar->FindButton(1)->GetText()), L"Store");
    EXPECT_EQ(std::wstring(bar->FindButton(1)->GetToolTip()), L"Store");
    EXPECT_EQ(bar->GetButtonText(1), L"Save");
}

TEST_F(ToolBarFixture, ANewBitmapReplacesTheImageInPlace)
{
    CVxlAction* paint = Action(1, L"Paint", IDB_TEST_RED16);
    Button(paint);
    Create();
    Button(paint);   // the same command id: kept, but not put in twice
    // The bar's list and the control differ here: the list holds two buttons, the control one
    // item, as items are addressed by command id.
    EXPECT_EQ(bar->GetButtonCount(), 2);
    EXPECT_EQ(Items(), (std::vector<int>{1}));
    HIMAGELIST images = bar->GetImageList();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 1);
    const int image = Item(1).iBitmap;

    // Draws the image over white and reads its middle. It uses the list and index noted above, so
    // calling it again shows whether that same image was replaced.
    auto centre = [&] {
        Surface surface(16, 16);
        surface.Fill(RGB(255, 255, 255), {0, 0, 16, 16});
        ImageList_Draw(images, image, surface.Dc(), 0, 0, ILD_NORMAL);
        return surface.Pixel(8, 8);
    };
    EXPECT_EQ(centre(), RGB(200, 0, 0));
    paint->SetBitmapId(IDB_TEST_BLUE16);
    // The count stays at 1. If each new bitmap were appended, the list would grow with every
    // change and the button's index would have to follow.
    EXPECT_EQ(ImageList_GetImageCount(images), 1);
    EXPECT_EQ(Item(1).iBitmap, image);
    EXPECT_EQ(centre(), RGB(0, 0, 200));
}

// A disabled button shows its own image greyed where the enabled one is
// coloured, and the tool bar's background where the image is transparent:
// not a grey square.
TEST_F(ToolBarFixture, ADisabledButtonShowsItsImageGreyed)
{
    CVxlAction* paint = Action(1, L"Paint", IDB_TEST_RED16);
    Button(paint);
    Create();
    // Gives the bar a known size, large enough for the whole image, before its client area is
    // measured.
    SetWindowPos(bar->m_hWnd, nullptr, 0, 0, 100, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(bar->m_hWnd, &client);
    const auto drawn = [&] {
        Surface surface(client.right, client.bottom);
        // Has the bar draw itself into memory, so the result does not depend on what covers the
        // window. The background is asked for as well, because the transparent parts of the image
        // are compared against it.
        SendMessageW(bar->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
        std::vector<COLORREF> pixels;
        // Pixels are stored row by row, so the same index means the same place in two pictures of
        // equal size.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(surface.Pixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> enabled = drawn();
    const size_t red = static_cast<size_t>(std::count(enabled.begin(), enabled.end(), RGB(200, 0, 0)));
    // The later steps need this: the red pixels mark where the image is, and with none of them the
    // list of greys would be empty and have no front.
    ASSERT_EQ(red, 64u) << "the image's 8 x 8 red square";

    paint->SetEnabled(false);
    const std::vector<COLORREF> disabled = drawn();
    ASSERT_EQ(disabled.size(), enabled.size());
    std::vector<COLORREF> greys;
    size_t changedElsewhere = 0;
    // Sorts each pixel by what it was while enabled: places that were red give their new colour to
    // greys, and the others must not have changed at all.
    for (size_t i = 0; i < enabled.size(); ++i) {
        if (enabled[i] == RGB(200, 0, 0))
            greys.push_back(disabled[i]);
        else if (disabled[i] != enabled[i])
            ++changedElsewhere;
    }
    EXPECT_EQ(changedElsewhere, 0u) << "the transparent part is drawn";
    const COLORREF grey = greys.front();
    // All 64 places must have one colour, the next check wants its three parts equal, and the last
    // one wants it different from the button face, where nothing could be seen.
    EXPECT_EQ(static_cast<size_t>(std::count(greys.begin(), greys.end(), grey)), greys.size());
    EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey));
    EXPECT_NE(grey, GetSysColor(COLOR_BTNFACE)) << "the image is gone";
}

TEST_F(ToolBarFixture, ClicksGoUpToTheActionHandlers)
{
    CVxlAction* run = Action(5, L"Run");
    CVxlAction* stop = Action(6, L"Stop");
    Button(run);
    Button(stop);
    Create();
    ClickButton(5);
    EXPECT_EQ(runs.runs, 1);
    EXPECT_EQ(runs.lastId, 5);
    stop->SetEnabled(false);
    ClickButton(6);
    // The count is still 1 from the first button: a click on the disabled one runs nothing.
    EXPECT_EQ(runs.runs, 1);
}

TEST_F(ToolBarFixture, PrefersTheSizeOfItsItems)
{
    Create();
    bar->CalcDefaultSize();
    // Starts at -1, so the zeros of an empty bar are known to have been written.
    SIZE size{-1, -1};
    bar->GetDefaultSize(&size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);

    // The break after the first button adds a separator, which makes three items for the loop
    // below and takes up width like a button.
    Button(Action(1, L"One"), false, true);
    Button(Action(2, L"Two"));
    int width = 0;
    int height = 0;
    for (int i = 0; i < 3; ++i) {
        RECT item{};
        ASSERT_TRUE(bar->GetItemRect(i, &item));
        width += item.right - item.left;
        height = std::max<int>(height, item.bottom - item.top);
    }
    bar->CalcDefaultSize();
    bar->GetDefaultSize(&size);
    EXPECT_EQ(size.cx, width);
    // The bar asks for the widths of its items added up and for the tallest item plus 2.
    EXPECT_EQ(size.cy, height + 2);
}

// Another module lends the bar plain records; the bar makes the buttons
// itself, places them among its own and takes them back by command id.
TEST_F(ToolBarFixture, LentRecordsBecomeButtonsOfTheBarUntilTakenBack)
{
    Button(Action(1, L"Save"));
    Create();
    CProjectButtonBar project(bar, nullptr);
    // Each record gives the action, the priority, and whether a break is wanted before and after
    // the button.
    const VxlLentButton lent[] = {
        {Action(3, L"Print"), 100, true, false},
        {Action(2, L"Get"), 50, true, true},
        {nullptr, 10, false, false},   // an action the lender lacks: no button
    };
    project.LendButtons(lent, 3);
    // Get has priority 50 and goes first, where its break before has nothing to follow; its break
    // after gives the first separator. Print shares priority 100 with Save but came later, so it
    // stands last, behind the separator it asks for.
    EXPECT_EQ(Items(), (std::vector<int>{2, kSeparator, 1, kSeparator, 3}));
    EXPECT_EQ(bar->GetButtonText(3), L"Print");
    ClickButton(2);
    EXPECT_EQ(runs.lastId, 2);

    // The 9 was never lent and is passed over. With both lent buttons gone, their separators go
    // too.
    const int back[] = {2, 3, 9};
    project.TakeBackButtons(back, 3);
    EXPECT_EQ(Items(), (std::vector<int>{1}));
    EXPECT_EQ(bar->FindButton(2), nullptr);
}

TEST_F(ToolBarFixture, AButtonOutlivesItsAction)
{
    CVxlAction* gone = Action(1, L"Gone");
    Button(gone);
    Create();
    // Remove hands back the owner, and the reset destroys the action while its button is still in
    // the bar.
    handler.GetActions()->Remove(gone).reset();
    CVxlToolBarButton* button = static_cast<CVxlToolBarButton*>(bar->FindButton(1));
    // The button has let go of the action, so what it would ask it for comes out empty. The text
    // already in the control stays.
    EXPECT_EQ(button->GetAction(), nullptr);
    EXPECT_EQ(std::wstring(button->GetToolTip()), L"");
    EXPECT_EQ(bar->GetButtonText(1), L"Gone");
}

} // namespace
