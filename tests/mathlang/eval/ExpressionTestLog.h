#pragma once
// A log opened into a data source with maths, for the expression tests: the
// channels of ExpressionReference.inc, three laps of one second as ranges,
// and expressions added to the source's own maths block.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/sources/MathsDataSource.h"

constexpr float kInvalid = -1.0e30f;

#include "ExpressionReference.inc"

// Laps as the range groups would give them: neighbours in order, by name.
class TestLaps : public IMathRangeLookup {
public:
    CRange* GetNeighbour(CRange* range, int step) override
    {
        for (size_t i = 0; i < ranges.size(); ++i) {
            if (ranges[i].get() != range) continue;
            const long long next = static_cast<long long>(i) + step;
            return next >= 0 && next < static_cast<long long>(ranges.size()) ? ranges[next].get() : nullptr;
        }
        return nullptr;
    }
    CRange* FindRange(CDataLayer*, const tstring& name) override
    {
        for (const auto& range : ranges) {
            if (range->GetName() == name) return range.get();
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<CMarker>> markers;
    std::vector<std::unique_ptr<CRange>> ranges;
};

class ExpressionLogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an expression (and the descriptor of its output) to the source's
    // maths; call MergeMaths once every expression is in.
    CMathExpression* AddExpression(const char* name, const std::string& script, const char* unit = "");
    void AddDescriptor(const char* name);
    CMathChannel* Output(const char* name);
    CRange* Lap(int number) { return m_laps.ranges[number - 1].get(); }
    CRange* All() { return m_layer->GetAllRange(); }
    // The samples as floats, kInvalid where not valid; empty without data.
    static std::vector<float> Samples(CChannel* channel, CRange* range, int* status = nullptr);

    TempFolder m_folder;
    platform::ComPtr<TestLogMgr> m_log;
    platform::ComPtr<TestPrefsMgr> m_prefs;
    std::unique_ptr<CMathsChannelProfile> m_profile;
    std::unique_ptr<CMathsDataSource> m_source;
    CDataLayer* m_layer = nullptr;
    TestLaps m_laps;
};
