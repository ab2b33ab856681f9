// The scale control and the band editors, made by class name from test
// layouts and driven as a user does: typed values, clicked buttons, keys on
// the band list, dialogs answered from a second thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Installation.h"
#include "EditorTestHost.h"
#include "WindowPicture.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/editors/ArbitraryWidthBandsCtrl.h"
#include "display/editors/BandColorListCtrl.h"
#include "display/editors/ColorBandGroupCtrl.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "display/editors/ScaleCtrl.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlListBox.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

// Counts the three notices of a scale control.
struct ScaleEvents {
    explicit ScaleEvents(CScaleCtrl* scale)
    {
        scale->AutoCalcRequested.AppendHandler(MakeEventHandler(this, &ScaleEvents::OnAutoCalc));
        scale->ValuesChanged.AppendHandler(MakeEventHandler(this, &ScaleEvents::OnValues));
        scale->ModeChanged.AppendHandler(MakeEventHandler(this, &ScaleEvents::OnMode));
    }
    int OnAutoCalc(INT_PTR, INT_PTR, INT_PTR) { return ++autoCalc; }
    int OnValues(INT_PTR, INT_PTR, INT_PTR) { return ++values; }
    int OnMode(INT_PTR, INT_PTR, INT_PTR) { return ++mode; }
    void Clear() { autoCalc = values = mode = 0; }
    int autoCalc = 0, values = 0, mode = 0;
};

bool Enabled(CVxlWindow* window)
{
    return IsWindowEnabled(window->GetHwnd()) != FALSE;
}

std::vector<std::wstring> Lines(CVxlListBox* list)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetText(i));
    return lines;
}

void ClickLine(CVxlListBox* list, int line)
{
    RECT item{};
    SendMessageW(list->GetHwnd(), LB_GETITEMRECT, line, reinterpret_cast<LPARAM>(&item));
    modal::ClickAt(list->GetHwnd(), POINT{item.left + 4, (item.top + item.bottom) / 2});
}

// Types the text over the whole text of the dialog's number edit and
// clicks OK; false when no such dialog showed.
bool EnterValue(const wchar_t* caption, const wchar_t* text)
{
    HWND dialog = modal::WaitForDialog(caption);
    HWND edit = dialog ? modal::FindWindowOf(dialog, L"VxlEdit") : nullptr;
    if (!edit) return false;
    modal::ReplaceText(edit, text);
    modal::WaitUntil([&] { return modal::TextOf(edit) == text; });
    return modal::ClickAndClose(dialog, IDOK);
}

} // namespace

// What the scale control tells its owner, and which controls it enables,
// for each change of mode; picking "Manual Scale" in the combo by keyboard.
TEST(ScaleCtrlTest, ModeChangesNotifyAndEnableByTable)
{
    EditorTestHost host(L"editortest-scales.ui", 700, 500);
    auto* scale = host.Find<CScaleCtrl>("Scale");
    ASSERT_NE(nullptr, scale);
    ScaleEvents events(scale);
    host.Show();
    struct Case {
        int from, to;
        int autoCalc;      // AutoCalcRequested fired by the refresh
        bool manualShown;  // Calculate and the range edits enabled
    };
    const Case cases[] = {{1, 0, 1, false}, {1, 2, 1, false}, {0, 1, 0, true}, {2, 1, 0, true}, {1, 1, 0, true}};
    for (const Case& c : cases) {
        scale->SetScaleMode(c.from);
        events.Clear();
        scale->SetScaleMode(c.to);
        EXPECT_EQ(c.autoCalc, events.autoCalc) << c.from << "->" << c.to;
        EXPECT_EQ(0, events.mode) << c.from << "->" << c.to;
        EXPECT_EQ(c.manualShown, Enabled(scale->GetAutoCalcButton())) << c.from << "->" << c.to;
        EXPECT_EQ(c.manualShown, Enabled(scale->GetMinEdit())) << c.from << "->" << c.to;
        EXPECT_EQ(c.manualShown, Enabled(scale->GetMaxEdit())) << c.from << "->" << c.to;
    }

    scale->SetScaleMode(CScaleCtrl::kChannelOrAuto);
    events.Clear();
    scale->GetModeCombo()->SetFocus();
    modal::PressKey(VK_DOWN);
    ASSERT_TRUE(modal::PumpUntil([&] { return events.mode == 1; }));
    EXPECT_EQ(CScaleCtrl::kManual, scale->GetScaleMode());
    EXPECT_TRUE(Enabled(scale->GetMinEdit()));
    EXPECT_TRUE(Enabled(scale->GetAutoCalcButton()));
    modal::Click(scale->GetAutoCalcButton()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return events.autoCalc == 1; }));

    // Typing a minimum and leaving the edit hands the values on.
    modal::ReplaceText(scale->GetMinEdit()->GetHwnd(), L"-4.5");
    ASSERT_TRUE(modal::PumpUntil([&] { return scale->GetMinEdit()->GetText() == L"-4.5"; }));
    SetFocus(scale->GetModeCombo()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return events.values == 1; }));
    EXPECT_FLOAT_EQ(-4.5f, scale->GetMinimum());
}

// Validation checks only a manual scale (or any when forced); the first
// failing check shows its message and puts the focus where the fault is.
TEST(ScaleCtrlTest, ValidationFromATable)
{
    EditorTestHost host(L"editortest-scales.ui", 700, 500);
    auto* scale = host.Find<CScaleCtrl>("Scale");
    ASSERT_NE(nullptr, scale);
    host.Show();
    struct Case {
        int mode;
        const wchar_t* minimum;
        const wchar_t* maximum;
        bool force;
        const wchar_t* message;   // none when valid
        bool focusOnMinimum;
    };
    const Case cases[] = {
        {0, L"", L"", false, nullptr, false},
        {1, L"1", L"2", false, nullptr, false},
        {1, L"5", L"5", false, L"The Scale Minimum must be less than the Scale Maximum.", true},
        {1, L"", L"3", false, L"You must specify a value for the Scale Minimum.", true},
        {1, L"1", L"", false, L"You must specify a value for the Scale Maximum.", false},
        {0, L"", L"", true, L"You must specify a value for the Scale Minimum.", true},
    };
    for (const Case& c : cases) {
        scale->SetScaleMode(c.mode);
        scale->GetMinEdit()->SetText(c.minimum);
        scale->GetMaxEdit()->SetText(c.maximum);
        SetFocus(host.GetHwnd());
        std::wstring shown;
        bool valid = true;
        if (c.message) {
            modal::Answerer user([&shown] { shown = modal::AnswerMessageBox(L"Scale Error", IDOK); });
            valid = scale->Validate(c.force, true);
            ASSERT_TRUE(user.Finish());
        } else {
            valid = scale->Validate(c.force, true);
        }
        EXPECT_EQ(c.message == nullptr, valid) << c.minimum << " " << c.maximum;
        if (!c.message) continue;
        EXPECT_EQ(c.message, shown);
        // Only a manual scale's edits are enabled, and so can take the focus.
        if (c.mode == CScaleCtrl::kManual) {
            EXPECT_EQ((c.focusOnMinimum ? scale->GetMinEdit() : scale->GetMaxEdit())->GetHwnd(), GetFocus())
                << c.minimum << " " << c.maximum;
        }
    }
}

// A count typed with "number of bands" chosen is cut to 2000, or to the
// axis's own limit when that is lower.
TEST(EvenWidthBandsTest, TypedBandCountsAreCutTo2000OrTheAxisLimit)
{
    struct Case {
        int limit;
        const wchar_t* typed;
        int shown;
    };
    for (const Case& c : {Case{2000, L"5000", 2000}, Case{500, L"5000", 500}, Case{2000, L"30", 30}}) {
        // The axis outlives the panel that edits it.
        CEvenWidthBandAxis axis;
        EditorTestHost host(L"editortest-scales.ui", 700, 500);
        auto* bands = host.Find<CEvenWidthBandsCtrl>("EvenBands");
        auto* borders = host.Find<CArbitraryWidthBandsCtrl>("Borders");
        ASSERT_TRUE(bands && borders);
        axis.SetMaxBandCount(c.limit);
        axis.SetDataRange(0, 100);
        axis.SetBandWidth(10);
        bands->SetBandAxis(&axis);
        host.Show();
        modal::Click(bands->GetNumBandsRadio()->GetHwnd());
        ASSERT_TRUE(modal::PumpUntil([&] { return axis.GetBandMode() == 1; }));
        modal::ReplaceText(bands->GetNumBandsEdit()->GetHwnd(), c.typed);
        ASSERT_TRUE(modal::PumpUntil([&] { return bands->GetNumBandsEdit()->GetText() == c.typed; }));
        SetFocus(borders->GetBorderList()->GetHwnd());
        ASSERT_TRUE(modal::PumpUntil([&] { return axis.GetRegularBandCount() == c.shown; })) << c.typed;
        EXPECT_EQ(std::to_wstring(c.shown), bands->GetNumBandsEdit()->GetText());
        EXPECT_EQ(c.shown + 2, axis.GetBandCount()) << "with the bands below and above";
    }
}

// Insert keeps the borders ascending, Edit changes one in place; a value
// that is no number is refused; Remove of the last line leaves the new last
// line selected.
TEST(ArbitraryWidthBandsTest, InsertSortsEditKeepsItsPlaceAndRemoveKeepsASelection)
{
    CArbitraryWidthBandAxis axis;
    EditorTestHost host(L"editortest-scales.ui", 700, 500);
    auto* editor = host.Find<CArbitraryWidthBandsCtrl>("Borders");
    ASSERT_NE(nullptr, editor);
    axis.SetBorders({1, 5});
    editor->SetBandAxis(&axis);
    host.Show();
    CVxlListBox* list = editor->GetBorderList();
    ASSERT_EQ((std::vector<std::wstring>{L"1.00", L"5.00"}), Lines(list));

    {
        modal::Answerer user([] { EnterValue(L"Enter Band Value", L"3"); });
        modal::Click(editor->GetInsertButton()->GetHwnd());
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ((std::vector<float>{1, 3, 5}), axis.GetBorders());
    EXPECT_EQ((std::vector<std::wstring>{L"1.00", L"3.00", L"5.00"}), Lines(list));

    ClickLine(list, 1);
    ASSERT_TRUE(modal::PumpUntil([&] { return list->GetCurSel() == 1 && Enabled(editor->GetEditButton()); }));
    {
        modal::Answerer user([] { EnterValue(L"Enter Band Value", L"7"); });
        modal::Click(editor->GetEditButton()->GetHwnd());
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ((std::vector<float>{1, 7, 5}), axis.GetBorders());
    EXPECT_EQ((std::vector<std::wstring>{L"1.00", L"7.00", L"5.00"}), Lines(list));

    std::wstring refusal;
    {
        modal::Answerer user([&refusal] {
            modal::CancelLeftOver guard(L"Enter Band Value");
            HWND dialog = modal::WaitForDialog(L"Enter Band Value");
            HWND edit = dialog ? modal::FindWindowOf(dialog, L"VxlEdit") : nullptr;
            if (!edit) return;
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            modal::Click(GetDlgItem(dialog, IDOK));
            refusal = modal::AnswerMessageBox(L"Enter Band Value", IDOK);
            EnterValue(L"Enter Band Value", L"2");
        });
        modal::Click(editor->GetInsertButton()->GetHwnd());
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(L"Please enter a valid number.", refusal);
    EXPECT_EQ((std::vector<float>{1, 2, 5, 7}), axis.GetBorders());

    ClickLine(list, 3);
    ASSERT_TRUE(modal::PumpUntil([&] { return list->GetCurSel() == 3 && Enabled(editor->GetRemoveButton()); }));
    modal::Click(editor->GetRemoveButton()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return axis.GetBorders().size() == 3; }));
    EXPECT_EQ((std::vector<std::wstring>{L"1.00", L"2.00", L"5.00"}), Lines(list));
    EXPECT_EQ(2, list->GetCurSel());
}

// The palette editor of a managed axis: its band list shows the highest
// band on top; Reverse in Manual mode swaps the colours of bands 0 and 4
// and of 1 and 3 and leaves band 2; in Gradient mode it only turns the
// gradient round. The picture of the editor is kept beside the program.
TEST(ManagedBandColorListTest, ManualReverseSwapsColoursEndToEnd)
{
    CEvenWidthBandAxis axis;
    EditorTestHost host(L"editortest-bands.ui", 900, 400);
    auto* editor = host.Find<CManagedBandColorListCtrl>("Managed");
    ASSERT_NE(nullptr, editor);
    axis.SetDataRange(0, 30);
    axis.SetBandMode(1);
    axis.SetBandCount(3);
    axis.SetPaletteMode(CManagedBandAxis::kManual);
    const COLORREF colors[5] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220), RGB(230, 180, 0), RGB(120, 0, 160)};
    for (int i = 0; i < 5; ++i) axis.GetBand(i)->SetColor(colors[i]);
    editor->SetPrecision(1);
    editor->SetBandAxis(&axis);
    host.Show();
    HWND list = editor->GetBandList()->GetListView()->GetHwnd();
    ASSERT_EQ(5, static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
    EXPECT_EQ(L">30.0", modal::ListText(list, 0, 0));
    EXPECT_EQ(L"10.0...<20.0", modal::ListText(list, 2, 0));
    EXPECT_EQ(L"<0.0", modal::ListText(list, 4, 0));
    EXPECT_TRUE(editor->GetManualRadio()->GetCheck());

    WindowPicture picture(host.GetHwnd());
    EXPECT_TRUE(picture.Save(TestProgramFolder() + L"\\managed-band-editor.bmp"));
    EXPECT_GT(picture.CountColours(), 8u) << "the editor drew its controls and swatches";

    modal::Click(editor->GetReverseButton()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return axis.GetBand(0)->GetColor() == colors[4]; }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(colors[4 - i], axis.GetBand(i)->GetColor()) << i;

    modal::Click(editor->GetGradientRadio()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return axis.GetPaletteMode() == CManagedBandAxis::kGradient; }));
    const COLORREF lowest = axis.GetBand(0)->GetColor();
    const bool reversed = axis.GetReverseGradient();
    modal::Click(editor->GetReverseButton()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return axis.GetReverseGradient() != reversed; }));
    EXPECT_NE(lowest, axis.GetBand(0)->GetColor()) << "the gradient runs the other way";
    EXPECT_EQ(CManagedBandAxis::kGradient, axis.GetPaletteMode());
}

// The band group editor: Add on an empty group makes the band [0, 1.0)
// once its dialog is confirmed; the keys of the band list check and uncheck
// the top row's band without a notice to the group's observers; Remove on
// the top row removes the group's last band.
TEST(ColorBandGroupTest, AddMakesABandAndTheListChecksWithoutNotice)
{
    struct Watcher : IObserver {
        void OnNotify(ISubject*, DWORD events) override { notices |= events; }
        DWORD notices = 0;
    } watcher;
    // The group outlives the panel, and its observer the group.
    CColorBandGroup group;
    EditorTestHost host(L"editortest-bands.ui", 900, 400);
    auto* editor = host.Find<CColorBandGroupCtrl>("Group");
    ASSERT_NE(nullptr, editor);
    editor->SetPrecision(1);
    editor->SetBandGroup(&group);
    host.Show();
    {
        modal::Answerer user([] {
            modal::CancelLeftOver guard(L"Colour Band Properties");
            if (HWND dialog = modal::WaitForDialog(L"Colour Band Properties")) modal::ClickAndClose(dialog, IDOK);
        });
        modal::Click(editor->GetAddButton()->GetHwnd());
        ASSERT_TRUE(user.Finish());
    }
    ASSERT_EQ(1, group.GetBandCount());
    const CColorBand* added = group.GetBand(0);
    EXPECT_EQ(7, added->GetFlags());
    EXPECT_FLOAT_EQ(0, added->GetMin());
    EXPECT_FLOAT_EQ(1.0f, added->GetMax());
    EXPECT_TRUE(added->GetVisible());
    EXPECT_EQ(RGB(0, 0, 0), added->GetColor());

    // Two more bands, kept highest first: the top row shows the lowest.
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 1, 2, true, RGB(0, 200, 0)));
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 2, 3, true, RGB(0, 0, 200)));
    editor->Refresh();
    HWND list = editor->GetBandList()->GetListView()->GetHwnd();
    EXPECT_EQ(L"0.0...<1.0", modal::ListText(list, 0, 0));

    group.Subscribe(&watcher, kColorBandsChanged);
    modal::ClickRow(list, 0);
    ASSERT_TRUE(modal::PumpUntil([&] { return editor->GetBandList()->GetSelectedIndex() == 0; }));
    struct Key {
        WORD key;
        bool visible;
    };
    for (const Key& k : {Key{VK_OEM_MINUS, false}, Key{VK_ADD, true}, Key{VK_SPACE, false}, Key{VK_OEM_PLUS, true}}) {
        modal::PressKey(k.key);
        ASSERT_TRUE(modal::PumpUntil([&] { return group.GetBand(2)->GetVisible() == k.visible; })) << k.key;
    }
    EditorTestHost::Settle();
    EXPECT_EQ(0u, watcher.notices) << "the list's checks change the bands silently";

    modal::Click(editor->GetRemoveButton()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return group.GetBandCount() == 2; }));
    EXPECT_FLOAT_EQ(1, group.GetBand(1)->GetMin()) << "the band [0, 1) went";
    group.Unsubscribe(&watcher, kColorBandsChanged);
}
