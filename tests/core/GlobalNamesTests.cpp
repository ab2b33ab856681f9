/*
 * Checks the shared names, texts and cursors that the program reaches through accessor functions
 * such as ChannelNames and SharedCursors. One name is fetched by a global's initialiser, before
 * main, to show that the accessors work that early. The other tests pin exact spellings and list
 * positions, since lists are addressed by index. LoggedDataFolderText is the one value changed
 * here, and its test puts it back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/CachedTexts.h"
#include "core/GlobalNames.h"

namespace {

// Built while the program loads, before any test runs.
const std::string g_loadTimeName = ChannelNames().CorrDistUnstretched.GetNameA();

// The order in which globals of different source files are initialised is not fixed, so
// ChannelNames must have its names ready at the first call and not depend on another file's
// initialiser having run.
TEST(GlobalNames, NamesAreUsableDuringLoading)
{
    EXPECT_EQ(g_loadTimeName, "Corr Dist (Unstretched)");
    EXPECT_TRUE(ChannelNames().BeaconInternal.GetQualifier().empty());
    EXPECT_STREQ(ChannelNames().BeaconInternal.GetNameA(), "Beacon (Internal)");
}

TEST(GlobalNames, ListsKeepTheirOrder)
{
    const CChannelNameLists& lists = ChannelNameLists();
    const char* lambdas[] = {"Lambda", "Lambda Left", "Lambda Right", "Lambda 1", "Lambda 2"};
    // The size is asserted first so that the indexing below stays inside the list.
    ASSERT_EQ(lists.LambdaChannels.size(), std::size(lambdas));
    for (size_t i = 0; i < std::size(lambdas); ++i) EXPECT_STREQ(lists.LambdaChannels[i].GetNameA(), lambdas[i]);

    // The index carries the meaning: 0 to 3 are the corners, 4 is front and 5 is rear, in the same
    // order for all three lists.
    const char* corners[] = {"FL", "FR", "RL", "RR", "Front", "Rear"};
    for (size_t i = 0; i < std::size(corners); ++i) {
        EXPECT_EQ(lists.DamperPositions[i].GetNameA(), std::string("Damper Pos ") + corners[i]);
        EXPECT_EQ(lists.SuspensionPositions[i].GetNameA(), std::string("Susp Pos ") + corners[i]);
        EXPECT_EQ(lists.DamperVelocities[i].GetNameA(), std::string("Damper Vel ") + corners[i]);
    }
    EXPECT_EQ(lists.DamperVelocities[4], ChannelNames().DamperVelFront);

    const CDetailNames& details = DetailNames();
    // Index 0 is "Gear 1", so the number in the name is one more than the index.
    for (size_t i = 0; i < details.Gears.size(); ++i)
        EXPECT_EQ(details.Gears[i].GetNameA(), "Gear " + std::to_string(i + 1));
    EXPECT_STREQ(details.VehicleLapsPerTank.GetNameA(), "Vehicle Laps/Tank");
    EXPECT_STREQ(details.Time1320ft.GetNameA(), "Time 1320 ft");
    EXPECT_EQ(FixedTexts().ColourSchemeExtension, L".vcs");
}

TEST(GlobalNames, ComponentTextsComeFromTheStringTable)
{
    // The formats are compared letter by letter, so %d and %i are not interchangeable here
    // although both print an int. The last four kinds have no display name, and their name has no
    // number.
    struct Case { EComponentKind kind; const wchar_t* displayName; const wchar_t* nameFormat; } cases[] = {
        {ComponentBarGauge, L"Bar", L"Bar [%d]"},
        {ComponentDialGauge, L"Dial", L"Dial [%d]"},
        {ComponentWheelGauge, L"Wheel", L"Wheel [%d]"},
        {ComponentStatusLightGauge, L"Status Light", L"Status Light [%d]"},
        {ComponentNumericListGauge, L"Numeric List", L"Numeric List [%d]"},
        {ComponentNumericGauge, L"Numeric Gauge", L"Numeric Gauge [%d]"},
        {ComponentTimeDistanceGraph, L"Time/Distance Graph", L"Time/Distance [%i]"},
        {ComponentOutingGraph, L"Outing Graph", L"Outing Graph [%i]"},
        {ComponentScatterPlot, L"Scatter Plot", L"Scatter Plot [%i]"},
        {ComponentHistogram, L"Histogram", L"Histogram [%i]"},
        {ComponentFFT, L"FFT", L"FFT [%i]"},
        {ComponentMixtureMap, L"Mixture Map", L"Mixture Map [%i]"},
        {ComponentSuspensionHistogram, L"Suspension Histogram", L"Suspension Histogram [%i]"},
        {ComponentVideo, L"Video", L"Video [%i]"},
        {ComponentTrackPositionGraph, L"Track Position", L"Track Position [%d]"},
        {ComponentRainbowTrackMap, L"Rainbow Track Map", L"Rainbow Track Map [%i]"},
        {ComponentTrackReport, L"Track Report", L"Track Report [%i]"},
        {ComponentPlayback, L"", L"Playback"},
        {ComponentChannelsWindow, L"", L"Channels"},
        {ComponentTrackPositionWindow, L"", L"Track"},
        {ComponentGraphCursor, L"", L"Values"},
    };
    // A component kind added without a row in this table fails here.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(ComponentKindCount));
    for (const auto& c : cases) {
        EXPECT_EQ(ComponentDisplayName(c.kind), c.displayName) << c.kind;
        EXPECT_EQ(ComponentNameFormat(c.kind), c.nameFormat) << c.kind;
    }
    // The count itself is one past the last kind and gives an empty text.
    EXPECT_EQ(ComponentNameFormat(ComponentKindCount), L"");
}

TEST(GlobalNames, CachedTexts)
{
    EXPECT_EQ(ScaleModeText(0), L"Channel/Auto");
    EXPECT_EQ(ScaleModeText(1), L"Manual");
    EXPECT_EQ(ScaleModeText(2), L"Auto");
    EXPECT_EQ(ScaleModeText(3), L"");
    EXPECT_EQ(NotAvailableText(), L"N/A");
    // The process id is part of the name, so two running instances use different formats.
    EXPECT_EQ(ControlClipboardFormatName(), L"Vexlo.Control." + std::to_wstring(GetCurrentProcessId()));

    EXPECT_TRUE(LoggedDataFolderText().empty());
    // The accessor returns a reference to the shared text, so assigning through it changes what
    // later callers see.
    LoggedDataFolderText() = L"C:\\Logs";
    EXPECT_EQ(LoggedDataFolderText(), L"C:\\Logs");
    // The check above expects an empty text at the start, so a repeated run in the same process
    // depends on this.
    LoggedDataFolderText().clear();
}

TEST(GlobalNames, DataAxisCursorsByHitTest)
{
    const CSharedCursors& cursors = SharedCursors();
    // Windows hands out one shared handle for a system cursor, so comparing handles is enough.
    EXPECT_EQ(cursors.Arrow, LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_NE(cursors.SizeAll, nullptr);
    EXPECT_NE(cursors.SizeNS, nullptr);
    // Hits 1 and 2 give the sizing cursor and 3 the hand; 0 and the unlisted 4 fall back to the
    // arrow.
    struct Case { int hit; HCURSOR cursor; } cases[] = {
        {0, cursors.Arrow}, {1, cursors.SizeWE}, {2, cursors.SizeWE}, {3, cursors.Hand}, {4, cursors.Arrow},
    };
    for (const auto& c : cases) EXPECT_EQ(DataAxisCursor(c.hit), c.cursor) << c.hit;
    // If both handles were equal, for instance both null, the cases above could not tell hits 1
    // and 3 apart.
    EXPECT_NE(cursors.SizeWE, cursors.Hand);
}

} // namespace
