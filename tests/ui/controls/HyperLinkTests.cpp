// The link as a real window: made by name and from the gallery's layout, its
// preferred size, the click event with the link text and the visited state
// it may set, keys that follow it, its colours on screen, and the browser's
// link colours read from the registry.

#include <gtest/gtest.h>

#include <string>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "platform/RegKey.h"
#include "ui/controls/VxlHyperLink.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"

namespace {

// Stands in for an application's click handler. It records what the event passes and returns a
// settable answer, which decides whether the link turns visited. The -1 in third cannot be
// mistaken for the 0 the event is expected to pass.
struct LinkLog {
    int calls = 0;
    INT_PTR sender = 0;
    std::wstring link;
    INT_PTR third = -1;
    int answer = 0;
    int OnClick(INT_PTR a, INT_PTR b, INT_PTR c)
    {
        ++calls;
        sender = a;
        // Copied into a string, so the log does not depend on how long the event's text stays
        // valid.
        link = reinterpret_cast<const wchar_t*>(b);
        third = c;
        return answer;
    }
};

// The link rectangle is in the coordinates of the link's window, so the result can go straight to
// ClickAt with that window.
POINT LinkCentre(CVxlHyperLink* link)
{
    const RECT& rect = link->GetLinkCtrl()->GetLinkRect();
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Moves the real mouse far from every test window.
void MouseAway()
{
    INPUT away = MouseAt({1200, 1000});
    SendInput(1, &away, sizeof(INPUT));
}

// Counts exact matches only: the blended edge pixels of smoothed text are left out, so callers ask
// for a minimum and not for a full count.
int CountColour(HWND hwnd, COLORREF colour)
{
    ScreenPixels pixels(hwnd);
    return pixels.Width() * pixels.Height() - pixels.CountOtherThan(colour);
}

TEST(VxlHyperLink, PrefersAtLeastItsTextOr50By13WithoutAWindow)
{
    IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlHyperLink");
    auto* link = dynamic_cast<CVxlHyperLink*>(made);
    ASSERT_NE(link, nullptr);
    SIZE size{};
    link->CalcDefaultSize();
    link->GetDefaultSize(&size);
    EXPECT_EQ(size.cx, 50);
    EXPECT_EQ(size.cy, 13);
    // The set width replaces the 50, while the height keeps its fallback of 13.
    link->m_defaultCX.SetFromInt(80);
    link->CalcDefaultSize();
    link->GetDefaultSize(&size);
    EXPECT_EQ(size.cx, 80);
    EXPECT_EQ(size.cy, 13);
    made->Delete();

    ControlHost host(400, 100);
    auto* shown = host.Add(new CVxlHyperLink);
    shown->SetLabel(L"A rather long link text");
    host.Show();
    const SIZE text = ScreenTextExtent(L"A rather long link text");
    shown->CalcDefaultSize();
    shown->GetDefaultSize(&size);
    // Once there is a window the size is the text's extent exactly, with no padding added.
    EXPECT_EQ(size.cx, text.cx);
    EXPECT_EQ(size.cy, text.cy);
}

TEST(VxlHyperLink, FollowsOnAClickOrAKeyAndTurnsVisitedWhenAHandlerSaysSo)
{
    ControlHost host(420, 300, true);
    CUiFileLoader loader(L"gallery-pickers.ui", &host);
    auto* link = dynamic_cast<CVxlHyperLink*>(loader.FindControl("Link"));
    ASSERT_NE(link, nullptr);
    // Three distinct colours let a pixel count tell the states apart. The link colour is 250 and
    // not 255 because pure blue counts as the default and could be replaced by the user's browser
    // colour.
    link->m_linkColor = RGB(0, 0, 250);
    link->m_visitedLinkColor = RGB(120, 0, 120);
    link->m_hotLinkColor = RGB(0, 150, 250);
    host.Show();
    HWND hwnd = link->GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    wchar_t className[64]{};
    GetClassNameW(hwnd, className, 64);
    EXPECT_STREQ(className, L"VxlHyperLink");
    EXPECT_EQ(link->GetLinkCtrl()->GetHyperLink(), L"notes.html");
    EXPECT_EQ(link->GetLinkCtrl()->GetLabel(), L"Release notes");
    SetForegroundWindow(host.GetHwnd());
    // A pointer that happened to rest on the link would make it hot and hide the normal colour.
    MouseAway();
    PumpMessages();
    // Paints at once, since the next line reads pixels from the screen and not from the control.
    UpdateWindow(hwnd);
    EXPECT_GT(CountColour(hwnd, RGB(0, 0, 250)), 10);

    // No handler: nothing happens.
    ClickAt(hwnd, LinkCentre(link));
    // Something that should not happen cannot be waited for, so a full second of messages is let
    // through before checking.
    PumpFor(1000);
    EXPECT_FALSE(link->GetLinkCtrl()->IsVisited());

    LinkLog log;
    link->ClickEvent.SetHandler(MakeEventHandler(&log, &LinkLog::OnClick));
    ClickAt(hwnd, LinkCentre(link));
    ASSERT_TRUE(PumpUntil([&] { return log.calls == 1; }));
    // The event passes the control's address as sender, then the link target and not the label,
    // then 0.
    EXPECT_EQ(log.sender, reinterpret_cast<INT_PTR>(link));
    EXPECT_EQ(log.link, L"notes.html");
    EXPECT_EQ(log.third, 0);
    EXPECT_FALSE(link->GetLinkCtrl()->IsVisited());   // answered 0
    // Hot while the mouse is over the link.
    EXPECT_TRUE(link->GetLinkCtrl()->IsHot());
    // ClickAt left the pointer on the link, so this paint shows the hot colour.
    UpdateWindow(hwnd);
    EXPECT_GT(CountColour(hwnd, RGB(0, 150, 250)), 10);
    MouseAway();
    // Leaving is noticed through messages, so the state is polled and not read straight after the
    // move.
    EXPECT_TRUE(PumpUntil([&] { return !link->GetLinkCtrl()->IsHot(); }));

    // Keys on the focused link follow it too.
    log.answer = 1;
    link->SetFocus();
    // Keystrokes go to whichever window has the focus, so sending them earlier could lose them to
    // another one.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == hwnd; }));
    for (WORD key : {VK_RETURN, VK_SPACE}) {
        // Read afresh for each key, so the call made by Enter cannot satisfy the wait for Space.
        const int before = log.calls;
        PressKeys({key});
        EXPECT_TRUE(PumpUntil([&] { return log.calls == before + 1; })) << key;
    }
    EXPECT_TRUE(link->GetLinkCtrl()->IsVisited());
    UpdateWindow(hwnd);
    EXPECT_GT(CountColour(hwnd, RGB(120, 0, 120)), 10);
    // No pixel of the unvisited colour may remain, which shows that the whole text was redrawn.
    EXPECT_EQ(CountColour(hwnd, RGB(0, 0, 250)), 0);

    // A click outside the text follows nothing.
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT& text = link->GetLinkCtrl()->GetLinkRect();
    // Runs only if the control is clearly wider than its text. With text ending at 90 and a client
    // width of 100 the click lands at 98; with a width of 93 there is no room and the step is left
    // out.
    if (client.right > text.right + 4) {
        const int before = log.calls;
        ClickAt(hwnd, {client.right - 2, (text.top + text.bottom) / 2});
        PumpFor(1000);
        EXPECT_EQ(log.calls, before);
    }
}

class BrowserColours {
public:
    BrowserColours() { m_key.Create(HKEY_CURRENT_USER, kPath); }
    ~BrowserColours() { RegDeleteKeyW(HKEY_CURRENT_USER, kPath); }
    // Both values are removed first, so nothing carries over from the previous case. A null
    // argument leaves that value absent.
    void Set(const wchar_t* link, const wchar_t* visited)
    {
        RegDeleteValueW(m_key, L"Anchor Color");
        RegDeleteValueW(m_key, L"Anchor Color Visited");
        if (link) m_key.SetString(L"Anchor Color", link);
        if (visited) m_key.SetString(L"Anchor Color Visited", visited);
    }

private:
    static constexpr const wchar_t* kPath = L"Software\\Microsoft\\Internet Explorer\\Settings";
    platform::RegKey m_key;
};

TEST(VxlHyperLink, TakesTheBrowsersLinkColoursWhenValid)
{
    // The colours expected when the registry gives no usable value. Each of the two falls back on
    // its own, so a good link colour can go with the default purple.
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF purple = RGB(128, 0, 128);
    struct Case {
        const wchar_t* link;
        const wchar_t* visited;
        const char* layoutLink;   // "LinkColor" set as a layout would, or none
        COLORREF expectLink;
        COLORREF expectVisited;
    };
    // A value needs three comma-separated parts. Each part is read up to its first non-digit and
    // cut to its low byte: 300 - 256 = 44, "x" gives 0, "7y" gives 7 and 999 - 3 * 256 = 231.
    const Case cases[] = {
        {L"255,0,0", L"0,128,0", nullptr, RGB(255, 0, 0), RGB(0, 128, 0)},
        {L"1,2", L"1,2,", nullptr, blue, purple},                       // two numbers; nothing after the comma
        {L"10,20,30,40", nullptr, nullptr, RGB(10, 20, 30), purple},    // the first three
        {L"300,x,7y", nullptr, nullptr, RGB(44, 0, 7), purple},         // low bytes; no digits give 0
        {L"100,100,999", nullptr, nullptr, RGB(100, 100, 231), purple},
        {L"0100,0200,0255", nullptr, nullptr, blue, purple},            // longer than the value may be
        {nullptr, nullptr, nullptr, blue, purple},
        {L"255,0,0", nullptr, "0,0,255", RGB(255, 0, 0), purple},       // explicit blue counts as the default
        {L"255,0,0", nullptr, "1,1,1", RGB(1, 1, 1), purple},
    };
    BrowserColours browser;
    for (const Case& c : cases) {
        // Written before the control is made and shown, because the colours are expected to be in
        // place once Show returns. A new control per case starts again from the defaults.
        browser.Set(c.link, c.visited);
        ControlHost host(200, 60);
        auto* link = host.Add(new CVxlHyperLink);
        // Goes through the property map with text, the route a layout takes. Without a text the
        // property stays untouched.
        if (c.layoutLink) link->GetPropertyMap().Find("LinkColor")->SetFromString(c.layoutLink);
        host.Show();
        const std::wstring name = c.link ? c.link : L"(none)";
        EXPECT_EQ(link->m_linkColor.GetValue(), c.expectLink) << std::string(name.begin(), name.end());
        EXPECT_EQ(link->m_visitedLinkColor.GetValue(), c.expectVisited) << std::string(name.begin(), name.end());
    }
}

} // namespace
