// The FFT plot's stored settings: the keys a new plot saves with their
// defaults, and every key read back from a chunk with a value other than
// its default and saved again unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "../tdgraph/GraphFixture.h"
#include "ChunkLoad.h"
#include "StoredKeys.h"
#include "WrittenValues.h"
#include "histogram/fft/FFTControl.h"

namespace {

class FFTSettingsKeys : public GraphSheet {
protected:
    void TearDown() override
    {
        fft->Terminate();
        GraphSheet::TearDown();
    }
    std::vector<std::string> Saved()
    {
        WrittenValues written;
        fft->Save(&written);
        return written.From("Version");
    }
    std::unique_ptr<CFFTControl> fft = std::make_unique<CFFTControl>();
};

} // namespace

TEST_F(FFTSettingsKeys, ANewPlotSavesEveryKeyWithItsDefault)
{
    const std::vector<StoredKey> defaults{
        {"Version", "int", "1"},         {"XLogScale", "bool", "1"},     {"YLogScale", "bool", "1"},
        {"XAutoScale", "bool", "1"},     {"YAutoScale", "bool", "1"},    {"XScaleMin", "float", "0.01"},
        {"XScaleMax", "float", "1000"},  {"YScaleMin", "float", "0.01"}, {"YScaleMax", "float", "1000"},
        {"WindowMode", "int", "1"},      {"WindowType", "int", "1"},     {"MinSamplePts", "int", "1024"},
        {"SmoothFactor", "float", "0.01"}};
    EXPECT_EQ(StoredLines(defaults), Saved());
}

TEST_F(FFTSettingsKeys, EveryKeyIsReadAndSavedAgain)
{
    // "Version" is not read: any version saves as 1.
    const std::vector<StoredKey> changed{
        {"Version", "int", "1"},        {"XLogScale", "bool", "0"},    {"YLogScale", "bool", "0"},
        {"XAutoScale", "bool", "0"},    {"YAutoScale", "bool", "0"},   {"XScaleMin", "float", "2"},
        {"XScaleMax", "float", "40"},   {"YScaleMin", "float", "0.5"}, {"YScaleMax", "float", "75"},
        {"WindowMode", "int", "0"},     {"WindowType", "int", "2"},    {"MinSamplePts", "int", "512"},
        {"SmoothFactor", "float", "0.05"}};
    std::vector<StoredKey> stored = changed;
    stored.front().value = "3";
    EXPECT_TRUE(LoadFromChunk(*fft, [&](IChunkWriter* writer) { WriteStoredKeys(writer, stored); }));
    EXPECT_EQ(StoredLines(changed), Saved());
}
