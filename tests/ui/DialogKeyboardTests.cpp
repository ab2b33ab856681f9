// Keyboard reach in dialogs, driven by real key presses: Tab lands on a
// radio group with none of its buttons checked, and an owner-drawn combo box
// that nobody draws for shows its entry and its focus.

#include <gtest/gtest.h>

#include "DialogTestWindows.h"
#include "RealInput.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

namespace {

using KeyDialog = Scripted<CVxlOkCancelDialog>;

// Builds a button for the given grid column; the caller adds it to a panel, and buttons in the
// same panel form one group here.
CVxlRadioButton* Radio(const wchar_t* label, int column)
{
    auto* radio = new CVxlRadioButton;
    radio->SetLabel(label);
    radio->m_x.Assign(column);
    return radio;
}

// The highlighted pixels of the combo box's selection field.
int HighlightedPixels(HWND combo)
{
    // The structure's size has to be filled in first, or GetComboBoxInfo fails.
    COMBOBOXINFO info{sizeof(info)};
    // -1 keeps a failed query apart from a field that truly has no highlighted pixels.
    if (!GetComboBoxInfo(combo, &info)) return -1;
    const ScreenPixels pixels(combo, info.rcItem);
    int count = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
        // Each comparison adds 1 or 0 to the count.
        for (int x = 0; x < pixels.Width(); ++x) count += pixels.At(x, y) == GetSysColor(COLOR_HIGHLIGHT);
    }
    return count;
}

} // namespace

TEST(DialogKeyboard, TabReachesAnUncheckedRadioGroupAtItsFirstButton)
{
    KeyDialog dialog;
    auto* before = new CVxlEdit;
    auto* group = new CVxlPanel;
    // Rows 0, 1 and 2 hold the edit, the group and the second edit, so the Tab order has one stop
    // on each side of the group.
    group->m_y.Assign(1);
    CVxlRadioButton* first = Radio(L"Time", 0);
    CVxlRadioButton* second = Radio(L"Distance", 1);
    group->AddChild(first);
    group->AddChild(second);
    auto* after = new CVxlEdit;
    after->m_y.Assign(2);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (IVxlWindow* child : {static_cast<IVxlWindow*>(before), static_cast<IVxlWindow*>(group),
                              static_cast<IVxlWindow*>(after)})
        dialog.GetRootPanel()->AddChild(child);

    std::vector<HWND> focus;
    HWND expected[3] = {};
    // Each step runs from a timer with the dialog's loop in between, so a Tab pressed in one step
    // has moved the focus by the time the next one looks.
    dialog.steps = {
        [&](KeyDialog&) {
            // The handles exist only while the dialog is open, so they are noted here for the
            // comparison after DoModal.
            expected[0] = before->m_hWnd;
            expected[1] = first->m_hWnd;
            expected[2] = after->m_hWnd;
            before->SetFocus();
            focus.push_back(GetFocus());
            PressKeys({VK_TAB});
        },
        [&](KeyDialog&) {
            focus.push_back(GetFocus());
            PressKeys({VK_TAB});
        },
        [&](KeyDialog& running) {
            // Past the group: its second button is no stop of its own.
            focus.push_back(GetFocus());
            PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    // Stops the test if a step did not run, before the loop below indexes the vector.
    ASSERT_EQ(focus.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(focus[i], expected[i]) << i;
}

TEST(DialogKeyboard, OwnerDrawnComboShowsItsEntryAndItsFocus)
{
    KeyDialog dialog;
    auto* before = new CVxlEdit;
    auto* combo = new CVxlComboBoxOwnerDrawn;
    combo->m_y.Assign(1);
    combo->m_defaultCX.Assign(140);
    combo->AddItem(L"Engine speed", nullptr);
    combo->AddItem(L"Throttle", nullptr);
    dialog.GetRootPanel()->AddChild(before);
    dialog.GetRootPanel()->AddChild(combo);

    // The starting value -1 fails each of the checks at the end if the step that should replace it
    // never runs.
    int unfocusedHighlight = -1, focusedHighlight = -1, ink = -1;
    bool comboFocused = false;
    dialog.steps = {
        [&](KeyDialog&) {
            combo->SetCurSel(0);
            // Focus is put elsewhere first, and the measuring waits for the next step so that the
            // combo box can repaint without it.
            before->SetFocus();
        },
        [&](KeyDialog&) {
            unfocusedHighlight = HighlightedPixels(combo->m_hWnd);
            COMBOBOXINFO info{sizeof(info)};
            GetComboBoxInfo(combo->m_hWnd, &info);
            const ScreenPixels field(combo->m_hWnd, info.rcItem);
            // The corner pixel serves as the background colour, and whatever differs from it
            // counts as ink.
            ink = field.CountOtherThan(field.At(0, 0));
            PressKeys({VK_TAB});
        },
        [&](KeyDialog& running) {
            comboFocused = GetFocus() == combo->m_hWnd;
            focusedHighlight = HighlightedPixels(combo->m_hWnd);
            PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_GT(ink, 20);   // the entry's text
    EXPECT_TRUE(comboFocused);
    // The highlight has to come with the focus alone: none at all before Tab, and a filled area of
    // more than 100 pixels after it.
    EXPECT_EQ(unfocusedHighlight, 0);
    EXPECT_GT(focusedHighlight, 100);
}
