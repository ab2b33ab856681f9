// A table listed in a log's own maths: its output channel asks it for data
// like any maths channel, and the values follow the logged input.
#include <gtest/gtest.h>

#include "../eval/ExpressionTestLog.h"
#include "data/DataLayer.h"
#include "mathlang/constants/MathBlock.h"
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
    m_source->GetMathBlock()->GetTables().AddItem(table);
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
