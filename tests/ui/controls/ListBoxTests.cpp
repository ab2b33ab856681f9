// The list box as a real window: made by name, lines with their values
// (also added before the window exists), removal by exact text, and the
// events of the user's clicks but not of selection from code.

#include <gtest/gtest.h>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlListBox.h"
#include "ui/window/CtrlFactory.h"

namespace {

// Two objects are needed: the one made by name is deleted without being shown and proves only the
// field defaults, while window styles and the class name can be read only from a second one that
// has a window.
TEST(VxlListBox, IsMadeByNameWithItsDefaults)
{
    CVxlCtrlFactoryImpl registry;
    IVxlWindow* made = registry.CreateWindow("CVxlListBox");
    ASSERT_NE(made, nullptr);
    auto* list = dynamic_cast<CVxlListBox*>(made);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_defaultCX.GetValue(), 150);
    EXPECT_EQ(list->m_defaultCY.GetValue(), 200);
    made->Delete();

    ControlHost host;
    auto* shown = host.Add(new CVxlListBox);
    host.Show();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(shown->GetHwnd(), GWL_STYLE));
    // Comparing with the full mask demands both bits; a test for nonzero would pass with one of
    // them.
    EXPECT_EQ(style & (LBS_NOTIFY | WS_TABSTOP), DWORD(LBS_NOTIFY | WS_TABSTOP));
    // The list box drops WS_VSCROLL while its lines fit; it is asked for.
    EXPECT_NE(shown->GetWndStyle() & WS_VSCROLL, 0u);
    // Without LBS_SORT the box leaves lines in the order they were added, which the next test
    // relies on.
    EXPECT_EQ(style & LBS_SORT, 0u);
    EXPECT_NE(GetWindowLongPtrW(shown->GetHwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    wchar_t className[64]{};
    GetClassNameW(shown->GetHwnd(), className, 64);
    EXPECT_STREQ(className, L"VxlListBox");
}

TEST(VxlListBox, KeepsLinesAddedBeforeItsWindowInOrder)
{
    ControlHost host;
    auto* list = host.Add(new CVxlListBox);
    list->AddString(tstring(L"zeta"));
    list->AddString(tstring(L"alpha"));
    list->AddString(tstring(L"mid"));
    EXPECT_EQ(list->SetItemData(1, 0x1234), 0);
    EXPECT_EQ(list->GetCount(), 3);
    host.Show();
    ASSERT_NE(list->GetHwnd(), nullptr);
    // Asks the window itself, so lines held only by the C++ object would not be enough.
    EXPECT_EQ(SendMessageW(list->GetHwnd(), LB_GETCOUNT, 0, 0), 3);
    const wchar_t* expected[] = {L"zeta", L"alpha", L"mid"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->GetText(i), tstring(expected[i])) << i;
    EXPECT_EQ(list->GetItemData(1), DWORD_PTR(0x1234));
    // One past the end and below zero both read as empty text.
    EXPECT_EQ(list->GetText(3), tstring());
    EXPECT_EQ(list->GetText(-1), tstring());
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST(VxlListBox, DeletesOnlyTheLineWithExactlyThatText)
{
    ControlHost host;
    auto* list = host.Add(new CVxlListBox);
    host.Show();
    for (const wchar_t* text : {L"Speed", L"speed", L"Speedo", L"Spe"}) list->AddString(tstring(text));

    struct Case {
        const wchar_t* text;
        // The number of lines left after the deletion, or LB_ERR when no line matched.
        int result;
        const wchar_t* removed;   // none when nothing is removed
    };
    const Case cases[] = {
        {L"SPEED", LB_ERR, nullptr},    // other letter case
        {L"Sp", LB_ERR, nullptr},       // a prefix only
        {L"speed", 3, L"speed"},
        {L"Speedo", 2, L"Speedo"},
        {L"Speedo", LB_ERR, nullptr},   // already gone
        {L"Spe", 1, L"Spe"},
    };
    // The cases share one list and depend on their order: four lines become 3, 2 and 1, and the
    // second "Speedo" fails because the first removed it.
    for (const Case& c : cases) {
        const int before = list->GetCount();
        EXPECT_EQ(list->DeleteString(tstring(c.text)), c.result) << c.text;
        EXPECT_EQ(list->GetCount(), before - (c.removed ? 1 : 0)) << c.text;
        for (int i = 0; i < list->GetCount() && c.removed; ++i) EXPECT_NE(list->GetText(i), tstring(c.removed));
    }
    EXPECT_EQ(list->GetText(0), tstring(L"Speed"));
    EXPECT_EQ(list->DeleteString(5), LB_ERR);
    // Deleting the last line returns 0, the lines left, which is a success and distinct from
    // LB_ERR.
    EXPECT_EQ(list->DeleteString(0), 0);
    list->AddString(tstring(L"x"));
    list->ResetContent();
    EXPECT_EQ(list->GetCount(), 0);
}

TEST(VxlListBox, UserClicksFireTheEventsAndCodeSelectionDoesNot)
{
    ControlHost host(300, 250, true);
    auto* list = host.Add(new CVxlListBox, 10, 10);
    host.Show();
    for (const wchar_t* text : {L"one", L"two", L"three"}) list->AddString(tstring(text));
    EventProbe changed, doubled;
    list->SelChangedEvent.SetHandler(MakeEventHandler(&changed, &EventProbe::OnEvent));
    list->DblClickEvent.SetHandler(MakeEventHandler(&doubled, &EventProbe::OnEvent));
    SetForegroundWindow(host.GetHwnd());
    PumpMessages();

    SendMessageW(list->GetHwnd(), LB_SETCURSEL, 0, 0);
    PumpMessages();
    EXPECT_EQ(changed.calls, 0);
    EXPECT_EQ(list->GetCurSel(), 0);

    RECT second{};
    SendMessageW(list->GetHwnd(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    const POINT at{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
    ClickAt(list->GetHwnd(), at);
    ASSERT_TRUE(PumpUntil([&] { return changed.calls > 0; }));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(changed.a, reinterpret_cast<INT_PTR>(list));
    EXPECT_EQ(changed.b, 0);
    EXPECT_EQ(changed.c, 0);
    EXPECT_EQ(doubled.calls, 0);

    // Same point again, soon after the first click, so that Windows joins the two into a double
    // click; a long wait between them would leave two single clicks.
    ClickAt(list->GetHwnd(), at);
    ASSERT_TRUE(PumpUntil([&] { return doubled.calls > 0; }));
    EXPECT_EQ(doubled.a, reinterpret_cast<INT_PTR>(list));
    EXPECT_EQ(doubled.b, 0);
}

} // namespace
