/*
 * Pins down value bands: single bands with open or closed borders, groups that sort and search
 * them, axes that generate bands from a width, a count or a list of borders, and the legend laid
 * out for an axis. A free group keeps its highest band first, while the axes list theirs from the
 * lowest up, so index 0 means opposite ends in the two. Axis settings feed a regeneration of the
 * bands, which carries visibility and manual colours over by index. Groups and axes are also
 * written to a memory stream and read back.
 */
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/bands/ManagedBandAxis.h"

namespace {

// The borders are compared even where the flags switch them off, so an open band still has to
// state the number it stores: {2, 0, 0} is "below 0" with an unused minimum of 0.
struct Expected {
    int flags;
    float min, max;
};

void ExpectBands(const CColorBandGroup& group, std::initializer_list<Expected> expected)
{
    // The assertion leaves only this helper, before a missing band could be dereferenced; the
    // calling test goes on after it.
    ASSERT_EQ(static_cast<int>(expected.size()), group.GetBandCount());
    int i = 0;
    for (const Expected& e : expected) {
        const CColorBand* band = group.GetBand(i);
        EXPECT_EQ(e.flags, band->GetFlags()) << "band " << i;
        EXPECT_FLOAT_EQ(e.min, band->GetMin()) << "band " << i;
        EXPECT_FLOAT_EQ(e.max, band->GetMax()) << "band " << i;
        ++i;
    }
}

// Gives the HLS lightness on the Windows scale of 0 to 240, not 0 to 255, so that shades can be
// compared without regard to hue.
int Lightness(COLORREF color)
{
    WORD h = 0, l = 0, s = 0;
    ::ColorRGBToHLS(color, &h, &l, &s);
    return l;
}

} // namespace

TEST(ColorBandTest, MembershipFollowsTheBorderFlags)
{
    // The flags are bits: 1 sets a lower border, 2 an upper one, 4 includes the lower border and 8
    // the upper one. So 7 is [0,1), 15 is [0,1], 3 is (0,1), 2 is everything below 1, 1 is
    // everything above 0, and 0 has no border at all. NaN lies in no bordered band.
    struct Case {
        int flags;
        float value;
        bool contained;
    };
    // The band spans 0 to 1.
    const Case cases[] = {
        {7, 0.0f, true},   {7, 1.0f, false},  {15, 1.0f, true},  {3, 0.0f, false}, {2, -100.0f, true},
        {2, 1.0f, false},  {1, 100.0f, true}, {1, 0.0f, false},  {0, 1e9f, true},
        {7, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        // The null owner makes a free-standing band; membership needs no group.
        CColorBand band(nullptr, c.flags, 0.0f, 1.0f, true, 0);
        EXPECT_EQ(c.contained, band.Contains(c.value)) << "flags " << c.flags << " value " << c.value;
    }
}

TEST(ColorBandTest, LookupTakesTheFirstContainingBand)
{
    CColorBandGroup group;
    // Both bands are added with 0 as first argument, yet the one added first ends up on top: the
    // order comes from sorting by value, not from the sequence of the calls.
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 1, 2, true, RGB(0, 0, 255)));
    group.AddBand(0, std::make_unique<CColorBand>(&group, 15, 0, 1, true, RGB(255, 0, 0)));
    // [1,2) above [0,1]: the shared border 1 is found in the upper band.
    EXPECT_EQ(0, group.FindBandIndex(1.0f));
    COLORREF color = 0;
    ASSERT_TRUE(group.GetColorForValue(1.0f, color));
    EXPECT_EQ(RGB(0, 0, 255), color);
    // Hiding a band does not take it out of the search. The value 1 still finds band 0, which is
    // hidden, and the lookup ends there without a colour.
    group.GetBand(0)->SetVisible(false);
    // 7 is a marker: a failed lookup must leave the caller's colour as it was.
    color = 7;
    EXPECT_FALSE(group.GetColorForValue(1.0f, color));   // the lower band also holds 1 but is not tried
    EXPECT_EQ(7u, color);
    // 0.5 lies in the lower band alone, so the hidden upper band does not get in its way, while 5
    // lies in neither.
    EXPECT_TRUE(group.GetColorForValue(0.5f, color));
    EXPECT_FALSE(group.GetColorForValue(5.0f, color));
}

TEST(ColorBandTest, SortIsHighestFirstAndAStrictOrder)
{
    CColorBandGroup group;
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 1, 2, true, 0));
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 0, 1, true, 0));
    ExpectBands(group, {{7, 1, 2}, {7, 0, 1}});

    // Bands the plain rules call equal in one pair and ordered in another
    // ([2,inf) ~ [2,5), [2,inf) ~ [2,3), yet [2,5) before [2,3)) get one
    // consistent order, whatever order they were added in.
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& order : orders) {
        CColorBandGroup tied;
        // Flags 5 make [2,inf), so the 0 stored as its maximum must play no part in the sorting.
        // If it did, the band would look like one that ends below its own start.
        const Expected bands[] = {{5, 2, 0}, {7, 2, 5}, {7, 2, 3}};
        for (int i : order)
            tied.AddBand(0, std::make_unique<CColorBand>(&tied, bands[i].flags, bands[i].min, bands[i].max, true, 0));
        ExpectBands(tied, {{5, 2, 0}, {7, 2, 5}, {7, 2, 3}});
    }

    // Open bands: above-only highest, below-only lowest, unbounded last.
    CColorBandGroup open;
    open.AddBand(0, std::make_unique<CColorBand>(&open, 0, 0, 0, true, 0));
    open.AddBand(0, std::make_unique<CColorBand>(&open, 2, 0, 0, true, 0));
    open.AddBand(0, std::make_unique<CColorBand>(&open, 1, 10, 10, true, 0));
    open.AddBand(0, std::make_unique<CColorBand>(&open, 7, 0, 10, true, 0));
    ExpectBands(open, {{1, 10, 10}, {7, 0, 10}, {2, 0, 0}, {0, 0, 0}});
}

TEST(ColorBandTest, NanBordersAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN border in the constructor is replaced by 0, while the valid maximum of 3 is kept.
    CColorBand band(nullptr, 7, nan, 3, true, 0);
    EXPECT_FLOAT_EQ(0, band.GetMin());
    // A range with one NaN end is refused as a whole: the maximum stays 3 and does not become 5.
    band.SetRange(nan, 5);
    EXPECT_FLOAT_EQ(0, band.GetMin());
    EXPECT_FLOAT_EQ(3, band.GetMax());
    band.SetMax(nan);
    EXPECT_FLOAT_EQ(3, band.GetMax());
}

TEST(ColorBandTest, RangeTexts)
{
    struct Case {
        int flags;
        float min, max;
        const wchar_t* text;
    };
    // The texts follow the flag bits. Two borders give "min...<max", with "<=" when bit 8 includes
    // the maximum; a single border gives one comparison, such as ">=0.25" for flags 5 and ">0.25"
    // for flags 1. The 2 passed to FormatRange is the number of decimals, so 1.5 reads 1.50.
    const Case cases[] = {
        {7, 0, 1.5f, L"0.00...<1.50"}, {15, 0, 1.5f, L"0.00...<=1.50"}, {2, 0, 1.5f, L"<1.50"},
        {10, 0, 1.5f, L"<=1.50"},      {5, 0.25f, 1, L">=0.25"},        {1, 0.25f, 1, L">0.25"},
        {0, 0, 1, L"unchanged"},
    };
    for (const Case& c : cases) {
        CColorBand band(nullptr, c.flags, c.min, c.max, true, 0);
        // A band without borders has no range to print, and the caller's string must come back
        // untouched; the preset text makes that visible.
        tstring text = L"unchanged";
        band.FormatRange(text, 2);
        EXPECT_EQ(tstring(c.text), text) << c.flags;
    }
}

TEST(ColorBandTest, RemoveOutOfRangeOnlyResorts)
{
    CColorBandGroup group;
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 0, 1, true, 0));
    // With one band the valid index is 0, so -1 and 1 both miss. A miss returns null and leaves
    // the count at 1.
    EXPECT_EQ(nullptr, group.RemoveBand(-1));
    EXPECT_EQ(nullptr, group.RemoveBand(1));
    EXPECT_EQ(1, group.GetBandCount());
    EXPECT_NE(nullptr, group.RemoveBand(0));
    EXPECT_EQ(0, group.GetBandCount());
}

TEST(ColorBandTest, RemovedBandOutlivesItsGroup)
{
    auto group = std::make_unique<CColorBandGroup>();
    group->AddBand(0, std::make_unique<CColorBand>(group.get(), 7, 0, 1, true, 0));
    // Only a raw pointer is kept here, to show later that removal hands over the very same object
    // and not a copy.
    const CColorBand* added = group->GetBand(0);
    std::unique_ptr<CColorBand> removed = group->RemoveBand(0);
    ASSERT_EQ(added, removed.get());
    // Removal passes ownership to the caller and clears the back pointer. Without that the band
    // would still point at the group destroyed on the next line, and the setter after it could
    // reach freed memory.
    EXPECT_EQ(nullptr, removed->GetOwner());
    group.reset();
    removed->SetColor(RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), removed->GetColor());
}

TEST(ColorBandTest, SetBandsCopiesEvenItsOwnList)
{
    CColorBandGroup group;
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 0, 1, true, RGB(1, 2, 3)));
    group.AddBand(0, std::make_unique<CColorBand>(&group, 15, 1, 2, false, RGB(4, 5, 6)));
    // The argument is the list being replaced, so the copies have to exist before the old bands
    // are destroyed. Colour, visibility and flags must come through, and the copies must belong to
    // this group.
    group.SetBands(group.GetBands());
    ExpectBands(group, {{15, 1, 2}, {7, 0, 1}});
    EXPECT_EQ(RGB(4, 5, 6), group.GetBand(0)->GetColor());
    EXPECT_FALSE(group.GetBand(0)->GetVisible());
    EXPECT_EQ(&group, group.GetBand(1)->GetOwner());
}

TEST(ColorBandTest, GroupsRoundTripAndReadTheOlderBorderKeys)
{
    CMemBlobStream stream;
    {
        CColorBandGroup group;
        group.AddBand(0, std::make_unique<CColorBand>(&group, 15, -1.5f, 2.25f, false, RGB(1, 2, 3)));
        auto* writer = new CMemBlobChunkWriter("Owner", stream);
        group.Save(writer);
        // A second band is written by hand beside the saved one, in the older form with separate
        // booleans instead of a flags value. It has no minimum and no colour.
        IChunkWriter* legacy = writer->CreateChildById(63);
        legacy->WriteBool("UseMin", false);
        legacy->WriteBool("UseMax", true);
        legacy->WriteFloat("Max", 9);
        // A child with a foreign name must not be taken for a band, although it carries a Flags
        // value.
        writer->CreateChild("Other")->WriteInt("Flags", 1);
        writer->Release();
    }
    // The writer has been released by now; the stream must go back to its start before a reader is
    // set on it.
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    CColorBandGroup loaded;
    loaded.Load(reader);
    reader->Release();
    // The older keys turn into flags 6: UseMax gives 2, UseMin false leaves out 1, and the bit 4
    // that includes the lower border is on although no key names it. The missing minimum reads as
    // 0. Having no lower border, this band sorts below the other one.
    ExpectBands(loaded, {{15, -1.5f, 2.25f}, {6, 0, 9}});
    EXPECT_EQ(RGB(1, 2, 3), loaded.GetBand(0)->GetColor());
    EXPECT_FALSE(loaded.GetBand(0)->GetVisible());
    EXPECT_EQ(&loaded, loaded.GetBand(1)->GetOwner());
}

// Covers the two ways to divide a data range evenly. By width, 0 to 100 in steps of 10 gives ten
// regular bands plus one open band at each end, 12 in all. The last regular band is closed at the
// top (flags 15), so the data maximum of 100 belongs to it and not to the open band above.
TEST(BandAxisTest, EvenRebuildsFollowTheWidthOrCount)
{
    CEvenWidthBandAxis byWidth;
    byWidth.SetDataRange(0, 100);
    byWidth.SetBandWidth(10);
    EXPECT_EQ(10, byWidth.GetRegularBandCount());
    ASSERT_EQ(12, byWidth.GetBandCount());
    ExpectBands(byWidth, {{2, 0, 0},   {7, 0, 10},  {7, 10, 20}, {7, 20, 30}, {7, 30, 40},   {7, 40, 50},
                          {7, 50, 60}, {7, 60, 70}, {7, 70, 80}, {7, 80, 90}, {15, 90, 100}, {1, 100, 100}});

    // A maximum barely past a border must not add a sliver of a band: 100.0005 / 10 is 10.00005,
    // which still counts as ten bands, and the last one still ends at 100.
    byWidth.SetDataMax(100.0005f);
    EXPECT_EQ(10, byWidth.GetRegularBandCount());
    EXPECT_FLOAT_EQ(100, byWidth.GetBand(10)->GetMax());

    CEvenWidthBandAxis byCount;
    byCount.SetLessMinBand(false);
    byCount.SetGreaterMaxBand(false);
    byCount.SetCentredBands(true);
    // Mode 1 takes the band count as given and derives the width. Centred bands have their middles
    // on the data ends, so four bands span three widths: 30 / (4 - 1) = 10, with centres at 0, 10,
    // 20 and 30 and borders from -5 to 35.
    byCount.SetBandMode(1);
    byCount.SetBandCount(4);
    byCount.SetDataRange(0, 30);
    EXPECT_FLOAT_EQ(10, byCount.GetBandWidth());
    ExpectBands(byCount, {{7, -5, 5}, {7, 5, 15}, {7, 15, 25}, {15, 25, 35}});

    CEvenWidthBandAxis empty;
    empty.SetBandWidth(1);
    // A data range without extent yields no bands, not even the open ones at the ends.
    empty.SetDataRange(5, 5);
    EXPECT_EQ(0, empty.GetBandCount());
}

TEST(BandAxisTest, BandCountIsBounded)
{
    CEvenWidthBandAxis limited;
    limited.SetMaxBandCount(50);
    limited.SetDataRange(0, 100);
    // Width 1 would need 100 bands where 50 are allowed, so the axis widens them: 100 / 50 = 2.
    // The getter returns the width in use, not the one asked for.
    limited.SetBandWidth(1);
    EXPECT_FLOAT_EQ(2, limited.GetBandWidth());
    EXPECT_EQ(50, limited.GetRegularBandCount());

    // No owner limit set: a stored tiny width still makes a bounded axis.
    CEvenWidthBandAxis unlimited;
    unlimited.SetDataRange(0, 1e6f);
    unlimited.SetBandWidth(1e-6f);
    // The range of a million at this width would ask for about 1e12 bands. The default limit
    // applies to the regular bands; the slack added to it leaves room for the open bands at both
    // ends.
    EXPECT_LE(unlimited.GetBandCount(), CEvenWidthBandAxis::kDefaultMaxBandCount + 3);
    unlimited.SetBandMode(1);
    unlimited.SetBandCount(1 << 30);
    EXPECT_LE(unlimited.GetBandCount(), CEvenWidthBandAxis::kDefaultMaxBandCount + 2);
}

TEST(BandAxisTest, ArbitraryBordersMakeBandsAndComeBackFromChunks)
{
    CArbitraryWidthBandAxis axis;
    // Three borders make two regular bands, the last one closed at the top, with an open band on
    // each side. Centring has no even width to work with here and leaves the number of bands at
    // four.
    axis.SetBorders({0, 2.5f, 10});
    ExpectBands(axis, {{2, 0, 0}, {7, 0, 2.5f}, {15, 2.5f, 10}, {1, 10, 10}});
    axis.SetCentredBands(true);
    EXPECT_EQ(4, axis.GetBandCount());
    axis.GetBand(1)->SetVisible(false);

    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Owner", stream);
    axis.SaveChunk(writer);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    CArbitraryWidthBandAxis loaded;
    // LoadChunk is handed the axis's own chunk, the first child below the root, and not the reader
    // of the surrounding chunk as CColorBandGroup::Load is above.
    loaded.LoadChunk(reader->GetFirstChild());
    reader->Release();
    EXPECT_EQ(std::vector<float>({0, 2.5f, 10}), loaded.GetBorders());
    ExpectBands(loaded, {{2, 0, 0}, {7, 0, 2.5f}, {15, 2.5f, 10}, {1, 10, 10}});
    // Visibility is stored for each band and must survive the rebuild from the loaded borders.
    EXPECT_FALSE(loaded.GetBand(1)->GetVisible());
    EXPECT_TRUE(loaded.GetBand(2)->GetVisible());

    // One border leaves no regular band between two borders, just the two open bands that meet at
    // 4.
    CArbitraryWidthBandAxis single;
    single.SetBorders({4});
    ExpectBands(single, {{2, 4, 4}, {1, 4, 4}});
}

TEST(BandAxisTest, PalettesColourFromLowestToHighest)
{
    CArbitraryWidthBandAxis blend;
    blend.SetLessMinBand(false);
    blend.SetGreaterMaxBand(false);
    blend.SetColor1(RGB(0, 0, 255));
    blend.SetColor2(RGB(255, 0, 0));
    blend.SetBorders({0, 1, 2, 3});
    ASSERT_EQ(3, blend.GetBandCount());
    // Pure blue and pure red lie on the HLS grid: hue 160 and 0, lightness
    // 120, saturation 240; the middle band takes hue 80 (green).
    EXPECT_EQ(RGB(0, 0, 255), blend.GetBand(0)->GetColor());
    EXPECT_EQ(::ColorHLSToRGB(80, 120, 240), blend.GetBand(1)->GetColor());
    EXPECT_EQ(RGB(255, 0, 0), blend.GetBand(2)->GetColor());

    CArbitraryWidthBandAxis gradient;
    gradient.SetLessMinBand(false);
    gradient.SetGreaterMaxBand(false);
    gradient.SetPaletteMode(CManagedBandAxis::kGradient);
    gradient.SetGradientMode(CManagedBandAxis::kColor1);
    gradient.SetBorders({0, 1, 2, 3, 4, 5});
    // The five shades run from light to dark in equal steps of 40 on the 240 scale, lowest band
    // lightest. Lightness is read back from 8-bit RGB, which rounds, hence the tolerance of 2.
    const int lightness[] = {220, 180, 140, 100, 60};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(lightness[i], Lightness(gradient.GetBand(i)->GetColor()), 2) << i;
    gradient.SetReverseGradient(true);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(lightness[4 - i], Lightness(gradient.GetBand(i)->GetColor()), 2) << i;

    // Manual: the colours the user chose stay through a regeneration.
    gradient.SetPaletteMode(CManagedBandAxis::kManual);
    // The colour is set after the switch to manual, because in the gradient mode the palette
    // decides the colours; the centring call then brings on the regeneration that it has to
    // outlive.
    gradient.GetBand(2)->SetColor(RGB(1, 2, 3));
    gradient.SetCentredBands(true);
    EXPECT_EQ(RGB(1, 2, 3), gradient.GetBand(2)->GetColor());
}

TEST(BandAxisTest, VisibilitySurvivesACountChangeAndSettingsOutOfUseRegenerateNothing)
{
    CEvenWidthBandAxis axis;
    axis.SetDataRange(0, 50);
    axis.SetBandWidth(10);
    ASSERT_EQ(7, axis.GetBandCount());
    axis.GetBand(3)->SetVisible(false);   // the third regular band
    // Visibility is carried over by index, not by value. Index 3 was the band [20,30) and is now
    // [10,15), and it is still the hidden one among the 12 bands.
    axis.SetBandWidth(5);
    ASSERT_EQ(12, axis.GetBandCount());
    for (int i = 0; i < axis.GetBandCount(); ++i) EXPECT_EQ(i != 3, axis.GetBand(i)->GetVisible()) << i;

    // The band's address serves as the sign of a rebuild: a gradient setting is stored while the
    // blend palette is in use, but the same band object must remain.
    const CColorBand* before = axis.GetBand(0);
    axis.SetGradientMode(CManagedBandAxis::kBandChanColor);   // Blend in use
    EXPECT_EQ(CManagedBandAxis::kBandChanColor, axis.GetGradientMode());
    EXPECT_EQ(before, axis.GetBand(0));

    axis.SetAllBandsVisible(false);
    for (int i = 0; i < axis.GetBandCount(); ++i) EXPECT_FALSE(axis.GetBand(i)->GetVisible());
}

TEST(BandAxisTest, IndexerFindsBandsByArithmetic)
{
    struct Case {
        float value;
        bool hasGreater;
        int index;
    };
    // With five bands of width 2 and a band below them, the index is the number of whole widths
    // above the minimum plus one: for 2 that is 2 / 2 + 1 = 2. The maximum of 10 would give 6 and
    // is held in the last regular band, 5. Above it comes 6, or -1 when there is no upper open
    // band.
    const Case cases[] = {{10, true, 5}, {9.99f, true, 5}, {-1, true, 0}, {11, true, 6}, {11, false, -1},
                          {0, true, 1},  {2, false, 2}};
    for (const Case& c : cases) {
        CBandIndexer indexer(0, 10, 5, true, c.hasGreater);
        EXPECT_EQ(c.index, indexer.GetBandIndex(c.value)) << c.value;
    }
    // Zero regular bands answer -1 even for a value inside the range and with both open bands
    // requested.
    EXPECT_EQ(-1, CBandIndexer(0, 10, 0, true, true).GetBandIndex(5));

    CEvenWidthBandAxis axis;
    axis.SetDataRange(0, 100);
    axis.SetBandWidth(10);
    CBandIndexer fromAxis(axis);
    // The arithmetic must agree with the search through the band list, so the values cover both
    // open ends, both data limits and the inside of the range.
    for (float value : {-5.0f, 0.0f, 35.0f, 99.9f, 100.0f, 150.0f})
        EXPECT_EQ(axis.FindBandIndex(value), fromAxis.GetBandIndex(value)) << value;
}

// Bands of 2 from 0 to 10 with both open ends: the lanes of four values at
// once, the ones outside the plain case and the last two alone.
TEST(BandAxisTest, IndexerFindsTheBandsOfASampleBlock)
{
    // Ten values make two full groups of four and two left over. The value 4 stands in the
    // leftover pair twice, once marked invalid, so the flags are tested there as well: -1 with
    // them, 4 / 2 + 1 = 3 without. NaN gives -1 even when it is marked valid.
    const struct {
        float value;
        BYTE valid;
        int index;         // with the flags
        int unflagged;     // without
    } cases[] = {{10, 1, 5, 5},    {9.99f, 1, 5, 5}, {-1, 1, 0, 0},  {11, 1, 6, 6},  {0, 1, 1, 1},
                 {2, 1, 2, 2},     {NAN, 1, -1, -1}, {5.5f, 1, 3, 3}, {4, 0, -1, 3}, {4, 1, 3, 3}};
    const size_t count = std::size(cases);
    std::vector<float> values;
    std::vector<BYTE> valid;
    for (const auto& c : cases) {
        values.push_back(c.value);
        valid.push_back(c.valid);
    }
    const CBandIndexer indexer(0, 10, 5, true, true);
    std::vector<int32_t> flagged(count), unflagged(count);
    indexer.GetBandIndices(values.data(), valid.data(), static_cast<uint32_t>(count), flagged.data());
    // A null flag pointer means that each value counts as valid.
    indexer.GetBandIndices(values.data(), nullptr, static_cast<uint32_t>(count), unflagged.data());
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(cases[i].index, flagged[i]) << i;
        EXPECT_EQ(cases[i].unflagged, unflagged[i]) << i;
    }
    // The preset 7 shows that each output is really overwritten with -1 when there are no bands.
    std::vector<int32_t> none(count, 7);
    CBandIndexer(0, 10, 0, true, true).GetBandIndices(values.data(), nullptr, static_cast<uint32_t>(count), none.data());
    EXPECT_EQ(std::vector<int32_t>(count, -1), none);
}

#include "display/bands/BandAxisLegend.h"

TEST(BandAxisLegendTest, HeightsFollowTheOpenEndsAndTheCountColumn)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    struct Case {
        bool extraBands;
        bool counts;
        int expectedHeight;   // for 3 regular bands
    };
    // Rows are 15 high. With the open bands there are five rows and a pad of 4, 79 in all. Without
    // them there are three rows and pads of 5, 5 and 4, 59 in all; the sample counts replace one
    // of the pads of 5 by a further 15, which makes 69.
    const Case cases[] = {{true, false, 5 * 15 + 4}, {false, false, 3 * 15 + 5 + 5 + 4}, {false, true, 3 * 15 + 15 + 5 + 4}};
    for (const Case& c : cases) {
        CArbitraryWidthBandAxis axis;
        axis.SetLessMinBand(c.extraBands);
        axis.SetGreaterMaxBand(c.extraBands);
        axis.SetBorders({0, 1, 2, 3});
        CBandAxisLegend legend(&axis);
        // The rectangle starts without any extent, so the height measured below comes from
        // CalcLayout alone.
        legend.Rect() = RECT{10, 20, 10, 20};
        if (c.counts) legend.SetSampleCounts({1, 20, 300});
        legend.CalcLayout(dc);
        EXPECT_EQ(c.expectedHeight, legend.Rect().bottom - legend.Rect().top) << c.extraBands << c.counts;
        EXPECT_GT(legend.GetLabelWidth(), 0);
    }
    CArbitraryWidthBandAxis empty;
    CBandAxisLegend none(&empty);
    // The rectangle starts out filled, so that emptying it for an axis without bands shows.
    none.Rect() = RECT{5, 5, 50, 50};
    none.CalcLayout(dc);
    EXPECT_TRUE(::IsRectEmpty(&none.Rect()));
    ::DeleteDC(dc);
}

TEST(BandAxisLegendTest, ClicksOnTheSwatchSquareToggleTheBand)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    CArbitraryWidthBandAxis axis;
    axis.SetBorders({0, 1, 2});   // less band, [0,1), [1,2], greater band
    CBandAxisLegend legend(&axis);
    legend.Rect() = RECT{0, 0, 0, 0};
    legend.CalcLayout(dc);
    const int x0 = legend.GetLabelWidth();
    // The greater band is the top row (top pad 0); its swatch points up, and
    // the square's top-left corner lies outside the pentagon.
    ASSERT_TRUE(legend.ToggleBandAt(x0 + 4, 3));
    EXPECT_FALSE(axis.GetBand(3)->GetVisible());
    EXPECT_FALSE(legend.ToggleBandAt(x0 + 17, 3));   // right edge excluded
    ASSERT_TRUE(legend.ToggleBandAt(x0 + 10, 3 * 15 + 10));   // the lowest row: the less band
    EXPECT_FALSE(axis.GetBand(0)->GetVisible());
    EXPECT_TRUE(axis.GetBand(1)->GetVisible());
    ::DeleteDC(dc);

    const struct {
        UINT key;
        int index;
    } keys[] = {{'1', 1}, {'9', 9}, {'0', 10}, {VK_OEM_MINUS, 11}, {VK_OEM_PLUS, 12}, {VK_OEM_3, 0}, {'A', -1}};
    for (const auto& k : keys) EXPECT_EQ(k.index, BandIndexFromKey(k.key)) << k.key;
}

namespace {

// Counts the regenerations of its bands.
class CountingAxis : public CEvenWidthBandAxis {
public:
    // The method is virtual, so regenerations that the base class starts by itself pass through
    // here too; the call to the base does the real work.
    void RebuildBands() override
    {
        ++rebuilds;
        CEvenWidthBandAxis::RebuildBands();
    }
    int rebuilds = 0;
};

} // namespace

// Edits of every band of an axis at once regenerate the axis once, not once
// per band; the free group takes visibilities without a notice.
TEST(BandAxisTest, WholeAxisEditsRegenerateOnce)
{
    CountingAxis axis;
    axis.SetDataRange(0, 30);
    axis.SetBandMode(1);
    axis.SetBandCount(3);   // less, three regular bands, greater
    // Manual mode is needed for this test: another palette would recolour the bands at the
    // regeneration and hide whether the reversal worked.
    axis.SetPaletteMode(CManagedBandAxis::kManual);
    const COLORREF colors[5] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0)};
    for (int i = 0; i < 5; ++i) axis.GetBand(i)->SetColor(colors[i]);

    // The setup regenerates the axis as well, so the counter goes back to zero right before each
    // edit that is measured.
    axis.rebuilds = 0;
    axis.ReverseBandColors();
    EXPECT_EQ(1, axis.rebuilds);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(colors[4 - i], axis.GetBand(i)->GetColor()) << i;

    axis.rebuilds = 0;
    axis.SetBandVisibilities({true, false, true, false, true});
    EXPECT_EQ(1, axis.rebuilds);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i % 2 == 0, axis.GetBand(i)->GetVisible()) << i;
    axis.rebuilds = 0;
    axis.SetAllBandsVisible(false);
    EXPECT_EQ(1, axis.rebuilds);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(axis.GetBand(i)->GetVisible()) << i;

    CColorBandGroup group;
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 0, 1, true, 0));
    group.AddBand(0, std::make_unique<CColorBand>(&group, 7, 1, 2, true, 0));
    const CColorBand* first = group.GetBand(0);
    // A list shorter than the group changes just the bands it covers: band 0 is hidden, band 1
    // keeps its visibility, and the band objects stay the same.
    group.SetBandVisibilities({false});
    EXPECT_EQ(first, group.GetBand(0));
    EXPECT_FALSE(group.GetBand(0)->GetVisible());
    EXPECT_TRUE(group.GetBand(1)->GetVisible());
}

// Borders, widths and data limits that are not finite are refused: an axis
// keeps what it had.
TEST(BandAxisTest, BordersWidthsAndLimitsThatAreNotFiniteAreRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CArbitraryWidthBandAxis borders;
    // The values that are not finite are dropped one by one and the rest of the list is used.
    borders.SetBorders({1, inf, nan, -inf, 5});
    EXPECT_EQ((std::vector<float>{1, 5}), borders.GetBorders());

    CEvenWidthBandAxis even;
    even.SetDataRange(0, 100);
    even.SetBandWidth(10);
    for (float bad : {inf, -inf, nan}) {
        even.SetBandWidth(bad);
        even.SetDataMin(bad);
        even.SetDataMax(bad);
        // One bad end refuses the whole pair, so both limits stay at 0 and 100 and the axis keeps
        // its ten regular and two open bands.
        even.SetDataRange(0, bad);
        even.SetDataRange(bad, 100);
        EXPECT_FLOAT_EQ(10, even.GetBandWidth()) << bad;
        EXPECT_FLOAT_EQ(0, even.GetDataMin()) << bad;
        EXPECT_FLOAT_EQ(100, even.GetDataMax()) << bad;
        EXPECT_EQ(12, even.GetBandCount()) << bad;
    }
}
