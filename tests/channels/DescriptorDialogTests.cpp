// The channel descriptor dialog: the manual scale re-expressed in another
// unit, the three refused scales, an unchanged OK that leaves the
// descriptor as it was (the logged scale included), resets that act at
// once, and the decimal places it offers.
#include "ChannelTestLog.h"
#include "MessageBoxAnswer.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "channels/dialogs/ChannelDescriptorDialog.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

using DescriptorDialog = Scripted<CChannelDescriptorDialog>;

// Writes the descriptor's own (logged) value, not the user's override.
template <class Write>
void WriteOwn(CChannelDescriptor* descriptor, Write write)
{
    // The flag is on only for the duration of the write. Once it is restored, later setter calls
    // on the descriptor create user overrides again, which the tests below rely on.
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    write(descriptor);
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
}

template <class T>
T* Control(DescriptorDialog& dialog, const char* name)
{
    // Gives null for an unknown name or a control of another type. Callers use the result
    // unchecked, so both must match the dialog.
    return dynamic_cast<T*>(dialog.FindControl(name));
}

// The user's choice of a combo box entry, as the control reports it.
void ChooseEntry(HWND combo, const wchar_t* text)
{
    // The text must equal the whole entry, as in "m/s (m/s)"; -1 starts the search at the top.
    // CB_SETCURSEL sends no notification to the parent, so the WM_COMMAND after it is what tells
    // the dialog about the choice.
    const LRESULT index = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

// The dialog sets the label of an overridden property in bold, so the tests read the label's font
// to see what the dialog takes for overridden.
bool IsBold(CVxlWindow* label)
{
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(label->GetHwnd(), WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfWeight >= FW_BOLD;
}

class DescriptorDialogTest : public ChannelLogTest {};

} // namespace

// The scale is set as an override, which makes the dialog open with the manual radio button
// checked. The script records the opening state and switches the unit to m/s; the steps then read
// the converted scale and try three bad ones.
TEST_F(DescriptorDialogTest, AManualScaleFollowsTheUnitAndBadScalesAreRefused)
{
    CChannel* speed = Channel("Speed");
    CChannelDescriptor* descriptor = speed->GetDescriptor();
    // One decimal place decides the texts expected below: 100 / 3.6 is 27.777..., shown as 27.8.
    WriteOwn(descriptor, [](CChannelDescriptor* d) { d->SetDisplayDPS(1); });
    descriptor->SetDisplayMin(0.0f);
    descriptor->SetDisplayMax(100.0f / 3.6f);   // 100 km/h in m/s
    DescriptorDialog dialog;
    dialog.SetDescriptor(descriptor);
    dialog.SetChannel(speed);
    // The controls exist only while the dialog runs, so their state is copied into these locals
    // and checked after DoModal returns.
    std::wstring minimum, maximum, unitsLabel, quantity, rate, count;
    // Each flag starts as the opposite of what is expected, so a script or step that didn't run
    // makes the test fail.
    bool manual = false, unitBoldBefore = true, unitBoldAfter = false, resetShown = false;
    std::unique_ptr<MessageBoxAnswers> answers;
    dialog.script = [&](DescriptorDialog& running) {
        manual = Control<CVxlRadioButton>(running, "ManualScaleRadio")->GetCheck();
        quantity = Control<CVxlEdit>(running, "QuantityEdit")->GetText();
        rate = Control<CVxlEdit>(running, "SampleRateEdit")->GetText();
        count = Control<CVxlEdit>(running, "SampleCountEdit")->GetText();
        unitBoldBefore = IsBold(Control<CVxlStatic>(running, "UnitLabel"));
        ChooseEntry(Control<CVxlComboBox>(running, "UnitCombo")->GetHwnd(), L"m/s (m/s)");
    };
    dialog.steps = {
        [&](DescriptorDialog& running) {
            minimum = Control<CVxlFloatEdit>(running, "MinScaleEdit")->GetText();
            maximum = Control<CVxlFloatEdit>(running, "MaxScaleEdit")->GetText();
            unitsLabel = WindowTextOf(Control<CVxlStatic>(running, "MaxScaleUnitsLabel")->GetHwnd());
            unitBoldAfter = IsBold(Control<CVxlStatic>(running, "UnitLabel"));
            resetShown = ::IsWindowVisible(Control<CVxlBitmapButton>(running, "UnitResetButton")->GetHwnd()) != FALSE;
            // One answer for each message box the three OnOK calls below should raise. They must
            // be in place first, since a message box waits for its answer.
            answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDOK, IDOK});
            auto* min = Control<CVxlFloatEdit>(running, "MinScaleEdit");
            auto* max = Control<CVxlFloatEdit>(running, "MaxScaleEdit");
            // The three tries are an empty minimum, then 5 with an empty maximum, then 5 and 5.
            // The last shows that equal limits are refused too, not just reversed ones.
            min->SetText(L"");
            running.OnOK();
            min->SetText(L"5");
            max->SetText(L"");
            running.OnOK();
            max->SetText(L"5");
            running.OnOK();
        },
        [](DescriptorDialog& running) { running.PostMessage(WM_COMMAND, IDCANCEL); },
    };
    // Ending by cancel also proves that none of the three refused OKs closed the dialog.
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_TRUE(manual);
    EXPECT_EQ(quantity, L"Speed");
    EXPECT_EQ(rate, L"20.000");
    // The test log gives Speed 20 * 3 samples.
    EXPECT_EQ(count, L"60");
    EXPECT_FALSE(unitBoldBefore);
    EXPECT_EQ(minimum, L"0.0");
    EXPECT_EQ(maximum, L"27.8");
    EXPECT_EQ(unitsLabel, L"(m/s)");
    EXPECT_TRUE(unitBoldAfter);
    EXPECT_TRUE(resetShown);
    ASSERT_EQ(answers->Shown().size(), 3u);
    EXPECT_EQ(answers->Shown()[0].text, L"You must specify a value for the Scale Minimum.");
    EXPECT_EQ(answers->Shown()[1].text, L"You must specify a value for the Scale Maximum.");
    EXPECT_EQ(answers->Shown()[2].text, L"The Scale Minimum must be less than the Scale Maximum.");
    EXPECT_EQ(answers->Shown()[0].caption, L"Channel Properties");
    // Nothing reached the descriptor.
    EXPECT_FALSE(descriptor->HasOverride(kPropDisplayUnit));
}

// A scale that comes from the log is no user override, so the dialog stays on automatic scaling
// with the edits disabled, yet shows the logged minimum. Engine Speed has no logged scale, and its
// edit stays empty.
TEST_F(DescriptorDialogTest, AnUnchangedOKKeepsTheDescriptorAndItsLoggedScale)
{
    struct Case {
        const char* channel;
        bool loggedScale;
    };
    for (const Case c : {Case{"Gear Speed", true}, Case{"Engine Speed", false}, Case{"Oil Pressure", true}}) {
        CChannel* channel = Channel(c.channel);
        ASSERT_NE(channel, nullptr) << c.channel;
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        if (c.loggedScale) {
            WriteOwn(descriptor, [](CChannelDescriptor* d) {
                d->SetDisplayMin(1.0f);
                d->SetDisplayMax(9.0f);
            });
        }
        DescriptorDialog dialog;
        dialog.SetDescriptor(descriptor);
        dialog.SetChannel(channel);
        bool autoScale = false, editsEnabled = true;
        std::wstring minimum;
        dialog.script = [&](DescriptorDialog& running) {
            autoScale = Control<CVxlRadioButton>(running, "AutoScaleRadio")->GetCheck();
            auto* min = Control<CVxlFloatEdit>(running, "MinScaleEdit");
            minimum = min->GetText();
            editsEnabled = ::IsWindowEnabled(min->GetHwnd()) != FALSE;
            running.PostMessage(WM_COMMAND, IDOK);
        };
        EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK) << c.channel;
        EXPECT_TRUE(autoScale) << c.channel;
        EXPECT_FALSE(editsEnabled) << c.channel;
        EXPECT_EQ(minimum.empty(), !c.loggedScale) << c.channel;
        // If OK wrote the displayed 1 and 9 back through the ordinary setters, they would turn up
        // here as overrides.
        EXPECT_FALSE(descriptor->HasAnyOverride()) << c.channel;
        // The logged scale must still be there where one was written, and OK must not have created
        // one for Engine Speed.
        EXPECT_EQ(descriptor->HasOwnProperty(kPropDisplayMin), c.loggedScale) << c.channel;
        EXPECT_EQ(descriptor->HasOwnProperty(kPropDisplayMax), c.loggedScale) << c.channel;
    }
}

TEST_F(DescriptorDialogTest, AResetActsAtOnceAndSurvivesCancel)
{
    CChannelDescriptor* descriptor = Channel("Wspeed")->GetDescriptor();
    // Any index other than the present one would do: writing it through the ordinary setter
    // creates the override that the reset then removes.
    descriptor->SetDisplayColorIndex(descriptor->GetDisplayColorIndex() + 3);
    ASSERT_TRUE(descriptor->HasOverride(kPropDisplayColorIndex));
    DescriptorDialog dialog;
    dialog.SetDescriptor(descriptor);
    bool boldBefore = false, boldAfter = true, overrideAfterReset = true, resetShownBefore = false, resetShownAfter = true;
    dialog.script = [&](DescriptorDialog& running) {
        auto* reset = Control<CVxlBitmapButton>(running, "ColorResetButton");
        boldBefore = IsBold(Control<CVxlStatic>(running, "ColorLabel"));
        resetShownBefore = ::IsWindowVisible(reset->GetHwnd()) != FALSE;
        reset->Click(0, 0);
        // Read right after the click, while the dialog is still open, so the removal can't be the
        // work of OK.
        overrideAfterReset = descriptor->HasOverride(kPropDisplayColorIndex);
        boldAfter = IsBold(Control<CVxlStatic>(running, "ColorLabel"));
        resetShownAfter = ::IsWindowVisible(reset->GetHwnd()) != FALSE;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_TRUE(boldBefore);
    EXPECT_TRUE(resetShownBefore);
    EXPECT_FALSE(overrideAfterReset);
    EXPECT_FALSE(boldAfter);
    EXPECT_FALSE(resetShownAfter);
    // Checked again once the dialog has closed: cancelling must not restore the override.
    EXPECT_FALSE(descriptor->HasOverride(kPropDisplayColorIndex));
}

// The colour row is the channel colour picker: the next colour chosen by
// key in its drop-down marks the colour overridden at once, and OK keeps it.
TEST_F(DescriptorDialogTest, AColourChosenInThePickerBecomesTheOverride)
{
    CChannelDescriptor* descriptor = Channel("Wspeed")->GetDescriptor();
    ASSERT_FALSE(descriptor->HasOverride(kPropDisplayColorIndex));
    const int before = descriptor->GetDisplayColorIndex();
    DescriptorDialog dialog;
    dialog.SetDescriptor(descriptor);
    bool bold = false;
    dialog.script = [&](DescriptorDialog& running) {
        auto* picker = Control<CChannelColorSelectCtrl>(running, "ColorSelectCtrl");
        // The keys go to the drop-down's own window, not to the picker. One press of Down moves
        // the choice by one entry, hence before + 1 below.
        HWND list = picker->GetDropDown()->GetHwnd();
        ::SetFocus(list);
        ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(list, WM_KEYUP, VK_DOWN, 0xC0000000);
        // Taken before OK is posted, to show that the choice alone marks the colour as overridden.
        bold = IsBold(Control<CVxlStatic>(running, "ColorLabel"));
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(bold);
    EXPECT_EQ(descriptor->GetDisplayColorIndex(), before + 1);
    EXPECT_TRUE(descriptor->HasOverride(kPropDisplayColorIndex));
}

TEST_F(DescriptorDialogTest, DecimalPlacesAreHeldToTen)
{
    CChannelDescriptor* descriptor = Channel("Engine Speed")->GetDescriptor();
    // Written as the descriptor's own values, as if they came from the log. The 1000 places appear
    // in the dialog as 10.
    WriteOwn(descriptor, [](CChannelDescriptor* d) {
        d->SetDisplayDPS(1000);
        d->SetDisplayMin(0.5f);
    });
    DescriptorDialog dialog;
    dialog.SetDescriptor(descriptor);
    std::wstring places, minimum;
    dialog.script = [&](DescriptorDialog& running) {
        places = Control<CVxlIntSpinEdit>(running, "DPSEdit")->GetText();
        minimum = Control<CVxlFloatEdit>(running, "MinScaleEdit")->GetText();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(places, L"10");
    // The minimum is formatted with the limited number of places: 0.5 gets ten decimals, not a
    // thousand.
    EXPECT_EQ(minimum, L"0.5000000000");
}
