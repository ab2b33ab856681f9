// Action handlers: commands and accelerators go to the first handler up the
// chain that has an enabled action for them.

#include <gtest/gtest.h>

#include "ControlTestWindows.h"

namespace {

void SetKeyDown(int virtualKey, bool down)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[virtualKey] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

// A control's handler under its view's handler, each with its own actions.
struct HandlerChain : ::testing::Test {
    TestChainHandler control;
    TestChainHandler view;
    ActionCounter controlRuns;
    ActionCounter viewRuns;

    void SetUp() override { control.parent = &view; }

    CVxlAction* Add(TestChainHandler& handler, ActionCounter* counter, int id, bool enabled = true)
    {
        CVxlAction* action = handler.GetActions()->AddAction(id, -1, 0);
        if (counter) action->OnExecute.SetOwned(MakeActionEvent(counter, &ActionCounter::Run));
        action->SetEnabled(enabled);
        return action;
    }
};

TEST_F(HandlerChain, CommandsRunAtTheFirstHandlerThatAccepts)
{
    Add(control, nullptr, 10);                  // no handler: counts as run
    Add(control, &controlRuns, 11, false);      // disabled
    Add(control, &controlRuns, 12);             // declines
    controlRuns.accept = false;
    Add(control, &controlRuns, 15);
    for (int id : {10, 11, 12, 13}) Add(view, &viewRuns, id);

    struct Case {
        int id;
        bool result;
        int viewRuns;   // after the call
    };
    const Case cases[] = {{10, true, 0}, {11, true, 1}, {12, true, 2}, {13, true, 3}, {14, false, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(control.ExecuteAction(c.id), c.result) << c.id;
        EXPECT_EQ(viewRuns.runs, c.viewRuns) << c.id;
    }
    EXPECT_EQ(controlRuns.runs, 1);   // only 12 reached its (declining) handler
    // The top of the chain declines what it cannot run.
    EXPECT_FALSE(control.ExecuteAction(15));
    EXPECT_EQ(controlRuns.runs, 2);
}

TEST_F(HandlerChain, AcceleratorsTranslateInTheHandlersWindowOrFallThrough)
{
    TestViewRoot top;
    auto* button = new TestControl;
    top.AddChild(button);
    top.Create();
    HWND buttonWindow = button->GetHwnd();
    button->SetActionHandler(&control);
    top.SetActionHandler(&view);
    control.window = buttonWindow;
    view.window = top.GetHwnd();

    CVxlAction* own = Add(control, &controlRuns, 21);
    own->SetKey('k');
    own->SetModifiers(FCONTROL);
    CVxlAction* upper = Add(view, &viewRuns, 22);
    upper->SetKey(VK_F5);
    upper->SetModifiers(FVIRTKEY);

    auto query = [&](WPARAM key) {
        MSG message{buttonWindow, WM_KEYDOWN, key, 0x00250001, 0, {}};
        return SendMessageW(buttonWindow, kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&message), 0);
    };
    SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(query('K'), kAcceleratorTranslated);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(controlRuns.runs, 1);
    EXPECT_EQ(controlRuns.lastId, 21);

    EXPECT_EQ(query(VK_F5), kAcceleratorTranslated);
    EXPECT_EQ(viewRuns.runs, 1);
    EXPECT_EQ(viewRuns.lastId, 22);

    EXPECT_EQ(query('J'), kAcceleratorNotTranslated);
    EXPECT_EQ(controlRuns.runs + viewRuns.runs, 2);

    // Without a window of its own the control's handler only passes keys on.
    control.window = nullptr;
    SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(query('K'), kAcceleratorNotTranslated);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(controlRuns.runs, 1);
}

} // namespace
