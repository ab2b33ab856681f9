// Formula symbols drawn for real into memory surfaces, in the colours of the
// lookups they were given, and the maths edit context.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "MemorySurface.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/symbols/EditMathContext.h"
#include "analysis/symbols/FormulaSymbols.h"

namespace {

class FormulaSymbolTest : public testing::Test {
protected:
    void SetUp() override { symbols->SetColorSchemes(&component, channel.get(), &rangeKey); }
    void TearDown() override { symbols->Reset(); }

    CFormulaSymbols* symbols = GetFormulaSymbols();
    CComponentColors component;
    std::unique_ptr<CIndexedColors> channel = std::make_unique<CIndexedColors>(CIndexedColors::DefaultChannelColors());
    CIndexedColors rangeKey{CIndexedColors::DefaultRangeKeyColors()};
};

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

TEST_F(FormulaSymbolTest, SymbolsTakeTheirColoursFromTheLookups)
{
    // (index, a pixel of the black part, its colour, a pixel of the white part, its colour)
    const struct {
        int index;
        POINT dark;
        COLORREF darkColor;
        POINT light;
        COLORREF lightColor;
    } cases[] = {
        {1, {0, 0}, RGB(0, 0, 255), {1, 1}, kWhite},           // channel entry 4
        {2, {0, 0}, RGB(255, 0, 0), {5, 1}, kWhite},           // channel entry 0
        {5, {0, 0}, RGB(255, 144, 0), {5, 5}, kWhite},         // channel entry 1
        {9, {0, 1}, RGB(176, 0, 255), {5, 0}, kWhite},         // channel entry 5
        {11, {1, 1}, GetSysColor(COLOR_WINDOW), {5, 5}, RGB(0, 0, 200)},
        {12, {1, 1}, GetSysColor(COLOR_WINDOW), {0, 0}, RGB(0, 170, 0)},
        {16, {0, 0}, RGB(220, 0, 0), {5, 1}, kWhite},          // range-key entry 0
    };
    for (const auto& c : cases) {
        MemorySurface surface(40, 40, kGrey);
        symbols->Draw(c.index, surface, 10, 20);
        EXPECT_EQ(c.darkColor, surface.Pixel(10 + c.dark.x, 20 + c.dark.y)) << c.index;
        EXPECT_EQ(c.lightColor, surface.Pixel(10 + c.light.x, 20 + c.light.y)) << c.index;
        EXPECT_EQ(kGrey, surface.Pixel(10 + CFormulaSymbols::kSize, 20)) << c.index;
    }
    EXPECT_EQ(kWhite, symbols->GetSymbolColor(3, false));
    EXPECT_EQ(RGB(0, 0, 255), symbols->GetSymbolColor(1, true));
    EXPECT_EQ(RGB(255, 0, 0), symbols->GetSymbolColor(2, false));
}

TEST_F(FormulaSymbolTest, PlaceholderDrawsNothingAndChangesRebuildTheImages)
{
    MemorySurface surface(20, 20, kGrey);
    symbols->Draw(0, surface, 0, 0);
    EXPECT_FALSE(symbols->HasImages());
    EXPECT_EQ(kGrey, surface.Pixel(0, 0));

    symbols->Draw(1, surface, 0, 0);
    EXPECT_TRUE(symbols->HasImages());
    channel->SetColor(4, {RGB(10, 20, 30), RGB(40, 50, 60)});
    PumpMessages();   // colour changes arrive through the message loop
    EXPECT_FALSE(symbols->HasImages());
    symbols->Draw(1, surface, 0, 0);
    EXPECT_EQ(RGB(10, 20, 30), surface.Pixel(0, 0));
    EXPECT_EQ(RGB(40, 50, 60), symbols->GetSymbolColor(1, true));

    // A lookup that goes is forgotten at once.
    channel.reset();
    EXPECT_FALSE(symbols->HasImages());
    symbols->Draw(1, surface, 0, 0);
    EXPECT_EQ(RGB(0, 0, 0), surface.Pixel(0, 0));
}

TEST_F(FormulaSymbolTest, PrintedSymbolsUsePrintColoursAndKeepEveryPixel)
{
    component.SetColor("CursorMain", {RGB(0, 0, 200), RGB(0, 255, 255)});   // the old key colour
    MemorySurface surface(20, 20, kGrey);
    symbols->DrawTransparent(13, surface, 2, 3);
    EXPECT_EQ(RGB(0, 255, 255), surface.Pixel(2, 3));     // the frame
    EXPECT_EQ(kWhite, surface.Pixel(3, 4));               // print background
    symbols->DrawTransparent(0, surface, 0, 0);
    EXPECT_EQ(kGrey, surface.Pixel(0, 0));
}

TEST(EditMathContext, SavesTheItemOfTheBlockAndRefreshesTheProfile)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Rally");
    CEditMathContext context(fixture.session.Get());
    context.SetMode(3);
    EXPECT_EQ(3, context.GetMode());
    CDataBlock stranger;
    // Made first: the profile installs its built-in maths and refreshes then.
    fixture.session->GetChannelProfile(true);
    const int refreshes = fixture.session->GetProfile()->GetRefreshCount();
    context.OnMathsChanged(&stranger);
    EXPECT_EQ(refreshes + 1, fixture.session->GetProfile()->GetRefreshCount());
    context.OnMathsChanged(fixture.session->GetTemporaryMaths());
    EXPECT_EQ(refreshes + 2, fixture.session->GetProfile()->GetRefreshCount());
}
