/*
 * Checks the registry that maps class names to window factories, and a loader that returns a
 * resource's bytes as text. Some tests build a registry of their own, while one uses the shared
 * registry from GetCtrlFactory, which lasts until FreeCtrlFactory. CountingFactory makes ownership
 * visible by counting its destructions in a variable of the test. The list of names that layouts
 * may use is compared with the registry in both directions, so adding or dropping a class on one
 * side only fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ui/window/CharResource.h"
#include "ui/window/CtrlFactory.h"

namespace {

// The deletion count lives outside the object because it is read after the factory is gone; the
// counter must therefore outlive the registry that owns the factory.
struct CountingFactory : IVxlWindowFactory {
    int* deletions;
    int creations = 0;
    explicit CountingFactory(int* counter) : deletions(counter) {}
    ~CountingFactory() override { ++*deletions; }
    IVxlWindow* Create() override
    {
        ++creations;
        return nullptr;
    }
};

TEST(CtrlFactory, OneRegistryPerModuleUntilFreed)
{
    // Starts from a fresh shared registry, so the names collected below are the built-in ones and
    // nothing left by an earlier test.
    FreeCtrlFactory();
    CVxlCtrlFactoryImpl* registry = GetCtrlFactory();
    EXPECT_EQ(GetCtrlFactory(), registry);
    std::vector<std::string> framework;
    registry->GetClassNames(framework);

    int deletions = 0;
    registry->RegisterClass("CTestCtrl", std::make_unique<CountingFactory>(&deletions));
    FreeCtrlFactory();
    EXPECT_EQ(deletions, 1);
    // Filled beforehand to show that GetClassNames replaces the vector's contents instead of
    // appending to them.
    std::vector<std::string> names{"stale"};
    GetCtrlFactory()->GetClassNames(names);
    std::sort(names.begin(), names.end());
    std::sort(framework.begin(), framework.end());
    EXPECT_EQ(names, framework);
}

TEST(CtrlFactory, NamesAreExactAndReplacingFreesTheOldFactory)
{
    CVxlCtrlFactoryImpl registry;
    int deletions = 0;
    auto made = std::make_unique<CountingFactory>(&deletions);
    // Taken before the move, which leaves made empty.
    CountingFactory* first = made.get();
    registry.RegisterClass("CTestCtrl", std::move(made));
    EXPECT_EQ(registry.FindFactory("CTestCtrl"), first);
    EXPECT_EQ(registry.FindFactory("ctestctrl"), nullptr);
    EXPECT_EQ(registry.FindFactory(""), nullptr);
    EXPECT_EQ(registry.CreateWindow("CVxlCheckableButton"), nullptr);
    EXPECT_EQ(registry.CreateWindow(""), nullptr);

    EXPECT_EQ(deletions, 0);
    made = std::make_unique<CountingFactory>(&deletions);
    CountingFactory* second = made.get();
    // Registering under a name in use destroys the earlier factory at once, so first dangles from
    // here on.
    registry.RegisterClass("CTestCtrl", std::move(made));
    EXPECT_EQ(deletions, 1);
    registry.CreateWindow("CTestCtrl");
    EXPECT_EQ(second->creations, 1);

    std::vector<std::string> names;
    registry.GetClassNames(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "CTestCtrl"), 1);
}

// The class names layouts may name: the framework's own and those of the
// unit controls built into this library.
const std::set<std::string>& LayoutClassNames()
{
    static const std::set<std::string> names = {
        "CVxlButton", "CVxlBitmapButton", "CVxlCheckBox", "CVxlColor", "CVxlColorSwatchCtrl", "CVxlComboBox",
        "CVxlComboBoxOwnerDrawn", "CVxlDateTime", "CVxlEdit", "CVxlGrid", "CVxlPathEdit", "CVxlIntEdit",
        "CVxlFloatEdit", "CVxlHyperLink", "CVxlListBox", "CVxlListView", "CVxlPanel", "CVxlGroupBox",
        "CVxlRadioButton", "CVxlRichEdit", "CVxlStatic", "CVxlSwitchPanel", "CVxlTabPanel", "CVxlTabControl",
        "CVxlTree", "CVxlToolBar", "CVxlTrackBar", "CVxlFloatSpinEdit", "CVxlIntSpinEdit", "CVxlView",
        "CVxlVSplitterPanel", "CVxlHSplitterPanel", "CVxlHorizontalRule", "CVxlImage", "CVxlVideo",
        "CVxlVideoPreview", "CVxlExplorerTree",
        "CUnitEditText", "CUnitCombo", "CUnitsCombo", "CQtyCombo"};
    return names;
}

TEST(CtrlFactory, ListsEveryFrameworkClassAndMakesEach)
{
    CVxlCtrlFactoryImpl registry;
    std::vector<std::string> registered;
    registry.GetClassNames(registered);
    const std::set<std::string> names(registered.begin(), registered.end());
    // A set drops repeats, so equal sizes mean that no name was listed twice.
    EXPECT_EQ(names.size(), registered.size());
    for (const std::string& name : LayoutClassNames()) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    for (const std::string& name : registered) {
        // The reverse check: a newly registered class fails here until it is added to
        // LayoutClassNames.
        EXPECT_EQ(LayoutClassNames().count(name), 1u) << name << " is not a class layouts may name";
        IVxlWindow* made = registry.CreateWindow(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetHwnd(), nullptr) << name;
        made->Delete();
    }
}

TEST(CharResource, LoadsTheBytesWithAFinalNul)
{
    CCHARResource layout(L"layoutseldlg.ui");
    const char* text = layout.Load();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], '[');
    // The size leaves out the final NUL: with 91 bytes the last one is at index 90, and the NUL
    // follows at index 91.
    EXPECT_EQ(layout.GetSize(), 91u);
    EXPECT_EQ(text[layout.GetSize() - 1], 'q');
    EXPECT_EQ(text[layout.GetSize()], '\0');
    // A repeated Load returns the same buffer, so pointers from the first call still hold.
    EXPECT_EQ(layout.Load(), text);

    CCHARResource missing(L"nosuchlayout.ui");
    // A missing resource loads as an empty string and not as null, so its size of 0 matches the
    // text.
    const char* empty = missing.Load();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(missing.GetSize(), 0u);
}

} // namespace
