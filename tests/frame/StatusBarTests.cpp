/*
 * Checks how the status bar divides its width among named panes and passes text, icons and drawing
 * to the matching part of the Win32 control. FindPane makes a pane on first use, but the pane has
 * index -1 and no part until a changed width or stretch triggers a layout. The tests set panes
 * through IVxlStatusBarPane and read the result back with SB_ messages, so both views must agree.
 * Pane order is creation order, which makes the order of FindPane calls significant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestWindows.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "frame/statusbar/VxlStatusBarPane.h"

namespace {

// The width is a fixed share in pixels; the stretch is the pane's weight when the remaining space
// is divided.
struct HostPane {
    const char* name;
    int width;
    int stretch;
};

// The host's panes, left to right.
constexpr HostPane kHostPanes[] = {{"info", 1, 5}, {"file", 30, 2}, {"cursor", 80, 5}, {"data", 10, 1}, {"ctrl", 90, 1}};

struct StatusBarFixture {
    explicit StatusBarFixture(int width, bool sizeGrip = true) : host(width, 100)
    {
        host.Create();
        // Has to be set before Create, because the grip is a window style that the control
        // receives when it is made.
        bar.m_sizeGrip = sizeGrip;
        bar.SetParent(&host);
        bar.Create();
    }

    // Makes the panes in table order, which fixes their indexes as 0 to 4. "info" already has the
    // default width 1, so its first layout comes from SetStretch.
    void AddHostPanes()
    {
        for (const HostPane& pane : kHostPanes) {
            IVxlStatusBarPane* made = bar.FindPane(pane.name);
            made->SetWidth(pane.width);
            made->SetStretch(pane.stretch);
        }
    }

    // Returns the right edge of each part as the control holds it; -1 stands for the end of the
    // bar. The array of 32 is ample, as at most 16 panes are laid out.
    std::vector<int> Parts()
    {
        int edges[32]{};
        const int count = static_cast<int>(::SendMessageW(bar.m_hWnd, SB_GETPARTS, 32, reinterpret_cast<LPARAM>(edges)));
        return std::vector<int>(edges, edges + count);
    }

    FrameHost host;
    CVxlStatusBar bar;
};

// Records the part numbers it is asked to draw, which lets a test show both that a call came and
// that none followed.
struct Drawer : IVxlPaneDrawer {
    bool answer = true;
    std::vector<UINT> parts;
    bool Draw(const DRAWITEMSTRUCT* item) override
    {
        parts.push_back(item->itemID);
        return answer;
    }
};

std::wstring PartText(HWND bar, int part)
{
    // SB_GETTEXTW takes no buffer length, so texts used in these tests must stay below 64
    // characters.
    wchar_t text[64]{};
    ::SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace

// Right edges worked by hand: each pane gets width + stretch x (W - 211) / 14,
// truncated towards zero and never less than nothing; the last part reaches
// the end (-1).
TEST(VxlStatusBar, PaneEdgesFollowWidthsAndStretchWeights)
{
    struct Case {
        int width;
        std::vector<int> edges;
    };
    // The widths add up to 211 and the weights to 14. At 600, 389 is left: "info" gets 1 + 5 x 389
    // / 14 = 1 + 138 = 139, and "file" 30 + 55 = 85, ending at 224. At 150, -61 is left: "info"
    // would be 1 - 21 = -20 and becomes 0, while "file" gets 30 - 8 = 22.
    const Case cases[] = {
        {600, {139, 224, 442, 479, -1}},
        {150, {0, 22, 81, 87, -1}},
        {211, {1, 31, 111, 121, -1}},
        {400, {68, 125, 272, 295, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        StatusBarFixture fixture(c.width);
        ASSERT_NE(fixture.bar.m_hWnd, nullptr);
        RECT client{};
        ::GetClientRect(fixture.bar.m_hWnd, &client);
        // The expected edges hold only for exactly this client width, so a mismatch stops the case
        // here.
        ASSERT_EQ(client.right, c.width);
        fixture.AddHostPanes();
        EXPECT_EQ(fixture.Parts(), c.edges);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(fixture.bar.FindPane(kHostPanes[i].name)->GetIndex(), i);
    }
}

TEST(VxlStatusBar, ResizingTheHostLaysThePanesOutAgain)
{
    // Starts where "info" is squeezed to nothing, so reaching the edges for 600 shows that the
    // panes kept their set widths and not the squeezed ones.
    StatusBarFixture fixture(150);
    fixture.AddHostPanes();
    fixture.host.Resize(600, 100);
    ::SendMessageW(fixture.bar.m_hWnd, WM_SIZE, 0, 0);
    EXPECT_EQ(fixture.Parts(), (std::vector<int>{139, 224, 442, 479, -1}));
}

TEST(VxlStatusBar, PanesAreFoundByExactName)
{
    CVxlStatusBar unborn;
    // A bar without a window makes no panes, unlike the rebar, which accepts bands early.
    EXPECT_EQ(unborn.FindPane("info"), nullptr);
    EXPECT_EQ(unborn.GetPaneCount(), 0);

    StatusBarFixture fixture(600);
    IVxlStatusBarPane* info = fixture.bar.FindPane("info");
    ASSERT_NE(info, nullptr);
    // A new pane has width 1 and stretch 1 but no place yet, which index -1 expresses.
    EXPECT_EQ(info->GetIndex(), -1);
    EXPECT_EQ(info->GetWidth(), 1);
    EXPECT_EQ(info->GetStretch(), 1);
    EXPECT_STREQ(info->GetName(), "info");
    EXPECT_EQ(info->GetStatusBar(), &fixture.bar);
    EXPECT_EQ(fixture.bar.FindPane("info"), info);
    // Pane names are case-sensitive, so this makes a second pane where the rebar would have found
    // the first.
    IVxlStatusBarPane* other = fixture.bar.FindPane("Info");
    EXPECT_NE(other, info);
    EXPECT_EQ(fixture.bar.GetPaneCount(), 2);
    // Making panes lays nothing out.
    EXPECT_EQ(fixture.Parts().size(), 1u);
}

TEST(VxlStatusBar, AnUnchangedWidthDoesNotLayTheBarOut)
{
    StatusBarFixture fixture(600);
    IVxlStatusBarPane* pane = fixture.bar.FindPane("info");
    // Both values equal the defaults, so neither call may trigger a layout; the index stays -1
    // until the width really changes to 50.
    pane->SetWidth(1);
    pane->SetStretch(1);
    EXPECT_EQ(pane->GetIndex(), -1);
    pane->SetWidth(50);
    EXPECT_EQ(pane->GetIndex(), 0);
    // The only pane is also the last one, so its edge is -1 whatever its width.
    EXPECT_EQ(fixture.Parts(), std::vector<int>{-1});
}

TEST(VxlStatusBar, TextAndIconsGoToThePanesPart)
{
    StatusBarFixture fixture(600);
    fixture.AddHostPanes();
    IVxlStatusBarPane* file = fixture.bar.FindPane("file");
    file->SetText(L"lap 3.ld");
    EXPECT_EQ(PartText(fixture.bar.m_hWnd, 1), L"lap 3.ld");
    // GetText answers 0 even after SetText, so the text has to be checked in the control.
    EXPECT_EQ(file->GetText(), 0);
    HICON icon = ::LoadIconW(nullptr, IDI_INFORMATION);
    file->SetIcon(icon);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(fixture.bar.m_hWnd, SB_GETICON, 1, 0)), icon);
    file->SetTipText(L"the open log");   // the bar has no tool tips of its own: accepted, not shown

    // A pane not laid out yet has no part to write to.
    IVxlStatusBarPane* late = fixture.bar.FindPane("late");
    late->SetText(L"nowhere");
    late->Refresh();
    // Part 4 belongs to "ctrl", the last pane laid out, and must not receive the text of a pane
    // without a part.
    EXPECT_EQ(PartText(fixture.bar.m_hWnd, 4), L"");
}

TEST(VxlStatusBar, ADrawerTakesThePartAndGivesItBackEmpty)
{
    StatusBarFixture fixture(600);
    fixture.AddHostPanes();
    IVxlStatusBarPane* cursor = fixture.bar.FindPane("cursor");
    cursor->SetText(L"12.5 s");
    Drawer drawer;
    cursor->SetDrawData(&drawer);
    EXPECT_EQ(cursor->GetDrawData(), &drawer);
    // The high word of this result holds the part's drawing flags, the low word the text length.
    const LRESULT kind = ::SendMessageW(fixture.bar.m_hWnd, SB_GETTEXTLENGTHW, 2, 0);
    EXPECT_EQ(HIWORD(kind) & SBT_OWNERDRAW, SBT_OWNERDRAW);

    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.itemID = 2;
    // Windows sends WM_DRAWITEM to the parent of the bar. The bar handles it in reflected form,
    // offset by kReflectedBase, and the test sends that form directly.
    const UINT reflectedDrawItem = platform::kReflectedBase + WM_DRAWITEM;
    EXPECT_EQ(::SendMessageW(fixture.bar.m_hWnd, reflectedDrawItem, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(drawer.parts, std::vector<UINT>{2});
    // A part without a drawer, or beyond the panes, is left to the default.
    item.itemID = 1;
    ::SendMessageW(fixture.bar.m_hWnd, reflectedDrawItem, 0, reinterpret_cast<LPARAM>(&item));
    item.itemID = 40;
    ::SendMessageW(fixture.bar.m_hWnd, reflectedDrawItem, 0, reinterpret_cast<LPARAM>(&item));
    // Still one entry: neither part 1, which has no drawer, nor part 40, which does not exist,
    // reached the drawer.
    EXPECT_EQ(drawer.parts, std::vector<UINT>{2});

    cursor->SetDrawData(nullptr);
    // The earlier "12.5 s" does not return when the drawer is removed, so an owner that wants text
    // again must set it anew.
    EXPECT_EQ(PartText(fixture.bar.m_hWnd, 2), L"");
    EXPECT_EQ(HIWORD(::SendMessageW(fixture.bar.m_hWnd, SB_GETTEXTLENGTHW, 2, 0)) & SBT_OWNERDRAW, 0);
}

TEST(VxlStatusBar, SizeGripFollowsItsProperty)
{
    for (bool grip : {true, false}) {
        StatusBarFixture fixture(300, grip);
        const bool hasGrip = (::GetWindowLongW(fixture.bar.m_hWnd, GWL_STYLE) & SBARS_SIZEGRIP) != 0;
        EXPECT_EQ(hasGrip, grip);
        EXPECT_EQ(::GetDlgCtrlID(fixture.bar.m_hWnd), 0xE801);
    }
}

TEST(VxlStatusBar, OnlySixteenPanesAreLaidOut)
{
    StatusBarFixture fixture(600);
    // Each width differs from the default 1, so each call asks for a layout, also for the two
    // panes past the limit.
    for (int i = 0; i < 18; ++i) fixture.bar.FindPane(("pane" + std::to_string(i)).c_str())->SetWidth(10);
    EXPECT_EQ(fixture.Parts().size(), 16u);
    EXPECT_EQ(fixture.bar.FindPane("pane15")->GetIndex(), 15);
    // Panes past the sixteenth still exist and can be found, but keep index -1 and have no part.
    EXPECT_EQ(fixture.bar.FindPane("pane17")->GetIndex(), -1);
}
