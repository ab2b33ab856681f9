// Damaged layouts: thousands of mutated copies of real layouts, built into
// window trees, laid out and deleted. None may crash, hang or run away with
// memory; what the loader cannot use it refuses as a whole.

#include <gtest/gtest.h>

#include "Mutations.h"
#include "UiTestWindows.h"
#include "ui/window/CharResource.h"
#include "ui/window/UiFileLoader.h"

namespace {

std::string LayoutBytes(const wchar_t* name)
{
    CCHARResource resource(name);
    const char* text = resource.Load();
    return text ? std::string(text, resource.GetSize()) : std::string();
}

// Records of the layout format, whole and in pieces, with values that reach
// the limits of grids and nesting.
mutation::Format LayoutFormat()
{
    using namespace std::string_literals;
    mutation::Format format;
    format.maxSize = 8192;
    format.tokens = {"[",  "]",  "p",  "o",  "q",  "]p", "po", "pp", "oo", "]]", "\0"s,
                     "[Loop\0CVxlSwitchPanel\0]p"s, "[Tabs\0CVxlTabPanel\0]p"s, "[Pane\0CVxlPanel\0]p"s,
                     "iX\0\xFF\xFF\xFF\x7F"s, "iY\0\x40\x4B\x4C\0"s, "iSpanX\0\0\0\x01\0"s, "iSpanY\0\xFF\xFF\xFF\xFF"s,
                     "iX\0\xFF\x0F\0\0"s, "iDefaultCX\0\xFF\xFF\xFF\x7F"s, "iIndentX\0\0\0\0\x80"s,
                     "sMasterX\0Top\0"s, "sMasterY\0Bottom\0"s, "sLabel\0\xF0\x9F\x98"s};
    return format;
}

TEST(LayoutMutations, DamagedLayoutsNeitherCrashNorHangNorExhaustMemory)
{
    std::vector<std::string> seeds;
    for (const wchar_t* name : {L"mutationseed.ui", L"placement.ui", L"gallery-lists.ui", L"damaged.ui"}) {
        seeds.push_back(LayoutBytes(name));
        ASSERT_FALSE(seeds.back().empty());
    }
    size_t built = 0;
    size_t refused = 0;
    const mutation::Summary summary = mutation::Run(
        "layouts", seeds, LayoutFormat(), 2500, mutation::FixtureFolder(L"layouts"), [&](const std::string& bytes) {
            // Every tenth tree is built under a real window: creation,
            // placement and destruction of Win32 windows run too.
            TestRoot root(300, 200);
            if (built++ % 10 == 0) root.Create();
            CUiFileLoader loader(std::string_view(bytes), &root);
            refused += loader.GetError().empty() ? 0 : 1;
            root.UpdateLayout();
        });
    EXPECT_GT(summary.cases, 0u);
    // The run has to reach the refusals, not only damage the loader reads past.
    EXPECT_GT(refused, 0u);
}

} // namespace
