// A gauge's properties dialog driven by real input from a second thread:
// refused divisions and scales, Cancel that changes nothing, OK that stores.
#include <gtest/gtest.h>

#include <thread>

#include "GaugeFixture.h"
#include "ChannelTrees.h"
#include "LabelFit.h"
#include "../display/TestProfileHost.h"
#include "ModalDialogs.h"
#include "data/ChannelProfile.h"
#include "gauges/BarGauge.h"
#include "gauges/DialGauge.h"
#include "gauges/NumericListGauge.h"
#include "gauges/StatusLightGauge.h"
#include "gauges/WheelGauge.h"

namespace {

using namespace modal;

// The visible edit box of the dialog that shows exactly that text.
HWND EditShowing(HWND dialog, const wchar_t* text)
{
    // The match is on the text shown now, so callers look an edit up by its initial value and keep
    // the handle; once typed over, the same search no longer finds it.
    return FindWindowOf(dialog, L"VxlEdit", text);
}

HWND Button(HWND dialog, const wchar_t* text)
{
    // Captions are matched with their mnemonic ampersand, so "&OK" finds the button and "OK" would
    // not.
    return FindWindowOf(dialog, L"VxlButton", text);
}

// The visible child windows of a dialog, as "class:text" lines, for a
// failure's message.
std::wstring Children(HWND dialog)
{
    // EnumChildWindows calls back before it returns, so the address of this local can travel
    // through the LPARAM. The lambda has to be captureless to convert to a callback pointer.
    std::wstring out;
    ::EnumChildWindows(
        dialog,
        [](HWND window, LPARAM parameter) -> BOOL {
            // IsWindowVisible is also false for a child whose parent is hidden, so controls on a
            // page that isn't showing are left out.
            if (::IsWindowVisible(window))
                *reinterpret_cast<std::wstring*>(parameter) += ClassOf(window) + L":" + TextOf(window) + L"\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// Types over the whole text of an edit: a click into it, Home, Shift+End,
// then the text.
void TypeOver(HWND edit, const std::wstring& text)
{
    // A click puts the focus in the edit whatever the dialog restores as it
    // becomes active again after a message box.
    Click(edit);
    // Keystrokes go to whichever window has the focus, so nothing is typed until the dialog's
    // thread has handled the click.
    WaitUntil([&] { return FocusOf(edit) == edit; });
    PressKey(VK_HOME);
    // The old text is now selected and the first character typed replaces it. An empty text types
    // nothing and leaves the old one selected, which is why a caller wanting an empty edit presses
    // Delete afterwards.
    PressKey(VK_END, VK_SHIFT);
    TypeText(text);
}

// Fixture with a dial showing Speed. Each test puts its input in a function that Run executes on a
// second thread while the dialog is modal on the test's own thread. That function only records
// what it sees in locals of the test, and the checks follow once Run has returned.
class Pages : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        host.root = &tree.root;
        host.profile = &profile;
        tree.root.SetHost(&host);
        std::vector<float> values(1000);
        // A ramp from 0 to 199, five times over: sample 250 holds 250 % 200 = 50.
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 200);
        log.Add("Speed", 100, values);
        dial = AddGauge<CDialGauge>("Vexlo.Dial", RECT{0, 0, 30, 30});
        // A fatal failure here leaves SetUp and keeps the test body from running, so the tests use
        // dial without checking it again.
        ASSERT_NE(nullptr, dial);
        Show({log.All()});
        dial->SetMainChannel(L"Speed");
        dial->UpdateLayout();
    }
    // Runs the dialog with the answers of the function, from a second thread.
    int Run(const std::function<void()>& answer, CGauge* gauge = nullptr)
    {
        if (!gauge) gauge = dial;
        // The thread has to start first, because ShowProperties doesn't return until the dialog
        // closes. Every path through the function must therefore close the dialog, or the test
        // hangs.
        std::thread answering(answer);
        const int result = gauge->ShowProperties(gauge->GetWindow());
        // Joining after the dialog has closed lets the thread finish, so the locals it wrote can
        // be read without a lock. Joining before ShowProperties would wait for a dialog that could
        // never open.
        answering.join();
        return result;
    }
    // A numeric list bound to the data component like the gauges there
    // before it, listing the channels.
    CNumericListGauge* AddList(std::initializer_list<const wchar_t*> channels)
    {
        auto* list = AddGauge<CNumericListGauge>("Vexlo.List", RECT{30, 0, 90, 30}, L"List");
        // ASSERT_* only works in functions returning void, so null goes back to the caller to
        // assert on.
        if (!list) return nullptr;
        list->SetDataSourceName(L"Book:Sheet:Data");
        list->ConnectDataPorts();
        // The channels are dropped in the order given, which is the row order the tests rely on:
        // {Speed, Rpm} puts Rpm in row 1.
        for (const wchar_t* channel : channels) list->DropChannel(log.All()->FindChannel(channel));
        list->UpdateLayout();
        return list;
    }
    void TearDown() override
    {
        // The base is torn down while the host is still attached. The host is then detached
        // because it is a member of this class and is destroyed before anything inherited, so the
        // tree would be left pointing at a dead object.
        GaugeSheet::TearDown();
        tree.root.SetHost(nullptr);
    }

    CLogProfile profile{&log.GetSource()};
    CProfileHost host;
    CDialGauge* dial = nullptr;
};

TEST_F(Pages, TwentyTwoDivisionsAreRefusedAndCancelKeepsTheDial)
{
    std::wstring message, seen, typed;
    bool stillOpen = false;
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Dial Properties");
        // #32770 is the system's class for dialogs. If the expected title never appears, whatever
        // dialog did open is cancelled so that ShowProperties returns and the test fails instead
        // of hanging.
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        PressKey(VK_TAB, VK_CONTROL);   // the Display page
        HWND major = nullptr;
        // The edit is recognised by the dial's present count, 4. The page switch is handled on the
        // other thread, so the search repeats until the edit is visible.
        WaitUntil([&] { return (major = EditShowing(dialog, L"4")) != nullptr; });
        // Taken before the check below, so that the failure message lists the page's controls even
        // when the edit wasn't found.
        seen = Children(dialog);
        if (!major) return CancelIfOpen(dialog);
        TypeOver(major, L"22");
        // The typed keys are handled later, on the dialog's thread; OK is clicked only once the
        // edit really holds 22.
        WaitUntil([&] { return TextOf(major) == L"22"; });
        typed = TextOf(major);
        Click(Button(dialog, L"&OK"));
        message = AnswerMessageBox(L"Data Validation Error", IDOK);
        stillOpen = ::IsWindowVisible(dialog) != 0;
        ClickAndFinish(dialog, L"Cancel");
    });
    EXPECT_EQ(IDCANCEL, result) << std::string(typed.begin(), typed.end());
    EXPECT_FALSE(message.empty()) << std::string(seen.begin(), seen.end());
    EXPECT_EQ(L"22", typed);
    // The placeholder is text too, so the check for an empty message would pass on it. An empty
    // message means the thread gave up before it reached OK.
    EXPECT_NE(L"<no message box>", message);
    EXPECT_TRUE(stillOpen);
    // 4 is the count from before the dialog: neither the refused OK nor the Cancel let 22 through
    // to the dial.
    EXPECT_EQ(4, dial->GetMajorDivisions());
}

TEST_F(Pages, AManualScaleWithoutALimitOrInTheWrongOrderIsRefused)
{
    // Mode 1 is the manual scale. Its limits of 0 and 100 appear in the edits as "0.00" and
    // "100.00", the texts they are found by below.
    dial->SetScaleMode(1);
    dial->SetMinimumValue(0.0f);
    dial->SetMaximumValue(100.0f);
    const struct {
        const wchar_t* minimum;
        const wchar_t* maximum;
    } typed[] = {{L"", L"100"}, {L"0", L""}, {L"50", L"10"}};
    std::vector<std::wstring> messages;
    // Starts true and only ever turns false, so one closing after any of the three refusals is
    // remembered. It would also stay true if the thread gave up early; the comparison of the
    // messages catches that case.
    bool stillOpen = true;
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Dial Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        HWND minimum = nullptr, maximum = nullptr;
        WaitUntil([&] {
            return (minimum = EditShowing(dialog, L"0.00")) != nullptr && (maximum = EditShowing(dialog, L"100.00")) != nullptr;
        });
        if (!minimum || !maximum) return CancelIfOpen(dialog);
        for (const auto& entry : typed) {
            // Both limits are retyped in each round, so nothing is left over from the round
            // before: the third types 50 over "0" and 10 over an empty edit.
            for (auto [edit, text] : {std::pair{minimum, entry.minimum}, std::pair{maximum, entry.maximum}}) {
                TypeOver(edit, text);
                // Typing an empty text only leaves the old one selected; Delete then clears it.
                if (!*text) PressKey(VK_DELETE);
                // The init-captures copy the two names because C++17 lambdas can't capture
                // structured bindings directly.
                WaitUntil([&, edit = edit, text = text] { return TextOf(edit) == text; });
            }
            Click(Button(dialog, L"&OK"));
            messages.push_back(AnswerMessageBox(L"Scale Error", IDOK));
            stillOpen = stillOpen && ::IsWindowVisible(dialog);
        }
        ClickAndFinish(dialog, L"Cancel");
    });
    EXPECT_EQ(IDCANCEL, result);
    // One message for each entry, in order: no minimum, no maximum, then 50 against 10. A missing
    // box or a wrong text shows up as a difference at its place in the list.
    EXPECT_EQ((std::vector<std::wstring>{L"You must specify a value for the Scale Minimum.",
                                         L"You must specify a value for the Scale Maximum.",
                                         L"The Scale Minimum must be less than the Scale Maximum."}),
              messages);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(1, dial->GetScaleMode());
    EXPECT_FLOAT_EQ(0.0f, dial->GetMinimumValue());
    EXPECT_FLOAT_EQ(100.0f, dial->GetMaximumValue());
}

TEST_F(Pages, OkStoresTheDivisionsTypedIn)
{
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Dial Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        PressKey(VK_TAB, VK_CONTROL);
        HWND major = nullptr;
        WaitUntil([&] { return (major = EditShowing(dialog, L"4")) != nullptr; });
        if (!major) return CancelIfOpen(dialog);
        TypeOver(major, L"10");
        WaitUntil([&] { return TextOf(major) == L"10"; });
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(10, dial->GetMajorDivisions());
    tstring name;
    // Only the divisions were edited, so OK must leave the dial's channel as it was.
    ASSERT_TRUE(dial->GetChannelName(name));
    EXPECT_EQ(L"Speed", name);
}

TEST_F(Pages, TheLightsThresholdIsTypedOnItsChannelPage)
{
    auto* light = AddGauge<CStatusLightGauge>("Vexlo.Light", RECT{30, 0, 40, 10}, L"Light");
    ASSERT_NE(nullptr, light);
    // Bound to the data component like the gauges there before it.
    light->SetDataSourceName(L"Book:Sheet:Data");
    light->ConnectDataPorts();
    light->SetMainChannel(L"Speed");
    light->UpdateLayout();
    std::vector<std::wstring> cut;
    const int result = Run(
        [&] {
            HWND dialog = WaitForDialog(L"Status Light Properties");
            if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
            HWND threshold = nullptr;
            // No page switch here: the threshold is on the page the dialog opens with, found by
            // its initial 0.00.
            WaitUntil([&] { return (threshold = EditShowing(dialog, L"0.00")) != nullptr; });
            if (!threshold) return CancelIfOpen(dialog);
            // Collected while the page is showing and before anything is typed; the check comes
            // after the dialog has closed.
            cut = label_fit::CutLabels(dialog);
            TypeOver(threshold, L"100.5");
            WaitUntil([&] { return TextOf(threshold) == L"100.5"; });
            Click(FindWindowOf(dialog, L"VxlCheckableButton", L"On when &less than threshold"));
            ClickAndFinish(dialog, L"&OK");
        },
        light);
    EXPECT_EQ(IDOK, result);
    EXPECT_FLOAT_EQ(100.5f, light->GetThreshold());
    EXPECT_TRUE(light->GetActiveLow());
    EXPECT_EQ(cut, std::vector<std::wstring>{}) << "labels of the channel page cut short";
}

TEST_F(Pages, TheBarsDirectionAndOriginChangeOnOkOnly)
{
    auto* bar = AddGauge<CBarGauge>("Vexlo.Bar", RECT{30, 0, 60, 10}, L"Bar");
    ASSERT_NE(nullptr, bar);
    // Bound to the data component like the gauges there before it.
    bar->SetDataSourceName(L"Book:Sheet:Data");
    bar->ConnectDataPorts();
    bar->SetMainChannel(L"Speed");
    bar->UpdateLayout();
    std::wstring state;
    // Cancel has to come first. Both passes use the same bar, and the second relies on finding it
    // still horizontal with its origin at the minimum.
    for (const wchar_t* button : {L"Cancel", L"&OK"}) {
        const int result = Run(
            [&] {
                HWND dialog = WaitForDialog(L"Bar Properties");
                if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
                PressKey(VK_TAB, VK_CONTROL);
                HWND vertical = nullptr;
                WaitUntil([&] { return (vertical = FindWindowOf(dialog, L"VxlCheckableButton", L"&Vertical")) != nullptr; });
                if (!vertical) return CancelIfOpen(dialog);
                Click(vertical);
                Click(FindWindowOf(dialog, L"VxlCheckableButton", L"Me&dian"));
                WaitUntil([&] { return Checked(vertical); });
                // Kept only for the failure message, to tell a button that was disabled or didn't
                // take the click from a setting that OK failed to store.
                state = std::wstring(::IsWindowEnabled(vertical) ? L"enabled " : L"disabled ") +
                        (Checked(vertical) ? L"checked" : L"unchecked");
                ClickAndFinish(dialog, button);
            },
            bar);
        const bool ok = std::wstring(button) == L"&OK";
        EXPECT_EQ(ok ? IDOK : IDCANCEL, result);
        EXPECT_EQ(ok ? CBarGauge::kVertical : CBarGauge::kHorizontal, bar->GetStyle()) << std::string(state.begin(), state.end());
        EXPECT_EQ(ok ? CBarGauge::kOriginMiddle : CBarGauge::kOriginMin, bar->GetOriginStyle());
    }
}

TEST_F(Pages, TheWheelsPolarityColourAndBandingChangeOnOkOnly)
{
    auto* wheel = AddGauge<CWheelGauge>("Vexlo.Wheel", RECT{30, 0, 60, 30}, L"Wheel");
    ASSERT_NE(nullptr, wheel);
    // Bound to the data component like the gauges there before it.
    wheel->SetDataSourceName(L"Book:Sheet:Data");
    wheel->ConnectDataPorts();
    wheel->SetMainChannel(L"Speed");
    // Style 1 is set beforehand so that choosing banding for the wheel, which stores style 0,
    // makes a visible difference.
    wheel->SetColorBandStyle(1);
    wheel->UpdateLayout();
    std::wstring state;
    for (const wchar_t* button : {L"Cancel", L"&OK"}) {
        const int result = Run(
            [&] {
                HWND dialog = WaitForDialog(L"Wheel Properties");
                if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
                HWND clockwise = nullptr;
                WaitUntil([&] { return (clockwise = FindWindowOf(dialog, L"VxlCheckableButton", L"Clockwise")) != nullptr; });
                if (!clockwise) return CancelIfOpen(dialog);
                HWND anticlockwise = FindWindowOf(dialog, L"VxlCheckableButton", L"Anti-Clockwise");
                // Read before the click, so it shows the initial choice. The assignment starts the
                // text afresh for this pass and the Display page appends to it; a thread that
                // stops in between leaves it short and the comparison fails.
                state = Checked(anticlockwise) ? L"anticlockwise " : L"not anticlockwise ";
                Click(clockwise);
                WaitUntil([&] { return Checked(clockwise); });
                PressKey(VK_TAB, VK_CONTROL);   // the Display page
                // override is special only after a member function's declarator, so it can name a
                // variable here.
                HWND override = nullptr;
                WaitUntil([&] { return (override = FindWindowOf(dialog, L"VxlCheckableButton", L"O&verride Wheel Colour")) != nullptr; });
                if (!override) return CancelIfOpen(dialog);
                state += ::IsWindowEnabled(override) ? L"enabled" : L"disabled";
                Click(override);
                WaitUntil([&] { return Checked(override); });
                PressKey(VK_TAB, VK_CONTROL);   // the Colour Bands page
                HWND banding = nullptr;
                WaitUntil([&] {
                    return (banding = FindWindowOf(dialog, L"VxlCheckableButton", L"Apply colour banding to &Wheel")) != nullptr;
                });
                if (!banding) return CancelIfOpen(dialog);
                Click(banding);
                WaitUntil([&] { return Checked(banding); });
                ClickAndFinish(dialog, button);
            },
            wheel);
        const bool ok = std::wstring(button) == L"&OK";
        EXPECT_EQ(ok ? IDOK : IDCANCEL, result);
        EXPECT_EQ(L"anticlockwise enabled", state);
        EXPECT_EQ(ok, wheel->GetInversePolarity());
        EXPECT_EQ(ok, wheel->GetOverrideColor());
        // One button on the Colour Bands page stands for two settings: after OK the style has gone
        // from 1 to 0 and banding is on. After Cancel both are as they were.
        EXPECT_EQ(ok ? 0 : 1, wheel->GetColorBandStyle());
        EXPECT_EQ(ok, wheel->GetBandsEnabled());
    }
}

TEST_F(Pages, TheListsChannelsAreAddedRemovedAndMovedOnOkOnly)
{
    log.Add("Rpm", 100, std::vector<float>(1000, 1.0f));
    log.Add("Throttle", 100, std::vector<float>(1000, 2.0f));
    CNumericListGauge* list = AddList({L"Speed", L"Rpm"});
    ASSERT_NE(nullptr, list);
    // Cancel runs first on the same list, so the OK pass also proves that it still starts with two
    // rows, Speed and then Rpm.
    for (const wchar_t* button : {L"Cancel", L"&OK"}) {
        std::wstring steps;
        bool buttonsAtEnds = false;
        const int result = Run(
            [&] {
                HWND dialog = WaitForDialog(L"Numeric List Properties");
                if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
                HWND channels = nullptr;
                WaitUntil([&] { return (channels = FindWindowOf(dialog, L"VxlListView")) && RowCount(channels) == 2; });
                if (!channels) return CancelIfOpen(dialog);
                steps += L"shown ";
                // Rpm moved above Speed, then removed.
                ClickRow(channels, 1);
                WaitUntil([&] { return SelectedRow(channels) == 1; });
                Click(Button(dialog, L"Move &Up"));
                // The selection has to move along with the row, since Remove below acts on the
                // selected row and is meant to take Rpm.
                if (WaitUntil([&] { return RowStartingWith(channels, L"Rpm") == 0 && SelectedRow(channels) == 0; }))
                    steps += L"moved ";
                HWND up = Button(dialog, L"Move &Up");
                HWND down = Button(dialog, L"Move &Down");
                // Rpm is now the top of two rows, so only moving down is possible.
                buttonsAtEnds = up && down && !::IsWindowEnabled(up) && ::IsWindowEnabled(down);
                Click(Button(dialog, L"&Remove"));
                if (WaitUntil([&] { return RowCount(channels) == 1 && RowStartingWith(channels, L"Speed") == 0; }))
                    steps += L"removed ";
                // One row: neither move is offered.
                buttonsAtEnds = buttonsAtEnds && !::IsWindowEnabled(up) && !::IsWindowEnabled(down) &&
                                ::IsWindowEnabled(Button(dialog, L"&Remove"));
                // Throttle added from the channel selection.
                AddThroughSelectDialog(dialog, L"Throttle");
                if (WaitUntil([&] { return RowCount(channels) == 2 && RowStartingWith(channels, L"Throttle") == 1; }))
                    steps += L"added ";
                // A click on Throttle's check image hides it; on its text only
                // selects the row.
                RECT row{};
                // LVM_GETITEMRECT reads from left which rectangle is wanted, then overwrites the
                // whole structure with the coordinates.
                row.left = LVIR_BOUNDS;
                ::SendMessageW(channels, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
                ClickAt(channels, POINT{row.left + 10, (row.top + row.bottom) / 2});
                ClickAt(channels, POINT{row.left + 60, (row.top + row.bottom) / 2});
                // This only shows that the second click selected the row. Had that click toggled
                // the check image as well, Throttle would be visible again and the visibility
                // check after OK would fail.
                if (WaitUntil([&] { return SelectedRow(channels) == 1; })) steps += L"hidden";
                ClickAndFinish(dialog, button);
            },
            list);
        const bool ok = std::wstring(button) == L"&OK";
        EXPECT_EQ(ok ? IDOK : IDCANCEL, result);
        EXPECT_EQ(L"shown moved removed added hidden", steps);
        EXPECT_TRUE(buttonsAtEnds);
        std::vector<std::wstring> names;
        for (const auto& each : list->GetGaugeDataList()) names.push_back(each->GetChannelName());
        const std::vector<std::wstring> expected =
            ok ? std::vector<std::wstring>{L"Speed", L"Throttle"} : std::vector<std::wstring>{L"Speed", L"Rpm"};
        EXPECT_EQ(expected, names);
        // Fatal, because the lines below index the second entry.
        ASSERT_EQ(2u, list->GetGaugeDataList().size());
        EXPECT_TRUE(list->GetGaugeDataList()[0]->IsVisible());
        // After Cancel the second entry is Rpm, still visible; after OK it is Throttle, hidden by
        // the click on its image.
        EXPECT_EQ(!ok, list->GetGaugeDataList()[1]->IsVisible());
    }
}

TEST_F(Pages, EnterOnAListedChannelOpensItsEditorOnce)
{
    CNumericListGauge* list = AddList({L"Speed"});
    ASSERT_NE(nullptr, list);
    int editors = 0;
    const int result = Run(
        [&] {
            HWND dialog = WaitForDialog(L"Numeric List Properties");
            if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
            HWND channels = nullptr;
            WaitUntil([&] { return (channels = FindWindowOf(dialog, L"VxlListView")) && RowCount(channels) == 1; });
            if (!channels) return CancelIfOpen(dialog);
            ClickRow(channels, 0);
            WaitUntil([&] { return SelectedRow(channels) == 0; });
            PressKey(VK_RETURN);
            // Each editor that opens is cancelled; a second would follow
            // the first at once.
            for (HWND editor = WaitForDialog(L"Channel Properties"); editor;) {
                ++editors;
                ::PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
                // The closing editor has to be gone before the next search, or it would be found
                // again and counted twice.
                WaitGone(editor);
                editor = nullptr;
                // Finding nothing within this limit leaves editor null, which ends the loop.
                WaitUntil([&] { return (editor = FindWindowOf(nullptr, L"#32770", L"Channel Properties")) != nullptr; }, 1000);
            }
            ClickAndFinish(dialog, L"Cancel");
        },
        list);
    EXPECT_EQ(IDCANCEL, result);
    // 0 would mean that Enter opened nothing, 2 that a single key press was handled twice.
    EXPECT_EQ(1, editors);
}

TEST_F(Pages, TheListsDeltaColumnIsOfferedWithItsDatumColumnOnly)
{
    CNumericListGauge* list = AddList({L"Speed"});
    ASSERT_NE(nullptr, list);
    std::wstring state;
    const int result = Run(
        [&] {
            HWND dialog = WaitForDialog(L"Numeric List Properties");
            if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
            PressKey(VK_TAB, VK_CONTROL);   // the Display page
            HWND datum = nullptr;
            WaitUntil([&] { return (datum = FindWindowOf(dialog, L"VxlCheckableButton", L"Show &Datum")) != nullptr; });
            // Looked up once without waiting, as it shares the page with the datum button that has
            // just been found.
            HWND delta = FindWindowOf(dialog, L"VxlCheckableButton", L"Show Datum De&lta");
            if (!datum || !delta) return CancelIfOpen(dialog);
            state += ::IsWindowEnabled(delta) ? L"delta offered, " : L"delta not offered, ";
            Click(datum);
            // If this times out, the line below records "still not offered" and the comparison
            // after the dialog reports it.
            WaitUntil([&] { return ::IsWindowEnabled(delta) != 0; });
            state += ::IsWindowEnabled(delta) ? L"then offered" : L"still not offered";
            Click(delta);
            WaitUntil([&] { return Checked(delta); });
            ClickAndFinish(dialog, L"&OK");
        },
        list);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"delta not offered, then offered", state);
    EXPECT_TRUE(list->GetShowDatum());
    EXPECT_TRUE(list->GetShowDelta());
    list->UpdateLayout();
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list->GetListWindow(), LVM_GETHEADER, 0, 0));
    // Counts the columns really present in the list's header control, so the two options must have
    // reached the window and not only the gauge's settings.
    EXPECT_EQ(4, ::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

} // namespace
