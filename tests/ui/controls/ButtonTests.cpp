// Push, image, check and radio buttons as real windows: sizes measured in
// the real font, clicks from the system controls and the keyboard, check
// state and radio groups, the image button's drawing and default-button role.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "ControlHost.h"
#include "TestResources.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/window/VxlPanel.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

const int kEdgeX = GetSystemMetrics(SM_CXEDGE);
const int kEdgeY = GetSystemMetrics(SM_CYEDGE);

SIZE DefaultSizeOf(CVxlWindow& window)
{
    window.CalcDefaultSize();
    SIZE size{};
    window.GetDefaultSize(&size);
    return size;
}

TEST(VxlButton, DefaultSizeBeforeTheWindowExists)
{
    struct Case {
        const wchar_t* label;
        bool icon;
        bool shrink;
        LONG cx, cy;
    };
    const Case cases[] = {
        {L"OK", false, false, std::max(2 * (kEdgeX + 4) + 50, 75), std::max(2 * (kEdgeY + 2) + 13, 23)},
        {L"OK", false, true, 2 * (kEdgeX + 4) + 50, 2 * (kEdgeY + 2) + 13},
        {L"", false, true, 2 * (kEdgeX + 4), 2 * (kEdgeY + 2)},
        {L"OK", true, true, kEdgeX + 4 + 16, kEdgeY + 2 + 16},
        {L"OK", true, false, 75, 23},
    };
    for (const Case& c : cases) {
        CVxlButton button;
        button.SetLabel(c.label);
        if (c.icon) button.m_icon = IDI_TEST_32;
        button.m_shrinkToFitX = c.shrink;
        button.m_shrinkToFitY = c.shrink;
        const SIZE size = DefaultSizeOf(button);
        EXPECT_EQ(size.cx, c.cx) << "label \"" << c.label << "\" icon " << c.icon << " shrink " << c.shrink;
        EXPECT_EQ(size.cy, c.cy) << "label \"" << c.label << "\" icon " << c.icon << " shrink " << c.shrink;
    }
}

TEST(VxlButton, DefaultSizeMeasuredInTheWindowFont)
{
    ControlHost host;
    auto* button = host.Add(new CVxlButton);
    const wchar_t* label = L"Recalculate all channels";
    button->SetLabel(label);
    host.Show();   // the layout measures the label in the window's font
    const SIZE text = ScreenTextExtent(label);
    const SIZE size = DefaultSizeOf(*button);
    EXPECT_EQ(size.cx, std::max<LONG>(2 * (kEdgeX + 4) + text.cx, 75));
    EXPECT_EQ(size.cy, std::max<LONG>(2 * (kEdgeY + 2) + text.cy, 23));
    EXPECT_GT(size.cx, 75);

    // The layout gives the button what it asked for.
    RECT placed{};
    GetWindowRect(button->GetHwnd(), &placed);
    EXPECT_EQ(placed.right - placed.left, size.cx);
}

TEST(VxlButton, ClicksFireTheClickEventThroughReflection)
{
    ControlHost host;
    auto* button = host.Add(new CVxlButton);
    button->m_buttonID = 1234;
    EventProbe probe;
    EXPECT_FALSE(button->HasClickHandlers());
    button->ClickEvent.SetHandler(MakeEventHandler(&probe, &EventProbe::OnEvent));
    EXPECT_TRUE(button->HasClickHandlers());
    host.Show();
    HWND hwnd = button->GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(button->GetId(), 1234);
    EXPECT_EQ(GetDlgCtrlID(hwnd), 1234);

    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.a, reinterpret_cast<INT_PTR>(button));
    EXPECT_EQ(probe.b, 0);

    // The keyboard: Space pressed and released on the button.
    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessageW(hwnd, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001));
    EXPECT_EQ(probe.calls, 2);

    probe.answer = 7;
    EXPECT_EQ(button->Click(3, 4), 7);
    EXPECT_EQ(probe.calls, 3);
    EXPECT_EQ(probe.b, 3);
    EXPECT_EQ(probe.c, 4);

    button->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_EQ(button->Click(3, 4), 0);
    EXPECT_EQ(probe.calls, 3);
}

TEST(VxlButton, DefaultStyleFollowsTheDefaultFlag)
{
    ControlHost host;
    auto* button = host.Add(new CVxlButton);
    button->SetDefault(true);
    host.Show();
    const auto type = [&] { return GetWindowLongPtrW(button->GetHwnd(), GWL_STYLE) & BS_TYPEMASK; };
    EXPECT_EQ(type(), BS_DEFPUSHBUTTON);
    EXPECT_TRUE(button->IsDefault());
    button->SetDefault(false);
    EXPECT_EQ(type(), BS_PUSHBUTTON);
    EXPECT_FALSE(button->IsDefault());
}

TEST(VxlCheckBox, CheckStateBeforeAndAfterTheWindow)
{
    ControlHost host;
    auto* box = host.Add(new CVxlCheckBox);
    box->SetLabel(L"Show laps");
    box->SetCheck(true);
    EventProbe probe;
    bool checkSeen = true;
    struct Reader {
        CVxlCheckBox* box;
        bool* seen;
        int OnClick(INT_PTR, INT_PTR, INT_PTR)
        {
            *seen = box->GetCheck();
            return 0;
        }
    } reader{box, &checkSeen};
    box->ClickEvent.SetHandler(MakeEventHandler(&reader, &Reader::OnClick));
    host.Show();
    HWND hwnd = box->GetHwnd();
    EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);

    // The user's click toggles the mark before the handlers run.
    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_FALSE(checkSeen);
    EXPECT_FALSE(box->GetCheck());
    box->SetCheck(true);
    EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Without a window the cached state is the truth; a new window shows it.
    box->DestroyWindow();
    EXPECT_TRUE(box->GetCheck());
    box->SetCheck(false);
    box->Create();
    EXPECT_EQ(SendMessageW(box->GetHwnd(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST(VxlRadioButton, EachPanelStartsAGroupOfItsOwn)
{
    ControlHost host;
    CVxlPanel* panels[2] = {host.Add(new CVxlPanel, 0, 0), host.Add(new CVxlPanel, 1, 0)};
    CVxlRadioButton* radios[2][3] = {};
    for (int p = 0; p < 2; ++p) {
        for (int r = 0; r < 3; ++r) {
            radios[p][r] = new CVxlRadioButton;
            radios[p][r]->m_y.SetFromInt(r);
            radios[p][r]->SetLabel(r == 0 ? L"Laps" : L"Outings");
            panels[p]->AddChild(radios[p][r]);
        }
    }
    radios[0][0]->SetCheck(true);
    radios[1][0]->SetCheck(true);
    host.Show();
    for (int p = 0; p < 2; ++p) {
        for (int r = 0; r < 3; ++r) {
            const LONG_PTR style = GetWindowLongPtrW(radios[p][r]->GetHwnd(), GWL_STYLE);
            EXPECT_EQ((style & WS_GROUP) != 0, r == 0) << "panel " << p << " radio " << r;
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
        }
    }

    // Clicking a radio button unchecks the others of its own group only.
    SendMessageW(radios[0][2]->GetHwnd(), BM_CLICK, 0, 0);
    EXPECT_FALSE(radios[0][0]->GetCheck());
    EXPECT_TRUE(radios[0][2]->GetCheck());
    EXPECT_TRUE(radios[1][0]->GetCheck());

    // An unchecked radio button does not take the focus.
    EXPECT_EQ(radios[0][1]->SetFocus(), nullptr);
}

TEST(VxlCheckableButtons, DefaultSizeIsTheLabelAndTheMark)
{
    const wchar_t* label = L"Use the lap beacon";
    const SIZE text = ScreenTextExtent(label);
    const SIZE expected{text.cx + 22, std::max<LONG>(text.cy, 17)};

    CVxlCheckBox unshown;
    unshown.SetLabel(label);
    SIZE size = DefaultSizeOf(unshown);
    EXPECT_EQ(size.cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);

    ControlHost host;
    auto* box = host.Add(new CVxlCheckBox);
    auto* radio = host.Add(new CVxlRadioButton, 0, 1);
    box->SetLabel(label);
    radio->SetLabel(label);
    host.Show();
    for (CVxlWindow* button : {static_cast<CVxlWindow*>(box), static_cast<CVxlWindow*>(radio)}) {
        size = DefaultSizeOf(*button);
        EXPECT_EQ(size.cx, expected.cx);
        EXPECT_EQ(size.cy, expected.cy);
    }
}

// The columns from the given one on that hold a pixel clearly darker than
// the picture's last column (the background beside the label).
int InkedColumns(HDC dc, int width, int height, int from)
{
    const auto level = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    int first = -1, last = -1;
    for (int x = from; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (level(GetPixel(dc, x, y)) + 90 < level(GetPixel(dc, width - 1, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// A disabled check box's label drawn into the DC it is given (a parent's
// double buffer, a picture of the window) shows whole: as many columns
// inked as the text takes drawn alone in the font. The last glyph of "min"
// inks past its advance in the dialog font.
TEST(VxlCheckBox, ADisabledLabelPaintedIntoAGivenDCShowsWhole)
{
    const wchar_t* label = L"Less than min";
    ControlHost host;
    auto* box = host.Add(new CVxlCheckBox);
    box->SetLabel(label);
    host.Show();
    const HWND hwnd = box->GetHwnd();
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EnableWindow(hwnd, FALSE);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, label, static_cast<int>(wcslen(label)), &extent);
    // Room for the label in that font, and some beside it.
    SetWindowPos(hwnd, nullptr, 0, 0, extent.cx + 32, extent.cy + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(hwnd, &client);

    // The text alone, black on white, with room beside it.
    const int roomy = client.right + 40;
    HBITMAP aloneBits = CreateCompatibleBitmap(screen, roomy, client.bottom);
    HGDIOBJ oldBits = SelectObject(dc, aloneBits);
    PatBlt(dc, 0, 0, roomy, client.bottom, WHITENESS);
    RECT area{0, 0, roomy, client.bottom};
    DrawTextW(dc, label, -1, &area, DT_SINGLELINE | DT_NOCLIP);
    const int whole = InkedColumns(dc, roomy, client.bottom, 0);
    SelectObject(dc, oldFont);
    ASSERT_GT(whole, 0);

    // The box as it paints itself, its last column the background.
    HBITMAP boxBits = CreateCompatibleBitmap(screen, client.right, client.bottom);
    SelectObject(dc, boxBits);
    const struct {
        const char* name;
        UINT message;
        LPARAM flags;
    } kPaints[] = {{"WM_PRINTCLIENT", WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND}, {"WM_PAINT", WM_PAINT, 0}};
    for (const auto& paint : kPaints) {
        SCOPED_TRACE(paint.name);
        PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
        SendMessageW(hwnd, paint.message, reinterpret_cast<WPARAM>(dc), paint.flags);
        // The box and its gap come first.
        EXPECT_GE(InkedColumns(dc, client.right, client.bottom, 15), whole) << "the label is cut short";
    }
    SelectObject(dc, oldBits);
    DeleteObject(boxBits);
    DeleteObject(aloneBits);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

class BitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = host.Add(new CVxlBitmapButton);
        button->m_buttonID = 77;
        red = button->AddImage(IDB_TEST_SQUARES, RGB(0, 255, 255));
        button->ClickEvent.SetHandler(MakeEventHandler(&probe, &EventProbe::OnEvent));
        host.actsAsDialog = true;
        host.Show();
        hwnd = button->GetHwnd();
    }

    COLORREF FaceAt(int x, int y) { return PrintClient(hwnd)->Pixel(x, y); }

    ControlHost host;
    CVxlBitmapButton* button = nullptr;
    EventProbe probe;
    int red = -1;
    HWND hwnd = nullptr;
};

TEST_F(BitmapButtonTest, ImagesAndDefaultSize)
{
    EXPECT_EQ(red, 0);
    EXPECT_EQ(ImageList_GetImageCount(button->GetImageList()), 2);   // the bitmap holds two images
    EXPECT_EQ(button->AddImage(9999, RGB(0, 255, 255)), -1);
    EXPECT_EQ(ImageList_GetImageCount(button->GetImageList()), 2);
    const SIZE size = DefaultSizeOf(*button);
    EXPECT_EQ(size.cx, std::max(16 + 2 * kEdgeX + 2, 21));
    EXPECT_EQ(size.cy, std::max(16 + 2 * kEdgeY + 2, 21));
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(button->GetId(), 77);
}

// The drawing is checked where the classic and the themed drawing agree:
// the face, the image and whether an edge is drawn at all.
TEST_F(BitmapButtonTest, DrawsTheImageOfTheState)
{
    button->m_hideEdge = true;
    button->SetImages(0, 1);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    // The image is centred; its cyan becomes the button face.
    EXPECT_EQ(FaceAt(cx, cy), RGB(255, 0, 0));
    EXPECT_EQ(FaceAt((client.right - 16) / 2 + 1, (client.bottom - 16) / 2 + 1), GetSysColor(COLOR_BTNFACE));

    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(FaceAt(cx, cy), RGB(0, 0, 255));   // the pushed image
    SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(FaceAt(cx, cy), RGB(255, 0, 0));
}

TEST_F(BitmapButtonTest, HideEdgeRestsFlat)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    RECT client{};
    GetClientRect(hwnd, &client);
    const auto corner = [&] { return FaceAt(client.right - 1, client.bottom - 1); };
    EXPECT_NE(corner(), face);   // the edge
    button->m_hideEdge = true;
    EXPECT_EQ(corner(), face);

    // Hovering shows the edge until the mouse leaves.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_NE(corner(), face);
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(corner(), face);

    // So does the default button.
    button->SetDefault(true);
    EXPECT_NE(corner(), face);
}

TEST_F(BitmapButtonTest, EnterAndSpaceClickOnRelease)
{
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
        const int before = probe.calls;
        SendMessageW(hwnd, WM_KEYDOWN, key, 0);
        SendMessageW(hwnd, WM_KEYDOWN, key, 0x40000000);   // auto-repeat pushes once
        EXPECT_EQ(probe.calls, before);
        SendMessageW(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000000));
        EXPECT_EQ(probe.calls, before + 1) << "key " << key;
        SendMessageW(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000000));
        EXPECT_EQ(probe.calls, before + 1) << "key " << key;
    }
    EXPECT_EQ(probe.a, reinterpret_cast<INT_PTR>(button));

    // The dialog manager hands Enter to the button instead of the dialog.
    MSG enter{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(BitmapButtonTest, FocusMakesItTheDialogsDefaultButton)
{
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    ASSERT_EQ(host.defaultButtons.size(), 1u);
    EXPECT_EQ(host.defaultButtons[0], static_cast<IVxlPushButton*>(button));
    SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    ASSERT_EQ(host.defaultButtons.size(), 2u);
    EXPECT_EQ(host.defaultButtons[1], nullptr);

    // A button outside any dialog just takes the focus.
    host.actsAsDialog = false;
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(host.defaultButtons.size(), 2u);

    // The system's default-button restyling does not reach the image button.
    EXPECT_EQ(SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(BitmapButtonTest, SurvivesItsWindow)
{
    button->DestroyWindow();
    EXPECT_EQ(button->GetHwnd(), nullptr);
    HWND again = button->Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(button->GetHwnd(), again);
    SendMessageW(button->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(button->GetHwnd(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(button->SetToolTipText(L"Zoom in"));
    EXPECT_TRUE(button->SetToolTipText(nullptr));
}

} // namespace
