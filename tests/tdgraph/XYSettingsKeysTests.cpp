// The time/distance graph's stored settings, its own and those of its link
// flags and strips: every key read back from a chunk with a value other
// than its default and saved again unchanged, in the order files have them.
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "StoredKeys.h"
#include "WrittenValues.h"
#include "tdgraph/control/XYSettings.h"

TEST_F(GraphSheet, EveryStoredGraphSettingIsReadAndSavedAgain)
{
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    const std::vector<StoredKey> changed{
        {"Version", "int", "2"},
        {"TraceLineWidth", "int", "4"},       {"TracePointSize", "int", "6"},       {"TraceStyle", "int", "2"},
        {"LinkCursor", "bool", "0"},          {"LinkDatum", "bool", "0"},           {"ShowKeyValues", "bool", "0"},
        {"ShowKeyStats", "bool", "1"},        {"KeyMode", "int", "2"},              {"KeyPos", "int", "0"},
        {"ShowGridLines", "bool", "0"},       {"ShowXAxis", "bool", "0"},           {"ShowXAxisScrollBar", "bool", "1"},
        {"ShowYAxis", "bool", "0"},           {"ShowYAxisScrollBar", "bool", "0"},  {"ShowMarkers", "bool", "0"},
        {"ShowBands", "bool", "0"},           {"BandGroup", "text", "Laps"},        {"BandMode", "int", "1"},
        {"OverlapMode", "bool", "1"},         {"VariancePos", "float", "0.375"},    {"VarianceAutoScale", "bool", "0"},
        {"VarianceMin", "float", "-0.5"},     {"VarianceMax", "float", "0.75"}};
    LoadStoredKeys(changed, [&](IChunkReader* reader) { graph->GetSettings().Load(reader, *graph); });

    WrittenValues written;
    graph->GetSettings().Save(&written, *graph);
    EXPECT_EQ(StoredLines(changed), written.From("Version"));
}
