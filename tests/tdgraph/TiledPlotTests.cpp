// A small plot on the tiled graph base, in a real window: its tiles and key
// places for one trace and for several, picking, stepping, hiding and
// removing traces by mouse and keys, the trace menus, and the stored tile
// settings and active trace.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GraphFixture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/WindowDCs.h"
#include "tdgraph/control/TiledGraphCtrl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

// Rectangles compare and print by their edges.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Googletest finds this printer, and the comparison above, by argument-dependent lookup. RECT
// lives in the global namespace, so both have to stay there: moved into the unnamed namespace
// below, they would no longer be found that way.
static void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Traces of named channels that no log holds.
class CTestPlot : public CTiledGraphCtrl {
public:
    struct Trace {
        tstring name;
        COLORREF color;
        bool visible;
    };

    CTestPlot() : CTiledGraphCtrl(false) {}

    const char* GetTypeName() override { return "Vexlo.TestPlot"; }
    tstring GetTypeDisplayName() override { return L"Plot"; }
    tstring GetDefaultNameFormat() override { return L"Plot [%i]"; }

    int GetTraceCount() override { return static_cast<int>(traces.size()); }
    // With no channel behind a trace, the menu test can expect the properties, maths and status
    // commands to be disabled.
    CChannel* GetTraceChannel(int) override { return nullptr; }
    tstring GetTraceName(int i) override { return Valid(i) ? traces[i].name : tstring(); }
    tstring GetTraceKeyText(int i) override { return GetTraceName(i); }
    // The "@" sets the menu title apart from the plain name and key text, so a test can tell which
    // of them a menu shows.
    tstring GetTraceMenuTitle(int i) override { return L"@" + GetTraceName(i); }
    COLORREF GetTraceColor(int i, bool) override { return Valid(i) ? traces[i].color : 0; }
    // An index out of range counts as visible, while the name getter gives an empty string and the
    // colour getter 0 for it.
    bool IsTraceVisible(int i) override { return !Valid(i) || traces[i].visible; }
    void SetTraceVisible(int i, bool visible) override
    {
        if (Valid(i)) traces[i].visible = visible;
    }
    bool HasTraceForChannel(const tstring& name) override { return Find(name) >= 0; }
    // A name already present is ignored, so names stay unique here. The new trace becomes the
    // active one, and the index is taken after the push so that it points at it. The tiles are
    // laid out last, from the new count.
    void AddTraceForChannel(const tstring& name) override
    {
        if (HasTraceForChannel(name)) return;
        traces.push_back({name, RGB(200, 0, 0), true});
        SetActiveTrace(GetTraceCount() - 1);
        UpdateTiles();
    }
    // Whichever trace was active before, the first becomes active after a removal, or -1 when none
    // is left. An unknown name changes nothing.
    void RemoveTraceForChannel(const tstring& name) override
    {
        const int i = Find(name);
        if (i < 0) return;
        traces.erase(traces.begin() + i);
        SetActiveTrace(traces.empty() ? -1 : 0);
        UpdateTiles();
    }
    // The active trace is read only once the base has loaded. The traces themselves are not
    // restored here, so a caller fills them in first: the stored index is judged against their
    // count.
    bool Load(IChunkReader* reader) override
    {
        if (!CTiledGraphCtrl::Load(reader)) return false;
        LoadActiveTrace(reader);
        return true;
    }

    // Public so that a test can add traces directly, without the change of active trace and the
    // new layout that AddTraceForChannel brings.
    std::vector<Trace> traces;

private:
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(traces.size()); }
    int Find(const tstring& name) const
    {
        for (size_t i = 0; i < traces.size(); ++i) {
            if (traces[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

// The key font's row height, measured from the font the plots name.
int KeyRowHeight()
{
    // The negative height asks for characters 11 units high without internal leading, so the row
    // cannot be taken as 11 pixels. The height is read back from the font that GDI really picks.
    LOGFONTW spec{};
    spec.lfHeight = -11;
    spec.lfWeight = 400;
    spec.lfCharSet = DEFAULT_CHARSET;
    spec.lfPitchAndFamily = FF_SWISS;
    ::lstrcpyW(spec.lfFaceName, L"Tahoma");
    HFONT font = ::CreateFontIndirectW(&spec);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    // The extra pixel lies above the text: the mark test below puts a row's text one pixel under
    // the row's top.
    return metrics.tmHeight + 1;
}

// Trace i gets name i, so ShowTraces can be asked for five traces at most, and the tests rely on
// this order, such as row 2 being Brake.
const wchar_t* const kNames[] = {L"Speed", L"Throttle", L"Brake", L"Gear", L"RPM"};

// Puts one plot with a real window on a sheet and sizes its client area to 400 by 300, the size
// from which the expected rectangles are worked out.
class TiledPlot : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        plot = new CTestPlot();
        // The fixture's own reference keeps the plot usable until TearDown, which gives it back
        // before the sheet is torn down.
        plot->AddRef();
        plot->Initialise();
        plot->SetName(L"Plot");
        plot->SetGridRect(RECT{10, 10, 60, 60});
        ASSERT_TRUE(sheet->AddControl(plot));
        ASSERT_NE(nullptr, plot->GetWindow());
        SetClientSize(400, 300);
    }
    void TearDown() override
    {
        plot->Release();
        GraphSheet::TearDown();
    }
    // SetWindowPos takes the outer size, so the frame is added to the wanted client size. A window
    // 306 wide with a client 300 wide has 6 of frame, and asking for 400 sets 406.
    void SetClientSize(int width, int height)
    {
        HWND window = plot->GetWindow();
        RECT outer{}, client{};
        ::GetWindowRect(window, &outer);
        ::GetClientRect(window, &client);
        ::SetWindowPos(window, nullptr, 0, 0, width + (outer.right - outer.left) - client.right,
                       height + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        ::GetClientRect(window, &client);
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_EQ(width, client.right);
        ASSERT_EQ(height, client.bottom);
    }
    // Starts from an empty plot, so afterwards the last trace added is the active one: index count
    // - 1, or -1 for a count of 0.
    void ShowTraces(int count)
    {
        while (plot->GetTraceCount() > 0) plot->RemoveTraceForChannel(plot->GetTraceName(0));
        for (int i = 0; i < count; ++i) plot->AddTraceForChannel(kNames[i]);
    }
    // The middle of a key row inside the key's text.
    POINT KeyRow(const RECT& key, int row) const { return POINT{key.left + 12, key.top + row * rowHeight + rowHeight / 2}; }

    CTestPlot* plot = nullptr;
    const int rowHeight = KeyRowHeight();
};

} // namespace

// A 400 x 300 client: the plot runs from (47, 18) to (389, 268), 342 by 250.
TEST_F(TiledPlot, TilesAndTheirKeysFollowTheTraceCount)
{
    struct Case {
        int traces, columns, rows;
        std::vector<RECT> tiles;
    };
    // Columns are 10 apart and rows 18. Two columns are (342 - 10) / 2 = 166 wide, the second
    // starting at 47 + 166 + 10 = 223. Two rows are (250 - 18) / 2 = 116 high, the second starting
    // at 18 + 116 + 18 = 152. A bottom edge is the rounded start plus the whole height: 107 + 71 =
    // 178, not 178.67 rounded up.
    const Case cases[] = {
        {1, 1, 1, {{47, 18, 389, 268}}},
        {2, 2, 1, {{47, 18, 213, 268}, {223, 18, 389, 268}}},
        {3, 2, 2, {{47, 18, 213, 134}, {223, 18, 389, 134}, {47, 152, 213, 268}}},
        {4, 2, 2, {{47, 18, 213, 134}, {223, 18, 389, 134}, {47, 152, 213, 268}, {223, 152, 389, 268}}},
        // Tile height 71.33: rows start 89.33 apart, rounded to 18, 107, 197.
        {5, 2, 3,
         {{47, 18, 213, 89}, {223, 18, 389, 89}, {47, 107, 213, 178}, {223, 107, 389, 178}, {47, 197, 213, 268}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traces);
        ShowTraces(c.traces);
        EXPECT_EQ(c.traces, plot->GetTileCount());
        EXPECT_EQ(c.columns, plot->GetColumnCount());
        EXPECT_EQ(c.rows, plot->GetRowCount());
        for (int i = 0; i < c.traces; ++i) {
            SCOPED_TRACE(i);
            const RECT tile = plot->GetTileRect(i);
            EXPECT_EQ(c.tiles[i], tile);
            // Each tile's key is one row at its top-left corner, naming
            // that tile's trace.
            EXPECT_EQ(i, plot->HitTestKey(tile.left + 12, tile.top + rowHeight / 2));
            EXPECT_EQ(-1, plot->HitTestKey(tile.left + 12, tile.top + rowHeight + 1));
            // The key is only as wide as its text needs, so the right end of the same row misses
            // it.
            EXPECT_EQ(-1, plot->HitTestKey(tile.right - 2, tile.top + rowHeight / 2));
        }
        EXPECT_EQ(-1, plot->HitTestKey(20, 100));   // the left margin
    }
}

TEST_F(TiledPlot, OnePlotStacksEveryTraceInOneKey)
{
    ShowTraces(5);
    // The plot starts out tiled, and one step leads to mode 0, where the traces share a single
    // tile.
    plot->CycleLayout();
    EXPECT_EQ(0, plot->GetTileMode());
    EXPECT_EQ(1, plot->GetTileCount());
    EXPECT_EQ((RECT{47, 18, 389, 268}), plot->GetTileRect(0));
    platform::ClientDC dc(plot->GetWindow());
    const RECT key = plot->CalcTileKeyRect(dc, 0);
    EXPECT_EQ(47, key.left);
    EXPECT_EQ(18 + 5 * rowHeight, key.bottom);
    for (int row = 0; row < 5; ++row) {
        const POINT p = KeyRow(key, row);
        EXPECT_EQ(row, plot->HitTestKey(p.x, p.y));
    }
    EXPECT_EQ(-1, plot->HitTestKey(key.left + 12, key.bottom + 1));
    // The untiled key sits in the same place.
    EXPECT_EQ(key, plot->CalcKeyRect(dc));
    // A mode of a derived plot cycles back to the overlapped one.
    plot->SetTileMode(2);
    // Mode 2 is not one this test reaches by cycling, and a step from it must still land on 0.
    plot->CycleLayout();
    EXPECT_EQ(0, plot->GetTileMode());
}

TEST_F(TiledPlot, ColumnsAreManualOnlyWithoutAutomaticColumns)
{
    ShowTraces(5);
    // Automatic columns are on at the start, so this request is ignored and the 2 columns for five
    // traces remain.
    plot->SetColumnCount(3);
    EXPECT_EQ(2, plot->GetColumnCount());
    plot->SetAutoColumns(false);
    // Counts below one are refused and leave the 2 columns in place.
    plot->SetColumnCount(0);
    plot->SetColumnCount(-2);
    EXPECT_EQ(2, plot->GetColumnCount());
    plot->SetColumnCount(3);
    plot->UpdateTiles();
    // Five traces in 3 columns need 2 rows, the second only partly filled.
    EXPECT_EQ(3, plot->GetColumnCount());
    EXPECT_EQ(2, plot->GetRowCount());
    // (342 - 20) / 3 = 107.33 wide, columns 117.33 apart.
    EXPECT_EQ((RECT{282, 18, 389, 134}), plot->GetTileRect(2));
    // Index 4 is the second tile of the second row: 47 + 117.33 rounds to 164, and 164 + 107 =
    // 271.
    EXPECT_EQ((RECT{164, 152, 271, 268}), plot->GetTileRect(4));
}

TEST_F(TiledPlot, APlotNarrowerThanItsGapsHasEmptyTiles)
{
    ShowTraces(5);
    // At 400 by 300 the margins take 58 across and 50 down. The same margins here would leave 2 by
    // -10, less than a single gap, so widths and heights worked out plainly would turn negative
    // and give inverted rectangles.
    SetClientSize(60, 40);
    for (int i = 0; i < 5; ++i) {
        const RECT tile = plot->GetTileRect(i);
        EXPECT_GE(tile.right, tile.left) << i;
        EXPECT_GE(tile.bottom, tile.top) << i;
    }
}

// Each wait is for a state that differs from the one before it, so it cannot pass before its input
// has been handled. The steps build on each other: the active trace starts at 4, the last one
// added.
TEST_F(TiledPlot, ClicksAndKeysPickStepHideAndRemoveTraces)
{
    ShowTraces(5);
    HWND window = plot->GetWindow();
    plot->SetFocus();
    const RECT tile3 = plot->GetTileRect(3);
    ClickAt(window, POINT{tile3.left + 12, tile3.top + rowHeight / 2});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetActiveTrace() == 3; }));
    PressKeys({VK_NEXT});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetActiveTrace() == 4; }));
    // Nothing changes here, so there is nothing to wait for. Had the step wrapped round to 0, the
    // page up after it could not reach 3 and the next wait would fail.
    PressKeys({VK_NEXT});   // the last stays
    PressKeys({VK_PRIOR});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetActiveTrace() == 3; }));
    PressKeys({VK_CONTROL, 'H'});
    EXPECT_TRUE(PumpKeysUntil([&] { return !plot->IsTraceVisible(3); }));
    PressKeys({VK_CONTROL, 'H'});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->IsTraceVisible(3); }));
    // Needed before the double click below, which counts on all five traces being stacked in the
    // key of tile 0.
    PressKeys({'G'});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetTileMode() == 0; }));
    // A double click on an entry of the one key takes its channel off.
    platform::ClientDC dc(window);
    // Measured after the layout change, as the key of tile 0 held only one row while tiled.
    const POINT brake = KeyRow(plot->CalcTileKeyRect(dc, 0), 2);
    ClickAt(window, brake, true);
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetTraceCount() == 4; }));
    EXPECT_FALSE(plot->HasTraceForChannel(L"Brake"));
    EXPECT_EQ(0, plot->GetActiveTrace());
    // Not waited for either. If it wrapped round to the last trace, Ctrl+Delete would take RPM off
    // and the count would still be 3, so the check on Speed is what tells the two apart.
    PressKeys({VK_PRIOR});   // the first stays
    PressKeys({VK_CONTROL, VK_DELETE});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetTraceCount() == 3; }));
    EXPECT_FALSE(plot->HasTraceForChannel(L"Speed"));
}

TEST_F(TiledPlot, WithoutTracesTheKeyIsEmptyAndTheCommandsDoNothing)
{
    // The plot keeps one tile even with nothing to show.
    EXPECT_EQ(1, plot->GetTileCount());
    EXPECT_EQ(-1, plot->GetActiveTrace());
    // Just inside the plot's top-left corner, where a first key row would be.
    EXPECT_EQ(-1, plot->HitTestKey(50, 20));
    platform::ClientDC dc(plot->GetWindow());
    EXPECT_EQ((RECT{0, 0, 0, 0}), plot->CalcTileKeyRect(dc, 0));
    // The commands still report themselves as handled, though there is no trace to act on.
    for (int id : {tdgraph::kCmdHideChannel, tdgraph::kCmdRemoveChannel, tdgraph::kCmdPreviousChannel})
        EXPECT_TRUE(plot->HandleAction(id));
    EXPECT_EQ(-1, plot->GetActiveTrace());
    // With no active trace the next one is the first.
    plot->traces.push_back({L"Speed", 0, true});
    // The direct push above left the active trace at -1. AddTraceForChannel would have made the
    // new trace active itself and proved nothing about this command.
    EXPECT_TRUE(plot->HandleAction(tdgraph::kCmdNextChannel));
    EXPECT_EQ(0, plot->GetActiveTrace());
}

TEST_F(TiledPlot, TheActiveEntryIsMarkedInTheKey)
{
    ShowTraces(2);
    plot->CycleLayout();
    const COLORREF mark = plot->GetColorRef(kCptDataForeground)->GetColor(0);
    const COLORREF paper = RGB(10, 140, 20);
    // The paper colour must differ from both the mark and the key's background, or the pixel
    // checks below could not tell painted from unpainted.
    ASSERT_NE(paper, mark);
    ASSERT_NE(paper, plot->GetColorRef(kChnlegBackground)->GetColor(0));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 300);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // Trace 1 comes first because ShowTraces(2) leaves it active and the loop below can only step
    // down.
    for (int active : {1, 0}) {
        SCOPED_TRACE(active);
        while (plot->GetActiveTrace() > active) plot->SelectPreviousTrace();
        RECT all{0, 0, 400, 300};
        // Painted afresh on each pass: the key is blended over what lies beneath, so the mark of
        // the pass before would otherwise show through.
        platform::Brush fill(::CreateSolidBrush(paper));
        ::FillRect(dc, &all, fill);
        plot->DrawTileKey(dc, 0, false);
        const RECT key = plot->CalcTileKeyRect(dc, 0);
        for (int row : {0, 1}) {
            // The 4 x 4 mark starts 3 across and 5 down from the row's text.
            const int textTop = key.top + row * rowHeight + 1;
            // One pixel in from the mark's top-left corner, clear of its edge.
            const COLORREF inside = ::GetPixel(dc, key.left + 4, textTop + 6);
            // Checks both ways at once: the active row has the mark and the other row lacks it.
            EXPECT_EQ(row == active, inside == mark) << row;
        }
        // The background is blended over what was there.
        EXPECT_NE(paper, ::GetPixel(dc, key.right - 2, key.top + 3));
        EXPECT_EQ(paper, ::GetPixel(dc, key.right + 3, key.top + 3));
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(TiledPlot, TheTraceMenusNameTheActiveTraceAndOfferItsCommands)
{
    ShowTraces(3);
    while (plot->GetActiveTrace() > 1) plot->SelectPreviousTrace();
    CVxlPopupMenu* menu = plot->GetTraceMenu();
    ASSERT_NE(nullptr, menu);
    // The order in which the commands follow the title, so command i is menu item i + 1 and the
    // count is 1 + 7 = 8.
    const int order[] = {tdgraph::kCmdHideChannel,  tdgraph::kCmdRemoveChannel,   tdgraph::kCmdEditMaths,
                         tdgraph::kCmdChannelStatus, tdgraph::kCmdPreviousChannel, tdgraph::kCmdNextChannel,
                         tdgraph::kCmdChannelProperties};
    ASSERT_EQ(8, menu->GetItemCount());
    for (int i = 0; i < 7; ++i) {
        CVxlMenuItem* item = menu->GetItem(i + 1)->AsMenuItem();
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(order[i], item->GetCommandId()) << i;
    }
    // This only changes the trace's flag. The check mark on the hide command follows when the menu
    // is updated.
    plot->SetTraceVisible(1, false);
    plot->UpdateTraceMenu(menu);
    // Wrapped in a string so that the text is compared and not the pointers.
    EXPECT_EQ(L"@Throttle", tstring(menu->GetItem(0)->AsMenuItem()->GetAction()->GetLabel()));
    CActionList* actions = plot->GetActions();
    EXPECT_TRUE(actions->FindAction(tdgraph::kCmdHideChannel)->IsChecked());
    // No channel behind the trace: nothing to edit.
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdChannelProperties)->IsEnabled());
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdEditMaths)->IsEnabled());
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdChannelStatus)->IsEnabled());
    // The label stays the same for a hidden trace; only the check mark shows its state.
    EXPECT_STREQ(L"&Hide Channel", actions->FindAction(tdgraph::kCmdHideChannel)->GetLabel());

    // The component menu carries the same commands under "Active Channel",
    // brought up to date as it opens, and the layout command.
    CVxlPopupMenu* component = plot->GetControlMenu();
    CVxlPopupMenu* active = component->FindPopupByText(L"Active C&hannel");
    ASSERT_NE(nullptr, active);
    EXPECT_NE(nullptr, active->FindItemByCommand(tdgraph::kCmdNextChannel));
    EXPECT_NE(nullptr, component->FindItemByCommand(tdgraph::kCmdCycleLayout));
    // Goes from the hidden Throttle to the visible Brake, so both the title and the check mark
    // have to change when the menu opens.
    plot->SelectNextTrace();
    // Raises the opening event without putting a menu on the screen.
    component->FireOpening();
    EXPECT_EQ(L"@Brake", tstring(active->GetItem(0)->AsMenuItem()->GetAction()->GetLabel()));
    EXPECT_FALSE(actions->FindAction(tdgraph::kCmdHideChannel)->IsChecked());
}

TEST_F(TiledPlot, TileSettingsAndTheActiveTraceComeBack)
{
    ShowTraces(3);
    plot->SetTileMode(0);
    plot->SetTileActiveChannel(true);
    // Has to come before the column count, which is ignored while automatic columns are on.
    plot->SetAutoColumns(false);
    plot->SetColumnCount(3);
    // Steps from 2 to 1, a value that cannot be mistaken for the 0 that loading gives when no
    // active trace is stored.
    plot->SelectPreviousTrace();
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    plot->Save(writer);
    // The writer is given up before the stream is rewound and read from its start.
    writer->Release();
    stream.Rewind();

    CTestPlot other;
    // Filled in before loading, since the stored index 1 is only valid against traces that exist.
    for (int i = 0; i < 3; ++i) other.traces.push_back({kNames[i], 0, true});
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(other.Load(reader));
    reader->Release();
    EXPECT_EQ(0, other.GetTileMode());
    EXPECT_TRUE(other.GetTileActiveChannel());
    EXPECT_FALSE(other.GetAutoColumns());
    EXPECT_EQ(3, other.GetColumnCount());
    EXPECT_EQ(1, other.GetActiveTrace());
}

// Writes the keys by hand, so that they can be left out or hold values that a plot would not store
// itself.
TEST_F(TiledPlot, StoredKeysOutsideTheirRangeLoadAsDefaults)
{
    struct Case {
        const char* name;
        bool writeActive;
        int active, traces, expected;
        bool autoColumns;
        int columns, expectedColumns;
    };
    // An absent index gives the first trace, or -1 without traces. A stored one must lie below the
    // trace count: 2 of 2 is past the end and gives -1, as does -3, while 1 of 2 is kept. The
    // stored columns count only with automatic columns off; otherwise the 3 is passed over and 1
    // is expected.
    const Case cases[] = {
        {"absent active, traces", false, 0, 2, 0, false, 3, 3},
        {"absent active, no traces", false, 0, 0, -1, false, 3, 3},
        {"past the end", true, 2, 2, -1, true, 3, 1},
        {"negative", true, -3, 2, -1, true, 3, 1},
        {"within", true, 1, 2, 1, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemBlobStream stream;
        auto* writer = new CMemBlobChunkWriter("Control", stream);
        // For the absent cases the active value in the table is not used at all.
        if (c.writeActive) writer->WriteInt("ActiveTrace", c.active);
        writer->WriteBool("TileAutoCols", c.autoColumns);
        writer->WriteInt("TileCols", c.columns);
        writer->Release();
        stream.Rewind();
        CTestPlot loaded;
        // Switched on first, so that finding it off afterwards shows that loading sets the default
        // and does not just leave the old value.
        loaded.SetTileActiveChannel(true);
        for (int i = 0; i < c.traces; ++i) loaded.traces.push_back({kNames[i], 0, true});
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        EXPECT_TRUE(loaded.Load(reader));
        reader->Release();
        EXPECT_EQ(c.expected, loaded.GetActiveTrace());
        // Without "TileActiveChan" the switch goes off.
        EXPECT_FALSE(loaded.GetTileActiveChannel());
        EXPECT_EQ(c.expectedColumns, loaded.GetColumnCount());
    }
}
