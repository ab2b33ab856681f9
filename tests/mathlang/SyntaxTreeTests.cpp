// Channel references of the syntax tree against a real data source: where
// they are found, what type they take and which units they know.
#include <gtest/gtest.h>

#include "MathTestFixture.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "mathlang/syntax/MathNode.h"

namespace {

// Builds a token as the parser would hand it over. The default position of 0 counts as a written
// token, whereas the call node in the last test, which has no token of its own, reports -1.
MathToken Token(const char* text, int position = 0)
{
    MathToken token;
    token.text = text;
    token.position = position;
    // The length is two more than the text, so "Speed" gets 5 + 2 = 7.
    token.length = static_cast<int>(token.text.size()) + 2;
    return token;
}

class ChannelReferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layer is added after the profile is set. m_world is declared before m_source, so it
        // is also destroyed after it.
        m_source.SetProfile(m_world.Profile());
        m_layer = m_source.AddLayer(std::make_unique<CDataLayer>(L""));
        ASSERT_NE(m_layer, nullptr);
        auto ownedSpeed = std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Speed"));
        // The bare pointer is taken before the move, because the channel made below still needs
        // the descriptor once the block owns it.
        auto* speed = ownedSpeed.get();
        speed->SetDisplayUnitName("km/h");
        m_layer->GetLoggedDescriptorBlock()->AddDescriptor(std::move(ownedSpeed));
        m_layer->GetLoggedChannelBlock()->AddChannel(std::make_unique<CChannel>(speed));
        auto ownedGear = std::make_unique<CChannelDescriptor>(CQualifiedName("Gear"));
        auto* gear = ownedGear.get();
        gear->SetDataTypeName("Vexlo.Integer");
        m_layer->GetLoggedDescriptorBlock()->AddDescriptor(std::move(ownedGear));
        m_layer->GetLoggedChannelBlock()->AddChannel(std::make_unique<CChannel>(gear));
        auto ownedWeight = std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Weight"));
        auto* weight = ownedWeight.get();
        // Weight goes into the source's own details and not into m_layer, so a lookup that starts
        // from m_layer finds it only by going on to the details.
        m_source.GetDetailsLayer()->GetDescriptorBlock()->AddDescriptor(std::move(ownedWeight));
        m_source.GetDetailsChannelBlock()->AddChannel(std::make_unique<CNumericDetailChannel>(weight, 612.0f, ""));
    }

    MathWorld m_world;
    CDataSource m_source;
    CDataLayer* m_layer = nullptr;   // owned by the source
};

TEST_F(ChannelReferences, ResolveInTheLayerThenAmongTheDetails)
{
    struct ResolveCase {
        const char* name;
        bool found;
        const char* typeName;
        int dimension;
    };
    // The second row shows that letter case does not matter. Weight is a single value and so has
    // dimension 0. A name that is not found still reports a Float array, so type and dimension
    // alone do not tell whether a reference was resolved.
    const ResolveCase cases[] = {
        {"Speed", true, "Vexlo.Float", 1},
        {"speed", true, "Vexlo.Float", 1},
        {"Gear", true, "Vexlo.Integer", 1},
        {"Weight", true, "Vexlo.Float", 0},
        {"Nosuch", false, "Vexlo.Float", 1},
    };
    for (const ResolveCase& test : cases) {
        SCOPED_TRACE(test.name);
        CChannelNode node(Token(test.name));
        EXPECT_EQ(node.ResolveChannel(m_layer) != nullptr, test.found);
        EXPECT_EQ(node.GetChannel() != nullptr, test.found);
        EXPECT_EQ(node.GetTypeName(), test.typeName);
        EXPECT_EQ(node.GetDimension(), test.dimension);
    }
    CChannelNode none(Token("Speed"));
    EXPECT_EQ(none.ResolveChannel(nullptr), nullptr);
}

// With true as second argument GetUnitText also accepts the descriptor's unit. With false it
// accepts none here, although the node is resolved, because no unit was written.
TEST_F(ChannelReferences, TakeTheDescriptorsUnitUnlessOneIsWritten)
{
    CChannelNode bare(Token("Speed"));
    std::string text = "untouched";
    EXPECT_FALSE(bare.GetUnitText(text, true));   // not resolved yet
    IUnit* unit = nullptr;
    EXPECT_FALSE(bare.GetUnit(&unit));
    EXPECT_EQ(unit, nullptr);
    bare.ResolveChannel(m_layer);
    EXPECT_TRUE(bare.GetUnitText(text, true));
    EXPECT_EQ(text, "km/h");
    EXPECT_FALSE(bare.GetUnitText(text, false));
    ASSERT_TRUE(bare.GetUnit(&unit));
    EXPECT_EQ(unit->GetSymbol(), "km/h");
    EXPECT_TRUE(bare.HasKnownUnit());

    struct UnitCase {
        const char* written;
        bool known;
    };
    // Both mph and m come back as text, but only mph is known for a channel shown in km/h:
    // GetUnitText does not check what was written, HasKnownUnit does.
    for (const UnitCase& test : {UnitCase{"mph", true}, UnitCase{"m", false}, UnitCase{"", false}}) {
        SCOPED_TRACE(test.written);
        CChannelNode node(Token("Speed"));
        // Position 7 is the first one after the name, whose token starts at 0 and is 7 long.
        node.SetUnitName(Token(test.written, 7));
        EXPECT_FALSE(node.HasKnownUnit());   // unresolved
        node.ResolveChannel(m_layer);
        EXPECT_EQ(node.HasKnownUnit(), test.known);
        // An empty written unit falls back to the descriptor's.
        EXPECT_TRUE(node.GetUnitText(text, true));
        EXPECT_EQ(text, *test.written ? test.written : "km/h");
    }
    // A channel without a display unit has no unit to offer.
    CChannelNode gear(Token("Gear"));
    gear.ResolveChannel(m_layer);
    unit = nullptr;
    EXPECT_FALSE(gear.GetUnit(&unit));
    EXPECT_EQ(unit, nullptr);
}

// Both node kinds accept the call, but only the channel's name is read back; the constant keeps
// its dimension of 0. A call without an argument tree counts 0 arguments, and one with a single
// literal counts 1.
TEST(SyntaxTree, RangeNamesStickToChannelsOnly)
{
    CChannelNode channel(Token("Speed"));
    CConstNode constant(Token("Gear"));
    channel.SetRangeName(Token("Next"));
    constant.SetRangeName(Token("Next"));
    EXPECT_EQ(channel.GetRangeToken().text, "Next");
    EXPECT_EQ(constant.GetDimension(), 0);
    EXPECT_EQ(CChannelNode(channel).GetRangeToken().text, "Next");   // copies keep it
    CFunctionCall none("f", nullptr);
    EXPECT_EQ(none.GetArgumentCount(), 0);
    CFunctionCall one("f", new CLiteralNode(Token("1")));
    EXPECT_EQ(one.GetArgumentCount(), 1);
    EXPECT_EQ(none.GetToken().position, -1);
}

}  // namespace
