// List views driven like a user: check boxes, keys and the default button,
// focus, context menus, header dividers, activation, label editing and
// custom drawing.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "../TestSurface.h"
#include "ControlTestWindows.h"
#include "platform/controls/HeaderCtrl.h"
#include "ui/controls/VxlListView.h"

namespace {

// Tests set properties and attach handlers first and then call Create, so the window is born with
// them. The rows are declared before the top view and are therefore destroyed after it, because
// the list reads them through a pointer.
struct InputFixture : ::testing::Test {
    CVxlListViewItems rows;
    TestViewRoot top{400, 300};
    CVxlListView* list = new CVxlListView;
    EventLog log;

    // Builds two fixed columns of 100 and rows "row 0", "row 1" and so on with "value" in the
    // second column. Zero rows suits the tests whose list stores rows itself. A failed ASSERT here
    // leaves only this function; the calling test runs on.
    void Create(int rowCount = 4)
    {
        list->m_alignX.SetFromInt(3);
        list->m_alignY.SetFromInt(3);
        list->m_stretchX.SetFromInt(1);
        list->m_stretchY.SetFromInt(1);
        list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Name", CVxlListViewColumn::kFixed, 100));
        list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Value", CVxlListViewColumn::kFixed, 100));
        for (int i = 0; i < rowCount; ++i) {
            auto row = std::make_unique<CVxlListViewItem>(FormatString(L"row %d", i), -1, nullptr, false);
            row->SetText(L"value", 1);
            rows.push_back(std::move(row));
        }
        list->SetItems(&rows);
        top.AddChild(list);
        top.Create();
        PumpMessages();
        ASSERT_NE(list->m_hWnd, nullptr);
    }

    HWND Hwnd() const { return list->m_hWnd; }

    // Sent straight to the window procedure, so the key is handled before the call returns, its
    // answer can be checked, and no message loop turns it into a WM_CHAR.
    LRESULT Key(WPARAM key) { return SendMessageW(Hwnd(), WM_KEYDOWN, key, 1); }

    // A client point on the check box of the row, found by hit testing.
    bool CheckBoxPoint(int item, POINT* point)
    {
        RECT row{};
        if (!list->GetItemRect(item, &row, LVIR_BOUNDS)) return false;
        // Walks the middle line of the row pixel by pixel from the left until the hit test names
        // the state icon, so no check box size or offset is assumed. Without check boxes the walk
        // ends and the result is false.
        for (int x = row.left; x < row.right; ++x) {
            LVHITTESTINFO hit{};
            hit.pt = POINT{x, (row.top + row.bottom) / 2};
            if (list->SubItemHitTest(&hit) == item && hit.flags == LVHT_ONITEMSTATEICON) {
                *point = hit.pt;
                return true;
            }
        }
        return false;
    }

    void Click(POINT point)
    {
        SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    // Uses column 1 because the bounds of subitem 0 cover the whole row. With columns of 100 the
    // point lies near x = 150, well away from the check box in the first column.
    POINT TextPoint(int item)
    {
        RECT cell{};
        list->GetSubItemRect(item, 1, &cell, LVIR_BOUNDS);
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
};

// The check state must agree in two places: the data row's IsChecked and the state image the list
// shows. State image 1 is the empty box and 2 the ticked one.
TEST_F(InputFixture, ClickingACheckBoxTogglesTheRowAndReports)
{
    list->m_checkBoxes.SetFromInt(1);
    list->ItemCheckedEvent.AppendHandler(log.Handler());
    Create();
    EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    POINT box{};
    ASSERT_TRUE(CheckBoxPoint(1, &box));
    Click(box);
    EXPECT_TRUE(rows[1]->IsChecked());
    EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].a, reinterpret_cast<INT_PTR>(list));
    // The second event argument carries the row index, the first the list itself.
    EXPECT_EQ(log.fired[0].b, 1);
    Click(box);
    EXPECT_FALSE(rows[1]->IsChecked());
    EXPECT_EQ(log.fired.size(), 2u);

    // Space checks the focused row and activates nothing.
    list->DoubleClickEvent.AppendHandler(log.Handler());
    // Space works on the focused row, so SelectItem has to move the focus as well as the
    // selection.
    list->SelectItem(3);
    Key(VK_SPACE);
    EXPECT_TRUE(rows[3]->IsChecked());
    // Check and double-click handlers now write to the same log, so exactly one new record proves
    // that Space did not also activate the row.
    ASSERT_EQ(log.fired.size(), 3u);
    EXPECT_EQ(log.fired[2].b, 3);

    Click(TextPoint(2));   // the text: selects, no check
    EXPECT_FALSE(rows[2]->IsChecked());
    EXPECT_EQ(log.fired.size(), 3u);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);
}

// With m_ownerData off the list stores the rows and their check states itself, so no data row can
// be asked; the state image and the events are the evidence.
TEST_F(InputFixture, ChecksInAListThatKeepsItsRowsAreReportedAsChecks)
{
    list->m_ownerData.SetFromInt(0);
    list->m_checkBoxes.SetFromInt(1);
    list->ItemCheckedEvent.AppendHandler(log.Handler());
    EventLog changes;
    list->ItemChangedEvent.AppendHandler(changes.Handler());
    Create(0);
    CVxlListViewItem row(L"kept", -1, nullptr, false);
    row.SetText(L"here", 1);
    EXPECT_EQ(row.InsertInto(list), 0);
    // The same row object is inserted twice and gets the next index each time, so InsertInto
    // appends a new line and does not move the first one.
    EXPECT_EQ(row.InsertInto(list), 1);
    tstring text;
    EXPECT_TRUE(list->GetItemText(1, 1, text));
    EXPECT_EQ(text, L"here");
    // Inserting rows may already have left records in the log; the checks below are about the
    // click.
    log.fired.clear();

    POINT box{};
    ASSERT_TRUE(CheckBoxPoint(1, &box));
    Click(box);
    EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // The count is left open and only the last record is examined, unlike the virtual list above,
    // where one click gives exactly one event.
    ASSERT_FALSE(log.fired.empty());
    EXPECT_EQ(log.fired.back().b, 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);   // the click selects the row too
    EXPECT_FALSE(changes.fired.empty());
}

// One row of the key table: the first five fields set up the list, the last three are the calls
// expected on the default button, the delete button and the double-click event.
struct KeyCase {
    WPARAM key;
    bool checkBoxes;
    bool defaultButton;       // with click handlers
    // Whether the default button reports click handlers. A button without them is passed over, and
    // Enter activates the row instead.
    bool buttonHandlers;
    bool keyHandler;
    int defaultClicks;
    int deleteClicks;
    int doubleClicks;
};

class ListKeys : public InputFixture, public ::testing::WithParamInterface<KeyCase> {};

// One key press goes to one receiver. A key handler on the list takes it first, then a button with
// listeners, and for Enter the selected row comes last.
TEST_P(ListKeys, EnterAndDeleteReachTheButtonsOrActivateTheRow)
{
    const KeyCase c = GetParam();
    TestPushButton ok;
    TestPushButton remove;
    ok.clickHandlers = c.buttonHandlers;
    EventLog keys;
    list->m_checkBoxes.SetFromInt(c.checkBoxes);
    list->DoubleClickEvent.AppendHandler(log.Handler());
    if (c.keyHandler) list->KeyDownEvent.AppendHandler(keys.Handler());
    if (c.defaultButton) list->SetDefaultButton(&ok);
    list->SetDeleteButton(&remove);
    Create();
    list->SelectItem(2);

    // The list answers 0 in each case of the table, whoever received the key.
    EXPECT_EQ(Key(c.key), 0);
    EXPECT_EQ(ok.clicks, c.defaultClicks);
    EXPECT_EQ(remove.clicks, c.deleteClicks);
    // A fatal check, because the next lines index into the log.
    ASSERT_EQ(static_cast<int>(log.fired.size()), c.doubleClicks);
    if (c.doubleClicks) {
        // Double-click events carry the row in the third argument, whereas check events carry it
        // in the second.
        EXPECT_EQ(log.fired[0].c, 2);
    }
    if (c.keyHandler) {
        ASSERT_EQ(keys.fired.size(), 1u);
        EXPECT_EQ(keys.fired[0].b, static_cast<INT_PTR>(c.key));
    }
}

// The two Space rows differ only in checkBoxes: without check boxes Space clicks the default
// button once, as Enter does; with them the count drops to 0. The Delete row has a default button
// too, yet only the delete button is clicked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListKeys,
    ::testing::Values(KeyCase{VK_RETURN, false, false, true, false, 0, 0, 1},   // no button: the row
                      KeyCase{VK_RETURN, false, true, true, false, 1, 0, 0},    // the default button
                      KeyCase{VK_RETURN, false, true, false, false, 0, 0, 1},   // a button nobody listens to
                      KeyCase{VK_RETURN, false, true, true, true, 0, 0, 0},     // the key handler alone
                      KeyCase{VK_SPACE, false, true, true, false, 1, 0, 0},
                      KeyCase{VK_SPACE, true, true, true, false, 0, 0, 0},      // Space only checks
                      KeyCase{VK_DELETE, false, true, true, false, 0, 1, 0}));

// A dialog asks with WM_GETDLGCODE before it treats a key as its own. Answering DLGC_WANTALLKEYS
// brings the key to the list, so the list may claim it only while it has a button for that key.
TEST_F(InputFixture, AsksForEnterOnlyWithADefaultButton)
{
    Create();
    auto code = [&](WPARAM key) {
        // The dialog manager passes the pending key message in lParam, and this builds the same
        // record by hand.
        MSG message{Hwnd(), WM_KEYDOWN, key, 0, 0, {}};
        return SendMessageW(Hwnd(), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    };
    EXPECT_NE(code(VK_RETURN), DLGC_WANTALLKEYS);
    EXPECT_NE(code(VK_DELETE), DLGC_WANTALLKEYS);
    TestPushButton ok;
    list->SetDefaultButton(&ok);
    EXPECT_EQ(code(VK_RETURN), DLGC_WANTALLKEYS);
    EXPECT_NE(code(VK_DELETE), DLGC_WANTALLKEYS);
    // Delete is claimed from here on because a delete button is set; the default button alone did
    // not claim it above.
    list->SetDeleteButton(&ok);
    EXPECT_EQ(code(VK_DELETE), DLGC_WANTALLKEYS);
    // The query may also come without a message, so lParam can be null and must not be read as a
    // MSG.
    EXPECT_NE(SendMessageW(Hwnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

// The list hands its button to the dialog when it gains the focus and hands over null when it
// loses it, so the dialog's last entry tells which state it is in.
TEST_F(InputFixture, OffersItsDefaultButtonWhileFocused)
{
    TestDialog dialog;
    TestPushButton ok;
    top.m_dialog = &dialog;
    // Gives the focus somewhere to go within the same top view.
    auto* other = new TestControl;
    top.AddChild(other);
    list->SetDefaultButton(&ok);
    Create();

    list->SetFocus();
    // The gain is checked after pumping messages, the loss further down without pumping, so the
    // loss has to reach the dialog during the focus change itself.
    PumpMessages();
    ASSERT_EQ(GetFocus(), Hwnd());
    ASSERT_FALSE(dialog.defaults.empty());
    EXPECT_EQ(dialog.defaults.back(), &ok);

    other->SetFocus();
    EXPECT_EQ(dialog.defaults.back(), nullptr);

    // Focused but not "Visible": the dialog keeps what it has.
    list->m_visible.SetFromInt(0);
    list->SetFocus();
    // Read after SetFocus and before pumping, so the comparison covers offers that arrive while
    // messages are processed.
    const size_t offers = dialog.defaults.size();
    PumpMessages();
    EXPECT_EQ(dialog.defaults.size(), offers);
}

// The handler is attached before Create, and the fixture does both in SetUp; its tests must not
// call Create again.
struct ContextFixture : InputFixture {
    void SetUp() override
    {
        list->ContextMenuEvent.AppendHandler(log.Handler());
        Create();
    }

    // The point is taken by value, since ClientToScreen overwrites what it is given.
    POINT ScreenOf(POINT client)
    {
        ClientToScreen(Hwnd(), &client);
        return client;
    }

    static POINT Unpacked(INT_PTR lParam)
    {
        // LOWORD and HIWORD give unsigned values, so the casts restore the sign: x = -150 arrives
        // as 65386 and becomes -150 again.
        return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
};

TEST_F(ContextFixture, FromTheKeyboardAtTheSelectedRowOrTheOrigin)
{
    // An lParam of -1 is how Windows marks a context menu asked for by keyboard. With nothing
    // selected the event gets row -1 and the list's client origin.
    SendMessageW(Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Hwnd()), -1);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].b, -1);
    const POINT origin = ScreenOf({0, 0});
    EXPECT_EQ(Unpacked(log.fired[0].c).x, origin.x);
    EXPECT_EQ(Unpacked(log.fired[0].c).y, origin.y);

    list->SelectItem(1);
    SendMessageW(Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Hwnd()), -1);
    ASSERT_EQ(log.fired.size(), 2u);
    EXPECT_EQ(log.fired[1].b, 1);
    RECT first{};
    RECT second{};
    ListView_GetSubItemRect(Hwnd(), 1, 0, LVIR_BOUNDS, &first);
    ListView_GetSubItemRect(Hwnd(), 1, 1, LVIR_BOUNDS, &second);
    // The centre of the first cell runs from the left of column 0 to the left of column 1, since
    // the bounds of subitem 0 reach to the end of the row. For a column from 0 to 100 this gives x
    // = 50.
    const POINT centre = ScreenOf({(first.left + second.left) / 2, (first.top + first.bottom) / 2});
    EXPECT_EQ(Unpacked(log.fired[1].c).x, centre.x);
    EXPECT_EQ(Unpacked(log.fired[1].c).y, centre.y);
}

TEST_F(ContextFixture, FromTheMouseLeftOfTheMainScreen)
{
    // Screen coordinates left of the origin arrive as negative 16-bit values.
    top.SetWindowPos(nullptr, -300, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const POINT screen = ScreenOf(TextPoint(3));
    // Guards the premise: if the window did not land left of the origin, the sign would not be
    // tested at all.
    ASSERT_LT(screen.x, 0);
    SendMessageW(Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Hwnd()), MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(log.fired.size(), 1u);
    // The row comes from the mouse point, not the selection; nothing has been selected here.
    EXPECT_EQ(log.fired[0].b, 3);
    EXPECT_EQ(Unpacked(log.fired[0].c).x, screen.x);
}

// Column 0 gets the stretch and column 1 stays at 100, so a change of the list's width shows up
// entirely in column 0. The titles must be shown, as the dividers belong to the header.
struct HeaderFixture : InputFixture {
    void SetUp() override
    {
        list->m_showColumns.SetFromInt(1);
        Create();
        list->GetColumns()->GetColumn(0)->SetStretch(1);
    }
    platform::HeaderCtrl Header() { return platform::HeaderCtrl(list->GetHeader()); }

    // Presses on the last pixel inside the item, where the header takes the mouse for the divider,
    // moves by dx and releases. A negative dx narrows the column.
    void DragDivider(int item, int dx)
    {
        RECT rect{};
        Header_GetItemRect(Header().m_hWnd, item, &rect);
        const int x = rect.right - 1;
        const int y = (rect.top + rect.bottom) / 2;
        SendMessageW(Header().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(Header().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y));
        SendMessageW(Header().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y));
    }

    // The width includes the window frame. The tests compare differences between two sizes, so the
    // frame cancels out.
    void Resize(int cx)
    {
        list->SetWindowPos(nullptr, 0, 0, cx, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

// If column 0 is fitted to 196 at width 300, it is 236 at 340 and 206 after the drag by -30. That
// drag switches auto-fit off, so shrinking the list to 260 leaves 206 alone.
TEST_F(HeaderFixture, DraggingADividerEndsAutoFit)
{
    Resize(300);
    const int fitted = list->GetColumnWidth(0);
    Resize(340);
    EXPECT_EQ(list->GetColumnWidth(0), fitted + 40);   // still fitting
    DragDivider(0, -30);
    EXPECT_FALSE(list->GetColumns()->GetAutoFit());
    const int dragged = list->GetColumnWidth(0);
    EXPECT_EQ(dragged, fitted + 10);
    Resize(260);
    EXPECT_EQ(list->GetColumnWidth(0), dragged);
}

// The counterpart of the test above: the refused drag must not count as a user's choice of width,
// so auto-fit stays on and 40 more pixels still go to column 0.
TEST_F(HeaderFixture, AColumnThatIsNotResizableStaysAndKeepsAutoFit)
{
    list->GetColumns()->GetColumn(0)->SetResizable(false);
    Resize(300);
    const int fitted = list->GetColumnWidth(0);
    DragDivider(0, -30);
    EXPECT_EQ(list->GetColumnWidth(0), fitted);
    EXPECT_TRUE(list->GetColumns()->GetAutoFit());
    Resize(340);
    EXPECT_EQ(list->GetColumnWidth(0), fitted + 40);
}

TEST_F(HeaderFixture, AClickOnATitleReportsItsColumn)
{
    list->ColumnClickEvent.AppendHandler(log.Handler());
    RECT rect{};
    Header_GetItemRect(Header().m_hWnd, 1, &rect);
    // The middle of the title keeps clear of the dividers, where the press would start a resize
    // and not a click.
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(Header().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(Header().m_hWnd, WM_LBUTTONUP, 0, point);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].b, 1);
}

// One double click must raise both the double-click and the activation event, once each, with the
// row in the third argument. Selection from code is reported too, with its row in the second.
TEST_F(InputFixture, DoubleClicksAndSelectionChangesAreReported)
{
    EventLog activations;
    EventLog changes;
    list->DoubleClickEvent.AppendHandler(log.Handler());
    list->ItemActivateEvent.AppendHandler(activations.Handler());
    list->ItemChangedEvent.AppendHandler(changes.Handler());
    Create();
    list->SelectItem(1);
    ASSERT_FALSE(changes.fired.empty());
    EXPECT_EQ(changes.fired.back().b, 1);

    const POINT point = TextPoint(2);
    SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    // Windows replaces the second button-down of a double click by WM_LBUTTONDBLCLK, and this
    // sequence copies that order.
    SendMessageW(Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].c, 2);
    ASSERT_EQ(activations.fired.size(), 1u);
    EXPECT_EQ(activations.fired[0].c, 2);
}

// A virtual list does not hold its rows' texts and so cannot search them; it asks its owner.
// Without a handler the focus stays on row 1, and with one it moves to the index the handler
// returns.
TEST_F(InputFixture, TypingFindsARowOnlyThroughItsHandler)
{
    Create();
    list->SelectItem(1);
    SendMessageW(Hwnd(), WM_CHAR, L'x', 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 1);   // nothing found without a handler

    struct Finder {
        int Find(INT_PTR, INT_PTR, INT_PTR record)
        {
            const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(record);
            // Looks at the first character only, so the answer holds even if the list passes
            // several typed characters as one search text. A result of -1 means no row was found.
            return find->lvfi.psz && find->lvfi.psz[0] == L'x' ? 3 : -1;
        }
    } finder;
    list->ODFindItemEvent.AppendHandler(MakeEventHandler(&finder, &Finder::Find));
    SendMessageW(Hwnd(), WM_CHAR, L'x', 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 3);
}

// The list stores the row itself here, so the local row object may end with SetUp while the text
// lives on in the list. All three logs are attached before the window is made.
struct LabelFixture : InputFixture {
    EventLog begins;
    EventLog ends;
    EventLog keys;
    void SetUp() override
    {
        list->m_editLabels.SetFromInt(1);
        list->m_ownerData.SetFromInt(0);
        list->BeginLabelEditEvent.AppendHandler(begins.Handler());
        list->EndLabelEditEvent.AppendHandler(ends.Handler());
        list->KeyDownEvent.AppendHandler(keys.Handler());
        Create(0);
        CVxlListViewItem row(L"label", -1, nullptr, false);
        row.InsertInto(list);
    }
};

TEST_F(LabelFixture, ARefusedEditDoesNotOpen)
{
    // A nonzero answer from the begin handler refuses the edit, and the message then returns no
    // edit window.
    begins.result = 1;
    EXPECT_EQ(SendMessageW(Hwnd(), LVM_EDITLABELW, 0, 0), 0);
    EXPECT_EQ(begins.fired.size(), 1u);
    // After the refusal keys must reach the handler again; a list that still believed it was
    // editing would swallow this one.
    Key(VK_DOWN);
    EXPECT_EQ(keys.fired.size(), 1u);
}

TEST_F(LabelFixture, KeysDuringAnEditStayOutOfTheList)
{
    HWND edit = reinterpret_cast<HWND>(SendMessageW(Hwnd(), LVM_EDITLABELW, 0, 0));
    ASSERT_NE(edit, nullptr);
    // Sent to the list and not to the edit window, yet the key handler must stay silent while the
    // edit is open.
    Key(VK_DOWN);
    EXPECT_TRUE(keys.fired.empty());
    SetWindowTextW(edit, L"renamed");
    SendMessageW(Hwnd(), LVM_CANCELEDITLABEL, 0, 0);
    // A cancelled edit still reports its end, once.
    EXPECT_EQ(ends.fired.size(), 1u);
    tstring text;
    list->GetItemText(0, 0, text);
    EXPECT_EQ(text, L"label");   // refused: the handler answered 0
    Key(VK_DOWN);
    EXPECT_EQ(keys.fired.size(), 1u);
}

// Expects one paint pass: three rows in order, and two cells for each, hence 6. A second pass
// would make six row entries.
TEST_F(InputFixture, CustomDrawAsksTheHandlersForEachRowAndCell)
{
    struct Painter {
        std::vector<DWORD_PTR> items;
        int cells = 0;
        int Item(INT_PTR, INT_PTR, INT_PTR record)
        {
            items.push_back(reinterpret_cast<NMLVCUSTOMDRAW*>(record)->nmcd.dwItemSpec);
            // The row handler answers with the plain default and cells are still asked for, so the
            // list itself must request the cell stage from the control.
            return CDRF_DODEFAULT;
        }
        int Cell(INT_PTR, INT_PTR, INT_PTR record)
        {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(record);
            ++cells;
            if (draw->nmcd.dwItemSpec == 1 && draw->iSubItem == 1) draw->clrText = RGB(255, 0, 0);
            return CDRF_DODEFAULT;
        }
    } painter;
    list->ItemPrePaintEvent.AppendHandler(MakeEventHandler(&painter, &Painter::Item));
    list->SubItemPrePaintEvent.AppendHandler(MakeEventHandler(&painter, &Painter::Cell));
    Create(3);
    RECT client{};
    // The qualified name picks the platform window's own client rectangle.
    list->platform::Window::GetClientRect(&client);
    Surface surface(client.right, client.bottom);
    // Draws into a memory surface during the call, so the result does not depend on the window
    // being visible or a paint message arriving.
    SendMessageW(Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(painter.items, (std::vector<DWORD_PTR>{0, 1, 2}));
    EXPECT_EQ(painter.cells, 6);
}

} // namespace
