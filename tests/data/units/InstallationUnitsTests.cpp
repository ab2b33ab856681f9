/*
 * Checks the installed units file as the registry imports it. One test counts the elements in the
 * raw XML and compares them with what the manager holds, so that nothing is dropped unnoticed. The
 * others look up symbols, convert values both ways against the definitions of the units, and
 * compare the dimensions of derived quantities. Each test imports the file afresh and gives its
 * manager back before the units system is shut down.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <array>
#include <cmath>

#include "core/units/QuantityMgr.h"
#include "core/TextConversion.h"
#include "data/units/UnitsFileRegistry.h"

namespace {

// The shipped units file, read through the registry as the channel profile
// reads it.
class InstallationUnitsTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitialiseUnits();
        m_manager = GetUnitsFileRegistry()->Import(VEXLO_INSTALLATION_UNITS);
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override
    {
        // TearDown() also runs when the assertion in SetUp() has failed, so the manager may be
        // null. It is released before FinaliseUnits(), the reverse of the order in which the two
        // were set up.
        if (m_manager) m_manager->Release();
        FinaliseUnits();
    }

    IQuantityMgr* m_manager = nullptr;
};

// Counts the elements of that name among the node, its later siblings and everything below them,
// at any depth. The loop walks the siblings and the recursion the children; a null node ends both,
// so an element without children adds 0. The comparison minds letter case.
int CountElements(xmlNodePtr node, const char* name)
{
    int count = 0;
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name))) ++count;
        count += CountElements(node->children, name);
    }
    return count;
}

TEST_F(InstallationUnitsTest, EveryQuantityAndUnitOfTheFileIsKept)
{
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr document = xmlReadFile(ToUtf8(VEXLO_INSTALLATION_UNITS).c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    const int quantities = CountElements(xmlDocGetRootElement(document), "Quantity");
    const int units = CountElements(xmlDocGetRootElement(document), "Unit");
    // The nodes belong to the document, so both counts are taken before it is freed.
    xmlFreeDoc(document);

    std::map<std::string, CQuantity*> all;
    // The map is keyed by symbol: two quantities of the file sharing one symbol would take a
    // single entry, and the size would fall short of the count.
    static_cast<CQuantityMgr*>(m_manager)->GetQuantities(all);
    EXPECT_EQ(static_cast<int>(all.size()), quantities);
    int read = 0;
    for (auto& [symbol, quantity] : all) {
        // Units are added up over all quantities, since the count from the file does not tell them
        // apart either.
        read += quantity->GetUnitCount();
        EXPECT_NE(quantity->GetBaseUnit(), nullptr) << "no base unit in " << symbol;
    }
    EXPECT_EQ(read, units);
}

TEST_F(InstallationUnitsTest, TheSymbolsTheSystemLooksUpAreKnown)
{
    for (const char* quantity : {"", "m", "s", "m/s", "m/s/s", "rad/s", "K", "Pa", "ratio", "kg", "m3"})
        EXPECT_NE(m_manager->FindQuantity(quantity), nullptr) << quantity;
    // The symbols of the device unit table, and the other units the program names.
    const char* units[] = {
        "C", "F", "K", "Pa", "kPa", "kPa a", "kPa g", "MPa", "mbar", "bar", "psi", "psi a", "psi g", "mmHg",
        "inHg", "us", "ms", "s", "min", "mm", "cm", "m", "km", "mil", "in", "ft", "y", "mile", "mm/s", "m/s",
        "km/h", "ft/s", "ft/min", "mile/h", "knots", "G", "m/s/s", "ft/s/s", "N", "g", "g/cyl", "kg", "t", "oz",
        "lb", "%", "deg", "dBTDC", "dATDC", "rad", "rev", "Hz", "rps", "rpm", "rpm100", "rpm1000", "deg/s",
        "rad/s", "deg/s/s", "rad/s/s", "rev/s/s", "Ncm", "Nm", "kgm", "inlb", "ftlb", "W", "kW", "hp", "cc", "ml",
        "l", "cin", "cft", "USgal", "UKgal", "USfloz", "UKfloz", "cc/s", "cc/min", "ml/s", "ml/min", "l/s",
        "l/min", "l/h", "cin/s", "cin/min", "cft/min", "cft/h", "USg/min", "USgal/h", "UKg/min", "UKgal/h", "g/s",
        "g/min", "kg/s", "kg/min", "kg/h", "lb/s", "lb/min", "lb/h", "mV", "V", "mA", "A", "ohm", "kohm", "LA",
        "P A/F", "G A/F", "A A/F", "D A/F", "LPG A/F", "mph", "degC", "", "ratio", "m3",
    };
    for (const char* unit : units) EXPECT_NE(m_manager->FindUnit(unit), nullptr) << '"' << unit << '"';
    // Being found is not enough: rpm must belong to the same quantity as rad/s, or values could
    // not be converted between the two.
    EXPECT_EQ(m_manager->FindUnit("rpm")->GetQuantity(), m_manager->FindQuantity("rad/s"));
    EXPECT_EQ(m_manager->FindUnit("")->GetQuantity(), m_manager->FindQuantity(""));
}

TEST_F(InstallationUnitsTest, ConversionsMatchTheDefinitionsOfTheUnits)
{
    const double pi = 3.14159265358979323846;
    // Value in the unit, and the same in SI from the unit's definition.
    struct Case { const char* unit; float value; double si; } cases[] = {
        {"km/h", 100.0f, 100.0 / 3.6},
        {"mph", 60.0f, 60.0 * 1609.344 / 3600.0},
        {"knots", 10.0f, 10.0 * 1852.0 / 3600.0},
        {"mile", 1.0f, 1609.344},
        {"ft", 1.0f, 0.3048},
        {"in", 12.0f, 0.3048},
        {"C", 0.0f, 273.15},
        {"C", 100.0f, 373.15},
        {"F", 32.0f, 273.15},
        {"F", 212.0f, 373.15},
        {"bar", 1.0f, 100000.0},
        {"psi", 14.6959488f, 101325.0},
        {"mmHg", 760.0f, 101325.0},
        {"rpm", 6000.0f, 6000.0 * 2.0 * pi / 60.0},
        {"Hz", 1.0f, 2.0 * pi},
        {"deg", 90.0f, pi / 2.0},
        {"G", 1.0f, 9.80665},
        {"l", 1.0f, 0.001},
        {"USgal", 1.0f, 0.003785411784},
        {"UKgal", 1.0f, 0.00454609},
        {"l/min", 60.0f, 0.001},
        {"lb", 1.0f, 0.45359237},
        {"kgf", 1.0f, 9.80665},
        {"ftlb", 1.0f, 0.3048 * 0.45359237 * 9.80665},
        {"hp", 1.0f, 745.69987158227022},
        {"h", 1.0f, 3600.0},
        {"us", 250.0f, 0.00025},
        {"%", 50.0f, 0.5},
        {"P A/F", 14.7f, 1.0},
        {"kohm", 4.7f, 4700.0},
    };
    // Angles count in radians, so frequencies are angular speeds: 6000 rpm is 100 turns a second,
    // or about 628.3 rad/s, and 1 Hz is 2 pi rad/s.
    for (const Case& c : cases) {
        IUnit* unit = m_manager->FindUnit(c.unit);
        ASSERT_NE(unit, nullptr) << c.unit;
        // The tolerance is one part in a million of the SI value, about what a float can hold. A
        // case whose SI value is 0 would have to match exactly.
        EXPECT_NEAR(unit->ToSI(c.value), c.si, std::fabs(c.si) * 1e-6) << c.unit;
        // The SI value enters as a float: an offset magnifies its rounding.
        float scale = 1.0f, offset = 0.0f;
        unit->GetConversion(&scale, &offset);
        // For 0 degrees Celsius the value alone would allow no error at all, yet 273.15 as a float
        // may be off by about 0.000015. Adding the offset of 273.15 to the measure allows about
        // 0.00027.
        EXPECT_NEAR(unit->FromSI(static_cast<float>(c.si)), c.value, (std::fabs(c.value) + std::fabs(offset)) * 1e-6)
            << c.unit;
    }
}

TEST_F(InstallationUnitsTest, DerivedQuantitiesHaveTheirDimensions)
{
    struct Case { const char* quantity; int m, kg, s, a; } cases[] = {
        {"Pa", -1, 1, -2, 0}, {"Nm", 2, 1, -2, 0}, {"W", 2, 1, -3, 0}, {"V", 2, 1, -3, -1}, {"ohm", 2, 1, -3, -2},
        {"m/s/s", 1, 0, -2, 0}, {"m3/s", 3, 0, -1, 0}, {"rad/s", 0, 0, -1, 0}, {"ratio", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto* quantity = static_cast<CQuantity*>(m_manager->FindQuantity(c.quantity));
        ASSERT_NE(quantity, nullptr) << c.quantity;
        int m = 0, kg = 0, s = 0, a = 0, k = 0, mol = 0, cd = 0;
        quantity->GetExponents(&m, &kg, &s, &a, &k, &mol, &cd);
        // The table lists only the first four exponents; those of kelvin, mole and candela must be
        // 0 in each case. For the ohm, a volt per ampere, the volt's exponents 2, 1, -3, -1 become
        // 2, 1, -3, -2. Angles have no dimension, which leaves rad/s with only the -1 for seconds.
        EXPECT_EQ((std::array<int, 7>{m, kg, s, a, k, mol, cd}), (std::array<int, 7>{c.m, c.kg, c.s, c.a, 0, 0, 0}))
            << c.quantity;
    }
}

} // namespace
