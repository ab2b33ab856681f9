// The rainbow track map's contour channel as stored, without a session:
// what a file's "ContourChannel" chunk gives, and a save and load that keep
// the channel, its settings and its band axis.
#include <gtest/gtest.h>

#include "ControlStorage.h"
#include "analysis/trackdisplays/ContourChanPage.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "core/chunks/ChunkNameTable.h"
#include "display/bands/ManagedBandAxis.h"

TEST(ContourChannelStorage, AScaleModeOtherThanManualLoadsAsAutomatic)
{
    // Only 1 survives the load as 1. The out-of-range values on both sides, 2 and -1, come back as
    // 0 instead of being kept or clamped to the nearest valid mode.
    const struct {
        int saved, loaded;
    } rows[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (const auto& row : rows) {
        CRainbowTrackPosGauge rainbow;
        // The chunk is written by hand so that it can hold modes such as 2 or -1, whatever the
        // channel's own setter would accept.
        LoadInto(rainbow, [&](IChunkWriter* writer) {
            IChunkWriter* chunk = writer->CreateChild("ContourChannel");
            chunk->WriteTString("ID", std::wstring(L"Speed"));
            chunk->WriteInt("ScaleMode", row.saved);
        });
        ASSERT_NE(rainbow.GetMainContourChannel(), nullptr) << row.saved;
        EXPECT_EQ(rainbow.GetMainContourChannel()->GetScaleMode(), row.loaded) << row.saved;
        EXPECT_EQ(rainbow.GetMainContourChannel()->GetChannelName(), "Speed");
    }
}

TEST(ContourChannelStorage, AnEvenAxisOfEightyBandsLoadsWithFiftyAtMost)
{
    CRainbowTrackPosGauge rainbow;
    LoadInto(rainbow, [&](IChunkWriter* writer) {
        IChunkWriter* chunk = writer->CreateChild("ContourChannel");
        chunk->WriteTString("ID", std::wstring(L"Speed"));
        // The axis is a child of the channel's chunk, and its chunk id tells the loader which kind
        // of axis to make; the cast below checks that choice.
        IChunkWriter* axis = chunk->CreateChildById(kChunkEvenWidthBandAxis);
        axis->WriteInt("BandMode", 1);
        axis->WriteFloat("DataMin", 0.0f);
        axis->WriteFloat("DataMax", 80.0f);
        // Eighty bands over 0 to 80 would be one unit wide each, but the count exceeds the limit
        // of 50 regular bands.
        axis->WriteInt("BandCount", 80);
    });
    auto* axis = dynamic_cast<CEvenWidthBandAxis*>(rainbow.GetMainContourChannel()->GetBandAxis());
    ASSERT_NE(axis, nullptr);
    // The regular bands and the two outer ones.
    EXPECT_LE(axis->GetBandCount(), 50 + 2);
    // More than the two outer bands must remain, so dropping the oversized count altogether would
    // fail too.
    EXPECT_GT(axis->GetBandCount(), 2);
}

TEST(ContourChannelStorage, SaveAndLoadKeepTheChannelItsSettingsAndItsBands)
{
    CRainbowTrackPosGauge rainbow;
    CTrackRptMainChan templateChannel(&rainbow);
    templateChannel.SetChannelName("Throttle Pos");
    templateChannel.SetEnabled(false);
    templateChannel.SetScaleMode(1);
    templateChannel.SetUnitsMode(1);
    templateChannel.SetUnits("%");
    auto* borders = new CArbitraryWidthBandAxis;
    // The widths are uneven, 25 and 65, so a load that spaced the borders evenly would give 0, 45,
    // 90 and be noticed.
    borders->SetBorders({0.0f, 25.0f, 90.0f});
    templateChannel.SetBandAxis(borders);
    rainbow.CopyMainContourChannel(templateChannel);

    CRainbowTrackPosGauge copy;
    // The first gauge saves into the very chunk the second one loads from, so the two share
    // nothing but the stored data.
    LoadInto(copy, [&](IChunkWriter* writer) { rainbow.Save(writer); });
    CTrackRptMainChan* loaded = copy.GetMainContourChannel();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetChannelName(), "Throttle Pos");
    EXPECT_FALSE(loaded->IsEnabled());
    EXPECT_EQ(loaded->GetScaleMode(), 1);
    EXPECT_EQ(loaded->GetUnitsMode(), 1);
    EXPECT_EQ(loaded->GetUnits(), "%");
    auto* axis = dynamic_cast<CArbitraryWidthBandAxis*>(loaded->GetBandAxis());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetBorders(), (std::vector<float>{0.0f, 25.0f, 90.0f}));
    // The channel name is compared without regard to case.
    copy.GetMainContourChannel()->SetChannelName("throttle pos");
    // The pointer still refers to the channel just renamed: a name differing only in case counts
    // as the same, and the stored spelling stays.
    EXPECT_EQ(loaded->GetChannelName(), "Throttle Pos");
}

TEST(ContourChannelBands, SpreadingFewerThanTwoBordersOrWithoutDataKeepsThem)
{
    // The last row has enough borders but no data to spread over. Even spreading would turn 1, 2,
    // 7 into 1, 4, 7.
    const std::vector<std::vector<float>> rows = {{}, {5.0f}, {1.0f, 2.0f, 7.0f}};
    for (const std::vector<float>& row : rows) {
        CRainbowTrackPosGauge rainbow;
        CTrackRptMainChan channel(&rainbow);
        auto* axis = new CArbitraryWidthBandAxis;
        axis->SetBorders(row);
        channel.SetBandAxis(axis);
        channel.ResetBands();
        // The axis is read through the pointer given to the channel, so this relies on ResetBands
        // leaving that object in place.
        EXPECT_EQ(axis->GetBorders(), row) << row.size();
    }
}

TEST(ContourChannelBands, ManualBordersTakenFromEvenBandsKeepEveryBorder)
{
    const struct {
        bool below, above;
    } rows[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& row : rows) {
        CEvenWidthBandAxis axis;
        axis.SetBandMode(1);
        axis.SetDataRange(0.0f, 100.0f);
        axis.SetBandCount(4);
        axis.SetLessMinBand(row.below);
        axis.SetGreaterMaxBand(row.above);
        // Four bands over 0 to 100 are 25 wide and need five borders. The outer bands reuse the
        // end borders 0 and 100, so switching them on or off changes nothing.
        EXPECT_EQ(EvenBandBorders(axis), (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f, 100.0f}))
            << row.below << row.above;
    }
}
