// Layouts compiled by the layout compiler and embedded in this program,
// built into real window trees.

#include <gtest/gtest.h>

#include "UiTestWindows.h"
#include "ui/window/UiFileLoader.h"
#include "ui/window/VxlPanel.h"

namespace {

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

class TestComponents final : public IComponentFactory {
public:
    explicit TestComponents(bool* deleted = nullptr) : m_deleted(deleted) {}
    void Delete() override
    {
        if (m_deleted) *m_deleted = true;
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

CVxlWindow* Framework(IVxlWindow* window)
{
    return dynamic_cast<CVxlWindow*>(window);
}

::testing::AssertionResult PlacedAt(IVxlWindow* window, RECT expected)
{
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
        CUiFileLoader loader(L"layoutseldlg.ui", &root, new TestComponents(&factoryDeleted));
        EXPECT_EQ(loader.FindControl("__Root"), &root);
        tree = loader.FindControl("AnalysisTree");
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
    EXPECT_EQ(Framework(left)->m_label.GetValue(), 8503);
    EXPECT_EQ(dynamic_cast<CVxlPanel*>(loader.FindControl("Row"))->GetChildCount(), 2);

    IVxlWindow* b2 = loader.FindControl("B2");
    EXPECT_FALSE(IsWindowEnabled(b2->GetHwnd()));
    EXPECT_TRUE(Framework(b2)->GetStyle() & WS_VISIBLE);   // "visible" is not "Visible"

    root.UpdateLayout();
    EXPECT_TRUE(PlacedAt(left, {0, 0, 50, 20}));
    EXPECT_TRUE(PlacedAt(right, {58, 0, 138, 20}));
    // The groups share column widths: both first columns are 90 wide.
    EXPECT_TRUE(PlacedAt(loader.FindControl("GroupA"), {0, 28, 110, 38}));
    EXPECT_TRUE(PlacedAt(loader.FindControl("GroupB"), {0, 46, 110, 56}));
    EXPECT_TRUE(PlacedAt(loader.FindControl("A1"), {0, 0, 70, 10}));
    EXPECT_TRUE(PlacedAt(loader.FindControl("A2"), {90, 0, 110, 10}));
    EXPECT_TRUE(PlacedAt(loader.FindControl("B2"), {90, 0, 100, 10}));
    auto* groupA = dynamic_cast<CVxlContainer*>(loader.FindControl("GroupA"));
    auto* groupB = dynamic_cast<CVxlContainer*>(loader.FindControl("GroupB"));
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
        EXPECT_EQ(root.GetChildCount(), 2);
        EXPECT_EQ(root.GetChild(0), loader.FindControl("Before"));
        EXPECT_EQ(root.GetChild(1), loader.FindControl("After"));
        for (const char* name : {"Mystery", "Inside", "Deeper", "Sibling"}) EXPECT_EQ(loader.FindControl(name), nullptr) << name;
        EXPECT_EQ(g_liveWindows, before + 2);
    }
    EXPECT_EQ(g_liveWindows, before);

    // Without a component factory nothing of the layout can be made.
    TestRoot root;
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
        EXPECT_EQ(Framework(kept)->GetX(), 3151);      // 4F 0C 00 00
        EXPECT_EQ(Framework(root.GetChild(1))->GetY(), 1);
        // No ']': not added, so discarded with what it holds; the record cut
        // short ends the layout.
        EXPECT_EQ(loader.FindControl("Lost"), nullptr);
        EXPECT_EQ(loader.FindControl("LostChild"), nullptr);
        EXPECT_EQ(loader.FindControl("Last"), nullptr);
        EXPECT_EQ(g_liveWindows, before + 2);
    }
    EXPECT_EQ(g_liveWindows, before);

    TestRoot root;
    CUiFileLoader plain(L"notcontainer.ui", &root, new TestComponents);
    EXPECT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(plain.FindControl("Nested"), nullptr);
    auto* group = dynamic_cast<CVxlContainer*>(plain.FindControl("Group"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLayout()->GetColumnMaster(), nullptr);
    EXPECT_EQ(group->GetLayout()->GetRowMaster(), nullptr);
    EXPECT_EQ(g_liveWindows, before + 2);
}

TEST(UiFileLoader, EmptyAndMissingLayouts)
{
    for (const wchar_t* name : {L"empty.ui", L"nosuchlayout.ui"}) {
        TestRoot root;
        CUiFileLoader loader(name, &root, new TestComponents);
        EXPECT_EQ(root.GetChildCount(), 0);
        EXPECT_EQ(loader.FindControl("__Root"), &root);
        EXPECT_EQ(loader.FindControl("Never"), nullptr);
    }
}

} // namespace
