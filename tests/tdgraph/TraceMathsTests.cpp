// Filter and scale/offset of the active trace's channel from the graph: the
// session's dialogs, with the offset that makes the channel read 0 at the
// cursor.
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

namespace {

// A session that records the scale/offset edits it is asked for.
class MathsSession : public CTestSession {
public:
    bool EditScaleOffset(CChannel* channel, const float* proposedOffset, HWND) override
    {
        edits.push_back({channel, proposedOffset != nullptr, proposedOffset ? *proposedOffset : 0.0f});
        return true;
    }
    struct Edit {
        CChannel* channel;
        bool proposed;
        float offset;
    };
    bool EditFilter(CChannel* channel, HWND) override
    {
        filtered.push_back(channel);
        return true;
    }
    std::vector<Edit> edits;
    std::vector<CChannel*> filtered;
};

class TraceMaths : public GraphSheet {
protected:
    void TearDown() override
    {
        GraphSheet::TearDown();
        tree.sheets.session = &tree.session;
    }
    MathsSession session;
    CTestLog log{10e6};
};

} // namespace

TEST_F(TraceMaths, ZeroAtCursorProposesMinusTheValueThereScaleOffsetAndFilterNone)
{
    tree.sheets.session = &session;
    std::vector<float> values(1000, 12.5f);
    for (int i = 0; i < 100; ++i) values[i] = NAN;   // nothing in the first second
    CTestChannel* oil = log.Add("Oil Press", 100, values);
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Oil Press"));
    ShowMain(graph, {log.All()});
    CActionList* actions = graph->GetActions();
    CVxlAction* zero = actions->FindAction(tdgraph::kCmdZeroAtCursor);
    ASSERT_TRUE(zero->IsEnabled());
    // No value at the cursor (0 s): nothing to propose, no dialog.
    ASSERT_TRUE(zero->Execute());
    EXPECT_TRUE(session.edits.empty());
    graph->GetRangeAxis()->SetMarkerValue(4e6, graph->GetCursor()->GetMarker());
    ASSERT_TRUE(zero->Execute());
    ASSERT_EQ(1u, session.edits.size());
    EXPECT_EQ(oil, session.edits[0].channel);
    EXPECT_TRUE(session.edits[0].proposed);
    EXPECT_FLOAT_EQ(-12.5f, session.edits[0].offset);
    ASSERT_TRUE(actions->FindAction(tdgraph::kCmdScaleOffset)->Execute());
    ASSERT_EQ(2u, session.edits.size());
    EXPECT_FALSE(session.edits[1].proposed);
    ASSERT_TRUE(actions->FindAction(tdgraph::kCmdFilter)->Execute());
    EXPECT_EQ(std::vector<CChannel*>{oil}, session.filtered);
}
