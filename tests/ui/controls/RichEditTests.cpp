// The rich edit control: styles from its properties, text before and after
// its window, the selection read across line breaks, its events, and the
// keys it leaves to a dialog.

#include <gtest/gtest.h>

#include <richedit.h>

#include <string>

#include "ControlHost.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlRichEdit.h"
#include "ui/window/CtrlFactory.h"

namespace {

// Every row builds a fresh control with no window, so the styles are worked out from the
// properties alone. For the second row multi-line brings in ES_AUTOVSCROLL and ES_WANTRETURN as
// well, read-only adds its own bit and justify 1 adds ES_RIGHT.
TEST(VxlRichEdit, StylesFollowTheProperties)
{
    struct Case {
        bool multiLine, autoHScroll, readOnly;
        int justify;
        DWORD expected;   // of the bits below
    };
    // ES_LEFT is zero and cannot be tested as a bit, so left alignment shows as both ES_RIGHT and
    // ES_CENTER missing. The mask must hold every bit a row may expect, or the comparison could
    // not match.
    const DWORD bits = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | ES_READONLY | ES_RIGHT | ES_CENTER;
    const Case cases[] = {
        {false, true, false, 0, ES_AUTOHSCROLL},
        {true, false, true, 1, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_READONLY | ES_RIGHT},
        {false, false, false, 2, ES_CENTER},
        {false, false, false, -1, ES_CENTER},
    };
    for (const Case& c : cases) {
        CVxlRichEdit edit;
        edit.m_multiLine = c.multiLine;
        edit.m_autoHScroll = c.autoHScroll;
        edit.m_readOnly = c.readOnly;
        edit.m_justify = c.justify;
        EXPECT_EQ(c.expected, edit.GetWndStyle() & bits) << "justify " << c.justify;
    }
    CVxlRichEdit defaults;
    EXPECT_EQ(120, defaults.m_defaultCX.GetValue());
    EXPECT_EQ(23, defaults.m_defaultCY.GetValue());
    EXPECT_TRUE(defaults.m_tabStop.GetValue());
    EXPECT_TRUE(defaults.m_clientEdge.GetValue());
}

TEST(VxlRichEdit, LayoutsCreateItByName)
{
    IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlRichEdit");
    ASSERT_NE(nullptr, made);
    EXPECT_NE(nullptr, dynamic_cast<CVxlRichEdit*>(made));
    // No parent took the control, so the test has to release it.
    made->Delete();
}

TEST(VxlRichEdit, SelectionTextAcrossLineBreaks)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlRichEdit);
    edit->m_multiLine = true;
    edit->SetText(L"lost");
    EXPECT_EQ(L"", edit->GetText()) << "text set before the window is not kept";
    ASSERT_TRUE(host.Show());
    ASSERT_TRUE(edit->GetHwnd());
    wchar_t className[32] = {};
    GetClassNameW(edit->GetHwnd(), className, 32);
    EXPECT_STREQ(L"VxlRichEdit", className);

    // The breaks sit at positions 5 and 12, so "second" covers 6 to 12 and "third" 13 to 18. The
    // range 3 to 9 spans six positions but returns seven characters, because its one break is
    // given back as \r\n.
    edit->SetText(L"first\r\nsecond\r\nthird");
    // Positions as the control counts them: a line break is one character.
    struct Case {
        LONG start, end;
        const wchar_t* selected;
    } cases[] = {
        {0, 5, L"first"},
        {6, 12, L"second"},
        {3, 9, L"st\r\nsec"},
        {9, 15, L"ond\r\nth"},
        {4, 4, L""},
        {0, -1, L"first\r\nsecond\r\nthird"},
    };
    for (const Case& c : cases) {
        CHARRANGE range{c.start, c.end};
        SendMessageW(edit->GetHwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        EXPECT_EQ(std::wstring(c.selected), edit->GetSelText()) << c.start << ".." << c.end;
    }
    CHARRANGE last{13, 18};
    SendMessageW(edit->GetHwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&last));
    edit->ReplaceSel(L"3rd", false);
    EXPECT_EQ(L"first\r\nsecond\r\n3rd", edit->GetText());
    edit->SetLabel(L"a label");
    EXPECT_EQ(L"first\r\nsecond\r\n3rd", edit->GetText()) << "the label is not the text";

    // With the window gone there is no selection left to ask for, and both getters answer with the
    // whole text kept from the last read.
    host.DestroyWindow();
    EXPECT_EQ(L"first\r\nsecond\r\n3rd", edit->GetText()) << "the last text read";
    EXPECT_EQ(L"first\r\nsecond\r\n3rd", edit->GetSelText());
}

TEST(VxlRichEdit, EventsAndDialogKeys)
{
    ControlHost host;
    auto* multi = host.Add(new CVxlRichEdit, 0, 0);
    auto* single = host.Add(new CVxlRichEdit, 0, 1);
    multi->m_multiLine = true;
    EventProbe changed, selection;
    multi->ChangedEvent.SetHandler(MakeEventHandler(&changed, &EventProbe::OnEvent));
    multi->SelChangedEvent.SetHandler(MakeEventHandler(&selection, &EventProbe::OnEvent));
    ASSERT_TRUE(host.Show());

    // Sent rather than posted, the character is handled before the call returns, so the probe can
    // be checked without pumping messages. The probes also count from before the window exists,
    // hence at least one call and not exactly one.
    SendMessageW(multi->GetHwnd(), WM_CHAR, L'x', 0);
    EXPECT_GE(changed.calls, 1);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(multi), changed.a);
    CHARRANGE all{0, -1};
    SendMessageW(multi->GetHwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    EXPECT_GE(selection.calls, 1);
    ASSERT_NE(0, selection.c);
    EXPECT_EQ(static_cast<UINT>(EN_SELCHANGE), reinterpret_cast<const NMHDR*>(selection.c)->code);

    // Asks as a dialog's message loop does, with the key message itself in lParam. An answer of 0
    // claims nothing, so the dialog keeps the key for closing or for moving the focus.
    const auto code = [](CVxlRichEdit* edit, WPARAM key) {
        MSG asked{edit->GetHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        return SendMessageW(edit->GetHwnd(), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&asked));
    };
    EXPECT_EQ(0, code(multi, VK_ESCAPE));
    EXPECT_EQ(0, code(multi, VK_TAB));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as down in this thread's key table. It is cleared again below so
    // that later code does not see Ctrl held.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    EXPECT_NE(0, code(multi, VK_TAB)) << "Ctrl+Tab types a tab";
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // MultiLine switched on later adds only ES_MULTILINE.
    const LONG before = GetWindowLongW(single->GetHwnd(), GWL_STYLE);
    single->m_multiLine = true;
    const LONG after = GetWindowLongW(single->GetHwnd(), GWL_STYLE);
    // The first mask leaves the bits that were added, the second those that were lost. Unlike at
    // creation, ES_AUTOVSCROLL and ES_WANTRETURN do not come along.
    EXPECT_EQ(static_cast<LONG>(ES_MULTILINE), after & ~before);
    EXPECT_EQ(0, before & ~after);
}

} // namespace
