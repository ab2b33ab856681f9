// Maths constants: names unique without regard to case, renames, units and
// the chunk form.
#include <gtest/gtest.h>

#include "MathTestFixture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "mathlang/constants/MathConstantLookup.h"
#include "mathlang/parse/MathParseState.h"

namespace {

// Gives each test an empty maths block of its own beside the prepared world, whose block and
// profile already hold constants for the lookup tests.
class MathConstants : public ::testing::Test {
protected:
    // The list takes ownership and the returned pointer merely refers to its constant. Null means
    // the name was taken.
    CMathConstant* Add(const char* name, const char* unit = "")
    {
        return m_block.GetConstants().AddConstant(std::make_unique<CMathConstant>(name, "1", "Vexlo.Float", unit));
    }

    MathWorld m_world;
    // Declared after m_world because its initialiser asks the world for the profile; being
    // destroyed in reverse order, the block also goes first.
    CMathBlock m_block{m_world.Profile()};
};

TEST_F(MathConstants, NamesAreUniqueWithoutRegardToCase)
{
    CMathConstant* gear = Add("Gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(Add("GEAR"), nullptr);
    EXPECT_EQ(m_block.GetConstants().FindConstant("gEAr"), gear);
    // The beginning of a name is not enough; the whole name has to match.
    EXPECT_EQ(m_block.GetConstants().FindConstant("Gea"), nullptr);
    EXPECT_EQ(gear->GetList(), &m_block.GetConstants());
    EXPECT_EQ(gear->GetBlock(), &m_block);
    // A constant comes back only from its own list.
    CMathBlock other(m_world.Profile());
    // The refused removal returns null and leaves the constant in its own list, as the next line
    // checks.
    EXPECT_EQ(other.GetConstants().RemoveConstant(gear), nullptr);
    EXPECT_EQ(gear->GetList(), &m_block.GetConstants());
}

TEST_F(MathConstants, RenamesUnderTheListsRule)
{
    CMathConstant* gear = Add("Gear");
    CMathConstant* ratio = Add("Ratio");
    // Inside a list even the constant's own name in other capitals counts as taken, while the
    // identical text, tried below, is accepted.
    EXPECT_FALSE(gear->SetName("GEAR"));
    EXPECT_EQ(gear->GetName(), "Gear");
    EXPECT_TRUE(gear->SetName("Gear"));
    EXPECT_FALSE(gear->SetName("ratio"));
    EXPECT_TRUE(gear->SetName("Final Drive"));
    // The list must find the constant under its new name and no longer under the old one, with the
    // count still 2: a rename moves the entry and adds none.
    EXPECT_EQ(m_block.GetConstants().FindConstant("final drive"), gear);
    EXPECT_EQ(m_block.GetConstants().FindConstant("gear"), nullptr);
    EXPECT_EQ(m_block.GetConstants().GetCount(), 2u);
    EXPECT_EQ(ratio->GetList(), &m_block.GetConstants());

    // Without a list there is no uniqueness rule, so a change of capitals succeeds. Remove has
    // nothing to take it from and returns null, which matters here because the constant lives on
    // the stack and must not end up in a unique_ptr.
    CMathConstant loose("Loose", "", "Vexlo.Float", "");
    EXPECT_TRUE(loose.SetName("LOOSE"));
    EXPECT_EQ(loose.GetName(), "LOOSE");
    EXPECT_EQ(loose.Remove(), nullptr);
}

TEST_F(MathConstants, LooksUpTheirUnitsThroughTheProfile)
{
    CMathConstant* length = Add("Length", "mm");
    ASSERT_NE(length->GetUnitObject(), nullptr);
    EXPECT_EQ(length->GetUnitObject()->GetSymbol(), "mm");
    ASSERT_NE(length->GetQuantity(), nullptr);
    EXPECT_EQ(length->GetQuantity()->GetSymbol(), "m");
    // The quantity follows the unit text as it now stands, from "m" for mm to "m/s" for km/h.
    length->SetUnit("km/h");
    EXPECT_EQ(length->GetQuantity()->GetSymbol(), "m/s");
    CMathConstant* plain = Add("Plain");
    EXPECT_EQ(plain->GetUnitObject(), nullptr);
    EXPECT_EQ(plain->GetQuantity(), nullptr);
    // A unit the profile does not know still lets the constant be added; it just has no unit
    // object, like one with an empty unit.
    CMathConstant* unknown = Add("Unknown", "furlong");
    EXPECT_EQ(unknown->GetUnitObject(), nullptr);
}

TEST_F(MathConstants, AppliesAnAcceptedEditOnlyWhenTheNameIsFree)
{
    CMathConstant* gear = Add("Gear", "m");
    Add("Other");
    // "other" collides with "Other", so the edit is refused as a whole: value and type, which
    // could have been set, keep their old contents.
    EXPECT_FALSE(gear->ApplyEdit("other", "7", "Vexlo.Integer", "mm"));
    EXPECT_EQ(gear->GetValue(), "1");
    EXPECT_EQ(gear->GetType(), "Vexlo.Float");
    EXPECT_TRUE(gear->ApplyEdit("Gear 2", "7", "Vexlo.Integer", "mm"));
    EXPECT_EQ(gear->GetName(), "Gear 2");
    EXPECT_EQ(gear->GetValue(), "7");
    EXPECT_EQ(gear->GetType(), "Vexlo.Integer");
    EXPECT_EQ(gear->GetUnitObject()->GetSymbol(), "mm");
}

TEST_F(MathConstants, RemoveHandsTheConstantBack)
{
    CMathConstant* gear = Add("Gear");
    std::unique_ptr<IMathBase> removed = gear->Remove();
    ASSERT_EQ(removed.get(), static_cast<IMathBase*>(gear));
    // AddConstant takes a pointer to the derived class, so ownership is released from the base
    // pointer and wrapped again. The constant stays alive throughout, which is why gear may still
    // be used below.
    std::unique_ptr<CMathConstant> owned(static_cast<CMathConstant*>(removed.release()));
    EXPECT_EQ(gear->GetList(), nullptr);
    EXPECT_EQ(m_block.GetConstants().FindConstant("Gear"), nullptr);
    // The name became free with the removal, so the same object can go back in and is returned at
    // the same address.
    EXPECT_EQ(m_block.GetConstants().AddConstant(std::move(owned)), gear);
}

// Added as beta, Alpha, GAMMA and visited as Alpha, beta, GAMMA, so the order ignores capitals. A
// plain comparison of characters would put GAMMA before beta.
TEST_F(MathConstants, VisitsInKeyOrder)
{
    Add("beta");
    Add("Alpha");
    Add("GAMMA");
    struct Collector : IMathConstantsAction {
        bool BeginMathConstants() override { return true; }
        void VisitMathConstant(CMathConstant* constant) override { names += constant->GetName() + ","; }
        void EndMathConstants() override { ended = true; }
        std::string names;
        bool ended = false;
    } collector;
    m_block.GetConstants().Accept(&collector);
    EXPECT_EQ(collector.names, "Alpha,beta,GAMMA,");
    EXPECT_TRUE(collector.ended);
}

TEST_F(MathConstants, SaveAndLoadTheirFourTexts)
{
    CMathConstant saved("g", "9.81", "Vexlo.Float", "m");
    CMemBlobStream stream;
    IChunkWriter* writer = new CMemBlobChunkWriter(saved.GetTypeName(), stream);
    saved.Save(writer);
    writer->Release();

    // Writer and reader share one stream, so the writer is released and the position set back to
    // the start before reading begins.
    stream.Rewind();
    // Built with a unit of its own to show that a text present in the chunk, here "m", replaces
    // it.
    CMathConstant loaded("", "", "Vexlo.Float", "kept");
    IChunkReader* reader = new CMemBlobChunkReader(stream);
    EXPECT_TRUE(reader->IsNamed("mathconstant"));
    EXPECT_TRUE(loaded.Load(reader));
    reader->Release();
    EXPECT_EQ(loaded.GetName(), "g");
    EXPECT_EQ(loaded.GetValue(), "9.81");
    EXPECT_EQ(loaded.GetUnit(), "m");

    // Empty texts in the chunk keep what the constant was built with.
    CMathConstant blank("", "", "Vexlo.Integer", "");
    CMemBlobStream second;
    writer = new CMemBlobChunkWriter("MathConstant", second);
    blank.Save(writer);
    writer->Release();
    second.Rewind();
    reader = new CMemBlobChunkReader(second);
    // Loads into the constant filled above: the empty name and unit leave "g" and "m" alone, while
    // the type, which is not empty, is replaced.
    loaded.Load(reader);
    reader->Release();
    EXPECT_EQ(loaded.GetName(), "g");
    EXPECT_EQ(loaded.GetType(), "Vexlo.Integer");
    EXPECT_EQ(loaded.GetUnit(), "m");
}

TEST_F(MathConstants, EveryStageFindsTheSameConstants)
{
    // The data block's maths, their child blocks, then the global maths.
    EXPECT_NE(FindMathConstant("gear", m_world.Profile(), m_world.Block()), nullptr);
    EXPECT_NE(FindMathConstant("CHILD", m_world.Profile(), m_world.Block()), nullptr);
    EXPECT_NE(FindMathConstant("Global", m_world.Profile(), m_world.Block()), nullptr);
    // Global constants need the profile alone and block constants the block alone. Without a block
    // "Gear" is not found, and without a profile "Global" is not.
    EXPECT_NE(FindMathConstant("Global", m_world.Profile(), nullptr), nullptr);
    EXPECT_EQ(FindMathConstant("Gear", m_world.Profile(), nullptr), nullptr);
    EXPECT_EQ(FindMathConstant("Global", nullptr, m_world.Block()), nullptr);
    EXPECT_EQ(FindMathConstant("nosuch", m_world.Profile(), m_world.Block()), nullptr);
}

TEST_F(MathConstants, ConstantReferencesResolveAndTakeUnits)
{
    MathParseOutcome outcome = ParseMathScript("'gear'[mm]", m_world.Profile(), m_world.Block());
    auto node = dynamic_cast<CConstNode*>(outcome.tree.get());
    ASSERT_NE(node, nullptr);
    // Parsing accepts the name but leaves the node without its constant; ResolveConstant has to
    // run before the type and unit are asked for.
    EXPECT_EQ(node->GetConstant(), nullptr);
    EXPECT_EQ(node->ResolveConstant(m_world.Profile(), m_world.Block()), FindMathConstant("Gear", nullptr, m_world.Block()));
    EXPECT_EQ(node->GetTypeName(), "Vexlo.Float");
    std::string text;
    EXPECT_TRUE(node->GetUnitText(text, true));
    EXPECT_EQ(text, "mm");
    IUnit* unit = nullptr;
    ASSERT_TRUE(node->GetUnit(&unit));
    EXPECT_EQ(unit->GetSymbol(), "mm");
    EXPECT_TRUE(node->HasKnownUnit());

    // The assignment replaces the earlier tree, so node must not be used from here on.
    outcome = ParseMathScript("'Gear'[km/h] + 'Gear'", m_world.Profile(), m_world.Block());
    auto sum = dynamic_cast<CBinaryOperation*>(outcome.tree.get());
    ASSERT_NE(sum, nullptr);
    auto wrong = static_cast<CConstNode*>(sum->GetLeft());
    auto bare = static_cast<CConstNode*>(sum->GetRight());
    wrong->ResolveConstant(m_world.Profile(), m_world.Block());
    bare->ResolveConstant(m_world.Profile(), m_world.Block());
    // Gear is in m, and km/h measures another quantity, so the unit written in the script does not
    // count as known.
    EXPECT_FALSE(wrong->HasKnownUnit());
    EXPECT_TRUE(bare->HasKnownUnit());
    EXPECT_TRUE(bare->GetUnitText(text, true));
    EXPECT_EQ(text, "m");
    // With true the constant's own unit fills in for a missing one; with false the call reports
    // that the script gave none.
    EXPECT_FALSE(bare->GetUnitText(text, false));

    // A global constant and one of a child block parse and resolve alike.
    outcome = ParseMathScript("'global' + 'child'", m_world.Profile(), m_world.Block());
    sum = dynamic_cast<CBinaryOperation*>(outcome.tree.get());
    ASSERT_NE(sum, nullptr);
    EXPECT_NE(static_cast<CConstNode*>(sum->GetLeft())->ResolveConstant(m_world.Profile(), m_world.Block()), nullptr);
    EXPECT_NE(static_cast<CConstNode*>(sum->GetRight())->ResolveConstant(m_world.Profile(), m_world.Block()), nullptr);
    // The same node resolved a moment ago, yet without a profile it gives null: the earlier result
    // is not handed out again.
    EXPECT_EQ(static_cast<CConstNode*>(sum->GetLeft())->ResolveConstant(nullptr, m_world.Block()), nullptr);
}

}  // namespace
