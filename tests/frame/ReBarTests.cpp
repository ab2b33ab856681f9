/*
 * Checks the rebar from two sides: what its IVxlReBarBand objects report, and what the Win32 rebar
 * control answers to RB_ messages. FindBand appends a band when no name matches, and that band
 * stays hidden until SetChild gives it a child, whose window is created under the bar and
 * measured. ReBarFixture creates the host window first, because the bar needs it as parent. Band
 * indexes follow the order in which names are first looked up, so moving a FindBand call changes
 * the numbers that later checks rely on.
 */
#include <gtest/gtest.h>

#include "FrameTestWindows.h"
#include "frame/rebar/VxlReBar.h"
#include "frame/rebar/VxlReBarBand.h"
#include "ui/controls/ActionHandler.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

// Counts how often a band asks for its preferred size.
class CountingChild : public SizedChild {
public:
    using SizedChild::SizedChild;
    // Counts first and then measures as usual, so the band still gets a real size while a test can
    // tell whether the child was measured again.
    void CalcDefaultSize() override
    {
        ++sizings;
        SizedChild::CalcDefaultSize();
    }
    int sizings = 0;
};

// The actions of the tool bar under test, with nothing above them.
class LoneActionHandler : public CActionHandler {
public:
    IActionHandler* GetParentHandler() override { return nullptr; }
    HWND GetAcceleratorWindow() override { return nullptr; }
};

// The host is declared before the bar, so the bar is destroyed first, while its parent object
// still exists.
struct ReBarFixture {
    ReBarFixture() : host(600, 200)
    {
        host.Create();
        bar.SetParent(&host);
        bar.Create();
    }

    // Reads a band's state from the control itself. Only the fields named in fMask are filled in
    // and the rest stay zero, so a check on another field needs its RBBIM_ flag added here.
    REBARBANDINFOW Info(int index)
    {
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        ::SendMessageW(bar.m_hWnd, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
        return info;
    }
    // Takes the control's band index, which equals the lookup order in these tests.
    bool Hidden(int index) { return (Info(index).fStyle & RBBS_HIDDEN) != 0; }
    int ControlBands() { return static_cast<int>(::SendMessageW(bar.m_hWnd, RB_GETBANDCOUNT, 0, 0)); }
    int Rows() { return static_cast<int>(::SendMessageW(bar.m_hWnd, RB_GETROWCOUNT, 0, 0)); }

    FrameHost host;
    CVxlReBar bar;
};

} // namespace

TEST(VxlReBar, BandsAreFoundByNameWithoutRegardToCase)
{
    ReBarFixture fixture;
    ASSERT_NE(fixture.bar.m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(fixture.bar.m_hWnd), 0xE800);
    const char* names[] = {"menu", "clogo", "logo", "project"};
    for (int i = 0; i < 4; ++i) {
        // The first lookup of a name appends a band, so the loop counter is also the expected
        // index.
        IVxlReBarBand* band = fixture.bar.FindBand(names[i]);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->GetIndex(), i);
        EXPECT_STREQ(band->GetName(), names[i]);
        EXPECT_EQ(band->GetReBar(), &fixture.bar);
        EXPECT_EQ(band->GetChild(), nullptr);
        EXPECT_TRUE(fixture.Hidden(i));
    }
    // A lookup in another case must return the existing band. The count of 4 checked below would
    // be higher if either spelling had added one.
    EXPECT_EQ(fixture.bar.FindBand("MENU"), fixture.bar.FindBand("menu"));
    EXPECT_EQ(fixture.bar.FindBand("Project")->GetIndex(), 3);
    EXPECT_EQ(fixture.bar.GetBandCount(), 4);
    EXPECT_EQ(fixture.ControlBands(), 4);

    // An unknown name is no error: it adds a hidden band at the next free index, here 4.
    IVxlReBarBand* added = fixture.bar.FindBand("delvarer.tools");
    EXPECT_EQ(added->GetIndex(), 4);
    EXPECT_EQ(fixture.bar.GetBandCount(), 5);
    EXPECT_EQ(fixture.ControlBands(), 5);
    EXPECT_TRUE(fixture.Hidden(4));
}

TEST(VxlReBar, BandTakesItsChildsPreferredSizeNoLowerThanAMenuLine)
{
    const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
    struct Case {
        int cx, cy;
        UINT expectCx, expectCy;
    };
    // Width passes through unchanged, while height is raised to the system's menu line: 50 x 1
    // becomes 50 x menuHeight, and a height of 0 is raised the same way.
    const Case cases[] = {
        {200, 40, 200, 40},
        {50, 1, 50, static_cast<UINT>(menuHeight)},
        {120, 0, 120, static_cast<UINT>(menuHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        // A new bar for each case makes "clogo" the first band every time, which is why Info(0)
        // below describes it.
        ReBarFixture fixture;
        SizedChild child(c.cx, c.cy);
        IVxlReBarBand* band = fixture.bar.FindBand("clogo");
        band->SetChild(&child);
        // Nothing here creates the child directly; SetChild did it, with the bar as parent.
        ASSERT_NE(child.m_hWnd, nullptr);
        EXPECT_EQ(::GetParent(child.m_hWnd), fixture.bar.m_hWnd);
        const REBARBANDINFOW info = fixture.Info(0);
        EXPECT_EQ(info.hwndChild, child.m_hWnd);
        EXPECT_EQ(info.cxMinChild, c.expectCx);
        EXPECT_EQ(info.cyMinChild, c.expectCy);
        // The ideal width matters because a band with RBBS_USECHEVRON shows its chevron once it is
        // narrower than cxIdeal.
        EXPECT_EQ(info.cx, c.expectCx);
        EXPECT_EQ(info.cxIdeal, c.expectCx);
        // RBBS_HIDDEN is in the mask but not in the expected value, so this also proves that
        // setting a child revealed the band.
        EXPECT_EQ(info.fStyle & (RBBS_NOGRIPPER | RBBS_USECHEVRON | RBBS_HIDDEN),
                  static_cast<UINT>(RBBS_NOGRIPPER | RBBS_USECHEVRON));
        // The child is declared after the fixture and so is destroyed before the bar; it is taken
        // out of the band first.
        band->SetChild(nullptr);
    }
}

TEST(VxlReBar, ClearingTheChildHidesTheBandAndAChildShowsItAgain)
{
    ReBarFixture fixture;
    CountingChild first(100, 24);
    // Looked up first only to occupy index 0, which puts "logo" at index 1.
    IVxlReBarBand* menu = fixture.bar.FindBand("menu");
    IVxlReBarBand* logo = fixture.bar.FindBand("logo");
    logo->SetChild(&first);
    // Setting the same child again must do nothing: a second measurement would bring the counter
    // to 2.
    logo->SetChild(&first);
    EXPECT_EQ(first.sizings, 1);
    EXPECT_FALSE(fixture.Hidden(1));
    EXPECT_TRUE(fixture.Hidden(0));

    logo->SetChild(nullptr);
    EXPECT_TRUE(fixture.Hidden(1));
    EXPECT_NE(first.m_hWnd, nullptr);   // neither destroyed nor moved
    EXPECT_EQ(::GetParent(first.m_hWnd), fixture.bar.m_hWnd);

    SizedChild second(80, 24);
    // The emptied band is reused in place: it keeps index 1 and becomes visible with the new
    // child.
    logo->SetChild(&second);
    EXPECT_EQ(logo->GetIndex(), 1);
    EXPECT_FALSE(fixture.Hidden(1));
    EXPECT_EQ(fixture.Info(1).hwndChild, second.m_hWnd);
    EXPECT_EQ(menu->GetChild(), nullptr);
}

TEST(VxlReBar, ABreakStartsANewRowAndThePreferredHeightCoversBothRows)
{
    ReBarFixture fixture;
    SizedChild a(150, 24);
    SizedChild b(150, 24);
    IVxlReBarBand* first = fixture.bar.FindBand("menu");
    IVxlReBarBand* second = fixture.bar.FindBand("project");
    first->SetChild(&a);
    second->SetChild(&b);
    // Two bands of 150 fit side by side in the 600 wide host, so any second row later on comes
    // from the break alone.
    EXPECT_EQ(fixture.Rows(), 1);

    second->SetBreak(true);
    EXPECT_TRUE(second->GetBreak());
    // "project" was the second name looked up, hence index 1.
    EXPECT_TRUE(fixture.Info(1).fStyle & RBBS_BREAK);
    EXPECT_EQ(fixture.Rows(), 2);
    RECT top{}, bottom{};
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&top));
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&bottom));
    // A new row means the second band starts at or below the bottom of the first and returns to
    // the same left edge.
    EXPECT_GE(bottom.top, top.bottom);
    EXPECT_EQ(bottom.left, top.left);

    // The size is measured again after the break, so that the value read next covers two rows
    // instead of one.
    fixture.bar.CalcDefaultSize();
    SIZE preferred{};
    fixture.bar.GetDefaultSize(&preferred);
    const LONG barHeight = static_cast<LONG>(::SendMessageW(fixture.bar.m_hWnd, RB_GETBARHEIGHT, 0, 0));
    EXPECT_EQ(preferred.cy, barHeight);
    // Each row must hold a child 24 high, so the total is at least 48; borders may add to it.
    EXPECT_GE(preferred.cy, 2 * 24);

    second->SetBreak(false);
    EXPECT_EQ(fixture.Rows(), 1);
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&top));
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&bottom));
    // Without the break the second band is back beside the first: same top, and starting no
    // further left than the first one's right edge.
    EXPECT_EQ(bottom.top, top.top);
    EXPECT_GE(bottom.left, top.right);
}

TEST(VxlReBar, BandsFoundBeforeTheWindowExistGetTheirPlacesOnCreation)
{
    FrameHost host(600, 200);
    host.Create();
    CVxlReBar bar;
    bar.SetParent(&host);
    SizedChild child(90, 24);
    IVxlReBarBand* early = bar.FindBand("menu");
    bar.FindBand("logo");
    // The bar has no window yet to act as parent, so the child is only remembered and its own
    // window waits for Create.
    early->SetChild(&child);
    EXPECT_EQ(child.m_hWnd, nullptr);
    bar.Create();
    ASSERT_NE(bar.m_hWnd, nullptr);
    EXPECT_EQ(::SendMessageW(bar.m_hWnd, RB_GETBANDCOUNT, 0, 0), 2);
    // Asked for by hand, because ReBarFixture creates its bar at once and could not show the state
    // before creation.
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD | RBBIM_STYLE;
    ::SendMessageW(bar.m_hWnd, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.hwndChild, child.m_hWnd);
    EXPECT_FALSE(info.fStyle & RBBS_HIDDEN);
    ::SendMessageW(bar.m_hWnd, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(info.fStyle & RBBS_HIDDEN);
}

// A real tool bar in a band: its tool tip's text request reaches the rebar
// (the tool bar's parent), which hands it to the tool bar the tip belongs
// to; the answer is the button's tool-tip text.
TEST(VxlReBar, AToolBarInABandShowsItsButtonsToolTips)
{
    ReBarFixture fixture;
    LoneActionHandler handler;
    // Command 1 ties the test together: the button is made from this action, the notification
    // carries 1 as its id, and FindButton(1) fetches the expected text.
    CVxlAction* open = handler.GetActions()->AddAction(1, -1, 0);
    open->SetLabel(L"Open\nOpens it");
    auto* tools = new CVxlToolBar;
    tools->AddButton(std::make_unique<CVxlToolBarButton>(open, false, false));
    tools->SetActionHandler(&handler);
    fixture.bar.FindBand("tools")->SetChild(tools);
    ASSERT_NE(tools->m_hWnd, nullptr);
    ASSERT_EQ(::GetParent(tools->m_hWnd), fixture.bar.m_hWnd);
    HWND tip = tools->GetToolTips();
    ASSERT_NE(tip, nullptr);

    // Imitates the request a tool tip control sends. The window in the header is what identifies
    // the tool bar, since the message itself goes to the rebar.
    NMTTDISPINFOW request{};
    request.hdr = NMHDR{tip, 1, static_cast<UINT>(TTN_GETDISPINFOW)};
    ::SendMessageW(fixture.bar.m_hWnd, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(request.lpszText, nullptr) << "the rebar did not find the tool bar of the tip";
    EXPECT_EQ(std::wstring(request.lpszText), std::wstring(tools->FindButton(1)->GetToolTip()));

    // A tip that belongs to no tool bar gets no text.
    HWND stray = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, fixture.host.m_hWnd, nullptr, nullptr, nullptr);
    // Starts with a null text pointer, so finding it null afterwards shows that the rebar wrote no
    // answer.
    NMTTDISPINFOW unknown{};
    unknown.hdr = NMHDR{stray, 1, static_cast<UINT>(TTN_GETDISPINFOW)};
    EXPECT_EQ(::SendMessageW(fixture.bar.m_hWnd, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&unknown)), 0);
    EXPECT_EQ(unknown.lpszText, nullptr);
    ::DestroyWindow(stray);
}

TEST(VxlReBar, MaximiseAndMinimiseMoveTheBandEdge)
{
    ReBarFixture fixture;
    SizedChild a(100, 24);
    SizedChild b(100, 24);
    fixture.bar.FindBand("menu")->SetChild(&a);
    IVxlReBarBand* second = fixture.bar.FindBand("logo");
    second->SetChild(&b);
    RECT before{}, after{};
    // Widening the second band first squeezes the first one, so that maximising the first
    // afterwards has a visible distance to move its edge.
    second->Maximize();
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&before));
    fixture.bar.FindBand("menu")->Maximize();
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&after));
    EXPECT_GT(after.right, before.right);
    fixture.bar.FindBand("menu")->Minimize();
    ::SendMessageW(fixture.bar.m_hWnd, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&after));
    // A first band that was still maximised would leave the second just its 100 and end near 600 -
    // 100 = 500; minimised, it must end before that.
    EXPECT_LT(after.right, 600 - 100);
}
