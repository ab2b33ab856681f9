// A table listed in a log's own maths: its output channel asks it for data
// like any maths channel, and the values follow the logged input.
#include <gtest/gtest.h>

#include "../eval/ExpressionTestLog.h"
#include "data/DataLayer.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/parse/MathParseState.h"
#include "mathlang/tables/MathTable.h"

TEST_F(ExpressionLogTest, ATableChannelLooksTheLoggedInputUp)
{
    auto table = new CMathTable2D();
    table->SetName("Load");
    table->SetInterpolation(CMathTable::kLinear);
    table->GetAxis(0) = {{0, 100000}, CQualifiedName("Engine Speed"), "rps"};
    const float values[] = {0, 1000};
    table->SetValues(values, 2);
    AddDescriptor("Load");
    m_source->GetMathBlock()->GetTables().AddItem(std::unique_ptr<CMathItem>(table));
    m_source->MergeMaths();

    CMathChannel* output = Output("Load");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetItem(), table);
    const std::vector<float> speed = Samples(m_layer->FindChannel(CQualifiedName("Engine Speed")), All());
    int status = -5;
    const std::vector<float> load = Samples(output, All(), &status);
    EXPECT_EQ(status, 0) << ToUtf8(output->GetStatusText());
    EXPECT_EQ(output->GetStatusText(), L"OK");
    ASSERT_EQ(load.size(), speed.size());
    // rpm in, rps on the axis: the value is rpm / 60 / 100.
    for (size_t i = 0; i < speed.size(); ++i) {
        if (speed[i] == kInvalid)
            EXPECT_EQ(load[i], kInvalid) << i;
        else
            EXPECT_NEAR(load[i], speed[i] / 6000.0f, 1e-3f) << i;
    }
}

// A maths result without a unit text has the unit of unitless values, as a
// logged channel without one has: a table over it computes, and a units
// list after it names that unit.
TEST_F(ExpressionLogTest, AUnitlessMathsChannelFeedsATableAsALoggedOneDoes)
{
    AddExpression("Ratio", "'Throttle Pos' / 10");
    auto table = std::make_unique<CMathTable2D>();
    table->SetName("Scaled");
    table->SetInterpolation(CMathTable::kLinear);
    table->GetAxis(0) = {{0, 100}, CQualifiedName("Ratio"), ""};
    const float values[] = {0, 1000};
    table->SetValues(values, 2);
    AddDescriptor("Scaled");
    m_source->GetMathBlock()->GetTables().AddItem(std::move(table));
    m_source->MergeMaths();

    int status = -5;
    const std::vector<float> ratio = Samples(Output("Ratio"), All(), &status);
    ASSERT_EQ(status, 0);
    const std::vector<float> scaled = Samples(Output("Scaled"), All(), &status);
    EXPECT_EQ(status, 0) << ToUtf8(Output("Scaled")->GetStatusText());
    ASSERT_EQ(scaled.size(), ratio.size());
    for (size_t i = 0; i < ratio.size(); ++i) {
        if (ratio[i] == kInvalid)
            EXPECT_EQ(scaled[i], kInvalid) << i;
        else
            EXPECT_NEAR(scaled[i], ratio[i] * 10.0f, 1e-3f) << i;
    }
    EXPECT_EQ(ParseMathScript("'Ratio' [", m_profile.get(), m_source.get()).unitsHint, L"[]");
}
