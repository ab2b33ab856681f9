// The colour-scheme panels and entry dialogs, made by class name from a test
// layout and driven as a user does: swatches read back from the screen,
// rows and buttons clicked, the entry dialogs answered from a second thread.
#include <gtest/gtest.h>

#include <typeinfo>

#include "RealInput.h"
#include "EditorTestHost.h"
#include "DefaultSchemes.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/ArbitraryWidthBandsCtrl.h"
#include "display/editors/BandColorListCtrl.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/ChannelColorSchemeCtrl.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "display/editors/ColorBandGroupCtrl.h"
#include "display/editors/ComponentColorSchemeCtrl.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "display/editors/RangeKeyColorSchemeCtrl.h"
#include "display/editors/ScaleCtrl.h"
#include "ui/controls/VxlButton.h"
#include "ui/window/CtrlFactory.h"

namespace {

RECT CellRect(HWND list, int row, int column)
{
    RECT cell{};
    cell.top = column;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    return cell;
}

int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

bool Enabled(CVxlWindow* window)
{
    return IsWindowEnabled(window->GetHwnd()) != FALSE;
}

} // namespace

// Every editor that layouts name is made by the control factory under the
// name of its class.
TEST(EditorClasses, TheControlFactoryMakesEachEditorByItsClassName)
{
    struct Case {
        const char* name;
        const std::type_info& type;
    };
    const Case cases[] = {{"CScaleCtrl", typeid(CScaleCtrl)},
                          {"CArbitraryWidthBandsCtrl", typeid(CArbitraryWidthBandsCtrl)},
                          {"CEvenWidthBandsCtrl", typeid(CEvenWidthBandsCtrl)},
                          {"CBandOptionsCtrl", typeid(CBandOptionsCtrl)},
                          {"CBandColorListCtrl", typeid(CBandColorListCtrl)},
                          {"CColorBandGroupCtrl", typeid(CColorBandGroupCtrl)},
                          {"CManagedBandColorListCtrl", typeid(CManagedBandColorListCtrl)},
                          {"CComponentColorSchemeCtrl", typeid(CComponentColorSchemeCtrl)},
                          {"CChannelColorSchemeCtrl", typeid(CChannelColorSchemeCtrl)},
                          {"CRangeKeyColorSchemeCtrl", typeid(CRangeKeyColorSchemeCtrl)},
                          {"CChannelColorSelectCtrl", typeid(CChannelColorSelectCtrl)}};
    for (const Case& c : cases) {
        IVxlWindow* window = GetCtrlFactory()->CreateWindow(c.name);
        ASSERT_NE(nullptr, window) << c.name;
        EXPECT_TRUE(typeid(*window) == c.type) << c.name;
        window->Delete();
    }
}

// Each row shows a square swatch of the entry's screen colour and one of its
// print colour, framed in black, on the row's background: the window colour,
// the highlight for the selected row of the focused list, the face colour
// for it while another window has the focus.
TEST(SchemePanels, SwatchCellsShowTheScreenAndPrintColours)
{
    DefaultSchemes schemes;
    schemes.channels.GetEntry(3)->SetPrintRGB(RGB(10, 20, 30));
    EditorTestHost host(L"editortest-schemes.ui", 900, 500);
    auto* channels = host.Find<CChannelColorSchemeCtrl>("Channels");
    auto* components = host.Find<CComponentColorSchemeCtrl>("Components");
    ASSERT_TRUE(channels && components);
    channels->SetColorScheme(&schemes.channels);
    components->SetColorScheme(&schemes.components);
    host.Show();
    HWND list = channels->GetList()->GetHwnd();
    ASSERT_EQ(8, RowCount(list));

    // The default channel colours, and entry 3's own print colour.
    const COLORREF screen[8] = {RGB(255, 0, 0),   RGB(255, 144, 0), RGB(0, 174, 0),   RGB(0, 175, 255),
                                RGB(0, 0, 255),   RGB(176, 0, 255), RGB(255, 32, 224), RGB(184, 184, 0)};
    RECT client{};
    GetClientRect(list, &client);
    ScreenPixels shown(list, client);
    ASSERT_GT(shown.Width(), 0);
    for (int row = 0; row < 8; ++row) {
        for (int column : {1, 2}) {
            const RECT cell = CellRect(list, row, column);
            const int middleY = (cell.top + cell.bottom) / 2;
            const COLORREF expected = column == 2 && row == 3 ? RGB(10, 20, 30) : screen[row];
            EXPECT_EQ(expected, shown.At((cell.left + cell.right) / 2, middleY)) << row << "," << column;
            // The square is as high as the cell less 2 pixels at each end,
            // centred across it; its left edge is the black frame.
            const int side = cell.bottom - cell.top - 4;
            const int left = cell.left + (cell.right - cell.left - side) / 2;
            EXPECT_EQ(RGB(0, 0, 0), shown.At(left, middleY)) << row << "," << column;
            EXPECT_EQ(GetSysColor(COLOR_WINDOW), shown.At(left - 1, middleY)) << row << "," << column;
        }
    }

    channels->SetSelectedRow(2);
    SetFocus(list);
    EditorTestHost::Settle();
    const RECT selected = CellRect(list, 2, 1);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), ScreenPixels(list, selected).At(1, 1));
    SetFocus(components->GetList()->GetHwnd());
    EditorTestHost::Settle();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), ScreenPixels(list, selected).At(1, 1));
}

// Remove takes only the last entry, and only one beyond the scheme's fixed
// entries: never one of the eight fixed channel colours, the ninth range-key
// colour (beyond its three fixed ones) but not the sixth. Add makes a new
// last entry once its dialog is confirmed.
TEST(SchemePanels, RemoveTakesOnlyAnExtraLastEntry)
{
    DefaultSchemes schemes;
    EditorTestHost host(L"editortest-schemes.ui", 900, 500);
    auto* channels = host.Find<CChannelColorSchemeCtrl>("Channels");
    auto* rangeKeys = host.Find<CRangeKeyColorSchemeCtrl>("RangeKeys");
    ASSERT_TRUE(channels && rangeKeys);
    channels->SetColorScheme(&schemes.channels);
    rangeKeys->SetColorScheme(&schemes.rangeKeys);
    host.Show();

    struct Case {
        CIndexedColorSchemeCtrl* panel;
        int entries;
        int removable;   // the row Remove is enabled on, -1 for none
    };
    for (const Case& c : {Case{channels, 8, -1}, Case{rangeKeys, 9, 8}}) {
        HWND list = c.panel->GetList()->GetHwnd();
        ASSERT_EQ(c.entries, RowCount(list));
        for (int row = 0; row < c.entries; ++row) {
            modal::ClickRow(list, row);
            ASSERT_TRUE(modal::PumpUntil([&] { return c.panel->GetSelectedRow() == row; })) << row;
            EXPECT_EQ(row == c.removable, Enabled(c.panel->GetRemoveButton())) << c.entries << " entries, row " << row;
        }
    }
    // The range key's ninth colour goes; its sixth stays removable never.
    modal::Click(rangeKeys->GetRemoveButton()->GetHwnd());
    auto* editedKeys = rangeKeys->GetEditedScheme();
    ASSERT_TRUE(modal::PumpUntil([&] { return RowCount(rangeKeys->GetList()->GetHwnd()) == 8; }));
    EXPECT_EQ(8, editedKeys->GetEntryCount());
    EXPECT_EQ(9, schemes.rangeKeys.GetEntryCount()) << "the panel edits a copy";
    modal::ClickRow(rangeKeys->GetList()->GetHwnd(), 5);
    ASSERT_TRUE(modal::PumpUntil([&] { return rangeKeys->GetSelectedRow() == 5; }));
    EXPECT_FALSE(Enabled(rangeKeys->GetRemoveButton()));

    // Add, first cancelled, then confirmed: a ninth channel colour, selected
    // and removable, and Remove takes it again.
    for (int button : {IDCANCEL, IDOK}) {
        modal::Answerer user([button] {
            modal::CancelLeftOver guard(L"Add Scheme Entry");
            if (HWND dialog = modal::WaitForDialog(L"Add Scheme Entry")) modal::ClickAndClose(dialog, button);
        });
        modal::Click(channels->GetAddButton()->GetHwnd());
        ASSERT_TRUE(user.Finish());
        EditorTestHost::Settle();
        if (button == IDCANCEL) {
            EXPECT_EQ(8, channels->GetEditedScheme()->GetEntryCount());
        }
    }
    HWND list = channels->GetList()->GetHwnd();
    ASSERT_EQ(9, RowCount(list));
    EXPECT_EQ(9, channels->GetEditedScheme()->GetEntryCount());
    EXPECT_EQ(8, channels->GetEditedScheme()->GetEntries()[8]->GetIndex());
    EXPECT_EQ(8, channels->GetSelectedRow());
    EXPECT_TRUE(Enabled(channels->GetRemoveButton()));
    modal::ClickRow(list, 7);
    ASSERT_TRUE(modal::PumpUntil([&] { return channels->GetSelectedRow() == 7; }));
    EXPECT_FALSE(Enabled(channels->GetRemoveButton()));
    modal::ClickRow(list, 8);
    ASSERT_TRUE(modal::PumpUntil([&] { return channels->GetSelectedRow() == 8; }));
    modal::Click(channels->GetRemoveButton()->GetHwnd());
    ASSERT_TRUE(modal::PumpUntil([&] { return RowCount(list) == 8; }));
    EXPECT_FALSE(Enabled(channels->GetRemoveButton()));
}

// With a reference scheme, a reset button shows beside a side of the entry
// while that side differs from the reference and puts it back when clicked;
// without one it never shows. The print side's system colours start at the
// face colour; the frame's 3D edge is the face system colour.
TEST(SchemePanels, EntryDialogsResetToTheReferenceAndKeepTheFrameAsA3DEdge)
{
    DefaultSchemes schemes;
    EditorTestHost host(L"editortest-schemes.ui", 900, 500);
    auto* components = host.Find<CComponentColorSchemeCtrl>("Components");
    auto* channels = host.Find<CChannelColorSchemeCtrl>("Channels");
    ASSERT_TRUE(components && channels);
    components->SetColorScheme(&schemes.components);
    channels->SetColorScheme(&schemes.channels);
    ASSERT_NE(nullptr, components->SaveReferenceScheme());
    host.Show();

    struct Seen {
        bool screenResetAtFirst = true, printResetAtFirst = true, screenResetAfterChange = false,
             screenResetAfterReset = true, printResetAfterSystem = false;
        std::wstring printSystemColour;
    } seen;
    auto editCursor = [&] {
        modal::CancelLeftOver guard(L"Edit Scheme Entry");
        HWND dialog = modal::WaitForDialog(L"Edit Scheme Entry");
        if (!dialog) return;
        HWND screenRGB = modal::Choice(dialog, L"&Specify colour :");
        HWND printRGB = modal::Choice(dialog, L"S&pecify colour :");
        HWND screenReset = modal::RightOf(dialog, screenRGB, L"VxlBitmapButton");
        HWND printReset = modal::RightOf(dialog, printRGB, L"VxlBitmapButton");
        if (!screenReset || !printReset) return;
        seen.screenResetAtFirst = IsWindowVisible(screenReset);
        seen.printResetAtFirst = IsWindowVisible(printReset);
        modal::Click(modal::RightOf(dialog, screenRGB, L"VxlCustom"));
        modal::AnswerColorDialog(RGB(1, 2, 3));
        seen.screenResetAfterChange = modal::WaitUntil([&] { return IsWindowVisible(screenReset) != FALSE; });
        modal::Click(screenReset);
        seen.screenResetAfterReset = !modal::WaitUntil([&] { return !IsWindowVisible(screenReset); });
        HWND printSystem = modal::Choice(dialog, L"Use s&ystem Color :");
        modal::Click(printSystem);
        modal::WaitUntil([&] { return modal::Checked(printSystem); });
        seen.printSystemColour = modal::TextOf(modal::RightOf(dialog, printSystem, L"VxlComboBox"));
        seen.printResetAfterSystem = modal::WaitUntil([&] { return IsWindowVisible(printReset) != FALSE; });
        modal::ClickAndClose(dialog, IDOK);
    };
    HWND list = components->GetList()->GetHwnd();
    modal::ClickRow(list, kCursorMain);
    ASSERT_TRUE(modal::PumpUntil([&] { return components->GetSelectedRow() == kCursorMain; }));
    modal::Answerer user(editCursor);
    modal::Click(components->GetEditButton()->GetHwnd());
    ASSERT_TRUE(user.Finish());
    EditorTestHost::Settle();
    EXPECT_FALSE(seen.screenResetAtFirst);
    EXPECT_FALSE(seen.printResetAtFirst);
    EXPECT_TRUE(seen.screenResetAfterChange);
    EXPECT_FALSE(seen.screenResetAfterReset);
    EXPECT_EQ(L"UI component background", seen.printSystemColour);
    EXPECT_TRUE(seen.printResetAfterSystem);
    const CColorSchemeEntry* cursor = components->GetEditedScheme()->GetEntry(kCursorMain);
    EXPECT_EQ(kColorModeRGB, cursor->GetScreenMode());
    EXPECT_EQ(RGB(0, 0, 200), cursor->GetScreenColor()) << "reset to the reference";
    EXPECT_EQ(kColorModeSystem, cursor->GetPrintMode());
    EXPECT_EQ(COLOR_BTNFACE, cursor->GetPrintValue());
    EXPECT_TRUE(components->IsModified());

    // The frame: "Specify colour" stores an RGB colour, "3D Edge" the face
    // system colour again.
    for (const wchar_t* choice : {L"&Specify colour :", L"&3D Edge"}) {
        modal::ClickRow(list, kCptFrame);
        ASSERT_TRUE(modal::PumpUntil([&] { return components->GetSelectedRow() == kCptFrame; }));
        modal::Answerer frameUser([choice] {
            modal::CancelLeftOver guard(L"Edit Scheme Entry");
            HWND dialog = modal::WaitForDialog(L"Edit Scheme Entry");
            if (!dialog || !modal::Choice(dialog, L"&3D Edge")) return;
            modal::Click(modal::Choice(dialog, choice));
            modal::WaitUntil([&] { return modal::Checked(modal::Choice(dialog, choice)); });
            modal::ClickAndClose(dialog, IDOK);
        });
        modal::Click(components->GetEditButton()->GetHwnd());
        ASSERT_TRUE(frameUser.Finish());
        EditorTestHost::Settle();
        const CColorSchemeEntry* frame = components->GetEditedScheme()->GetEntry(kCptFrame);
        if (choice[1] == L'3') {
            EXPECT_EQ(kColorModeSystem, frame->GetScreenMode());
            EXPECT_EQ(COLOR_BTNFACE, frame->GetScreenValue());
        } else {
            EXPECT_EQ(kColorModeRGB, frame->GetScreenMode());
        }
    }

    // Without a reference nothing ever shows a reset button.
    bool resetShown = true;
    modal::Answerer channelUser([&resetShown] {
        modal::CancelLeftOver guard(L"Edit Scheme Entry");
        HWND dialog = modal::WaitForDialog(L"Edit Scheme Entry");
        if (!dialog) return;
        HWND printRGB = modal::Choice(dialog, L"S&pecify colour :");
        HWND printReset = modal::RightOf(dialog, printRGB, L"VxlBitmapButton");
        modal::Click(modal::Choice(dialog, L"Same as Sc&reen colour"));
        modal::WaitUntil([&] { return modal::Checked(modal::Choice(dialog, L"Same as Sc&reen colour")); });
        resetShown = printReset && IsWindowVisible(printReset);
        modal::ClickAndClose(dialog, IDCANCEL);
    });
    modal::ClickRow(channels->GetList()->GetHwnd(), 0);
    ASSERT_TRUE(modal::PumpUntil([&] { return channels->GetSelectedRow() == 0; }));
    modal::Click(channels->GetEditButton()->GetHwnd());
    ASSERT_TRUE(channelUser.Finish());
    EXPECT_FALSE(resetShown);
    EXPECT_EQ(kColorModeRGB, channels->GetEditedScheme()->GetEntry(0)->GetPrintMode()) << "cancelled";
}
