// The date and time field: made by name and from the gallery's layout, the
// display format chosen by its properties, its place in a layout row, its
// value through the picker's messages and a field stepped by the user.

#include <gtest/gtest.h>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlDateTime.h"
#include "ui/controls/VxlListBox.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"

namespace {

// Builds the picker as a real window and reads the outcome back from Windows: its style bits, its
// placement and the date it holds. Properties go in before the host is shown, because the format
// becomes a window style at creation. The mask covers the long date and time bits;
// DTS_SHORTDATEFORMAT is 0, so a short date shows as neither bit being set. The gallery test takes
// its pickers from a layout by name instead of making them itself.
constexpr DWORD kFormatBits = DTS_LONGDATEFORMAT | DTS_TIMEFORMAT;

TEST(VxlDateTime, ChoosesTheFormatByItsProperties)
{
    // A null string leaves that property untouched, so its default takes part in the choice.
    struct Case {
        const char* longDate;
        const char* shortDate;
        const char* time;
        DWORD format;
    };
    // Long date wins over time when both are on. With neither on the result is a short date, even
    // when ShortDate itself is "0".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, DTS_SHORTDATEFORMAT},   // the defaults
        {"0", "0", "0", DTS_SHORTDATEFORMAT},
        {nullptr, "0", nullptr, DTS_SHORTDATEFORMAT},
        {"1", nullptr, nullptr, DTS_LONGDATEFORMAT},
        {nullptr, nullptr, "1", DTS_TIMEFORMAT},
        {"1", nullptr, "1", DTS_LONGDATEFORMAT},
    };
    for (const Case& c : cases) {
        IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlDateTime");
        auto* picker = dynamic_cast<CVxlDateTime*>(made);
        ASSERT_NE(picker, nullptr);
        if (c.longDate) picker->GetPropertyMap().Find("LongDate")->SetFromString(c.longDate);
        if (c.shortDate) picker->GetPropertyMap().Find("ShortDate")->SetFromString(c.shortDate);
        if (c.time) picker->GetPropertyMap().Find("Time")->SetFromString(c.time);
        ControlHost host(300, 100);
        host.Add(picker);
        host.Show();
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(picker->GetHwnd(), GWL_STYLE));
        EXPECT_EQ(style & kFormatBits, c.format) << (c.longDate ? c.longDate : "-") << (c.time ? c.time : "-");
        EXPECT_NE(style & WS_TABSTOP, 0u);
        EXPECT_NE(GetWindowLongPtrW(picker->GetHwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        // Fixed once the window exists.
        picker->m_longDate.Assign(!picker->m_longDate.GetValue());
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(picker->GetHwnd(), GWL_STYLE)) & kFormatBits, c.format);
    }
}

TEST(VxlDateTime, SitsCentredInItsRowAndTakesTheUsersInput)
{
    ControlHost host(400, 260, true);
    auto* picker = host.Add(new CVxlDateTime);
    auto* tall = host.Add(new CVxlListBox, 1);
    host.Show();
    HWND hwnd = picker->GetHwnd();
    wchar_t className[64]{};
    GetClassNameW(hwnd, className, 64);
    EXPECT_STREQ(className, L"VxlDateTime");
    const RECT place = PlacementOf(hwnd);
    const RECT beside = PlacementOf(tall->GetHwnd());
    EXPECT_EQ(place.right - place.left, 120);
    EXPECT_EQ(place.bottom - place.top, 20);
    // Halving whole pixels can drop a half on either side, hence the tolerance of 1.
    EXPECT_NEAR((place.top + place.bottom) / 2, (beside.top + beside.bottom) / 2, 1);

    // The third value is the day of the week and the fourth the day of the month, so this is 14
    // March 2026.
    SYSTEMTIME day{2026, 3, 0, 14, 0, 0, 0, 0};
    ASSERT_TRUE(picker->SetSystemTime(GDT_VALID, &day));
    SYSTEMTIME read{};
    EXPECT_EQ(picker->GetSystemTime(&read), DWORD(GDT_VALID));
    EXPECT_EQ(read.wYear, 2026);
    EXPECT_EQ(read.wMonth, 3);
    EXPECT_EQ(read.wDay, 14);

    // A click of the user's picks the first field (month or day, by the
    // locale) and Up steps it.
    SetForegroundWindow(host.GetHwnd());
    // Near the left end, and halfway down the field's height of 20.
    ClickAt(hwnd, {12, 10});
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == hwnd; }));
    PressKeys({VK_UP});
    // Real key presses come through the message queue, so the value is polled while messages are
    // pumped. Month 3 becoming 4 or day 14 becoming 15 both count.
    EXPECT_TRUE(PumpUntil([&] {
        picker->GetSystemTime(&read);
        return read.wMonth != 3 || read.wDay != 14 || read.wYear != 2026;
    })) << read.wYear << "-" << read.wMonth << "-" << read.wDay;
}

TEST(VxlDateTime, TheGalleryLayoutMakesEachFormat)
{
    ControlHost host(420, 300);
    CUiFileLoader loader(L"gallery-pickers.ui", &host);
    struct Case {
        const char* name;
        DWORD format;
    };
    host.Show();
    for (const Case& c : {Case{"Date", DTS_SHORTDATEFORMAT}, Case{"Time", DTS_TIMEFORMAT},
                          Case{"LongDate", DTS_LONGDATEFORMAT}}) {
        // The loader finds controls of different kinds by name; a null here means the name is
        // absent or belongs to another kind.
        auto* picker = dynamic_cast<CVxlDateTime*>(loader.FindControl(c.name));
        ASSERT_NE(picker, nullptr) << c.name;
        ASSERT_NE(picker->GetHwnd(), nullptr) << c.name;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(picker->GetHwnd(), GWL_STYLE)) & kFormatBits, c.format)
            << c.name;
    }
}

} // namespace
