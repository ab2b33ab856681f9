/*
 * Checks the font manager against real GDI: fonts go in under a name and are read back with
 * GetObject for height, face and charset. Change notices arrive through the message queue, so the
 * tests pump messages before looking at the observer's events. Handles that were replaced or
 * removed are probed again to show that they no longer name a font.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameTestWindows.h"
#include "frame/fonts/VxlFontMgr.h"

namespace {

struct FontObserver : IObserver {
    std::vector<DWORD> events;
    void OnNotify(ISubject*, DWORD eventBits) override { events.push_back(eventBits); }
};

LOGFONTW Describe(HFONT font)
{
    LOGFONTW described{};
    ::GetObjectW(font, sizeof(described), &described);
    return described;
}

bool IsFont(HFONT font) { return font && ::GetObjectType(font) == OBJ_FONT; }

} // namespace

TEST(VxlFontMgr, PointSizesFollowTheScreensResolution)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // tenths of a point -> character height at 96 dpi, by hand
    const struct {
        int tenths;
        LONG at96;
    } cases[] = {{80, -10}, {100, -13}, {90, -12}, {140, -18}};
    auto* mgr = new CVxlFontMgr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenths);
        mgr->CreateFont("ctrl.caption_font", c.tenths, L"Tahoma");
        HFONT font = mgr->GetFont("ctrl.caption_font");
        ASSERT_TRUE(IsFont(font));
        const LOGFONTW described = Describe(font);
        // 720 is 72 points to the inch times ten, and integer division drops the fraction: 80
        // tenths at 96 dpi is 7680 / 720 = 10.67, so -10. A negative height asks GDI for character
        // height, not cell height.
        EXPECT_EQ(described.lfHeight, dpi == 96 ? c.at96 : -(dpi * c.tenths / 720));
        EXPECT_STREQ(described.lfFaceName, L"Tahoma");
        EXPECT_EQ(described.lfCharSet, DEFAULT_CHARSET);
    }
    mgr->Delete();
}

TEST(VxlFontMgr, ReplacingAFontDeletesTheOldOneAndTellsObserversOnce)
{
    CVxlFontMgr mgr;
    EXPECT_EQ(mgr.GetTypeId(), 132);
    FontObserver observer;
    mgr.GetSubject()->Subscribe(&observer, CVxlFontMgr::kFontsChanged);

    LOGFONTW big{};
    big.lfHeight = -20;
    mgr.CreateFontIndirect("caption", &big);
    HFONT first = mgr.GetFont("caption");
    ASSERT_TRUE(IsFont(first));
    EXPECT_EQ(Describe(first).lfHeight, -20);
    PumpMessages();
    EXPECT_EQ(observer.events, std::vector<DWORD>{CVxlFontMgr::kFontsChanged});

    // Made while the first font is still alive, so the two cannot share a handle value; if the
    // first is no font after SetFont, it was really deleted.
    HFONT replacement = ::CreateFontIndirectW(&big);
    mgr.SetFont("caption", replacement);
    EXPECT_FALSE(IsFont(first));
    EXPECT_EQ(mgr.GetFont("caption"), replacement);
    PumpMessages();
    EXPECT_EQ(observer.events.size(), 2u);

    // Several changes in a row reach the observer once.
    mgr.CreateFont("a", 80, L"Arial");
    mgr.CreateFont("b", 80, L"Arial");
    PumpMessages();
    EXPECT_EQ(observer.events.size(), 3u);

    mgr.RemoveFont("caption");
    EXPECT_FALSE(IsFont(replacement));
    EXPECT_EQ(mgr.GetFont("caption"), nullptr);
    // Neither removal adds an event, whether the name was stored or not: the count stays at 3.
    mgr.RemoveFont("never stored");
    PumpMessages();
    EXPECT_EQ(observer.events.size(), 3u);
    // The observer is declared after the manager and so is destroyed first; it must leave before
    // then.
    mgr.GetSubject()->Unsubscribe(&observer, CVxlFontMgr::kFontsChanged);
}

TEST(VxlFontMgr, NamesAreExactAndAnUnknownNameHasNoFont)
{
    CVxlFontMgr mgr;
    EXPECT_EQ(mgr.GetFont("small"), nullptr);
    mgr.CreateFont("small", 80, L"Arial");
    mgr.CreateFont("Small", 120, L"Arial");
    HFONT lower = mgr.GetFont("small");
    HFONT upper = mgr.GetFont("Small");
    ASSERT_TRUE(IsFont(lower));
    ASSERT_TRUE(IsFont(upper));
    EXPECT_NE(lower, upper);
    // Heights are negative, so the smaller font has the greater value: at 96 dpi -10 against -16.
    EXPECT_GT(Describe(lower).lfHeight, Describe(upper).lfHeight);
    mgr.RemoveFont("small");
    mgr.RemoveFont("Small");

    // A font the system cannot make is stored as none, and observers hear
    // of it all the same.
    FontObserver observer;
    mgr.Subscribe(&observer, CVxlFontMgr::kFontsChanged);
    mgr.CreateFontIndirect("broken", nullptr);
    EXPECT_EQ(mgr.GetFont("broken"), nullptr);
    PumpMessages();
    EXPECT_EQ(observer.events.size(), 1u);
    mgr.Unsubscribe(&observer, CVxlFontMgr::kFontsChanged);
}
