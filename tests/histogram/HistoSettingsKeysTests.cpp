// The histogram's stored settings: the keys new settings save with their
// defaults, and every key read back from a chunk with a value other than
// its default and saved again unchanged.
#include <gtest/gtest.h>

#include "StoredKeys.h"
#include "WrittenValues.h"
#include "histogram/histo/HistoSettings.h"

namespace {

// The comparison starts at XScaleMode, so the table in each test has to begin with that key.
std::vector<std::string> Saved(const CHistoSettings& settings)
{
    WrittenValues written;
    settings.Save(&written);
    return written.From("XScaleMode");
}

} // namespace

// The settings are const and come straight from the constructor, so each saved value is one the
// constructor gave. A key added to Save needs a row here too, since the two lists must agree in
// length and order as well as in text.
TEST(HistoSettingsKeys, NewSettingsSaveEveryKeyWithItsDefault)
{
    const CHistoSettings settings([] {});
    const std::vector<StoredKey> defaults{
        {"XScaleMode", "int", "0"},          {"XSecondScaleMode", "int", "0"},  {"YUnitMode", "int", "1"},
        {"YScaleMode", "bool", "1"},         {"YScale", "float", "1"},          {"YAllowOverrides", "bool", "0"},
        {"YExcludeUntrusted", "bool", "1"},  {"Style", "int", "1"},             {"BinLabelStep", "int", "-1"},
        {"UseColors", "bool", "0"},          {"InvertColors", "bool", "0"},     {"StackLines", "bool", "0"},
        {"ShowColorBinSamples", "bool", "1"}};
    EXPECT_EQ(StoredLines(defaults), Saved(settings));
}

TEST(HistoSettingsKeys, EveryKeyIsReadAndSavedAgain)
{
    // No value here equals its default, so a key that Load passed over would be saved with the
    // default and show up: YScale would come back as 1 instead of 37.5.
    const std::vector<StoredKey> changed{
        {"XScaleMode", "int", "1"},         {"XSecondScaleMode", "int", "1"}, {"YUnitMode", "int", "2"},
        {"YScaleMode", "bool", "0"},        {"YScale", "float", "37.5"},      {"YAllowOverrides", "bool", "1"},
        {"YExcludeUntrusted", "bool", "0"}, {"Style", "int", "2"},            {"BinLabelStep", "int", "5"},
        {"UseColors", "bool", "1"},         {"InvertColors", "bool", "1"},    {"StackLines", "bool", "1"},
        {"ShowColorBinSamples", "bool", "0"}};
    // Counts calls of the change callback; loading must make none.
    int changes = 0;
    CHistoSettings settings([&] { ++changes; });
    LoadStoredKeys(changed, [&](IChunkReader* reader) { settings.Load(reader); });
    EXPECT_EQ(StoredLines(changed), Saved(settings));
    EXPECT_EQ(0, changes) << "the histogram lays out after loading";
}
