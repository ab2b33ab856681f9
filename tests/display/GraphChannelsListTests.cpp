// The graphs' owner-drawn channel list in a real window: heading and channel
// rows drawn by their row objects (check box, colour swatch, greyed
// columns), clicks that toggle only on the check box, and clicks below the
// rows that the list never sees.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "../ui/controls/ControlTestWindows.h"
#include "MessagePump.h"
#include "display/pages/GraphChannelsListView.h"
#include "ui/controls/VxlListViewColumn.h"

namespace {

// A row without the page's commands.
template <class Row>
class CommandlessRow : public Row {
public:
    bool CanDo(int) override { return false; }
    bool Edit(HWND) override { return false; }
    bool Add() override { return false; }
    bool Remove() override { return false; }
    bool MoveUp() override { return false; }
    bool MoveDown() override { return false; }
    void Select() override {}
};

// Stands in for a graph's channel. The list asks it for colour and check state while drawing and
// reports a toggle through SetChecked, so a test reads the outcome of a click from the checked
// field.
class TestTraceRow : public CommandlessRow<CGraphChannelsListView::CTraceRow> {
public:
    explicit TestTraceRow(COLORREF color) : color(color) {}
    bool IsChecked() override { return checked; }
    void SetChecked(bool on) override { checked = on; }
    COLORREF GetColor() override { return color; }

    COLORREF color;
    bool checked = false;
};

using TestAxisRow = CommandlessRow<CGraphChannelsListView::CAxisRow>;

struct ChannelList : ::testing::Test {
    TestViewRoot top{400, 300};
    CGraphChannelsListView* list = new CGraphChannelsListView;
    TestAxisRow heading;
    TestTraceRow speed{RGB(220, 0, 0)};
    TestTraceRow rpm{RGB(0, 0, 220)};

    void Create(bool checkBoxes)
    {
        // The styles and columns are set before the window is created by top.Create; items can be
        // inserted only once that window exists.
        list->m_style.Assign(CVxlCustomListView::kReportView);
        list->m_checkBoxes.Assign(checkBoxes);
        list->m_showSelectionAlways.Assign(true);
        list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Channel", CVxlListViewColumn::kFixed, 200));
        list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Delay", CVxlListViewColumn::kFixed, 80));
        top.AddChild(list);
        top.Create();
        ::ShowWindow(top.m_hWnd, SW_SHOWNOACTIVATE);
        PumpMessages();
        ASSERT_NE(nullptr, list->m_hWnd);
        const RECT place{0, 0, 400, 300};
        list->SetBounds(&place);
        // An LPARAM loses the type of the pointer. Casting to CRow first makes sure that the
        // address stored is that of the common base, whichever row class is behind it.
        list->InsertItem(0, L"Y Axis", reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(&heading)));
        list->InsertItem(1, L"Speed", reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(&speed)));
        list->InsertItem(2, L"RPM", reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(&rpm)));
        Paint();
    }
    void Paint()
    {
        list->Invalidate();
        ::UpdateWindow(list->m_hWnd);
        PumpMessages();
    }
    RECT Cell(int item)
    {
        RECT cell{};
        // For subitem 0 the list view gives the bounds of the whole row, so the right edge is that
        // of the last column and not the end of the first at 200.
        list->GetSubItemRect(item, 0, &cell, LVIR_BOUNDS);
        return cell;
    }
    COLORREF PixelAt(int x, int y)
    {
        // Reads from the window itself, so the row has to be visible and painted before this is
        // called.
        HDC dc = ::GetDC(list->m_hWnd);
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(list->m_hWnd, dc);
        return color;
    }
    void Click(POINT point)
    {
        // The point is in the list's client coordinates. The messages go straight to the window,
        // so the real mouse pointer plays no part.
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpMessages();
    }
    // Gives the first selected row, or -1 when there is none.
    int Selected() { return list->GetNextItem(-1, LVNI_SELECTED); }
};

} // namespace

TEST_F(ChannelList, ChannelRowsDrawTheirSwatchAfterTheCheckBox)
{
    Create(true);
    const RECT cell = Cell(1);
    const int middle = (cell.top + cell.bottom) / 2;
    // Indent 16, check box 16, gap 4, then the swatch framed 2 pixels in.
    const int swatch = cell.left + 16 + 16 + 4;
    // The swatch begins 36 pixels in, so 42 is past its frame and in the colour. The check at 3
    // pixels falls in the indent, where the window's background must show.
    EXPECT_EQ(RGB(220, 0, 0), PixelAt(swatch + 6, middle));
    EXPECT_EQ(RGB(0, 0, 220), PixelAt(swatch + 6, (Cell(2).top + Cell(2).bottom) / 2));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PixelAt(cell.left + 3, middle));
    // A heading row's band is light grey.
    const RECT head = Cell(0);
    EXPECT_EQ(RGB(248, 248, 248), PixelAt(head.right - 3, head.top + 1));
}

TEST_F(ChannelList, OnlyTheCheckBoxToggles)
{
    Create(true);
    const RECT cell = Cell(1);
    // Eight pixels in from the corner is the middle of the 16-pixel box.
    Click(POINT{speed.GetCheckRect().left + 8, speed.GetCheckRect().top + 8});
    EXPECT_TRUE(speed.checked);
    EXPECT_EQ(1, Selected());
    // This lands 42 pixels in, on the swatch. A toggle here would clear the check set by the first
    // click, so it must still be true.
    Click(POINT{cell.left + 16 + 16 + 4 + 6, (cell.top + cell.bottom) / 2});   // the swatch
    EXPECT_TRUE(speed.checked);
    Click(POINT{cell.left + 80, (Cell(2).top + Cell(2).bottom) / 2});   // the text of another row
    EXPECT_FALSE(rpm.checked);
    EXPECT_EQ(2, Selected());
    // On a channel row, 20 pixels in would hit the check box, which spans 16 to 32. A heading is
    // only selected.
    Click(POINT{cell.left + 20, (Cell(0).top + Cell(0).bottom) / 2});   // the heading
    EXPECT_EQ(0, Selected());
}

TEST_F(ChannelList, WithoutCheckBoxesNothingTogglesAndTheSwatchMovesIn)
{
    Create(false);
    const RECT cell = Cell(1);
    // Without the box the swatch starts at 16 + 4 = 20, so its colour is found 26 pixels in
    // instead of 42.
    EXPECT_EQ(RGB(220, 0, 0), PixelAt(cell.left + 16 + 4 + 6, (cell.top + cell.bottom) / 2));
    // This is where the check box would have been, yet the row must stay unchecked.
    Click(POINT{cell.left + 24, (cell.top + cell.bottom) / 2});
    EXPECT_FALSE(speed.checked);
}

TEST_F(ChannelList, AClickBelowTheRowsKeepsTheSelection)
{
    Create(true);
    list->SelectItem(1);
    // A plain list view clears its selection when the empty area is clicked. Here the click, 40
    // pixels under the last row, must leave row 1 selected.
    Click(POINT{50, Cell(2).bottom + 40});
    EXPECT_EQ(1, Selected());
}
