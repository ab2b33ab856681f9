// Layouts compiled by the layout compiler and embedded in this program,
// built into real window trees.

#include <gtest/gtest.h>

#include "UiTestWindows.h"
#include "ui/window/UiFileLoader.h"
#include "ui/window/VxlPanel.h"

namespace {

// Counted controls and groups alive at this moment. Tests compare it before and after a load to
// find leaks; TestRoot and the panels the loader makes itself are not included.
int g_liveWindows = 0;

class CountedControl : public TestControl {
public:
    CountedControl() { ++g_liveWindows; }
    ~CountedControl() override { --g_liveWindows; }
};

class CountedGroup : public TestGroup {
public:
    CountedGroup() { ++g_liveWindows; }
    ~CountedGroup() override { --g_liveWindows; }
};

// Stands for the program's own classes during a load. A name it doesn't know yields nullptr, which
// the loader has to treat as a window that cannot be made.
class TestComponents final : public IComponentFactory {
public:
    explicit TestComponents(bool* deleted = nullptr) : m_deleted(deleted) {}
    void Delete() override
    {
        if (m_deleted) *m_deleted = true;
        // Delete frees the object itself, so a TestComponents must come from new and must not be
        // touched afterwards.
        delete this;
    }
    IVxlWindow* Create(const std::string& className) override
    {
        if (className == "CTestControl" || className == "CDelvarSessionTreeCtrl") return new CountedControl;
        if (className == "CTestGroup") return new CountedGroup;
        return nullptr;
    }

private:
    bool* m_deleted;
};

// Gives the framework side of an interface pointer, or nullptr when the pointer is null or belongs
// to some other implementation.
CVxlWindow* Framework(IVxlWindow* window)
{
    return dynamic_cast<CVxlWindow*>(window);
}

::testing::AssertionResult PlacedAt(IVxlWindow* window, RECT expected)
{
    // Checked first because FindControl can return null and a window may have no handle yet;
    // either becomes a readable failure instead of a crash.
    if (!window || !window->GetHwnd()) return ::testing::AssertionFailure() << "no window";
    const RECT actual = PlacementOf(window->GetHwnd());
    if (actual.left == expected.left && actual.top == expected.top && actual.right == expected.right &&
        actual.bottom == expected.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window at (" << actual.left << "," << actual.top << "," << actual.right
                                         << "," << actual.bottom << "), expected (" << expected.left << ","
                                         << expected.top << "," << expected.right << "," << expected.bottom << ")";
}

TEST(UiFileLoader, BuildsTheTreeByClassName)
{
    bool factoryDeleted = false;
    TestRoot root;
    IVxlWindow* tree = nullptr;
    {
        // The loader sits in a scope of its own to show what outlives it: the factory is deleted
        // by the end of the scope, while the tree stays with root and is examined below.
        CUiFileLoader loader(L"layoutseldlg.ui", &root, new TestComponents(&factoryDeleted));
        EXPECT_EQ(loader.FindControl("__Root"), &root);
        tree = loader.FindControl("AnalysisTree");
        // Control names are matched with their case.
        EXPECT_EQ(loader.FindControl("analysistree"), nullptr);
    }
    EXPECT_TRUE(factoryDeleted);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.GetChild(0), tree);
    EXPECT_EQ(tree->GetParent(), &root);
    EXPECT_EQ(tree->GetHwnd(), nullptr);   // the root had no window
    CVxlWindow* window = Framework(tree);
    EXPECT_EQ(window->GetAlignX(), 3);
    EXPECT_EQ(window->GetAlignY(), 3);
    EXPECT_EQ(window->GetStretchX(), 1);
    EXPECT_EQ(window->GetStretchY(), 1);
    EXPECT_EQ(g_liveWindows, 1);
}

TEST(UiFileLoader, PlacesWindowsAsTheLayoutEngineComputes)
{
    TestRoot root(300, 200);
    // Created before the load, so that each window gets its handle as soon as it is added to its
    // parent. In the test above the root had none, and neither did its child.
    root.Create();
    CUiFileLoader loader(L"placement.ui", &root, new TestComponents);
    IVxlWindow* left = loader.FindControl("Left");
    IVxlWindow* right = loader.FindControl("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Created as they were added, with their properties already set.
    ASSERT_NE(left->GetHwnd(), nullptr);
    EXPECT_EQ(Framework(left)->GetWindowText(), L"&Name :");    // string 8503
    EXPECT_EQ(Framework(right)->GetWindowText(), L"&Name :");   // the text itself
    // The property keeps the number 8503 even though the window shows the string behind it.
    EXPECT_EQ(Framework(left)->m_label.GetValue(), 8503);
    EXPECT_EQ(dynamic_cast<CVxlPanel*>(loader.FindControl("Row"))->GetChildCount(), 2);

    IVxlWindow* b2 = loader.FindControl("B2");
    EXPECT_FALSE(IsWindowEnabled(b2->GetHwnd()));
    EXPECT_TRUE(Framework(b2)->GetStyle() & WS_VISIBLE);   // "visible" is not "Visible"

    root.UpdateLayout();
    EXPECT_TRUE(PlacedAt(left, {0, 0, 50, 20}));
    // Left ends at 50, each of the two neighbours adds a margin of 4, so Right starts at 58 and
    // ends 80 further on, at 138.
    EXPECT_TRUE(PlacedAt(right, {58, 0, 138, 20}));
    // The groups share column widths: both first columns are 90 wide.
    EXPECT_TRUE(PlacedAt(loader.FindControl("GroupA"), {0, 28, 110, 38}));
    // Rows are 8 pixels apart as well: the first ends at 20, GroupA takes 28 to 38, and GroupB
    // starts at 46.
    EXPECT_TRUE(PlacedAt(loader.FindControl("GroupB"), {0, 46, 110, 56}));
    EXPECT_TRUE(PlacedAt(loader.FindControl("A1"), {0, 0, 70, 10}));
    // A1 ends at 70, yet A2 starts at 90 just as B2 does: the first column is sized over both
    // groups and not from A1 alone.
    EXPECT_TRUE(PlacedAt(loader.FindControl("A2"), {90, 0, 110, 10}));
    EXPECT_TRUE(PlacedAt(loader.FindControl("B2"), {90, 0, 100, 10}));
    auto* groupA = dynamic_cast<CVxlContainer*>(loader.FindControl("GroupA"));
    auto* groupB = dynamic_cast<CVxlContainer*>(loader.FindControl("GroupB"));
    // The sharing works through GroupB's layout, which takes its columns from GroupA's layout.
    EXPECT_EQ(groupB->GetLayout()->GetColumnMaster(), groupA->GetLayout());
    EXPECT_EQ(groupB->GetLayout()->GetRowMaster(), nullptr);   // it named itself
    EXPECT_EQ(groupA->GetLayout()->GetColumnCount(), groupB->GetLayout()->GetColumnCount());
    // Far edge of a 100-pixel cell, indent 8: 100 - 38 - 8 = 54, 38 wide.
    EXPECT_TRUE(PlacedAt(loader.FindControl("Indented"), {54, 64, 92, 74}));
}

TEST(UiFileLoader, UnknownClassCreatesNothingAndLeavesNothingBehind)
{
    const int before = g_liveWindows;
    {
        TestRoot root;
        CUiFileLoader loader(L"unknownclass.ui", &root, new TestComponents);
        // The window of unknown class is dropped with what it holds, but loading goes on, so the
        // windows before and after it are both there.
        EXPECT_EQ(root.GetChildCount(), 2);
        EXPECT_EQ(root.GetChild(0), loader.FindControl("Before"));
        EXPECT_EQ(root.GetChild(1), loader.FindControl("After"));
        for (const char* name : {"Mystery", "Inside", "Deeper", "Sibling"}) EXPECT_EQ(loader.FindControl(name), nullptr) << name;
        EXPECT_EQ(g_liveWindows, before + 2);
    }
    EXPECT_EQ(g_liveWindows, before);

    // Without a component factory nothing of the layout can be made.
    TestRoot root;
    // The factory argument is left out here, so what still appears is what the loader can make by
    // itself.
    CUiFileLoader loader(L"placement.ui", &root);
    EXPECT_EQ(root.GetChildCount(), 2);   // the two panels, empty
    EXPECT_EQ(g_liveWindows, before);
}

TEST(UiFileLoader, DamagedLayoutsNeitherCrashNorLeak)
{
    const int before = g_liveWindows;
    {
        TestRoot root;
        CUiFileLoader loader(L"damaged.ui", &root, new TestComponents);
        ASSERT_EQ(root.GetChildCount(), 2);
        IVxlWindow* kept = loader.FindControl("Kept");
        EXPECT_EQ(kept, root.GetChild(0));             // the first of the repeated name
        // The low byte comes first: 0x4F + 0x0C * 256 = 79 + 3072 = 3151.
        EXPECT_EQ(Framework(kept)->GetX(), 3151);      // 4F 0C 00 00
        // Reached by index, since a lookup of the repeated name gives the first window.
        EXPECT_EQ(Framework(root.GetChild(1))->GetY(), 1);
        // No ']': not added, so discarded with what it holds; the record cut
        // short ends the layout.
        EXPECT_EQ(loader.FindControl("Lost"), nullptr);
        EXPECT_EQ(loader.FindControl("LostChild"), nullptr);
        EXPECT_EQ(loader.FindControl("Last"), nullptr);
        EXPECT_EQ(loader.GetError(), L"");   // not whole, but nothing that could not be built
        EXPECT_EQ(g_liveWindows, before + 2);
    }
    // The root has gone out of scope and taken its two windows along; what was discarded during
    // the load must not be alive either.
    EXPECT_EQ(g_liveWindows, before);

    TestRoot root;
    CUiFileLoader plain(L"notcontainer.ui", &root, new TestComponents);
    EXPECT_EQ(root.GetChildCount(), 2);
    // Nested is not built, while the two windows at the root are kept.
    EXPECT_EQ(plain.FindControl("Nested"), nullptr);
    auto* group = dynamic_cast<CVxlContainer*>(plain.FindControl("Group"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLayout()->GetColumnMaster(), nullptr);
    EXPECT_EQ(group->GetLayout()->GetRowMaster(), nullptr);
    // Two more than at the start, because this root is still alive here.
    EXPECT_EQ(g_liveWindows, before + 2);
}

// Layout records written one by one, for damage no compiler would write.
class Records {
public:
    Records& Open(const std::string& name, const std::string& className)
    {
        // A record is the tag, the name, a zero byte, the class name and a zero byte. Since name
        // is a std::string, each + appends; with a plain char pointer the first one would be
        // pointer arithmetic.
        m_bytes += '[' + name + '\0' + className + '\0';
        return *this;
    }
    Records& Close() { return Tag(']'); }
    Records& Push() { return Tag('p'); }
    Records& Pop() { return Tag('o'); }
    Records& Int(const std::string& key, int32_t value)
    {
        m_bytes += 'i' + key + '\0';
        // Shifted as unsigned, low byte first, so negative values are well defined: -1 becomes FF
        // FF FF FF.
        for (int i = 0; i < 4; ++i) m_bytes += static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
        return *this;
    }
    // Where the next record starts.
    size_t Offset() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

private:
    Records& Tag(char tag)
    {
        m_bytes += tag;
        return *this;
    }
    std::string m_bytes;
};

// Each case is a layout whose last record is the one at fault. The loader must report the byte
// where that record starts and leave the root as it was, even when earlier records were sound.
TEST(UiFileLoader, LayoutsThatCannotBeBuiltAreRefusedWhole)
{
    struct Case {
        const char* what;
        Records records;
        size_t offset;   // of the record at fault
        const wchar_t* reason;
    };
    std::vector<Case> cases;
    {
        Records r;
        r.Open("Switch", "CVxlSwitchPanel").Push();
        // The case holds a copy of r, and the faulty ']' goes onto the copy. So r.Offset() is
        // where that record starts: 1 + 7 + 16 bytes for the opening record and 1 for 'p' put it
        // at byte 25.
        cases.push_back({"switch panel inside itself", r, r.Offset(), L"a window is placed inside itself"});
        cases.back().records.Close();
    }
    {
        Records r;
        // Tabs is closed properly and then pushed, so the extra ']' places it once more, this time
        // into itself.
        r.Open("Tabs", "CVxlTabPanel").Close().Push();
        cases.push_back({"tab panel inside itself", r, r.Offset(), L"a window is placed inside itself"});
        cases.back().records.Close();
    }
    {
        Records r;
        // Page has been added to Switch by its own ']'. The next one adds it again.
        r.Open("Switch", "CVxlSwitchPanel").Close().Push().Open("Page", "CTestControl").Close();
        cases.push_back({"the same page twice", r, r.Offset(), L"a window is added a second time"});
        cases.back().records.Close();
    }
    {
        Records r;
        r.Open("Panel", "CVxlPanel").Close().Push().Open("Far", "CTestControl").Int("X", 2147483647);
        cases.push_back({"column far outside the grid", r, r.Offset(), L"a grid position lies outside the grid"});
        cases.back().records.Close();
    }
    {
        Records r;
        r.Open("Panel", "CVxlPanel").Close().Push().Open("Up", "CTestControl").Int("Y", -1);
        cases.push_back({"negative row", r, r.Offset(), L"a grid position lies outside the grid"});
        cases.back().records.Close();
    }
    {
        // A property record after the window's ']' moves it once placed.
        Records r;
        r.Open("Panel", "CVxlPanel").Close().Push().Open("Moved", "CTestControl").Int("SpanX", 2).Close();
        cases.push_back({"moved far after it was placed", r, r.Offset(), L"a grid position lies outside the grid"});
        // Here the record at fault is the property and not a ']': the window already stands in the
        // grid when its X changes.
        cases.back().records.Int("X", 2147483647);
    }
    {
        Records r;
        r.Open("Tall", "CTestControl").Int("SpanY", 5000000);
        cases.push_back({"span of five million rows", r, r.Offset(), L"a span reaches outside the grid"});
        cases.back().records.Close();
    }
    {
        // 301 columns by 302 rows: more cells than a grid holds.
        Records r;
        r.Open("Panel", "CVxlPanel").Close().Push().Open("Wide", "CTestControl").Int("X", 300).Close();
        // Either window would fit the grid without the other. Wide brings the columns and High the
        // rows, so the fault shows at the second ']'.
        r.Open("High", "CTestControl").Int("Y", 300);
        cases.push_back({"grid of ninety thousand cells", r, r.Offset(), L"a window does not fit its container's grid"});
        cases.back().records.Close();
    }
    {
        // The root holds the first panel and 31 more nest in it; the 33rd
        // level is one too deep.
        Records r;
        for (int level = 0; level < 32; ++level) r.Open("Level" + std::to_string(level), "CVxlPanel").Close().Push();
        r.Open("Deepest", "CVxlPanel");
        cases.push_back({"33 levels", r, r.Offset(), L"windows nest too deep"});
        cases.back().records.Close();
    }
    for (const Case& c : cases) {
        const int before = g_liveWindows;
        TestRoot root;
        // Gives the root a child of its own, which a refused layout must leave in place.
        root.AddChild(new CountedControl);
        {
            // The string_view constructor reads from memory, so the bytes in c.records have to
            // outlive the load. Messages call such a layout "(in memory)".
            CUiFileLoader loader(std::string_view(c.records.Bytes()), &root, new TestComponents);
            const std::wstring expected =
                L"The layout (in memory) is damaged at byte " + std::to_wstring(c.offset) + L": " + c.reason + L".";
            // Compares the beginning of the message, so the loader is free to add more text after
            // it.
            EXPECT_EQ(loader.GetError().substr(0, expected.size()), expected) << c.what;
            EXPECT_EQ(root.GetChildCount(), 1) << c.what;   // what the root had, nothing more
            // In several cases Panel was closed without fault before the damage came, and it still
            // has to be gone.
            EXPECT_EQ(loader.FindControl("Panel"), nullptr) << c.what;
            EXPECT_EQ(loader.FindControl("__Root"), &root) << c.what;
        }
        EXPECT_EQ(g_liveWindows, before + 1) << c.what;
    }
}

// A column far out but inside the grid limits is placed, and the layout
// engine keeps a damaged position from sizing its grid past memory.
TEST(UiFileLoader, GridLimitsOfTheLayoutEngine)
{
    // An item needs position + span + 1 columns or rows, the last one empty. The cases mark the
    // limits as 4096 each way and 65536 cells: 4093 + 2 + 1 = 4096 fits, 4095 + 1 + 1 = 4097 does
    // not, and 257 x 256 = 65792 cells are too many.
    struct Case { int x, y, spanX, spanY; bool placed; } cases[] = {
        {3151, 0, 1, 1, true},        // 3153 columns by 2 rows
        {4094, 0, 1, 1, true},        // the last column: 4096 with the empty one after it
        {4095, 0, 1, 1, false},
        {0, 4093, 1, 2, true},
        {254, 254, 1, 1, true},       // 256 x 256 = 65536 cells
        {255, 254, 1, 1, false},
        {0, 0, 2147483647, 1, false},
        {-5, -5, -1, 0, true},        // clamped to the first cell
    };
    for (const Case& c : cases) {
        CVxlLayout layout;
        TestControl item;
        item.m_x.SetFromInt(c.x);
        item.m_y.SetFromInt(c.y);
        item.m_spanX.SetFromInt(c.spanX);
        item.m_spanY.SetFromInt(c.spanY);
        layout.AddItem(&item);
        EXPECT_EQ(layout.GetItems().size(), c.placed ? 1u : 0u) << c.x << "," << c.y;
        if (!c.placed) {
            // A refused item must not have enlarged the grid, which stays at one cell.
            EXPECT_EQ(layout.GetColumnCount() * layout.GetRowCount(), 1) << c.x << "," << c.y;
        }
    }

    // An item moved far away after it was placed: laying out must not reach
    // past the grid (the last cell of its span would wrap round).
    CVxlLayout layout;
    TestControl item;
    item.m_spanX.SetFromInt(2);
    item.m_spanY.SetFromInt(2);
    layout.AddItem(&item);
    // The last column of the span would be 2147483647 + 2 - 1, more than an int holds; the last
    // row, 2147483646 + 2 - 1, is exactly the largest int.
    item.m_x.SetFromInt(2147483647);
    item.m_y.SetFromInt(2147483646);
    // AddItem accepted the item at its old position, so the new one is first met when the layout,
    // marked dirty, is calculated again.
    layout.SetDirty(true);
    layout.Recalculate();
    layout.Arrange(RECT{0, 0, 100, 100});
    RECT cell{1, 1, 1, 1};
    RECT margins{};
    layout.GetCellRect(&item, cell, margins);
    EXPECT_EQ(cell.right - cell.left, 0);
}

TEST(UiFileLoader, EmptyAndMissingLayouts)
{
    // An empty layout and one that does not exist must look alike from outside: no children, and
    // the root still found by its reserved name.
    for (const wchar_t* name : {L"empty.ui", L"nosuchlayout.ui"}) {
        TestRoot root;
        CUiFileLoader loader(name, &root, new TestComponents);
        EXPECT_EQ(root.GetChildCount(), 0);
        EXPECT_EQ(loader.FindControl("__Root"), &root);
        EXPECT_EQ(loader.FindControl("Never"), nullptr);
    }
}

} // namespace
