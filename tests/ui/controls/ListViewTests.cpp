// List views: virtual rows from a data source, the column set and how it
// sizes columns, image lists and live property changes.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "../TestSurface.h"
#include "ControlTestWindows.h"
#include "platform/controls/HeaderCtrl.h"
#include "ui/controls/VxlListView.h"

namespace {

// Without a second text, column 1 is not set at all, which is how tests get a row with a missing
// cell. An image of -1 stands for none.
std::unique_ptr<CVxlListViewItem> Row(const wchar_t* first, const wchar_t* second = nullptr, int image = -1)
{
    auto row = std::make_unique<CVxlListViewItem>(first, image, nullptr, false);
    if (second) row->SetText(second, 1);
    return row;
}

// Row pointers can only be moved, which rules out an initializer list. Each is taken by value and
// moved into the vector, in argument order.
template <class... Made>
CVxlListViewItems Rows(Made... made)
{
    CVxlListViewItems rows;
    (rows.push_back(std::move(made)), ...);
    return rows;
}

// A list of the given client width in a top view, with its columns. The
// rows outlive the view that shows them.
struct ListFixture : ::testing::Test {
    CVxlListViewItems rows;
    TestViewRoot top{600, 400};
    // A test that takes the list out of the top view with RemoveChild has to delete it itself.
    CVxlListView* list = new CVxlListView;

    void Create()
    {
        top.AddChild(list);
        top.Create();
        PumpMessages();   // the top view's own layout first
        ASSERT_NE(list->m_hWnd, nullptr);
    }

    // Places the list so that its client area is clientWidth wide.
    void SetClientWidth(int clientWidth, int height = 200)
    {
        RECT window{};
        RECT client{};
        list->GetWindowRect(&window);
        list->platform::Window::GetClientRect(&client);
        // Measures whatever separates the outer from the client width at this moment. With a frame
        // of 4, a client width of 400 asks for bounds 404 wide.
        const int frame = (window.right - window.left) - (client.right - client.left);
        const RECT place{0, 0, clientWidth + frame, height};
        list->SetBounds(&place);
    }

    // Counts the header's items and not the column set, so hidden columns have no entry.
    std::vector<int> Widths()
    {
        std::vector<int> widths;
        const int count = Header().GetItemCount();
        for (int i = 0; i < count; ++i) widths.push_back(list->GetColumnWidth(i));
        return widths;
    }

    platform::HeaderCtrl Header() { return platform::HeaderCtrl(list->GetHeader()); }

    std::wstring HeaderText(int index)
    {
        // Starts as zeros, so a failed read gives an empty text. Titles are read up to 63
        // characters.
        wchar_t text[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        Header().GetItem(index, &item);
        return text;
    }

    // The column set owns the column; the returned pointer is for changing it later and ends with
    // the set.
    CVxlListViewColumn* AddFixed(const wchar_t* title, int width, int stretch)
    {
        auto column = std::make_unique<CVxlListViewColumn>(title, CVxlListViewColumn::kFixed, width);
        column->SetStretch(stretch);
        return list->GetColumns()->AddColumn(std::move(column));
    }
};

TEST_F(ListFixture, ANewListIsAVirtualSingleSelectionReport)
{
    Create();
    const DWORD style = list->GetStyle();
    // The view type is a small number within the style, not a set of flags, so it is masked and
    // compared as a whole.
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    for (DWORD bit : {DWORD(LVS_OWNERDATA), DWORD(LVS_NOCOLUMNHEADER), DWORD(LVS_SHOWSELALWAYS), DWORD(LVS_SINGLESEL),
                      DWORD(WS_TABSTOP)})
        EXPECT_TRUE(style & bit) << std::hex << bit;
    EXPECT_FALSE(style & LVS_EDITLABELS);
    EXPECT_TRUE(list->GetExStyle() & WS_EX_CLIENTEDGE);
    const DWORD extended = list->GetExtendedListViewStyle();
    EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(extended & LVS_EX_DOUBLEBUFFER);
    EXPECT_FALSE(extended & (LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE));
    // Works out the size that GetDefaultSize then hands back, so the order matters.
    list->CalcDefaultSize();
    SIZE size{};
    list->GetDefaultSize(&size);
    EXPECT_EQ(size.cx, 150);
    EXPECT_EQ(size.cy, 200);
}

TEST_F(ListFixture, ShowsTheRowsOfItsDataSource)
{
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Name", CVxlListViewColumn::kFixed, 80));
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Value", CVxlListViewColumn::kFixed, 80));
    // One row has an image and two texts, one lacks its second text, and one is 300 characters
    // long, so that a reader with a small fixed buffer would cut it.
    rows = Rows(Row(L"Speed", L"212 km/h", 3), Row(L"Gear"), Row(std::wstring(300, L'x').c_str(), L"long"));
    list->SetItems(&rows);   // before the window: only recorded
    EXPECT_EQ(list->GetItems(), &rows);
    Create();
    EXPECT_EQ(list->GetItemCount(), 3);
    tstring text;
    ASSERT_TRUE(list->GetItemText(0, 1, text));
    EXPECT_EQ(text, L"212 km/h");
    // A missing cell is a successful read of empty text, not a failure.
    EXPECT_TRUE(list->GetItemText(1, 1, text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(list->GetItemText(2, 0, text));
    EXPECT_EQ(text, std::wstring(300, L'x'));
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    ASSERT_TRUE(list->GetItem(&item));
    EXPECT_EQ(item.iImage, 3);

    // The rows change: the owner hands them over again and the list reloads.
    rows.push_back(Row(L"Throttle", L"100 %"));
    // The same pointer is handed over again, so SetItems must reload even when the source looks
    // unchanged; the list has no other way to learn of the new row.
    list->SetItems(&rows);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_TRUE(list->GetItemText(3, 1, text));
    EXPECT_EQ(text, L"100 %");
}

// Reading gives up on a cell of a million characters, and then returns false without touching the
// caller's string. The next row must still be readable afterwards.
TEST_F(ListFixture, ACellTooLongToReadLeavesTheTextAlone)
{
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Name", CVxlListViewColumn::kFixed, 80));
    rows = Rows(Row(std::wstring(1000000, L'y').c_str()), Row(L"short"));
    list->SetItems(&rows);
    Create();
    tstring text = L"unchanged";
    EXPECT_FALSE(list->GetItemText(0, 0, text));
    EXPECT_EQ(text, L"unchanged");
    EXPECT_TRUE(list->GetItemText(1, 0, text));
    EXPECT_EQ(text, L"short");
}

// A source that knows more rows than it can deliver, and tells when it goes.
struct GappySource : IListViewDataSource {
    CVxlListViewItem row{L"only row", -1, nullptr, false};
    // Points to the test's flag, which must outlive the source because the destructor writes to
    // it.
    bool* deleted;
    explicit GappySource(bool* flag) : deleted(flag) {}
    ~GappySource() override { *deleted = true; }
    // Reports three rows but delivers only index 1, so callers must cope with null for 0 and 2.
    IListViewItem* GetItem(int index) override { return index == 1 ? &row : nullptr; }
    int GetCount() override { return 3; }
};

TEST_F(ListFixture, AnAttachedSourceIsHandedOverAndMissingRowsShowEmpty)
{
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Name", CVxlListViewColumn::kFixed, 80));
    Create();
    bool deleted = false;
    IListViewDataSource* own = list->GetDataSource();
    // The new source is set directly after this, with no messages pumped between, so the list has
    // no occasion to read rows from the deleted one.
    delete own;   // the list's own source is replaced, not kept
    list->SetDataSource(new GappySource(&deleted));
    EXPECT_EQ(list->GetItemCount(), 3);
    // GetItems knows only a vector given through SetItems; with a foreign source there is none to
    // return.
    EXPECT_EQ(list->GetItems(), nullptr);
    tstring text = L"unchanged";
    // The null row reads as true with empty text, which replaces "unchanged"; compare the cell too
    // long to read, where the string is kept.
    EXPECT_TRUE(list->GetItemText(0, 0, text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(list->GetItemText(1, 0, text));
    EXPECT_EQ(text, L"only row");
    // Taken out of its parent first, so that the top view no longer refers to the list when it is
    // deleted. The list then deletes the attached source.
    top.RemoveChild(list);
    delete list;
    EXPECT_TRUE(deleted);
}

// Two rows are offered in each case. They appear with styles 1 and 3 of a virtual list, while
// style 0 and a list that keeps its own rows stay at 0.
TEST(ListView, ReloadsOnlyVirtualReportsAndLists)
{
    struct Case {
        bool ownerData;
        int style;
        int expectedCount;
    };
    const Case cases[] = {{true, 1, 2}, {true, 3, 2}, {true, 0, 0}, {false, 1, 0}};
    for (const Case& c : cases) {
        // Declared before the top view and the list, so the rows are still there while either can
        // read them.
        CVxlListViewItems rows = Rows(Row(L"a"), Row(L"b"));
        TestViewRoot top;
        auto* list = new CVxlListView;
        list->m_ownerData.SetFromInt(c.ownerData);
        list->m_style.SetFromInt(c.style);
        top.AddChild(list);
        top.Create();
        // Comes after the window is made, so it tests the reload itself and not the rows recorded
        // for creation.
        list->SetItems(&rows);
        EXPECT_EQ(list->GetItemCount(), c.expectedCount) << c.ownerData << " " << c.style;
        top.RemoveChild(list);
        delete list;
    }
}

struct StretchCase {
    int widths[3];
    int stretches[3];
    // The spare width to share is this value minus the sum of the three widths.
    int clientWidth;
    int expected[3];
};

class ListStretch : public ListFixture, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(ListStretch, FixedColumnsShareTheSpareWidth)
{
    const StretchCase c = GetParam();
    // The columns are added as one batch, so the header is built once they are complete.
    list->GetColumns()->BeginUpdate();
    for (int i = 0; i < 3; ++i) AddFixed(L"C", c.widths[i], c.stretches[i]);
    list->GetColumns()->EndUpdate();
    Create();
    // Fitting takes place here: the widths read below must follow from the new client width and
    // not from the size at creation.
    SetClientWidth(c.clientWidth);
    EXPECT_EQ(Widths(), (std::vector<int>{c.expected[0], c.expected[1], c.expected[2]}));
}

// Spare width is divided by stretch units and what rounding leaves goes to the last column, so the
// widths fill the client area exactly. In the third example 250 - 150 leaves 100 for 3 + 1 units:
// the second column gets 75 and the third 25, giving 50, 125 and 75. In the fourth the columns
// need 300 of 200 and are not shrunk.
INSTANTIATE_TEST_SUITE_P(Examples, ListStretch,
                         ::testing::Values(
                             // spare 220: shares 55, 55, 110
                             StretchCase{{50, 60, 70}, {1, 1, 2}, 400, {105, 115, 180}},
                             // spare 100: shares 33 each, the last takes the remaining 1
                             StretchCase{{60, 60, 60}, {1, 1, 1}, 280, {93, 93, 94}},
                             // only stretching columns grow
                             StretchCase{{50, 50, 50}, {0, 3, 1}, 250, {50, 125, 75}},
                             // no spare width: fixed widths stay
                             StretchCase{{100, 100, 100}, {1, 1, 1}, 200, {100, 100, 100}}));

TEST_F(ListFixture, ColumnsFollowTheirOrderKeysAndVisibility)
{
    CVxlListViewColumns* columns = list->GetColumns();
    Create();
    columns->BeginUpdate();
    const wchar_t* titles[] = {L"Second", L"Zeroth", L"First"};
    // Order keys by position of adding: the column added second has key 0 and is shown first.
    const int orders[] = {2, 0, 1};
    CVxlListViewColumn* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = AddFixed(titles[i], 60, 0);
        made[i]->SetOrder(orders[i]);
    }
    EXPECT_EQ(Header().GetItemCount(), 0);   // nothing before EndUpdate
    columns->EndUpdate();
    ASSERT_EQ(Header().GetItemCount(), 3);
    EXPECT_EQ(HeaderText(0), L"Zeroth");
    EXPECT_EQ(HeaderText(1), L"First");
    EXPECT_EQ(HeaderText(2), L"Second");
    // GetColumn counts in the sorted order, not the order of adding.
    EXPECT_EQ(columns->GetColumn(0), made[1]);

    made[2]->SetVisible(false);   // "First", shown second
    ASSERT_EQ(Header().GetItemCount(), 2);
    EXPECT_EQ(HeaderText(1), L"Second");
    // A hidden column stays in the set but has no header item, and those after it move up:
    // "Second" goes from header index 2 to 1. Code must therefore not use a column's position as
    // its header index.
    EXPECT_EQ(made[2]->GetHeaderIndex(), -1);
    EXPECT_EQ(made[0]->GetHeaderIndex(), 1);

    // The sort arrow goes to the header item of its column.
    made[0]->SetFormat(CVxlListViewColumn::kSortUp | HDF_RIGHT);
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header().GetItem(1, &item);
    // Masked to the sort and alignment bits, because header items carry further format bits of
    // their own.
    EXPECT_EQ(item.fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_JUSTIFYMASK), HDF_SORTUP | HDF_RIGHT);
    // The sort column is not set separately; it is the one whose format has a sort bit, so
    // clearing those bits leaves none.
    EXPECT_EQ(columns->GetSortColumn(), made[0]);
    columns->ClearFormatBits(CVxlListViewColumn::kSortUp | CVxlListViewColumn::kSortDown);
    EXPECT_EQ(columns->GetSortColumn(), nullptr);
    Header().GetItem(1, &item);
    EXPECT_EQ(item.fmt & (HDF_SORTUP | HDF_SORTDOWN), 0);
}

TEST_F(ListFixture, ContentColumnsFitTheirWidestCellOrTheirTitle)
{
    const std::wstring wide = L"A cell much wider than its title";
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"N", CVxlListViewColumn::kFitContents, 0));
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Rest", CVxlListViewColumn::kFixed, 50));
    Create();
    const int titleWidth = list->GetStringWidth(L"N");
    const int cellWidth = list->GetStringWidth(wide.c_str());
    // Bounds and not exact widths, since the control may add padding to the measured text. With no
    // rows yet, the title alone decides.
    EXPECT_GE(Widths()[0], titleWidth);
    EXPECT_LT(Widths()[0], cellWidth);

    rows = Rows(Row(L"x"), Row(wide.c_str()));
    list->SetItems(&rows);
    // Measures the content again after the new rows have arrived; the wide cell must now win over
    // the title.
    list->GetColumns()->Update();
    EXPECT_GE(Widths()[0], cellWidth);
}

// A list's last column fitted to its title fills what is left of the list's
// width, as the list's own header-fitting does, and follows the list when
// it is resized (a channel list's one "Channels" column shows whole names).
TEST_F(ListFixture, ALastColumnFittedToItsTitleFillsTheRestOfTheList)
{
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Name", CVxlListViewColumn::kFixed, 60));
    list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Channels", CVxlListViewColumn::kFitHeader, 0));
    Create();
    // Grows and then shrinks the list, so the last column must follow both ways: 240, 360 and 190
    // beside the fixed 60.
    for (int width : {300, 420, 250}) {
        SetClientWidth(width);
        PumpMessages();
        EXPECT_EQ(Widths(), (std::vector<int>{60, width - 60})) << width;
    }
}

// Counts its columns that have gone.
struct CountedColumn : CVxlListViewColumn {
    // The counter belongs to the test and must outlive the columns, whose destructors raise it.
    int* gone;
    CountedColumn(const wchar_t* title, int* counter) : CVxlListViewColumn(title, 0, 10), gone(counter) {}
    ~CountedColumn() override { ++*gone; }
};

TEST(ListViewColumns, LookUpsAndOwnership)
{
    int tag = 0;
    int gone = 0;
    // Declared outside the block so that the removed column can outlive the list.
    std::unique_ptr<CVxlListViewColumn> b;
    {
        // No window is created; looking up, inserting and removing columns must work without one.
        CVxlListView list;
        CVxlListViewColumns* columns = list.GetColumns();
        CVxlListViewColumn* a = columns->AddColumn(std::make_unique<CountedColumn>(L"A", &gone));
        CVxlListViewColumn* c = columns->AddColumn(std::make_unique<CountedColumn>(L"C", &gone));
        CVxlListViewColumn* inserted = columns->InsertColumn(std::make_unique<CountedColumn>(L"B", &gone), 1);
        // Adding null is refused and does not change the count, which stays at 3 below.
        EXPECT_EQ(columns->AddColumn(nullptr), nullptr);
        inserted->SetUserData(&tag);
        EXPECT_EQ(columns->GetCount(), 3);
        EXPECT_EQ(columns->GetColumn(0), a);
        EXPECT_EQ(columns->GetColumn(1), inserted);
        EXPECT_EQ(columns->GetColumn(3), nullptr);
        // Converted to unsigned, -1 becomes the largest index, so one upper bound check covers it
        // as well as 3.
        EXPECT_EQ(columns->GetColumn(static_cast<unsigned>(-1)), nullptr);
        EXPECT_EQ(columns->FindColumn(L"C"), c);
        EXPECT_EQ(columns->FindColumn(L"c"), nullptr);
        EXPECT_EQ(columns->FindColumnByUserData(&tag), inserted);
        EXPECT_EQ(inserted->GetOwner(), columns);

        // A column taken out is handed back alive; the others go with the
        // list.
        b = columns->RemoveColumn(inserted);
        EXPECT_EQ(b.get(), inserted);
        EXPECT_EQ(b->GetOwner(), nullptr);
        EXPECT_EQ(columns->GetCount(), 2);
        // The pointer still refers to a living column, held by b, but it is no longer in the set,
        // so a second removal returns null.
        EXPECT_EQ(columns->RemoveColumn(inserted), nullptr);
        EXPECT_EQ(gone, 0);
    }
    // A and C went with the list, while B lives on until b is reset.
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(b->GetTitle(), L"B");
    b.reset();
    EXPECT_EQ(gone, 3);
}

TEST_F(ListFixture, ImageListsBelongToTheListAndSurviveItsWindow)
{
    Surface picture(16, 16);
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(picture.Dc(), OBJ_BITMAP));
    EXPECT_EQ(list->AddImage(bitmap, CVxlCustomListView::kSmallImages), 0);
    // An unknown image list number is refused with -1.
    EXPECT_EQ(list->AddImage(bitmap, 7), -1);
    Create();
    HIMAGELIST small = list->GetImageList(LVSIL_SMALL);
    ASSERT_NE(small, nullptr);
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    // Joins the small list after the bitmap and gets index 1, while the normal list is separate
    // and starts at 0.
    EXPECT_EQ(list->AddIcon(icon, CVxlCustomListView::kSmallImages), 1);
    EXPECT_EQ(list->AddIcon(icon, CVxlCustomListView::kNormalImages), 0);
    EXPECT_NE(list->GetImageList(LVSIL_NORMAL), nullptr);

    // A list view control by default destroys its image lists along with its window. The count
    // read through the old handle shows that these survive.
    list->DestroyWindow();
    EXPECT_EQ(ImageList_GetImageCount(small), 2);
    list->Create();
    // The new window gets the same list back, so image indices held by the rows stay valid.
    EXPECT_EQ(list->GetImageList(LVSIL_SMALL), small);
    // Destroyed with its parent window, the list still does not lose them.
    top.DestroyWindow();
    EXPECT_EQ(ImageList_GetImageCount(small), 2);
}

// Assigning to a property after Create must change the existing window at once, with m_gridLines
// as the exception. The steps share one window, so the order counts.
TEST_F(ListFixture, PropertyChangesReachTheLiveWindow)
{
    list->m_showColumns.SetFromInt(1);
    Create();
    list->m_style = CVxlCustomListView::kListView;
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_LIST));
    // Back to the report view, the one with a header, which the later header checks need.
    list->m_style = CVxlCustomListView::kReportView;
    list->m_singleSelection = false;
    EXPECT_FALSE(list->GetStyle() & LVS_SINGLESEL);
    list->m_checkBoxes = true;
    EXPECT_TRUE(list->GetExtendedListViewStyle() & LVS_EX_CHECKBOXES);
    // A virtual list stores no check marks; with this bit in the callback mask the control asks
    // for the state image of each row.
    EXPECT_TRUE(list->GetCallbackMask() & LVIS_STATEIMAGEMASK);
    list->m_oneClickActivate = true;
    EXPECT_TRUE(list->GetExtendedListViewStyle() & LVS_EX_ONECLICKACTIVATE);
    // Full dragging is on without having been set, so the next assignment really switches
    // something off.
    EXPECT_TRUE(GetWindowLongPtrW(list->GetHeader(), GWL_STYLE) & HDS_FULLDRAG);
    list->m_fullDrag = false;
    EXPECT_FALSE(GetWindowLongPtrW(list->GetHeader(), GWL_STYLE) & HDS_FULLDRAG);
    // Counted at creation only.
    list->m_gridLines = true;
    EXPECT_FALSE(list->GetExtendedListViewStyle() & LVS_EX_GRIDLINES);

    RECT header{};
    ASSERT_TRUE(list->GetHeaderRect(&header));
    RECT headerWindow{};
    // The client rectangle starts at 0, so its bottom is the header's height and must equal that
    // of the rectangle in the list's coordinates.
    GetClientRect(list->GetHeader(), &headerWindow);
    EXPECT_EQ(header.top, 0);
    EXPECT_EQ(header.bottom, headerWindow.bottom);
    EXPECT_GT(header.bottom, 0);
}

} // namespace
