// The scatter plot's stored settings: the keys a new plot saves with their
// defaults, and every key read back from a chunk with a value other than
// its default and saved again unchanged.
#include <gtest/gtest.h>

#include "StoredKeys.h"
#include "WrittenValues.h"
#include "scatter/control/PlotSettings.h"

namespace {

std::vector<std::string> Saved(const CPlotSettings& settings)
{
    WrittenValues written;
    settings.Save(&written);
    return written.From("XScaleMode");
}

} // namespace

TEST(PlotSettingsKeys, ANewPlotSavesEveryKeyWithItsDefault)
{
    CPlotSettings settings([](CPlotSettings::Effect) {});
    // Channel scales store no limits.
    const std::vector<StoredKey> defaults{
        {"XScaleMode", "int", "0"},          {"YScaleMode", "int", "0"},      {"ZScaleMode", "int", "0"},
        {"ShowGridLines", "bool", "1"},      {"ShowGradient", "bool", "0"},   {"ShowColorBinSamples", "bool", "1"},
        {"Style", "int", "2"},               {"Size", "int", "1"},            {"ShowLines", "bool", "0"},
        {"ShowRegEquation", "bool", "0"},    {"LinePointMode", "int", "2"}};
    EXPECT_EQ(StoredLines(defaults), Saved(settings));
}

TEST(PlotSettingsKeys, EveryKeyIsReadAndSavedAgain)
{
    const std::vector<StoredKey> changed{
        {"XScaleMode", "int", "1"},       {"XScaleMin", "float", "-5"},    {"XScaleMax", "float", "7.5"},
        {"YScaleMode", "int", "1"},       {"YScaleMin", "float", "-2.25"}, {"YScaleMax", "float", "3"},
        {"ZScaleMode", "int", "1"},       {"ZScaleMin", "float", "10"},    {"ZScaleMax", "float", "20.5"},
        {"ShowGridLines", "bool", "0"},   {"ShowGradient", "bool", "1"},   {"ShowColorBinSamples", "bool", "0"},
        {"Style", "int", "0"},            {"Size", "int", "4"},            {"ShowLines", "bool", "1"},
        {"ShowRegEquation", "bool", "1"}, {"LinePointMode", "int", "1"}};
    int changes = 0;
    CPlotSettings settings([&](CPlotSettings::Effect) { ++changes; });
    LoadStoredKeys(changed, [&](IChunkReader* reader) { settings.Load(reader); });
    EXPECT_EQ(StoredLines(changed), Saved(settings));
    EXPECT_EQ(static_cast<int>(changed.size()), changes) << "each key read goes through its setter";
}
