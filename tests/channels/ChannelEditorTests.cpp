// The Channel Editor over a real log: its groups, cell texts, the bold,
// swatch and grey drawing, the search, the column sorts, and a row edited
// in the descriptor dialog.
#include "ChannelTestLog.h"
#include "MessageBoxAnswer.h"
#include "ViewTestSupport.h"
#include "channels/dialogs/ChannelDialog.h"
#include "channels/dialogs/ChannelPage.h"
#include "channels/dialogs/ChannelTable.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "ui/DialogTestWindows.h"
#include "RealInput.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"

namespace {

using Editor = Scripted<CChannelDialog>;

// Column numbers counted from 0, as in the full row the first test reads: the minimum is its fifth
// cell and the sample rate its ninth.
constexpr int kColour = 1, kMin = 4, kSampleRate = 8;

// Writes settings as the descriptor's own values. With kNoOverride set, a setter does not count as
// the user's override, which the table would draw bold. The flag is cleared afterwards whatever it
// was before, so later plain setter calls make overrides again.
template <class Write>
void WriteOwn(CChannelDescriptor* descriptor, Write write)
{
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    write(descriptor);
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
}

// The rows from the header row of the group to the next header (or the end).
std::vector<std::wstring> GroupRows(CChannelDialog::CListView* table, const std::wstring& header, int column = 0)
{
    HWND list = table->GetHwnd();
    std::vector<std::wstring> rows;
    bool inside = false;
    // Header rows are ordinary rows of the list, known by their index. One that is not the wanted
    // header leaves inside false, and the first one after the wanted group ends the loop. A header
    // that is not there gives an empty result.
    const auto& headers = table->GetGroups().GetHeaderRows();
    for (int row = 0; row < RowCount(list); ++row) {
        const bool isHeader = std::find(headers.begin(), headers.end(), row) != headers.end();
        if (isHeader) {
            if (inside) break;
            inside = ListCellText(list, row, 0) == header;
            continue;
        }
        if (inside) rows.push_back(ListCellText(list, row, column));
    }
    return rows;
}

// Clicks the middle of a column's header. The item's rectangle is in the coordinates of the header
// control, so the click goes to that window and not to the list.
void ClickHeader(HWND list, int column)
{
    HWND header = ListView_GetHeader(list);
    RECT item{};
    Header_GetItemRect(header, column, &item);
    ClickAt(header, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

// Keeps just the two sort arrow bits, so alignment and other format bits do not disturb the
// comparison. The result is 0 for a column without an arrow.
int HeaderFormat(HWND list, int column)
{
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(list), column, &item);
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

// Dark pixels of a cell: text drawn bold leaves more of them.
int Ink(const ScreenPixels& pixels)
{
    int ink = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const COLORREF c = pixels.At(x, y);
            // A pixel counts as dark when its three parts add up to less than 200: a grey of 60
            // gives 180 and counts, a grey of 70 gives 210 and does not. The comparison adds 1 or
            // 0.
            ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
        }
    return ink;
}

// The bounds of a cell in the list's client coordinates. For column 0 the list view answers with
// the bounds of the whole row, so a caller that wants the first cell should stay near the left
// edge.
RECT CellRect(HWND list, int row, int column)
{
    RECT cell{};
    ListView_GetSubItemRect(list, row, column, LVIR_BOUNDS, &cell);
    return cell;
}

class ChannelEditorTest : public ChannelLogTest {};

} // namespace

TEST_F(ChannelEditorTest, TheTableGroupsBlocksAndShowsEachSettingAndFact)
{
    CChannelDescriptor* speed = Channel("Speed")->GetDescriptor();
    WriteOwn(speed, [](CChannelDescriptor* d) {
        d->SetDisplayDPS(1);
        d->SetInterpolationMode(0);
    });
    speed->SetDisplayMin(0.0f);
    // The limits are held in m/s and shown in the display unit: 100 / 3.6 is about 27.78, which
    // appears as 100.0 with km/h and one decimal place.
    speed->SetDisplayMax(100.0f / 3.6f);
    // A mode outside the four known ones names none of them.
    WriteOwn(Channel("Gear Speed")->GetDescriptor(), [](CChannelDescriptor* d) { d->SetInterpolationMode(7); });
    Editor editor;
    editor.SetChannelProfile(profile.get());
    // Starts with a text no cell should have, so the empty text expected below has to come from
    // the table and not from a script that never ran.
    std::wstring unknownMode = L"?";
    std::vector<std::wstring> headers, speedRow;
    std::wstring caption, sourceName;
    bool editEnabled = false;
    // The script runs while DoModal is in its loop. It gathers what the dialog shows into locals,
    // which are checked after the dialog has closed.
    editor.script = [&](Editor& running) {
        caption = WindowTextOf(running.GetHwnd());
        CChannelDialog::CListView* table = running.GetPage()->GetTable();
        for (int row : table->GetGroups().GetHeaderRows()) headers.push_back(ListCellText(table->GetHwnd(), row, 0));
        // With native groups the headers are not taken from rows but asked of the groups, so the
        // expected list holds for either way of grouping.
        if (table->GetGroups().IsNative())
            for (int i = 0; i < table->GetGroups().GetGroupCount(); ++i) headers.push_back(table->GetGroups().GetGroupHeader(i));
        const int row = RowOf(table->GetHwnd(), L"Speed");
        for (int column = 0; column < 11; ++column) speedRow.push_back(ListCellText(table->GetHwnd(), row, column));
        unknownMode = ListCellText(table->GetHwnd(), RowOf(table->GetHwnd(), L"Gear Speed"), 7);
        sourceName = WindowTextOf(running.GetPage()->GetSourceCombo()->GetHwnd());
        editEnabled = ::IsWindowEnabled(running.GetEditButton()->GetHwnd()) != FALSE;
        // Posted, not sent, so the dialog handles OK after the script has returned. Without it
        // DoModal would go on waiting.
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(editor.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(caption, L"Channel Editor");
    EXPECT_EQ(headers, (std::vector<std::wstring>{L"[Burst0] Logged", L"Aliases", L"Logged:Status", L"Logged", L"Maths:Local",
                                                  L"[Details] Details"}));
    // The colour cell has no text, since its swatch is drawn. One decimal place gives 0.0 and
    // 100.0, and mode 0 reads Closest.
    EXPECT_EQ(speedRow, (std::vector<std::wstring>{L"Speed", L"", L"Speed", L"km/h", L"0.0", L"100.0", L"1", L"Closest",
                                                   L"20.000", L"60", L"Real"}));
    EXPECT_EQ(unknownMode, L"");
    EXPECT_EQ(sourceName, source->GetName());
    EXPECT_TRUE(editEnabled);
}

TEST_F(ChannelEditorTest, OverridesAreBoldSwatchesShowTheColourAndFactsAreGrey)
{
    CChannelDescriptor* speed = Channel("Speed")->GetDescriptor();
    CChannelDescriptor* ground = Channel("Ground Speed")->GetDescriptor();
    speed->SetDisplayMin(0.0f);                                          // the user's
    WriteOwn(ground, [](CChannelDescriptor* d) { d->SetDisplayMin(0.0f); });   // logged
    // Entry 5 gets a colour of the test's own, so the swatch can be compared exactly. The index is
    // then set as an override, which is what brings the black frame.
    static_cast<CIndexedColorScheme*>(profile->GetChannelColorScheme())->SetEntryColor(5, RGB(200, 10, 30));
    speed->SetDisplayColorIndex(5);
    Editor editor;
    editor.SetChannelProfile(profile.get());
    int boldInk = 0, plainInk = 0;
    COLORREF swatch = 0, frame = 0, belowFacts = 0, belowSettings = 0;
    editor.script = [&](Editor& running) {
        // Few enough rows to leave the list's foot empty.
        running.GetPage()->GetSearchEdit()->SetText(L"speed");
        HWND list = running.GetPage()->GetTable()->GetHwnd();
        // Index -1 applies the state to all items. A selected row would be drawn in the selection
        // colours and spoil the pixels read below.
        LVITEMW unselected{};
        unselected.stateMask = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&unselected));
        ::RedrawWindow(running.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The redraw above paints before it returns, so the pixels read from here on show the list
        // without a selection.
        const int speedRow = RowOf(list, L"Speed"), groundRow = RowOf(list, L"Ground Speed");
        boldInk = Ink(ScreenPixels(list, CellRect(list, speedRow, kMin)));
        plainInk = Ink(ScreenPixels(list, CellRect(list, groundRow, kMin)));
        const RECT cell = CellRect(list, speedRow, kColour);
        const ScreenPixels swatchPixels(list, cell);
        swatch = swatchPixels.At(swatchPixels.Width() / 2, swatchPixels.Height() / 2);
        // The override's black frame lies one pixel outside the sunken edge.
        frame = swatchPixels.At((swatchPixels.Width() - CChannelDialog::CListView::kSwatchWidth) / 2 - 1, swatchPixels.Height() / 2);
        RECT client{};
        ::GetClientRect(list, &client);
        const RECT last = CellRect(list, RowCount(list) - 1, kSampleRate);
        // The strip read next reaches 4 pixels below the last row, so the list must still have
        // room there.
        EXPECT_LT(last.bottom + 5, client.bottom);
        // The strip starts at x = 0 of the client area, so the left edge of a column can serve
        // directly as an x in its pixels.
        const ScreenPixels below(list, RECT{0, last.bottom + 2, client.right, last.bottom + 4});
        belowFacts = below.At(last.left + 5, 0);
        belowSettings = below.At(CellRect(list, 0, kMin).left + 5, 0);
        running.PostMessage(WM_COMMAND, IDOK);
    };
    editor.DoModal();
    EXPECT_GT(boldInk, plainInk);
    // Makes sure the plain cell has text at all; bold against an empty cell would prove nothing.
    EXPECT_GT(plainInk, 0);
    EXPECT_EQ(swatch, RGB(200, 10, 30));
    EXPECT_EQ(frame, RGB(0, 0, 0));
    // The grey of a fact column runs on below the last row, while a settings column keeps the
    // window colour there.
    EXPECT_EQ(belowFacts, RGB(240, 240, 240));
    EXPECT_EQ(belowSettings, ::GetSysColor(COLOR_WINDOW));
}

TEST_F(ChannelEditorTest, HeaderClicksSortTheGroupsRowsAndTheSearchNarrowsThem)
{
    const std::pair<const char*, float> minima[] = {{"Speed", 3.0f}, {"Ground Speed", -1.0f}, {"Wspeed", 2.0f}};
    // The minima are meant in km/h and stored in m/s: 3 / 3.6 is about 0.83, which the table shows
    // as 3.
    for (const auto& [name, value] : minima) Channel(name)->GetDescriptor()->SetDisplayMin(value / 3.6f);
    Editor editor;
    editor.SetChannelProfile(profile.get());
    // Clicks on the header a step apart are clicks, not double clicks.
    editor.stepDelay = ::GetDoubleClickTime() + 100;
    std::vector<std::wstring> byName, firstClick, secondClick, afterColour, searched;
    int firstFormat = 0, secondFormat = 0, colourFormat = 0;
    auto table = [](Editor& running) { return running.GetPage()->GetTable(); };
    editor.script = [&](Editor& running) {
        byName = GroupRows(table(running), L"Logged");
        ClickHeader(table(running)->GetHwnd(), kMin);
    };
    // Each step reads what the click of the step before has done and then makes the next click, so
    // the dialog's loop handles a click before its result is read.
    editor.steps = {
        [&](Editor& running) {
            firstClick = GroupRows(table(running), L"Logged", kMin);
            firstFormat = HeaderFormat(table(running)->GetHwnd(), kMin);
            ClickHeader(table(running)->GetHwnd(), kMin);
        },
        [&](Editor& running) {
            secondClick = GroupRows(table(running), L"Logged", kMin);
            secondFormat = HeaderFormat(table(running)->GetHwnd(), kMin);
            ClickHeader(table(running)->GetHwnd(), kColour);
        },
        [&](Editor& running) {
            afterColour = GroupRows(table(running), L"Logged", kMin);
            colourFormat = HeaderFormat(table(running)->GetHwnd(), kColour);
            running.GetPage()->GetSearchEdit()->SetText(L"oil pr");
            // Read straight after the text is set, so the search must narrow the table within that
            // call. Boil Probe holds the letters "oil pr" too, but inside a word, and is not
            // expected: the typed parts have to match the starts of words.
            searched = GroupRows(table(running), L"Logged");
            running.PostMessage(WM_COMMAND, IDOK);
        },
    };
    editor.DoModal();
    EXPECT_EQ(byName, (std::vector<std::wstring>{L"Boil Probe", L"Engine Oil Pressure", L"Engine Speed", L"Gear Speed",
                                                 L"Ground Speed", L"Oil Pressure", L"Speed", L"Wspeed"}));
    // Smallest first, empty cells counting as 0; then largest first.
    EXPECT_EQ(firstClick, (std::vector<std::wstring>{L"-1", L"", L"", L"", L"", L"", L"2", L"3"}));
    EXPECT_EQ(firstFormat, HDF_SORTUP);
    EXPECT_EQ(secondClick, (std::vector<std::wstring>{L"3", L"2", L"", L"", L"", L"", L"", L"-1"}));
    EXPECT_EQ(secondFormat, HDF_SORTDOWN);
    // The colour column does not sort: a click on its header leaves the rows as they were and
    // gives it no arrow.
    EXPECT_EQ(afterColour, secondClick);
    EXPECT_EQ(colourFormat, 0);
    EXPECT_EQ(searched, (std::vector<std::wstring>{L"Oil Pressure", L"Engine Oil Pressure"}));
}

TEST_F(ChannelEditorTest, AnEditConfirmedRebuildsTheTableWithTheRowSelected)
{
    Editor editor;
    editor.SetChannelProfile(profile.get());
    std::wstring unitCell;
    CChannel* selected = nullptr;
    editor.script = [&](Editor& running) {
        HWND list = running.GetPage()->GetTable()->GetHwnd();
        // Column 0 yields the whole row, so the point is taken 10 pixels from its left edge, not
        // from its middle.
        const RECT cell = CellRect(list, RowOf(list, L"Wspeed"), 0);
        const POINT at{cell.left + 10, (cell.top + cell.bottom) / 2};
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // The descriptor dialog runs its own loop until it is answered.
        PressWhenShown(L"Channel Properties", IDOK);
        ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // The double click sent above returns after the descriptor dialog has been answered, so
        // this reads the table as the edit left it. The row is looked up again because a rebuild
        // may have moved it.
        unitCell = ListCellText(list, RowOf(list, L"Wspeed"), 3);
        selected = running.GetPage()->GetSelectedChannel();
        running.PostMessage(WM_COMMAND, IDOK);
    };
    editor.DoModal();
    EXPECT_EQ(selected, Channel("Wspeed"));
    EXPECT_EQ(unitCell, L"km/h");
}

// A keystroke that leaves the same rows leaves the table alone (the row the
// user selected stays selected), but a text that changed meanwhile shows.
TEST_F(ChannelEditorTest, AKeystrokeKeepingTheRowsKeepsTheSelectionAndShowsNewTexts)
{
    Editor editor;
    editor.SetChannelProfile(profile.get());
    std::wstring minBefore, minAfter;
    std::vector<std::wstring> names;
    CChannel* kept = nullptr;
    editor.script = [&](Editor& running) {
        CChannelDialog::CListView* table = running.GetPage()->GetTable();
        HWND list = table->GetHwnd();
        CVxlEdit* search = running.GetPage()->GetSearchEdit();
        search->SetText(L"sp");
        table->SelectItem(RowOf(list, L"Speed"));
        // The trailing space changes the text but not the matches, so the row selected above must
        // survive it.
        search->SetText(L"sp ");
        kept = running.GetPage()->GetSelectedChannel();
        names = GroupRows(table, L"Logged");
        // Index 2 is Ground Speed among the four names found. Its minimum is read before the
        // change, when the cell is still empty.
        minBefore = GroupRows(table, L"Logged", kMin).at(2);
        Channel("Ground Speed")->GetDescriptor()->SetDisplayMin(-1.0f / 3.6f);
        // Back to "sp": the same four rows match, yet the cell must now show the new minimum,
        // stored as -1 / 3.6 and shown as -1.
        search->SetText(L"sp");
        minAfter = GroupRows(table, L"Logged", kMin).at(2);
        running.PostMessage(WM_COMMAND, IDOK);
    };
    editor.DoModal();
    EXPECT_EQ(kept, Channel("Speed"));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Engine Speed", L"Gear Speed", L"Ground Speed", L"Speed"}));
    EXPECT_EQ(minBefore, L"");
    EXPECT_EQ(minAfter, L"-1");
}
