// The numeric list on a real canvas over a log built here: its rows with
// the values at the cursor and the overlay rows, removal by a middle click,
// its columns and its stored keys.
#include <gtest/gtest.h>

#include "GaugeFixture.h"
#include "ModalDialogs.h"
#include "display/window/DragCursor.h"
#include "gauges/GaugeFonts.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "gauges/NumericListGauge.h"

namespace {

using namespace modal;

// A ramp: sample i holds i (or i times the factor) at 100 samples a second.
std::vector<float> Ramp(float factor)
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * factor;
    return values;
}

class NumericList : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        speed = log.Add("Speed", 100, Ramp(1.0f), 1, 1);
        rpm = log.Add("Rpm", 100, Ramp(10.0f), 2, 0);
        laps = log.Group({{0, 3e6}, {3e6, 6e6}, {6e6, 10e6}});
        list = AddGauge<CNumericListGauge>("Vexlo.List", RECT{0, 0, 60, 30});
        ASSERT_NE(nullptr, list);
        ASSERT_NE(nullptr, list->GetListWindow());
    }
    // Main lap 2 with lap 1 as reference, both channels listed, the cursor
    // 1.5 s into each lap.
    void ShowBoth()
    {
        data->SetReference({laps->GetRanges()[0]});
        Show({laps->GetRanges()[1]});
        list->DropChannel(speed);
        list->DropChannel(rpm);
        MoveCursor(1.5e6);
        Settle();
    }
    void Settle()
    {
        ::UpdateWindow(list->GetWindow());
        Pump();
        list->UpdateLayout();
    }
    int Rows() const { return static_cast<int>(::SendMessageW(list->GetListWindow(), LVM_GETITEMCOUNT, 0, 0)); }
    int Columns() const
    {
        HWND header = reinterpret_cast<HWND>(::SendMessageW(list->GetListWindow(), LVM_GETHEADER, 0, 0));
        return static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    }
    std::wstring Cell(int row, int column) const { return ListText(list->GetListWindow(), row, column); }
    std::vector<std::wstring> Listed() const
    {
        std::vector<std::wstring> names;
        for (const auto& each : list->GetGaugeDataList()) names.push_back(each->GetChannelName());
        return names;
    }

    CTestChannel* speed = nullptr;
    CTestChannel* rpm = nullptr;
    CRangeGroup* laps = nullptr;
    CNumericListGauge* list = nullptr;
};

TEST_F(NumericList, EachChannelHasItsRowWithItsOverlayIndentedBelow)
{
    ShowBoth();
    list->DropChannel(speed);   // already listed: not again
    Settle();
    ASSERT_EQ(2u, list->GetGaugeDataList().size());
    ASSERT_EQ(4, Rows());
    // 4.5 s into the log for the main lap, 1.5 s for the reference lap.
    EXPECT_EQ(L"Speed", Cell(0, 0));
    EXPECT_EQ(L"450.0", Cell(0, 1));
    EXPECT_EQ(L"   Speed [Lap 1]", Cell(1, 0));
    EXPECT_EQ(L"150.0", Cell(1, 1));
    EXPECT_EQ(L"Rpm", Cell(2, 0));
    EXPECT_EQ(L"4500", Cell(2, 1));
    EXPECT_EQ(L"   Rpm [Lap 1]", Cell(3, 0));
    EXPECT_EQ(L"1500", Cell(3, 1));
    EXPECT_EQ(2, Columns());

    // Overlays switched off: the main rows alone.
    list->SetEnableOverlays(0);
    list->OnOverlaysChanged();
    Settle();
    EXPECT_EQ(2, Rows());

    // A cursor move rewrites the values.
    MoveCursor(2.0e6);
    Settle();
    EXPECT_EQ(L"500.0", Cell(0, 1));
    EXPECT_EQ(L"5000", Cell(1, 1));
}

// What the screen shows of a value cell follows the cursor: the rows kept
// through a cursor move are painted with the new values.
TEST_F(NumericList, TheValuesOnScreenFollowTheCursor)
{
    ShowBoth();
    HWND view = list->GetListWindow();
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    ASSERT_TRUE(::SendMessageW(view, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell)));
    auto shown = [&] {
        Settle();
        ::UpdateWindow(view);
        const ScreenPixels pixels(view, cell);
        std::vector<COLORREF> colours;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x) colours.push_back(pixels.At(x, y));
        return colours;
    };
    const std::vector<COLORREF> first = shown();   // 450.0
    ASSERT_FALSE(first.empty());
    MoveCursor(2.0e6);
    EXPECT_NE(first, shown()) << "500.0 drawn over 450.0";
    MoveCursor(1.5e6);
    EXPECT_EQ(first, shown()) << "450.0 again";
}

TEST_F(NumericList, AMiddleClickOnARowRemovesItsChannel)
{
    ShowBoth();
    HWND view = list->GetListWindow();
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(::SendMessageW(view, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)));
    POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    ::ClientToScreen(view, &at);
    INPUT click[3] = {MouseAt(at), MouseAt(at, MOUSEEVENTF_MIDDLEDOWN), MouseAt(at, MOUSEEVENTF_MIDDLEUP)};
    ::SendInput(3, click, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return list->GetGaugeDataList().size() == 1; }));
    EXPECT_EQ(std::vector<std::wstring>{L"Speed"}, Listed());
    Settle();
    EXPECT_EQ(2, Rows());
    EXPECT_EQ(L"Speed", Cell(0, 0));

    // Below the last row nothing is removed.
    POINT below{(row.left + row.right) / 2, row.bottom + 5 * (row.bottom - row.top)};
    ::ClientToScreen(view, &below);
    INPUT miss[3] = {MouseAt(below), MouseAt(below, MOUSEEVENTF_MIDDLEDOWN), MouseAt(below, MOUSEEVENTF_MIDDLEUP)};
    ::SendInput(3, miss, sizeof(INPUT));
    PumpFor(300);
    EXPECT_EQ(1u, list->GetGaugeDataList().size());
}

TEST_F(NumericList, TheSelectedRowStaysThroughCursorMovesAndItsChannelIsRemovedFromTheMenu)
{
    ShowBoth();
    HWND view = list->GetListWindow();
    ClickRow(view, 2);
    ASSERT_TRUE(PumpUntil([&] { return SelectedRow(view) == 2; }));
    MoveCursor(2.0e6);
    Settle();
    EXPECT_EQ(L"5000", Cell(2, 1));
    EXPECT_EQ(2, SelectedRow(view));
    list->UpdateControlMenu();
    CVxlAction* remove = list->GetActions()->FindAction(CNumericListGauge::kCmdRemoveChannel);
    ASSERT_TRUE(remove->IsEnabled());
    EXPECT_TRUE(remove->Execute());
    EXPECT_EQ(std::vector<std::wstring>{L"Speed"}, Listed());
    Settle();
    EXPECT_EQ(2, Rows());
    list->UpdateControlMenu();
    EXPECT_FALSE(remove->IsEnabled());
}

TEST_F(NumericList, ChannelsDraggedOntoTheListAreAddedOnce)
{
    Show({log.All()});
    list->DropChannel(speed);
    CChannel* dragged[2] = {speed, rpm};
    void* const* items = reinterpret_cast<void* const*>(dragged);
    HWND view = list->GetListWindow();
    CDragCursor drag;
    drag.count = 2;
    drag.items = items;
    drag.accepted = false;
    EXPECT_EQ(1, ::SendMessageW(view, WM_DRAG_OVER, 0, reinterpret_cast<LPARAM>(&drag)));
    EXPECT_TRUE(drag.accepted);
    CDragCursor drop;
    drop.count = 2;
    drop.items = items;
    RECT r{};
    ::GetWindowRect(view, &r);
    drop.position = POINT{r.left + 5, r.top + 30};
    ::SendMessageW(view, WM_DRAG_DROP, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ((std::vector<std::wstring>{L"Speed", L"Rpm"}), Listed());
}

TEST_F(NumericList, TheDatumAndDeltaColumnsFollowTheirChecks)
{
    ShowBoth();
    list->SetEnableOverlays(0);
    list->OnOverlaysChanged();
    // The datum at 0.5 s into the main lap: 350 against 450 at the cursor.
    CMarker* datum = nullptr;
    data->datum.GetValue(&datum);
    ASSERT_NE(nullptr, datum);
    datum->SetTime(0.5e6);
    data->datum.SetValue(nullptr, datum);
    list->SetShowDatum(true);
    list->SetShowDelta(true);
    Settle();
    ASSERT_EQ(4, Columns());
    EXPECT_EQ(L"450.0", Cell(0, 1));
    EXPECT_FALSE(Cell(0, 2).empty());
    EXPECT_FALSE(Cell(0, 3).empty());

    // Unchecking the datum takes both columns away and disables the delta.
    list->ToggleDatum();
    Settle();
    EXPECT_EQ(2, Columns());
    list->UpdateControlMenu();
    EXPECT_FALSE(list->GetActions()->FindAction(CNumericListGauge::kCmdShowDelta)->IsEnabled());

    // Both commands have their tool-bar pictures.
    for (int command : {CNumericListGauge::kCmdShowDatum, CNumericListGauge::kCmdShowDelta}) {
        HBITMAP picture = list->GetActions()->FindAction(command)->LoadBitmap();
        EXPECT_NE(nullptr, picture) << command;
        if (picture) ::DeleteObject(picture);
    }
}

TEST_F(NumericList, StoredKeysReadBackAndADeltaWithoutDatumShowsNeither)
{
    ShowBoth();
    list->SetShowDatum(true);
    list->SetColumnWidth(CNumericListGauge::kNameColumn, 140);
    list->SetColumnWidth(CNumericListGauge::kValueColumn, 70);
    list->SetColumnWidth(CNumericListGauge::kDatumColumn, 61);
    list->SetColumnWidth(CNumericListGauge::kDeltaColumn, 62);
    list->GetGaugeDataList()[1]->SetVisible(false);
    auto* copy = AddGauge<CNumericListGauge>("Vexlo.List", RECT{0, 30, 60, 60}, L"Copy");
    ASSERT_NE(nullptr, copy);
    ASSERT_TRUE(SaveAndLoad(list, copy));
    copy->UpdateLayout();
    EXPECT_TRUE(copy->GetShowDatum());
    EXPECT_FALSE(copy->GetShowDelta());
    EXPECT_EQ(140, copy->GetColumnWidth(CNumericListGauge::kNameColumn));
    EXPECT_EQ(70, copy->GetColumnWidth(CNumericListGauge::kValueColumn));
    EXPECT_EQ(61, copy->GetColumnWidth(CNumericListGauge::kDatumColumn));
    // A hidden column keeps its width.
    EXPECT_EQ(62, copy->GetColumnWidth(CNumericListGauge::kDeltaColumn));
    ASSERT_EQ(2u, copy->GetGaugeDataList().size());
    EXPECT_EQ(L"Speed", copy->GetGaugeDataList()[0]->GetChannelName());
    EXPECT_EQ(L"Rpm", copy->GetGaugeDataList()[1]->GetChannelName());
    EXPECT_FALSE(copy->GetGaugeDataList()[1]->IsVisible());

    // "Datum" false with "Delta" true: neither column, the delta command
    // disabled until the datum is shown.
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    writer->WriteBool("Datum", false);
    writer->WriteBool("Delta", true);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(copy->Load(reader));
    reader->Release();
    copy->UpdateLayout();
    HWND header = reinterpret_cast<HWND>(::SendMessageW(copy->GetListWindow(), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(2, ::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    CVxlAction* delta = copy->GetActions()->FindAction(CNumericListGauge::kCmdShowDelta);
    EXPECT_FALSE(delta->IsEnabled());
    copy->ToggleDatum();
    copy->UpdateLayout();
    EXPECT_TRUE(delta->IsEnabled());
    EXPECT_EQ(4, ::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

// The line height of a font as the printed table spaces its lines.
int LineHeightOf(HFONT font)
{
    MemorySurface surface(4, 4, RGB(255, 255, 255));
    platform::ScopedSelectObject select(surface, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(surface, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

TEST_F(NumericList, PrintingALongListDrawsTheRowsThatFitUnderTheHeader)
{
    Show({log.All()});
    list->DropChannel(speed);
    for (int i = 0; i < 30; ++i) list->DropChannel(log.Add(FormatNarrow("Extra%d", i).c_str(), 100, Ramp(1.0f), 1, 1));
    MoveCursor(1.5e6);
    Settle();
    ASSERT_EQ(31, Rows());
    // Scrolled down, the list keeps its place through a cursor move.
    HWND view = list->GetListWindow();
    RECT first{};
    first.left = LVIR_BOUNDS;
    ::SendMessageW(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    ::SendMessageW(view, LVM_SCROLL, 0, 4 * (first.bottom - first.top));
    ASSERT_EQ(4, ::SendMessageW(view, LVM_GETTOPINDEX, 0, 0));
    MoveCursor(2.5e6);
    Settle();
    EXPECT_EQ(4, ::SendMessageW(view, LVM_GETTOPINDEX, 0, 0));
    RECT client{};
    ::GetClientRect(list->GetWindow(), &client);
    MemorySurface page(client.right, client.bottom, RGB(1, 2, 3));
    list->PrintTo(page);
    ::GdiFlush();

    // The table inside the frame inset by 3: a header line of the header
    // font, a black rule 3 below it, then rows one pixel apart in the row
    // font from 4 below the header.
    const RECT r{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    const int header = LineHeightOf(GetGaugeNamedFont(kGaugeNumericFont));
    const int row = LineHeightOf(GetGaugeNamedFont(kGaugeNumericFont)) + 1;
    const int top = r.top + header + 4;
    EXPECT_EQ(RGB(0, 0, 0), page.Pixel((r.left + r.right) / 2, r.top + header + 3));
    const COLORREF paper = page.Pixel(r.left + 2, top + 1);
    const auto inked = [&](int band) {
        int count = 0;
        for (int y = top + band * row; y < std::min<int>(top + (band + 1) * row, r.bottom); ++y)
            for (int x = r.left + 6; x < r.left + 120; ++x) count += page.Pixel(x, y) != paper;
        return count;
    };
    const int fit = (r.bottom - top) / row;
    ASSERT_GT(fit, 2);
    ASSERT_LT(fit, 31);
    for (int band = 0; band < fit; ++band) EXPECT_GT(inked(band), 0) << "row " << band;
    // Nothing below the last row that fits.
    if (top + fit * row < r.bottom) {
        EXPECT_EQ(0, inked(fit));
    }
}

} // namespace
