// Menus: the command id allocator, ordering and separators in the Win32
// menu, entries that follow their actions at once, merging and unmerging,
// running commands and showing a popup with and without the host's bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestWindows.h"
#include "core/AppContext.h"
#include "ui/menus/MenuCommandIds.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

// One line per entry of a Win32 menu, nested popups indented: what a user
// sees of it (text, id, greyed/checked state, separators).
std::wstring Snapshot(HMENU menu, const std::wstring& indent = std::wstring())
{
    std::wstring lines;
    // GetMenuItemCount returns -1 for a handle that is no menu, so the loop does not run and the
    // text stays empty.
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // Text and info are set up afresh for each entry, because GetMenuItemInfo overwrites cch
        // with the length of the text it found. Labels longer than 127 characters would be cut
        // off.
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        ::GetMenuItemInfoW(menu, position, TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            lines += indent + L"----\n";
            continue;
        }
        lines += indent + text;
        // An entry that opens a popup is shown without an id; its own entries follow two spaces
        // deeper, as in "&Look" and then "  Renamed #410".
        if (!info.hSubMenu) lines += L" #" + std::to_wstring(info.wID);
        if (info.fState & MFS_GRAYED) lines += L" grey";
        if (info.fState & MFS_CHECKED) lines += L" checked";
        lines += L"\n";
        if (info.hSubMenu) lines += Snapshot(info.hSubMenu, indent + L"  ");
    }
    return lines;
}

// Without an action passed in, the item provides one of its own, which is why the label can be set
// on it straight away. The caller owns the returned item until it is wrapped in a unique_ptr and
// given to a menu.
CVxlMenuItem* Item(int id, const wchar_t* label, int order = CVxlMenu::kDefaultOrder)
{
    auto* item = new CVxlMenuItem(nullptr, id);
    item->GetAction()->SetLabel(label);
    item->SetOrder(order);
    return item;
}

// Takes ownership of the children, which must come from new and belong to nobody else. Tests keep
// raw pointers to them, valid as long as the popup holds the child. The popup itself is the
// caller's to hand on.
CVxlPopupMenu* Popup(const wchar_t* label, std::vector<CVxlMenu*> children)
{
    auto* popup = new CVxlPopupMenu(-1);
    popup->m_label.AssignText(label);
    for (CVxlMenu* child : children) popup->AddChild(std::unique_ptr<CVxlMenu>(child));
    return popup;
}

// Serves both kinds of callback. Record notes the second argument, or the third when the second is
// zero; in these tests that is the address of the menu that opens or of the item that was run. Run
// notes the id of the action, so one list shows the order across both.
struct Recorder {
    std::vector<INT_PTR> calls;
    int Record(INT_PTR a, INT_PTR b, INT_PTR c)
    {
        calls.push_back(b ? b : c);
        return 1;
    }
    int Run(CVxlAction* action)
    {
        calls.push_back(action->GetId());
        return 0;
    }
};

} // namespace

// Returned ids are used before the counter moves on. After 15000 and 15002 come back, 15000 waits
// for reuse and the counter stands at 15002 again, so the next ids are 15000, 15002 and 15003,
// with 15001 still taken.
TEST(MenuCommandIds, CountsFrom15000AndReusesReturnedIds)
{
    CMenuCommandIds ids;
    EXPECT_EQ(ids.Take(), 15000);
    EXPECT_EQ(ids.Take(), 15001);
    EXPECT_EQ(ids.Take(), 15002);
    ids.Return(15000);                 // not the last: kept for reuse
    ids.Return(15002);                 // the last: the counter steps back
    EXPECT_EQ(ids.Take(), 15000);
    EXPECT_EQ(ids.Take(), 15002);
    EXPECT_EQ(ids.Take(), 15003);
}

TEST(VxlMenuItem, ItemWithoutActionTakesAndGivesBackAnAllocatedId)
{
    auto* first = new CVxlMenuItem;
    const int id = first->GetCommandId();
    EXPECT_GE(id, CMenuCommandIds::kFirstId);
    // Deleting the item has to return its id, otherwise the next item would get a new one.
    delete first;
    CVxlMenuItem second;
    EXPECT_EQ(second.GetCommandId(), id);

    // An explicit id was never the allocator's: it is not handed out later.
    delete new CVxlMenuItem(nullptr, 31000);
    CVxlMenuItem third;
    EXPECT_NE(third.GetCommandId(), 31000);
}

// Only the label up to the line break belongs in the menu. With a shortcut, a tab and the key text
// follow; Win32 menus draw what comes after the tab in a column of its own.
TEST(VxlMenuItem, TextIsTheFirstLabelLineAndTheKeyText)
{
    CVxlAction action(300, 0, -1, 0);
    action.SetLabel(L"&Open\nOpens a file");
    {
        CVxlMenuItem item(&action, 0);
        EXPECT_EQ(item.GetText(), L"&Open");
    }
    action.SetKey('o');
    action.SetModifiers(CVxlAction::kControl);
    CVxlMenuItem item(&action, 0);
    EXPECT_EQ(item.GetText(), tstring(L"&Open\t") + action.GetKeyText());
    // Makes sure the comparison before it did not pass merely because the key text was empty.
    EXPECT_NE(std::wstring(action.GetKeyText()), L"");
}

// Entries are sorted by order, and those of equal order stay as they were added. First and Second
// share the default order, so Third with 115 goes behind both although it was added between them.
TEST(VxlPopupMenu, EntriesFollowOrderAndSeparators)
{
    CVxlMenuBar bar;
    CVxlPopupMenu* popup = Popup(L"&File", {Item(401, L"First"), Item(402, L"Third", 115), Item(403, L"Second")});
    bar.AddChild(std::unique_ptr<CVxlMenu>(popup));
    bar.Attach();
    EXPECT_EQ(Snapshot(popup->GetHandle()), L"First #401\nSecond #403\nThird #402\n");

    // A separator is drawn only between two entries: one asked for before the first or after the
    // last is dropped. Where an entry wants one after it and its neighbour wants one before, a
    // single line appears.
    struct Case {
        bool firstBefore, firstAfter, secondBefore, lastAfter;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {true, false, false, true, L"First #401\nSecond #403\nThird #402\n"},
        {false, true, false, false, L"First #401\n----\nSecond #403\nThird #402\n"},
        {false, true, true, false, L"First #401\n----\nSecond #403\nThird #402\n"},
        {false, false, false, false, L"First #401\nSecond #403\nThird #402\n"},
    };
    for (const Case& c : cases) {
        // Indexes follow the sorted order, so GetItem(1) is Second and GetItem(2) is Third. The
        // flags of the earlier case are overwritten in full, and UpdateSeparators then brings the
        // Win32 menu into line with them.
        popup->GetItem(0)->SetSeparatorBefore(c.firstBefore);
        popup->GetItem(0)->SetSeparatorAfter(c.firstAfter);
        popup->GetItem(1)->SetSeparatorBefore(c.secondBefore);
        popup->GetItem(2)->SetSeparatorAfter(c.lastAfter);
        popup->UpdateSeparators();
        EXPECT_EQ(Snapshot(popup->GetHandle()), c.expected);
    }

    // An entry added to a shown popup goes into its place at once.
    popup->AddChild(std::unique_ptr<CVxlMenu>(Item(404, L"Between", 110)));
    EXPECT_EQ(Snapshot(popup->GetHandle()), L"First #401\nSecond #403\nBetween #404\nThird #402\n");
    CVxlMenu* removed = popup->GetItem(1);
    // Removal hands the ownership back, so the item lives until handedBack goes out of scope. The
    // second attempt gets null because the popup no longer holds it, and must not disturb the
    // other entries.
    std::unique_ptr<CVxlMenu> handedBack = popup->RemoveChild(removed);
    EXPECT_EQ(handedBack.get(), removed);
    EXPECT_EQ(popup->RemoveChild(removed), nullptr);
    EXPECT_EQ(Snapshot(popup->GetHandle()), L"First #401\nBetween #404\nThird #402\n");
}

// One item has its own action, the other shares one that lives outside the menu. The handle is
// fetched once and read again after the changes, so they have to reach the menu that is already
// attached rather than a rebuilt one. The toggle is declared after the bar and so is destroyed
// before it, which means its entry outlives its action here too.
TEST(VxlPopupMenu, ShownEntriesFollowTheirActionsAtOnce)
{
    CVxlMenuBar bar;
    CVxlAction toggle(411, 0, -1, 1);
    toggle.SetLabel(L"Toggle");
    CVxlMenuItem* plain = Item(410, L"Plain");
    CVxlPopupMenu* popup = Popup(L"&View", {plain, new CVxlMenuItem(&toggle, 0)});
    bar.AddChild(std::unique_ptr<CVxlMenu>(popup));
    bar.Attach();
    HMENU menu = popup->GetHandle();
    ASSERT_NE(menu, nullptr);

    plain->GetAction()->SetEnabled(false);
    toggle.SetChecked(true);
    toggle.SetLabel(L"Toggle it\nwith a tip");
    EXPECT_EQ(Snapshot(menu), L"Plain #410 grey\nToggle it #411 checked\n");

    plain->GetAction()->SetEnabled(true);
    toggle.SetChecked(false);
    plain->SetText(L"Renamed");
    popup->SetLabelText(L"&Look");
    // The popup's own label is an entry of the bar's menu, so this change has to be looked for one
    // level up.
    EXPECT_EQ(Snapshot(bar.GetHandle()), L"&Look\n  Renamed #410\n  Toggle it #411\n");

    // A shared action that goes away leaves the entry in place; removing
    // the entry later still finds it.
    auto* goes = new CVxlAction(412, 0, -1, 0);
    goes->SetLabel(L"Goes");
    auto* orphan = new CVxlMenuItem(goes, 0);
    popup->AddChild(std::unique_ptr<CVxlMenu>(orphan));
    delete goes;
    EXPECT_EQ(orphan->GetAction(), nullptr);
    EXPECT_NE(popup->RemoveChild(orphan), nullptr);
    EXPECT_EQ(Snapshot(menu), L"Renamed #410\nToggle it #411\n");
}

// Popups are matched by their text and items by their command id. The component's Edit therefore
// flows into the bar's Edit, its Copy with id 511 is left out because the bar has one, and View
// comes in as a whole. Unmerging has to take out exactly what merging put in, including the event
// handler.
TEST(VxlPopupMenu, UnmergeRestoresTheMenuExactly)
{
    Recorder recorder;
    CVxlMenuBar bar;
    CVxlMenuItem* close = Item(502, L"Close");
    close->SetSeparatorBefore(true);
    bar.AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&File", {Item(501, L"Open"), close})));
    CVxlMenuItem* copy = Item(511, L"Copy");
    bar.AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&Edit", {copy})));
    std::unique_ptr<CEventHandler> handler = MakeEventHandler(&recorder, &Recorder::Record);
    // Kept to prove at the end that the handler left in the event is the bar's own and not the
    // component's.
    CEventHandler* ownHandler = handler.get();
    bar.OpeningEvent.AppendHandler(std::move(handler));
    bar.Attach();
    const std::wstring before = Snapshot(bar.GetHandle());

    // A component's menus: Edit with the same Copy and a new Paste, and View.
    CVxlMenuBar component;
    CVxlMenuItem* paste = Item(512, L"Paste");
    paste->SetSeparatorBefore(true);
    component.AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&Edit", {Item(511, L"Copy"), paste})));
    component.AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&View", {Item(521, L"Zoom")})));
    component.OpeningEvent.AppendHandler(MakeEventHandler(&recorder, &Recorder::Record));

    bar.Merge(&component);
    EXPECT_EQ(Snapshot(bar.GetHandle()),
              L"&File\n  Open #501\n  ----\n  Close #502\n&Edit\n  Copy #511\n  ----\n  Paste #512\n&View\n  Zoom #521\n");
    // Opening the bar tells its own handler and the component's.
    bar.FireOpening();
    EXPECT_EQ(recorder.calls.size(), 2u);
    // The pointer is compared, not just the id, to show that the bar's own Copy was kept and not
    // replaced by the component's.
    EXPECT_EQ(bar.FindPopupByText(L"&Edit")->FindItemByCommand(511), copy);

    // Merging the same menu twice adds nothing more, and needs two unmerges.
    bar.Merge(&component);
    bar.Unmerge(&component);
    EXPECT_NE(bar.FindPopupByText(L"&View"), nullptr);
    bar.Unmerge(&component);

    EXPECT_EQ(Snapshot(bar.GetHandle()), before);
    EXPECT_EQ(bar.GetItemCount(), 2);
    EXPECT_EQ(bar.FindPopupByText(L"&Edit")->FindItemByCommand(511), copy);
    EXPECT_EQ(bar.FindPopupByText(L"&View"), nullptr);
    recorder.calls.clear();
    bar.FireOpening();
    EXPECT_EQ(recorder.calls, std::vector<INT_PTR>{reinterpret_cast<INT_PTR>(&bar)});
    ASSERT_EQ(bar.OpeningEvent.GetHandlerCount(), 1);
    EXPECT_EQ(bar.OpeningEvent.GetHandler(0), ownHandler);
    // The component's own tree is untouched.
    EXPECT_EQ(component.GetItemCount(), 2);
}

// PositionOf searches the real Win32 menu and gives -1 for a popup whose entry is gone. Removing
// the child must then leave the parent's menu as it is; going by the old position could hit a
// different entry. The child is still handed back to the caller.
TEST(VxlPopupMenu, DetachLeavesTheParentAloneWhenItsEntryIsGone)
{
    CVxlMenuBar bar;
    bar.AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&File", {Item(551, L"Open")})));
    CVxlPopupMenu* view = Popup(L"&View", {Item(552, L"Zoom")});
    bar.AddChild(std::unique_ptr<CVxlMenu>(view));
    bar.Attach();
    // Someone else took the popup's entry out of the bar's menu.
    ::RemoveMenu(bar.GetHandle(), 1, MF_BYPOSITION);
    EXPECT_EQ(bar.PositionOf(view), -1);
    EXPECT_NE(bar.RemoveChild(view), nullptr);
    EXPECT_EQ(Snapshot(bar.GetHandle()), L"&File\n  Open #551\n");
}

// A popup may show an entry its holder keeps (the playback bar's rate menu in
// the Data menu): whichever of the two goes first, the entry is deleted once.
TEST(VxlPopupMenu, ABorrowedEntryStaysItsHolders)
{
    // In the first half the bar goes first and has to let go of the popup without deleting it,
    // which the parent and item count checked afterwards show. In the second half the holder
    // deletes the popup while the bar shows it, and the entry must vanish from the bar and its
    // Win32 menu.
    auto held = std::unique_ptr<CVxlPopupMenu>(Popup(L"&Rate", {Item(561, L"Slow")}));
    {
        CVxlMenuBar bar;
        bar.AddBorrowedChild(held.get());
        bar.Attach();
        EXPECT_EQ(Snapshot(bar.GetHandle()), L"&Rate\n  Slow #561\n");
        EXPECT_EQ(bar.RemoveChild(held.get()), nullptr);   // not the bar's to hand back
        // Added again so that the bar still holds the borrowed popup when it is destroyed.
        bar.AddBorrowedChild(held.get());
    }
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_EQ(held->GetItemCount(), 1);

    CVxlMenuBar bar;
    bar.AddBorrowedChild(held.get());
    bar.Attach();
    held.reset();
    EXPECT_EQ(bar.GetItemCount(), 0);
    EXPECT_EQ(Snapshot(bar.GetHandle()), L"");
}

// Covers the four outcomes: an item whose action runs, an item with handlers on its CommandEvent,
// a disabled item and an unknown id. The result says whether something was run, not what the
// callback returned: 601 counts as executed although Run returns 0. The two refused commands must
// leave nothing in the recorder.
TEST(VxlPopupMenu, ExecuteCommandRunsHandlersOrTheEnabledAction)
{
    Recorder recorder;
    CVxlMenuBar bar;
    CVxlMenuItem* run = Item(601, L"Run");
    run->GetAction()->SetEnabled(true);
    static_cast<CVxlAction*>(run->GetAction())->OnExecute.SetOwned(MakeActionEvent(&recorder, &Recorder::Run));
    CVxlMenuItem* fired = Item(602, L"Fired");
    fired->CommandEvent.AppendHandler(MakeEventHandler(&recorder, &Recorder::Record));
    CVxlMenuItem* off = Item(603, L"Off");
    off->GetAction()->SetEnabled(false);
    bar.AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&Tools", {run, fired, off})));

    int out = -1;
    EXPECT_TRUE(bar.ExecuteCommand(601, &out, nullptr));
    EXPECT_TRUE(bar.ExecuteCommand(602, &out, nullptr));
    EXPECT_FALSE(bar.ExecuteCommand(603, &out, nullptr));
    EXPECT_FALSE(bar.ExecuteCommand(699, &out, nullptr));
    EXPECT_EQ(recorder.calls, (std::vector<INT_PTR>{601, reinterpret_cast<INT_PTR>(fired)}));
}

namespace {

// Takes the place of the host's bar without showing anything. It keeps the arguments of the last
// TrackPopupMenu call and answers with choice at once, so a test decides beforehand which command
// the user picks; 0 stands for none.
struct FakeCommandBar : IVxlCommandBar {
    std::vector<IVxlMenu*> imaged;
    HMENU shown = nullptr;
    UINT flags = 0;
    POINT at{};
    int choice = 0;

    void AddMenu(IVxlMenu*) override {}
    void LoadActionImage(IVxlAction*, bool) override {}
    void MergeMenu(IVxlMenu*) override {}
    void UnmergeMenu(IVxlMenu*) override {}
    IVxlMenu* GetMenuBar() override { return nullptr; }
    void SetMenuBar(IVxlMenu*) override {}
    void LoadImages(IVxlMenu* menu, bool replace) override
    {
        EXPECT_FALSE(replace);
        imaged.push_back(menu);
    }
    int TrackPopupMenu(HMENU menu, UINT trackFlags, int x, int y, TPMPARAMS* exclude) override
    {
        EXPECT_EQ(exclude, nullptr);
        shown = menu;
        flags = trackFlags;
        at = POINT{x, y};
        return choice;
    }
};

// Puts the bar into the application context for the test's duration.
struct MenuBarInContext {
    explicit MenuBarInContext(IVxlCommandBar* bar) { GetAppContext()->SetMenuBar(bar); }
    // The context is shared by the tests, so the bar must be taken out again even when an
    // assertion ends a test early. Otherwise later tests would reach a destroyed bar, and the test
    // without a host bar could not start.
    ~MenuBarInContext() { GetAppContext()->SetMenuBar(nullptr); }
};

} // namespace

// Follows a popup through the host's bar twice. With nothing chosen, the images are loaded and the
// opening handler is told, but no action runs. With 701 chosen, the item's action runs and the id
// is returned.
TEST(VxlPopupMenu, TrackPopupGoesThroughTheHostBar)
{
    TestRoot root(200, 100);
    ASSERT_NE(root.Create(), nullptr);
    Recorder recorder;
    CVxlPopupMenu popup;
    CVxlMenuItem* item = Item(701, L"Do");
    static_cast<CVxlAction*>(item->GetAction())->OnExecute.SetOwned(MakeActionEvent(&recorder, &Recorder::Run));
    popup.AddChild(std::unique_ptr<CVxlMenu>(item));
    popup.OpeningEvent.AppendHandler(MakeEventHandler(&recorder, &Recorder::Record));

    FakeCommandBar bar;
    MenuBarInContext inContext(&bar);
    POINT point{5, 7};
    bar.choice = 0;
    EXPECT_EQ(popup.TrackPopup(&root, &point, true, false), 0);
    // The first call passes true, so the client point has to arrive converted to screen
    // coordinates. The second passes false and the 5 arrives unchanged. The window must exist for
    // this conversion.
    POINT screen{5, 7};
    ::ClientToScreen(root.GetHwnd(), &screen);
    EXPECT_EQ(bar.shown, popup.GetHandle());
    EXPECT_EQ(bar.flags, 0x102u);
    EXPECT_EQ(bar.at.x, screen.x);
    EXPECT_EQ(bar.at.y, screen.y);
    EXPECT_EQ(bar.imaged, std::vector<IVxlMenu*>{&popup});
    EXPECT_EQ(recorder.calls, std::vector<INT_PTR>{reinterpret_cast<INT_PTR>(&popup)});

    bar.choice = 701;
    EXPECT_EQ(popup.TrackPopup(&root, &point, false, true), 701);
    EXPECT_EQ(bar.at.x, 5);
    const CVxlAction::CInvocation* run = static_cast<CVxlAction*>(item->GetAction())->GetInvocation();
    EXPECT_EQ(run->kind, 2);
    EXPECT_EQ(run->point.x, 5);
    EXPECT_EQ(recorder.calls.back(), 701);
}

// Shows a real menu, and TrackPopup does not return until it closes. The keys therefore have to
// come from a timer set beforehand, whose messages the menu's own loop dispatches.
TEST(VxlPopupMenu, TrackPopupWithoutHostBarShowsTheMenuItself)
{
    ASSERT_EQ(GetAppContext()->GetMenuBar(), nullptr);
    TestRoot root(200, 100, true);
    ASSERT_NE(root.Create(), nullptr);
    Recorder recorder;
    CVxlPopupMenu popup;
    CVxlMenuItem* item = Item(801, L"Chosen");
    static_cast<CVxlAction*>(item->GetAction())->OnExecute.SetOwned(MakeActionEvent(&recorder, &Recorder::Run));
    popup.AddChild(std::unique_ptr<CVxlMenu>(Item(800, L"Disabled", 110)));
    // Index 0 is the disabled item only as long as it is the sole child. Once the other is added
    // with the lower default order it moves to the front, which is also why a single press of the
    // down key selects 801.
    popup.GetItem(0)->AsMenuItem()->GetAction()->SetEnabled(false);
    popup.AddChild(std::unique_ptr<CVxlMenu>(item));

    // Once the menu is up, its own loop reads the keys: the first entry,
    // chosen.
    ::SetTimer(root.GetHwnd(), 1, 50, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(hwnd, id);
        // This is the window class Windows uses for popup menus. If no such window is found, the
        // keys go to the root window.
        HWND menu = ::FindWindowW(L"#32768", nullptr);
        ::PostMessageW(menu ? menu : hwnd, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(menu ? menu : hwnd, WM_KEYDOWN, VK_RETURN, 0);
    });
    POINT point{10, 10};
    EXPECT_EQ(popup.TrackPopup(&root, &point, true, false), 801);
    EXPECT_EQ(recorder.calls, std::vector<INT_PTR>{801});
    PumpMessages();
}

TEST(VxlPopupMenu, OpeningEventAndPositionLookupFollowTheShownMenus)
{
    CVxlMenuBar bar;
    CVxlPopupMenu* file = Popup(L"&File", {Item(601, L"Open"), Item(602, L"Save")});
    CVxlPopupMenu* recent = Popup(L"&Recent", {Item(611, L"One")});
    file->AddChild(std::unique_ptr<CVxlMenu>(recent));
    file->GetItem(1)->SetSeparatorBefore(true);
    bar.AddChild(std::unique_ptr<CVxlMenu>(file));
    Recorder opened;
    recent->OpeningEvent.AppendHandler(MakeEventHandler(&opened, &Recorder::Record));

    // Before Attach the handle is null, and a null handle must not match a popup that has none
    // yet.
    EXPECT_FALSE(bar.OnInitMenuPopup(recent->GetHandle()));   // not shown yet: no handle
    bar.Attach();
    ASSERT_NE(recent->GetHandle(), nullptr);
    EXPECT_TRUE(bar.OnInitMenuPopup(recent->GetHandle()));
    // The result tells whether the handle belongs to this tree, not whether anyone was listening.
    // A handle from outside is refused, and only the handler of recent leaves a record.
    EXPECT_TRUE(bar.OnInitMenuPopup(file->GetHandle()));      // a popup without handlers
    HMENU other = CreatePopupMenu();
    EXPECT_FALSE(bar.OnInitMenuPopup(other));
    DestroyMenu(other);
    EXPECT_EQ(opened.calls, std::vector<INT_PTR>{reinterpret_cast<INT_PTR>(recent)});

    // Positions count the separator; a popup's entry is no item.
    ASSERT_EQ(Snapshot(file->GetHandle()), L"Open #601\n----\nSave #602\n&Recent\n  One #611\n");
    // The entries stand at 0 Open, 1 separator, 2 Save and 3 Recent, so the second item is found
    // at 2. Position 9 lies past the end and gives null like the separator. PositionOf counts in
    // the same way but finds popups as well.
    EXPECT_EQ(file->FindItemByPosition(0), file->GetItem(0));
    EXPECT_EQ(file->FindItemByPosition(2), file->GetItem(1));
    EXPECT_EQ(file->FindItemByPosition(1), nullptr);
    EXPECT_EQ(file->FindItemByPosition(3), nullptr);
    EXPECT_EQ(file->FindItemByPosition(9), nullptr);
    EXPECT_EQ(file->PositionOf(recent), 3);
}
