// Actions: execution and its record, notifications to observers, key texts
// from the keyboard layout, accelerator tables, and an accelerator that runs
// its action through a real window's command routing.

#include <gtest/gtest.h>

#include <vector>

#include "TestResources.h"
#include "UiTestWindows.h"
#include "ui/actions/ActionList.h"

namespace {

// Stands behind an action's OnExecute and notes what the action recorded about the call.
struct Handler {
    int calls = 0;
    bool decline = false;
    CVxlAction::CInvocation seen;
    int Run(CVxlAction* action)
    {
        ++calls;
        // A copy, because the tests look at it after the call has ended.
        seen = *action->GetInvocation();
        if (decline) action->GetInvocation()->handled = false;
        // Execute reports the handled flag, not this value: with decline set it gives false
        // although 7 is still returned.
        return 7;
    }
};

struct Observer : IObserver {
    std::vector<DWORD> events;
    void OnNotify(ISubject* subject, DWORD bits) override
    {
        EXPECT_EQ(subject->GetTypeId(), 100);
        events.push_back(bits);
    }
};

// Counts its own destructions in a borrowed counter, which must outlive the event.
struct CountingEvent : CActionEvent {
    int* deletions;
    explicit CountingEvent(int* counter) : deletions(counter) {}
    ~CountingEvent() override { ++*deletions; }
    int Invoke(CVxlAction*) override { return 0; }
};

TEST(VxlAction, ExecuteRecordsHowAndWhetherItWasHandled)
{
    CVxlAction bare(10, 0, -1, 0);
    // With no handler set, the call still counts as handled.
    EXPECT_TRUE(bare.Execute());

    Handler handler;
    CVxlAction action(11, IDS_TEST_NAME, -1, 1);
    EXPECT_STREQ(action.GetLabel(), L"&Name :");
    EXPECT_EQ(action.GetStyle(), 1);
    action.OnExecute.SetOwned(MakeActionEvent(&handler, &Handler::Run));
    POINT at{-5, 40};
    EXPECT_TRUE(action.ExecuteAt(&at));
    // Running at a point is kind 2 and carries the point. A plain Execute is kind 1 with the point
    // back at 0, 0, so nothing of the earlier call remains.
    EXPECT_EQ(handler.seen.kind, 2);
    EXPECT_EQ(handler.seen.point.x, -5);
    EXPECT_EQ(handler.seen.point.y, 40);
    EXPECT_TRUE(handler.seen.handled);
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(handler.seen.kind, 1);
    EXPECT_EQ(handler.seen.point.x, 0);
    EXPECT_EQ(handler.seen.point.y, 0);
    handler.decline = true;
    EXPECT_FALSE(action.Execute());
    EXPECT_EQ(handler.calls, 3);

    // A second handler replaces the first, which is freed.
    int deletions = 0;
    // Made after the counter and so destroyed before it, which leaves the second event a valid
    // counter to write to.
    CVxlAction other(12, 0, -1, 0);
    other.OnExecute.SetOwned(new CountingEvent(&deletions));
    other.OnExecute.SetOwned(new CountingEvent(&deletions));
    EXPECT_EQ(deletions, 1);
}

TEST(VxlAction, ObserversHearChanges)
{
    Observer observer;
    // On the heap, so that the list can be destroyed while the observer is still there to hear it.
    auto* list = new CActionList;
    CVxlAction* action = list->AddAction(20, -1, 0);
    action->GetSubject()->Subscribe(&observer, 0x8 | 0x4 | 0x200 | 0x4000 | 0x8000);
    action->SetEnabled(true);            // unchanged, still told
    action->SetChecked(false);
    action->SetKey(0);                   // the same key: nothing
    action->SetKey('c');
    action->SetModifiers(0);
    action->SetLabel(L"");               // the same label: nothing
    action->SetLabel(L"Copy");
    action->SetBitmapId(-1);
    action->SetBitmapId(IDB_TEST_5X3);
    // Nine setter calls give five events, which arrive unmerged and without a message pump.
    EXPECT_EQ(observer.events, (std::vector<DWORD>{0x4000, 0x8000, 0x8, 0x8, 0x200}));
    observer.events.clear();
    delete list;                         // every action says it goes
    EXPECT_EQ(observer.events, (std::vector<DWORD>{0x4}));
}

TEST(VxlAction, KeyTextsComeFromTheKeyboardLayout)
{
    // The names of an English layout, modifiers in the order Ctrl, Shift,
    // Alt; a character code names the key of its upper-case letter.
    struct Case {
        int key;
        int modifiers;
        const wchar_t* expected;
    } cases[] = {
        {'c', FCONTROL, L"Ctrl+C"},
        {'c', FCONTROL | FSHIFT, L"Ctrl+Shift+C"},
        {'x', FALT, L"Alt+X"},
        {'s', FCONTROL | FSHIFT | FALT, L"Ctrl+Shift+Alt+S"},
        {VK_F7, FVIRTKEY, L"F7"},
        {VK_ESCAPE, FVIRTKEY, L"Esc"},
        {VK_SPACE, FVIRTKEY | FCONTROL, L"Ctrl+Space"},
        {VK_DELETE, FVIRTKEY, L"Delete"},
        {VK_NEXT, FVIRTKEY | FCONTROL, L"Ctrl+Page Down"},
        {VK_PRIOR, FVIRTKEY | FCONTROL, L"Ctrl+Page Up"},
        {0, FCONTROL, L""},
    };
    // With FVIRTKEY the key is a virtual key code, without it a character. No key gives an empty
    // text, even when a modifier is set.
    for (const Case& c : cases) {
        CVxlAction action(30, 0, -1, 0);
        action.SetKey(c.key);
        action.SetModifiers(c.modifiers);
        EXPECT_EQ(tstring(action.GetKeyText()), tstring(c.expected)) << c.key;
    }

    CVxlAction action(31, 0, -1, 0);
    action.SetKey(VK_F7);
    action.SetModifiers(FVIRTKEY);
    // Asked for once before the change, so that a stored text which is not rebuilt would be caught
    // below.
    EXPECT_EQ(tstring(action.GetKeyText()), tstring(L"F7"));
    action.SetModifiers(FVIRTKEY | FSHIFT);   // rebuilt after a change
    EXPECT_EQ(tstring(action.GetKeyText()), tstring(L"Shift+F7"));
}

// The first call has no buffer and gives just the number of entries; the second fills a vector of
// that size.
std::vector<ACCEL> Entries(HACCEL table)
{
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    if (!entries.empty()) CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

TEST(ActionList, AcceleratorTableFollowsTheKeys)
{
    CActionList list;
    CVxlAction* copy = list.AddAction(40, -1, 0);
    // Shares command id 40 with the first action; FindAction gives the one that was added first.
    CVxlAction* twin = list.AddAction(40, -1, 0);
    EXPECT_EQ(list.GetAcceleratorTable(), nullptr);
    copy->SetKey('c');
    copy->SetModifiers(FCONTROL);
    HACCEL table = list.GetAcceleratorTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(list.GetAcceleratorTable(), table);   // kept
    std::vector<ACCEL> entries = Entries(table);
    ASSERT_EQ(entries.size(), 1u);
    // 0x9 is FVIRTKEY with FCONTROL: the character c has become the virtual key C. The mask leaves
    // out the higher bits.
    EXPECT_EQ(entries[0].fVirt & 0x1F, 0x9);
    EXPECT_EQ(entries[0].key, 'C');
    EXPECT_EQ(entries[0].cmd, 40);

    twin->SetKey(VK_F7);                            // a key changed: built again
    twin->SetModifiers(FVIRTKEY);
    entries = Entries(list.GetAcceleratorTable());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].key, VK_F7);
    EXPECT_EQ(list.FindAction(40), copy);
    EXPECT_EQ(list.FindAction(41), nullptr);

    std::unique_ptr<CVxlAction> removed = list.Remove(twin);   // the caller's now
    EXPECT_EQ(removed.get(), twin);
    // The list lets go completely: the action has no owner, no place in the list and no
    // accelerator entry.
    EXPECT_EQ(twin->GetOwner(), nullptr);
    EXPECT_EQ(list.GetActions().size(), 1u);
    EXPECT_EQ(Entries(list.GetAcceleratorTable()).size(), 1u);
    EXPECT_EQ(list.Remove(nullptr), nullptr);
    removed.reset();

    // An action deleted directly leaves its list.
    CVxlAction* doomed = list.AddAction(42, -1, 0);
    // If it stayed in the list, the search below would read freed memory.
    delete doomed;
    EXPECT_EQ(list.FindAction(42), nullptr);
    EXPECT_EQ(list.GetActions().size(), 1u);
}

TEST(VxlAction, LoadBitmapGivesANewBitmapEachTime)
{
    CVxlAction none(50, 0, -1, 0);
    EXPECT_EQ(none.LoadBitmap(), nullptr);
    CVxlAction action(51, 0, IDB_TEST_5X3, 0);
    HBITMAP first = action.LoadBitmap();
    HBITMAP second = action.LoadBitmap();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each handle is the caller's own, which is why both are deleted at the end.
    EXPECT_NE(first, second);
    BITMAP info{};
    GetObjectW(first, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 5);
    DeleteObject(first);
    DeleteObject(second);
}

// An action handler over a list: runs enabled actions and translates keys
// with the list's accelerators in its window.
struct ListHandler : IActionHandler {
    CActionList actions;
    HWND window = nullptr;
    CActionList* GetActions() override { return &actions; }
    // False for an unknown id, a disabled action or a handler that declined; the null check has to
    // come first.
    bool ExecuteAction(int id) override
    {
        CVxlAction* action = actions.FindAction(id);
        return action && action->IsEnabled() && action->Execute();
    }
    bool TranslateAccelerator(MSG* message) override
    {
        HACCEL table = actions.GetAcceleratorTable();
        // On a match Windows sends WM_COMMAND with the action's id to the window, whose routing
        // leads back to ExecuteAction.
        return table && window && ::TranslateAcceleratorW(window, table, message) != 0;
    }
    IActionHandler* GetParentHandler() override { return nullptr; }
};

// Changes one key in this thread's keyboard state and keeps the others; 0x80 means held down.
// TranslateAcceleratorW takes the modifiers from that state, so the test can hold Ctrl without
// real input.
void SetKeyDown(int virtualKey, bool down)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[virtualKey] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

TEST(VxlAction, AcceleratorRunsTheActionThroughTheWindow)
{
    TestRoot root;
    auto* control = new TestControl;
    root.AddChild(control);
    root.Create();
    ListHandler handler;
    // Read after Create, as TranslateAccelerator gives up while the window is null.
    handler.window = control->GetHwnd();
    control->SetActionHandler(&handler);
    Handler copy;
    CVxlAction* action = handler.actions.AddAction(60, -1, 0);
    action->OnExecute.SetOwned(MakeActionEvent(&copy, &Handler::Run));
    action->SetKey('c');
    action->SetModifiers(FCONTROL);

    MSG key{control->GetHwnd(), WM_KEYDOWN, 'C', 0x002E0001, 0, {}};
    SetKeyDown(VK_CONTROL, false);
    // 1 says that the key ran nothing; the 2 below, with Ctrl down, says that it was taken as an
    // accelerator.
    EXPECT_EQ(SendMessageW(control->GetHwnd(), kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&key), 0), 1);
    EXPECT_EQ(copy.calls, 0);

    SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(SendMessageW(control->GetHwnd(), kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&key), 0), 2);
    // Lets Ctrl go again, or later tests in this thread would find it held.
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(copy.calls, 1);
    EXPECT_EQ(copy.seen.kind, 1);

    // A disabled action is not run.
    action->SetEnabled(false);
    // Sends the command as an accelerator would, with id 60 in the low word and 1 in the high
    // word. This skips the key translation, so the IsEnabled check in ExecuteAction is what stops
    // it.
    SendMessageW(control->GetHwnd(), WM_COMMAND, MAKEWPARAM(60, 1), 0);
    EXPECT_EQ(copy.calls, 1);
}

} // namespace
