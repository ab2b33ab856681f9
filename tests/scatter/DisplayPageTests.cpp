// The scatter plot's display page in its properties dialog, driven by real
// clicks and typing from a second thread: columns follow the tiling, the
// trend-line and point groups enable each other, and an order typed as 9
// reaches the plot as 6 and is drawn with it.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ModalDialogs.h"
#include "ScatterFixture.h"
#include "scatter/regression/PlotRegression.h"

using namespace modal;

namespace {

HWND Radio(HWND dialog, const wchar_t* label)
{
    return FindWindowOf(dialog, L"VxlCheckableButton", label);
}

// The enabled edit box of the dialog that shows exactly that text.
HWND EnabledEdit(HWND dialog, const wchar_t* text)
{
    for (HWND edit : ChildrenOfClass(dialog, L"VxlEdit")) {
        if (::IsWindowVisible(edit) && ::IsWindowEnabled(edit) && TextOf(edit) == text) return edit;
    }
    return nullptr;
}

class DisplayPage : public ScatterSheet {
protected:
    void SetUp() override
    {
        ScatterSheet::SetUp();
        log.Add("A", 10, std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8});
        log.Add("B", 10, std::vector<float>{1, 4, 9, 16, 25, 36, 49, 64});
        log.Add("C", 10, std::vector<float>{8, 7, 6, 5, 4, 3, 2, 1});
        plot = AddPlot();
        plot->SetXChannel(L"A");
        plot->AddTraceForChannel(L"B");
        plot->AddTraceForChannel(L"C");
        plot->SetPlotTileMode(scatter::kTileOverlapped);
        ShowRange(log.All());
        CGraphPicture picture(plot);
    }
    int Run(const std::function<void()>& answer) { return RunProperties(plot, answer); }
    CTestLog log{0.8e6};
    CPlotControl* plot = nullptr;
};

} // namespace

TEST_F(DisplayPage, GroupsEnableEachOtherAndAnOrderOfNineIsDrawnAsSix)
{
    bool columnsFollowTiling = false, trendGroupOff = false, sizesOff = false;
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Scatter Plot Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        // From the Channels page past the Colour Channel page to the Display page.
        PressKey(VK_TAB, VK_CONTROL);
        PressKey(VK_TAB, VK_CONTROL);
        HWND tiled = nullptr;
        WaitUntil([&] { return (tiled = Radio(dialog, L"Tile&d")) && ::IsWindowVisible(tiled); });
        Click(tiled);
        // Two Y channels and automatic columns: two columns.
        columnsFollowTiling = WaitUntil([&] { return Checked(tiled) && FindWindowOf(dialog, L"VxlEdit", L"2"); });
        Click(Radio(dialog, L"Points"));
        trendGroupOff = WaitUntil([&] { return !::IsWindowEnabled(Radio(dialog, L"Polynomial :")); });
        Click(Radio(dialog, L"&Point"));
        sizesOff = WaitUntil([&] { return !::IsWindowEnabled(Radio(dialog, L"Lar&ge")); });
        Click(Radio(dialog, L"C&ircle"));
        Click(Radio(dialog, L"P&oints and Trend Line"));
        Click(Radio(dialog, L"Polynomial :"));
        HWND order = nullptr;
        WaitUntil([&] { return (order = EnabledEdit(dialog, L"2")) != nullptr; });
        if (order) {
            ReplaceText(order, L"9");
            WaitUntil([&] { return TextOf(order) == L"9"; });
        }
        ClickAndFinish(dialog, L"&OK");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(columnsFollowTiling);
    EXPECT_TRUE(trendGroupOff);
    EXPECT_TRUE(sizesOff);
    EXPECT_EQ(scatter::kTileTiled, plot->GetTileMode());
    EXPECT_EQ(scatter::kPointsAndTrendLine, plot->GetSettings().GetLinePointMode());
    int type = -1, order = -1;
    plot->GetRegression(type, order);
    EXPECT_EQ(scatter::kRegressionPolynomial, type);
    EXPECT_EQ(6, order);
    CGraphPicture picture(plot);
    auto* polynomial = dynamic_cast<CPlotTrace::CPolynomialRegression*>(plot->GetTraceList().front()->GetRegression());
    ASSERT_NE(nullptr, polynomial);
    EXPECT_EQ(6, polynomial->GetOrder());
    EXPECT_TRUE(polynomial->IsFitted());
}

TEST_F(DisplayPage, SwitchingTheColourChannelOffDisablesTheColourLegendAtOnce)
{
    plot->SetZChannel(L"C");
    plot->GetSettings().SetShowGradient(true);
    bool enabledFirst = false, disabledAfter = false;
    const int result = Run([&] {
        HWND dialog = WaitForDialog(L"Scatter Plot Properties");
        if (!dialog) return CancelIfOpen(FindWindowOf(nullptr, L"#32770"));
        PressKey(VK_TAB, VK_CONTROL);   // the Colour Channel page
        HWND enable = nullptr;
        WaitUntil([&] { return (enable = Radio(dialog, L"&Enable Colour Channel")) && ::IsWindowVisible(enable); });
        PressKey(VK_TAB, VK_CONTROL);   // the Display page
        HWND legend = nullptr;
        WaitUntil([&] { return (legend = Radio(dialog, L"Show Colo&ur Channel Legend")) && ::IsWindowVisible(legend); });
        enabledFirst = legend && ::IsWindowEnabled(legend);
        PressKey(VK_TAB, VK_CONTROL);   // round past the Channels page
        PressKey(VK_TAB, VK_CONTROL);   // to the Colour Channel page again
        WaitUntil([&] { return enable && ::IsWindowVisible(enable); });
        Click(enable);
        WaitUntil([&] { return !Checked(enable); });
        disabledAfter = WaitUntil([&] { return legend && !::IsWindowEnabled(legend); });
        ClickAndFinish(dialog, L"Cancel");
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_TRUE(enabledFirst);
    EXPECT_TRUE(disabledAfter);
    EXPECT_TRUE(plot->GetSettings().GetShowGradient());
}
