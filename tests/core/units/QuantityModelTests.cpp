/*
 * Exercises the quantities and units held by a quantity manager. A quantity's SI text, such as
 * "kg.m.s-2", is parsed into seven exponents and may name quantities added earlier; units belong
 * to a quantity and are found by symbol or alias. SetUp makes a new manager for each test and
 * TearDown releases it together with what it still holds. Lookups and walks go in symbol order,
 * which decides the winner when several entries match. The last tests record a walk and show how a
 * false result ends it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/units/QuantityMgr.h"

namespace {

using Exponents = std::array<int, 7>;   // m, kg, s, A, K, mol, cd

// The cast relies on the manager creating CQuantity objects. The array follows the order given at
// Exponents.
Exponents ExponentsOf(IQuantity* quantity)
{
    Exponents e{};
    static_cast<CQuantity*>(quantity)->GetExponents(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6]);
    return e;
}

class QuantityMgrTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateQuantityMgr(&m_manager)); }
    void TearDown() override { m_manager->Release(); }
    IQuantityMgr* m_manager = nullptr;
};

TEST_F(QuantityMgrTest, SITextsAreReadTermByTerm)
{
    // Added first because a text can only name quantities that already exist; the cases with N
    // rest on its exponents 1, 1, -2.
    ASSERT_NE(m_manager->AddQuantity("N", L"Force", "kg.m.s-2"), nullptr);
    // Dots separate terms and empty terms are skipped. An exponent is read like a C number, so
    // "m010" is 8 and "m0x10" is 16, and text after it is ignored. Repeated terms add up: m.m.m-1
    // gives 1 + 1 - 1 = 1. A named quantity has its exponents multiplied: N-2 turns 1, 1, -2 into
    // -2, -2, 4.
    struct Case { const char* text; bool ok; Exponents exponents; } cases[] = {
        {"m.s-2", true, {1, 0, -2, 0, 0, 0, 0}},
        {"m..s", true, {1, 0, 1, 0, 0, 0, 0}},
        {".m.", true, {1, 0, 0, 0, 0, 0, 0}},
        {"m010", true, {8, 0, 0, 0, 0, 0, 0}},
        {"m0x10", true, {16, 0, 0, 0, 0, 0, 0}},
        {"m2x", true, {2, 0, 0, 0, 0, 0, 0}},
        {"s+3", true, {0, 0, 3, 0, 0, 0, 0}},
        {"m.m.m-1", true, {1, 0, 0, 0, 0, 0, 0}},
        {"kg.A.K.mol.cd", true, {0, 1, 0, 1, 1, 1, 1}},
        {"N.m", true, {2, 1, -2, 0, 0, 0, 0}},
        {"N-2", true, {-2, -2, 4, 0, 0, 0, 0}},
        {"", true, {0, 0, 0, 0, 0, 0, 0}},
        {"m/s", false, {}},
        {"2m", false, {}},
        {"m-", false, {}},
        {"M", false, {}},
        {"nonesuch", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The prefix keeps the cases apart. Without it the empty text would add a quantity with an
        // empty symbol, and "2m" would then be accepted, as the next test shows.
        const std::string symbol = std::string("q:") + c.text;
        IQuantity* quantity = m_manager->AddQuantity(symbol, L"", c.text);
        EXPECT_EQ(quantity != nullptr, c.ok);
        if (!quantity) {
            EXPECT_EQ(m_manager->FindQuantity(symbol), nullptr);
            continue;
        }
        EXPECT_EQ(ExponentsOf(quantity), c.exponents);
        EXPECT_EQ(quantity->GetSIText(), c.text);   // kept verbatim
    }
}

TEST_F(QuantityMgrTest, TheEmptySymbolCanBeNamed)
{
    ASSERT_NE(m_manager->AddQuantity("", L"", "m"), nullptr);
    // The name ends before the first digit, so it is empty here. The 2 is its exponent and the m
    // behind it is ignored: 1 * 2 = 2.
    IQuantity* quantity = m_manager->AddQuantity("area", L"Area", "2m");   // the empty name, squared
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(ExponentsOf(quantity), (Exponents{2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(QuantityMgrTest, SITextsAreBuiltFromChangedExponents)
{
    struct Case { Exponents exponents; const char* text; } cases[] = {
        {{1, 0, -2, 0, 0, 0, 0}, "m.s-2"},
        {{2, 1, -2, 0, 0, 0, 0}, "m2.kg.s-2"},
        {{0, 0, 0, 1, -1, 3, 1}, "A.K-1.mol3.cd"},
        {{0, 0, 0, 0, 0, 0, 0}, ""},
    };
    auto* quantity = static_cast<CQuantity*>(m_manager->AddQuantity("x", L"X", "kg"));
    EXPECT_EQ(quantity->GetSIText(), "kg");
    for (const Case& c : cases) {
        const Exponents& e = c.exponents;
        // New exponents make the kept text out of date, so GetSIText builds it again in the fixed
        // order, leaving out zero exponents and the number 1.
        quantity->SetExponents(e[0], e[1], e[2], e[3], e[4], e[5], e[6]);
        EXPECT_EQ(quantity->GetSIText(), c.text);
        EXPECT_EQ(quantity->IsDimensionless(), c.text[0] == '\0');
    }
}

TEST_F(QuantityMgrTest, AQuantityCanOnlyNameQuantitiesAddedBeforeIt)
{
    EXPECT_EQ(m_manager->AddQuantity("J", L"Energy", "N.m"), nullptr);
    // A refused text adds nothing, so the same symbol can be tried again once N exists.
    EXPECT_EQ(m_manager->GetCount(), 0);
    ASSERT_NE(m_manager->AddQuantity("N", L"Force", "kg.m.s-2"), nullptr);
    IQuantity* energy = m_manager->AddQuantity("J", L"Energy", "N.m");
    ASSERT_NE(energy, nullptr);
    // N gives 1, 1, -2 and the extra m adds one to the first exponent.
    EXPECT_EQ(ExponentsOf(energy), (Exponents{2, 1, -2, 0, 0, 0, 0}));
    EXPECT_EQ(energy->GetSIText(), "N.m");
    EXPECT_EQ(m_manager->AddQuantity("J", L"Other", "m"), nullptr);   // symbol taken
    EXPECT_EQ(m_manager->FindQuantity("J")->GetName(), L"Energy");
    EXPECT_EQ(m_manager->GetCount(), 2);
}

TEST_F(QuantityMgrTest, SetSITextNamesAnUnnamedQuantity)
{
    auto* quantity = static_cast<CQuantity*>(m_manager->AddQuantity("a", L"", ""));
    EXPECT_TRUE(quantity->SetSIText("m.s-2"));
    EXPECT_EQ(quantity->GetName(), L"m.s-2");
    quantity->SetExponents(0, 1, 0, 0, 0, 0, 0);   // the kept text is now stale
    // The same text as before must be parsed again, not skipped as unchanged, because SetExponents
    // altered the exponents in between.
    EXPECT_TRUE(quantity->SetSIText("m.s-2"));
    EXPECT_EQ(ExponentsOf(quantity), (Exponents{1, 0, -2, 0, 0, 0, 0}));
    EXPECT_EQ(quantity->GetSIText(), "m.s-2");
    EXPECT_FALSE(quantity->SetSIText("m/s"));
    // The text is kept even though it could not be parsed, so callers must look at the result and
    // not at GetSIText.
    EXPECT_EQ(quantity->GetSIText(), "m/s");
    // SetSIText fills in the name only while it is empty; here it was taken from the first text.
    EXPECT_EQ(quantity->GetName(), L"m.s-2");
}

TEST_F(QuantityMgrTest, QuantitiesAreFoundBySymbolNameAndUnit)
{
    IQuantity* length = m_manager->AddQuantity("m", L"Length", "m");
    IQuantity* speed = m_manager->AddQuantity("m/s", L"Speed", "m.s-1");
    IQuantity* twin = m_manager->AddQuantity("z", L"Speed", "m.s-1");
    length->AddUnit(L"Metre", "m", L"");
    IUnit* kph = speed->AddUnit(L"Kilometres per hour", "km/h", L"");
    IUnit* twinKph = twin->AddUnit(L"Twin", "km/h", L"");
    EXPECT_EQ(m_manager->FindQuantity("m/s"), speed);
    EXPECT_EQ(m_manager->FindQuantity("M"), nullptr);
    EXPECT_EQ(m_manager->FindQuantityByName(L"Speed"), speed);   // the first in symbol order
    EXPECT_EQ(m_manager->FindQuantityByName(L"speed"), nullptr);
    // Two quantities hold this symbol. The search follows quantity symbols, and "m/s" sorts before
    // "z".
    EXPECT_EQ(m_manager->FindUnit("km/h"), kph);
    EXPECT_NE(twinKph, nullptr);
    EXPECT_EQ(length->GetBaseUnit()->GetName(), L"Metre");
    // Having a unit is not enough for a base unit: km/h is present, yet there is none.
    EXPECT_EQ(speed->GetBaseUnit(), nullptr);
    EXPECT_EQ(speed->GetSymbolW(), L"m/s");
    EXPECT_EQ(kph->GetQuantity(), speed);
    // The unit was added with an empty last argument, so its symbol serves as the display text.
    EXPECT_EQ(kph->GetDisplay(), L"km/h");

    m_manager->RemoveQuantity(speed);
    EXPECT_EQ(m_manager->FindQuantity("m/s"), nullptr);
    EXPECT_EQ(m_manager->FindUnit("km/h"), twinKph);
    EXPECT_EQ(m_manager->GetCount(), 2);
    delete static_cast<CQuantity*>(speed);   // removing handed it to us
}

TEST_F(QuantityMgrTest, UnitsAreMatchedBySymbolOrAliasInSymbolOrder)
{
    IQuantity* length = m_manager->AddQuantity("m", L"Length", "m");
    auto* feet = static_cast<CUnit*>(length->AddUnit(L"Feet", "ft", L"Feet"));
    // Aliases match without regard to case, unlike symbols. This one makes "FT" and "fT" lead to
    // feet, so a unit with symbol "FT" can no longer be added.
    feet->GetAliases().Add("Ft");
    EXPECT_EQ(length->AddUnit(L"Shouted", "FT", L""), nullptr);   // found through the alias
    EXPECT_EQ(length->AddUnit(L"Again", "ft", L""), nullptr);
    EXPECT_EQ(length->FindUnit("fT"), feet);
    EXPECT_EQ(length->FindUnit("FT"), feet);

    IQuantity* other = m_manager->AddQuantity("o", L"Other", "");
    other->AddUnit(L"Feet", "ft", L"");
    EXPECT_NE(other->AddUnit(L"Shouted", "FT", L""), nullptr);   // symbols are case-sensitive

    auto* a = static_cast<CUnit*>(other->AddUnit(L"A", "a", L""));
    IUnit* x = other->AddUnit(L"X", "x", L"");
    ASSERT_NE(x, nullptr);
    a->GetAliases().Add("X");
    // The search tests symbol and aliases of one unit before going to the next, so an exact symbol
    // further on does not take precedence.
    EXPECT_EQ(other->FindUnit("x"), a);   // the earlier unit's alias wins
    EXPECT_EQ(other->GetUnitCount(), 4);

    a->GetAliases().Add("y");
    a->GetAliases().Add("Y");
    // Removing "y" leaves neither spelling behind, so aliases that differ only in case count as
    // the same.
    a->GetAliases().Remove("y");
    EXPECT_EQ(a->GetAliases().Items(), std::vector<std::string>{"X"});
    // Removal looks the unit up again by symbol instead of using the pointer, so a shared alias
    // can make it take out a different unit.
    other->RemoveUnit(x);   // found through the alias: removes "a"
    EXPECT_EQ(other->FindUnit("a"), nullptr);
    EXPECT_NE(other->FindUnit("x"), nullptr);
    EXPECT_EQ(other->GetUnitCount(), 3);
}

// Records the walk and answers from a script of results.
class RecordingAction : public IUnitsAction {
public:
    bool enterResult = true;
    std::string stopAtUnit;
    std::string stopAfterQuantity;
    std::vector<std::string> log;

    bool EnterQuantity(IQuantity* quantity) override
    {
        log.push_back("enter " + quantity->GetSymbol());
        return enterResult;
    }
    bool LeaveQuantity(IQuantity* quantity) override
    {
        // The entry is logged before the answer is given, so the log also shows the item that
        // stopped the walk.
        log.push_back("leave " + quantity->GetSymbol());
        return quantity->GetSymbol() != stopAfterQuantity;
    }
    bool VisitUnit(IUnit* unit) override
    {
        log.push_back(unit->GetSymbol());
        return unit->GetSymbol() != stopAtUnit;
    }
};

class UnitsWalkTest : public QuantityMgrTest {
protected:
    void SetUp() override
    {
        // The base version creates m_manager, so it has to run before anything is added.
        QuantityMgrTest::SetUp();
        IQuantity* time = m_manager->AddQuantity("s", L"Time", "s");
        // Added out of order so that the expected h, min, ms, s can only come from sorting.
        for (const char* symbol : {"s", "ms", "h", "min"}) time->AddUnit(L"", symbol, L"");
        IQuantity* length = m_manager->AddQuantity("m", L"Length", "m");
        for (const char* symbol : {"m", "km"}) length->AddUnit(L"", symbol, L"");
    }
};

TEST_F(UnitsWalkTest, VisitsQuantitiesAndUnitsInSymbolOrder)
{
    RecordingAction action;
    m_manager->EnumQuantities(&action);
    EXPECT_EQ(action.log, (std::vector<std::string>{"enter m", "km", "m", "leave m", "enter s", "h", "min", "ms",
                                                    "s", "leave s"}));
}

TEST_F(UnitsWalkTest, FalseResultsEndTheWalk)
{
    RecordingAction refuse;
    refuse.enterResult = false;
    EXPECT_FALSE(m_manager->FindQuantity("s")->EnumUnits(&refuse));
    // Refusing to enter skips the units, but the leave call still comes, so an action may rely on
    // the pair.
    EXPECT_EQ(refuse.log, (std::vector<std::string>{"enter s", "leave s"}));
    refuse.log.clear();
    m_manager->EnumQuantities(&refuse);
    EXPECT_EQ(refuse.log, (std::vector<std::string>{"enter m", "leave m"}));

    RecordingAction stopUnit;
    stopUnit.stopAtUnit = "km";
    m_manager->EnumQuantities(&stopUnit);
    // A false from a unit skips the remaining units, still leaves the quantity, and ends the whole
    // walk: neither "m" nor the quantity "s" is visited.
    EXPECT_EQ(stopUnit.log, (std::vector<std::string>{"enter m", "km", "leave m"}));

    RecordingAction stopQuantity;
    stopQuantity.stopAfterQuantity = "m";
    // All units were visited here; it is the result of LeaveQuantity that EnumUnits passes on.
    EXPECT_FALSE(m_manager->FindQuantity("m")->EnumUnits(&stopQuantity));
    EXPECT_TRUE(m_manager->FindQuantity("s")->EnumUnits(&stopQuantity));
}

} // namespace
