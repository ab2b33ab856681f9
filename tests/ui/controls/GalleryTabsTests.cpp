// The gallery's tab page builds a tab control with its pages and tab bar
// below them, and a slider, from its layout.

#include <gtest/gtest.h>

#include "ControlHost.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlTabControl.h"
#include "ui/controls/VxlTrackBar.h"
#include "ui/window/UiFileLoader.h"

namespace {

TEST(GalleryTabs, TheLayoutBuildsATabControlWithItsPagesAndASlider)
{
    ControlHost host(440, 300);
    CUiFileLoader loader(L"gallery-tabs.ui", &host);
    auto* tabs = dynamic_cast<CVxlTabControl*>(loader.FindControl("Tabs"));
    auto* slider = dynamic_cast<CVxlTrackBar*>(loader.FindControl("Lap"));
    ASSERT_TRUE(tabs && slider);
    host.Show();
    ASSERT_EQ(tabs->GetChildCount(), 3);
    const wchar_t* labels[] = {L"Laps", L"Sectors", L"Notes"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(tabs->GetPage(i)->GetLabel(), labels[i]) << i;
    EXPECT_EQ(tabs->GetActiveIndex(), 0);
    ASSERT_NE(tabs->GetTabBar()->GetHwnd(), nullptr);
    EXPECT_EQ(tabs->GetTabBar()->GetKit()->GetItemCount(), 3);
    // The bar lies below the shown page's text.
    RECT bar{};
    RECT text{};
    GetWindowRect(tabs->GetTabBar()->GetHwnd(), &bar);
    IVxlWindow* lapsText = loader.FindControl("LapsText");
    ASSERT_NE(lapsText, nullptr);
    GetWindowRect(lapsText->GetHwnd(), &text);
    EXPECT_GE(bar.top, text.bottom);
    ASSERT_NE(slider->GetHwnd(), nullptr);
    EXPECT_GT(PlacementOf(slider->GetHwnd()).top, PlacementOf(tabs->GetHwnd()).bottom - 1);
}

} // namespace
