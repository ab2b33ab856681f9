/*
 * Checks that units files in XML become quantity managers and that managers become such files
 * again. Each test runs on a freshly initialised units module and its own temporary folder, and
 * reaches the reader and writer through the registry, which picks them by file extension. One
 * group of tests reads text written here and looks quantities and units up by symbol. The other
 * builds a manager by hand, exports it, then either imports the result for a comparison of the two
 * models or walks the XML tree directly.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/units/QuantityMgr.h"
#include "core/TextConversion.h"
#include "data/units/UnitsFileRegistry.h"
#include "data/units/UnitsXMLImporter.h"

namespace {

// Releases a manager the test took from an import.
struct ManagerHolder {
    // Null after a failed import, which the tests detect through the bool conversion. Each holder
    // gives up one reference, so a holder must not be copied; the functions here return it as a
    // temporary, which is built in place in the caller.
    IQuantityMgr* manager = nullptr;
    explicit ManagerHolder(IQuantityMgr* m) : manager(m) {}
    ~ManagerHolder()
    {
        if (manager) manager->Release();
    }
    IQuantityMgr* operator->() const { return manager; }
    explicit operator bool() const { return manager != nullptr; }
};

struct Conversion {
    float scale = 0;
    float offset = 0;
    // Compares both floats exactly, without tolerance, so a value that changes in its last digit
    // between writing and reading fails a test.
    bool operator==(const Conversion&) const = default;
};

Conversion ConversionOf(IUnit* unit)
{
    Conversion c;
    unit->GetConversion(&c.scale, &c.offset);
    return c;
}

class UnitsFileTest : public testing::Test {
protected:
    // The registry is fetched after this has run. A test's local holders release their managers
    // before TearDown, while the units are still initialised, except where a test finalises them
    // itself.
    void SetUp() override { InitialiseUnits(); }
    void TearDown() override { FinaliseUnits(); }

    ManagerHolder ImportText(const std::string& xml)
    {
        // The .xml name matters, since the registry finds no importer for other extensions. The
        // temporary path string lives until Import has returned.
        return ManagerHolder(GetUnitsFileRegistry()->Import(m_folder.WriteFile(L"units.xml", xml).c_str()));
    }

    TempFolder m_folder;
};

TEST_F(UnitsFileTest, ReadsQuantitiesUnitsConversionsAndAliases)
{
    ManagerHolder manager = ImportText(R"(<?xml version="1.0" encoding="utf-8"?>
<anything>
  <Unit Name="Stray" Symbol="stray"/>
  <Quantity Name="Length" Symbol="m" SI="m">
    <Units>
      <Unit Name="Metre" Symbol="m"/>
      <Unit Name="Kilometre" Symbol="km" Display="km"><Prefix Factor="1000"/></Unit>
      <Unit Name="Scaled" Symbol="km2"><SI2Unit Scalar="0.001"/></Unit>
      <Unit Name="Both" Symbol="both"><Prefix Factor="1000"/><SI2Unit Scalar="2" Offset="3"/></Unit>
      <Unit Name="No factor" Symbol="nf"><Prefix/></Unit>
      <Unit Name="Bad factor" Symbol="bf"><Prefix Factor="abc"/></Unit>
      <Unit Name="Zero factor" Symbol="zf"><Prefix Factor="0"/></Unit>
      <Units><Units>
        <UNIT Name="Deep" Symbol="deep"><alias Symbol="d1"/><ALIAS Symbol="d2"/><Alias symbol="x"/></UNIT>
      </Units></Units>
      <Unit Name="Foot" Symbol="ft"><Alias Symbol="Ft"/></Unit>
      <Unit Name="Shouted" Symbol="FT"/>
      <Unit Name="Again" Symbol="m"/>
      <Unit symbol="nameless"/>
      <Unit Name="No symbol"/>
    </Units>
  </Quantity>
  <quantity Name="Temperature" Symbol="K" SI="K">
    <Unit Name="Celsius" Symbol="degC" Display="&#xB0;C"><SI2Unit Offset="-273.15"/></Unit>
  </quantity>
  <Quantity Name="Energy" Symbol="J" SI="N.m"><Unit Name="Joule" Symbol="J"/></Quantity>
  <Quantity Name="Force" Symbol="N" SI="kg.m.s-2"/>
  <Quantity Name="Taken" Symbol="m"><Unit Name="Lost" Symbol="lost"/></Quantity>
  <Quantity Name="No symbol" SI="m"/>
  <Quantity Name="Pure" Symbol=""/>
</anything>)");
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetCount(), 4);   // m, K, N and the empty symbol
    EXPECT_EQ(manager->FindQuantity("J"), nullptr);   // named a later quantity: dropped with its units
    EXPECT_EQ(manager->FindUnit("J"), nullptr);
    // This unit stands directly under the root, outside a quantity, and is skipped.
    EXPECT_EQ(manager->FindUnit("stray"), nullptr);
    EXPECT_EQ(manager->FindUnit("lost"), nullptr);
    // The first quantity with a symbol wins. The later one called Taken is dropped together with
    // its unit, which is why "lost" is not found either.
    EXPECT_EQ(manager->FindQuantity("m")->GetName(), L"Length");
    EXPECT_TRUE(static_cast<CQuantity*>(manager->FindQuantity(""))->IsDimensionless());

    // A prefix factor is inverted: 1000 gives the scale 1 / 1000 = 0.001, so 1000 m read as 1 km.
    // SI2Unit gives scale and offset directly, and in "both" its 2 and 3 stand while the factor
    // leaves no trace. A missing, unreadable or zero factor leaves the scale at 1, as does an
    // SI2Unit with only an offset.
    struct Case { const char* symbol; const wchar_t* name; Conversion conversion; } cases[] = {
        {"m", L"Metre", {1.0f, 0.0f}},
        {"km", L"Kilometre", {0.001f, 0.0f}},
        {"km2", L"Scaled", {0.001f, 0.0f}},
        {"both", L"Both", {2.0f, 3.0f}},
        {"nf", L"No factor", {1.0f, 0.0f}},
        {"bf", L"Bad factor", {1.0f, 0.0f}},
        {"zf", L"Zero factor", {1.0f, 0.0f}},
        {"deep", L"Deep", {1.0f, 0.0f}},
        {"degC", L"Celsius", {1.0f, -273.15f}},
    };
    for (const Case& c : cases) {
        IUnit* unit = manager->FindUnit(c.symbol);
        ASSERT_NE(unit, nullptr) << c.symbol;
        EXPECT_EQ(unit->GetName(), c.name);
        EXPECT_EQ(ConversionOf(unit), c.conversion) << c.symbol;
    }
    IQuantity* length = manager->FindQuantity("m");
    // Of the thirteen unit elements under Length, nine remain. Besides the two duplicates, the two
    // without a Symbol attribute go: element names match in any case, as UNIT shows, but an
    // attribute spelled "symbol" does not count.
    EXPECT_EQ(length->GetUnitCount(), 9);   // FT is found through the alias of ft; the second m is taken
    EXPECT_EQ(length->FindUnit("FT")->GetName(), L"Foot");
    // The alias is written d2 in the file, so alias lookup ignores case.
    EXPECT_EQ(length->FindUnit("D2")->GetName(), L"Deep");
    // Aliases keep the order of the file. The third one is missing because its attribute is in
    // lower case.
    EXPECT_EQ(static_cast<CUnit*>(length->FindUnit("deep"))->GetAliases().Items(),
              (std::vector<std::string>{"d1", "d2"}));
    EXPECT_EQ(length->FindUnit("km")->GetDisplay(), L"km");
    // Metre has no Display attribute, so its symbol serves as the display text.
    EXPECT_EQ(length->FindUnit("m")->GetDisplay(), L"m");
    EXPECT_EQ(manager->FindUnit("degC")->GetDisplay(), L"\u00B0C");
}

TEST_F(UnitsFileTest, FilesThatCannotBeReadGiveNoManager)
{
    CUnitsFileRegistry* registry = GetUnitsFileRegistry();
    // The inner element is never closed, so the text is not well-formed, and the quantity begun
    // before the error does not yield a partial manager.
    EXPECT_FALSE(ImportText("<Quantities><Quantity Symbol=\"m\"></Quantities>"));
    EXPECT_FALSE(ImportText(""));
    EXPECT_EQ(registry->Import(m_folder.File(L"missing.xml").c_str()), nullptr);

    // A readable file without quantities gives an empty manager.
    ManagerHolder empty = ImportText("<Quantities/>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetCount(), 0);
}

TEST_F(UnitsFileTest, TheRegistryChoosesByExtension)
{
    CUnitsFileRegistry* registry = GetUnitsFileRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_STREQ(registry->GetDefaultImporter()->GetExtension(), L"xml");
    EXPECT_STREQ(registry->GetDefaultExporter()->GetFilterName(), L"XML Units File");
    // Only what follows the last dot of the file name counts, in any case. A dot in a folder name
    // is no extension, and units.xml.bak ends in bak.
    struct Case { const wchar_t* path; bool found; } cases[] = {
        {L"C:\\Units\\en\\units.xml", true}, {L"UNITS.XML", true}, {L"units.Xml", true},
        {L"C:\\dir.xml\\units", false}, {L"units", false}, {L"units.xml.bak", false}, {L"units.", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry->FindImporter(c.path) != nullptr, c.found) << c.path;
        EXPECT_EQ(registry->FindExporter(c.path) != nullptr, c.found) << c.path;
    }
    EXPECT_EQ(registry->FindImporter(nullptr), registry->GetDefaultImporter());
    EXPECT_EQ(registry->FindExporter(nullptr), registry->GetDefaultExporter());

    IQuantityMgr* manager = nullptr;
    ASSERT_TRUE(CreateQuantityMgr(&manager));
    ManagerHolder holder(manager);
    EXPECT_FALSE(registry->Export(m_folder.File(L"units.txt").c_str(), manager));
    // The content would be readable, so only the extension can cause the refusal.
    EXPECT_EQ(registry->Import(m_folder.WriteFile(L"units.txt", "<Quantities/>").c_str()), nullptr);

    // The holder still owns its manager here and releases it after this call, and TearDown then
    // finalises a second time, so both must be possible.
    FinaliseUnits();
    EXPECT_EQ(GetUnitsFileRegistry(), nullptr);
}

// A manager with what the writer must keep: tiny and large scales, offsets,
// aliases, texts beyond ASCII, empty texts and SI texts naming quantities.
ManagerHolder MakeAwkwardManager()
{
    IQuantityMgr* manager = nullptr;
    CreateQuantityMgr(&manager);
    IQuantity* length = manager->AddQuantity("m", L"Length", "m");
    length->AddUnit(L"Metre", "m", L"");
    length->AddUnit(L"Tiny", "tiny", L"")->SetConversion(1e-7f, 0.0f);
    // Close to the largest finite float, with the smallest normal one, negated, as offset.
    length->AddUnit(L"Huge", "huge", L"")->SetConversion(3.4e38f, -1.17549435e-38f);
    auto* mile = static_cast<CUnit*>(length->AddUnit(L"Mile", "mile", L"mi."));
    mile->SetConversion(0.000621371192f, 0.0f);
    mile->GetAliases().Add("mi");
    // Differs from the alias before it only in case. Both must survive, although lookup treats
    // them alike.
    mile->GetAliases().Add("MI");
    length->AddUnit(L"", "nameless", L"")->SetConversion(0.1f, 0.2f);
    IQuantity* temperature = manager->AddQuantity("K", L"Temp\u00E9rature", "K");
    temperature->AddUnit(L"Celsius", "degC", L"\u00B0C")->SetConversion(1.0f, -273.15f);
    // The symbol is the UTF-8 form of the omega in the name. Thirds and sevenths have no finite
    // decimal form, so they test whether enough digits are written.
    temperature->AddUnit(L"\u03A9 unit", "\xCE\xA9", L"")->SetConversion(1.0f / 3.0f, 1.0f / 7.0f);
    manager->AddQuantity("N", L"Force", "kg.m.s-2");
    // The SI text names N, which must already exist: the reader drops a quantity that refers to a
    // later one. The file is ordered by symbol, and N comes before Nm there too.
    manager->AddQuantity("Nm", L"Torque", "N.m")->AddUnit(L"Newton metre", "Nm", L"");
    manager->AddQuantity("", L"", "");
    manager->AddQuantity("none", L"", "")->AddUnit(L"None", "", L"");
    return ManagerHolder(manager);
}

void ExpectSameModel(IQuantityMgr* expected, IQuantityMgr* actual)
{
    std::map<std::string, CQuantity*> wanted, got;
    static_cast<CQuantityMgr*>(expected)->GetQuantities(wanted);
    static_cast<CQuantityMgr*>(actual)->GetQuantities(got);
    // With equal counts, finding each wanted symbol below also proves that there are no extra
    // ones, so one loop is enough.
    ASSERT_EQ(got.size(), wanted.size());
    for (auto& [symbol, quantity] : wanted) {
        SCOPED_TRACE(symbol);
        // Indexing inserts a null pointer for a missing symbol, which the next line catches.
        CQuantity* other = got[symbol];
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->GetName(), quantity->GetName());
        EXPECT_EQ(other->GetSIText(), quantity->GetSIText());
        for (int term = 0; term < CSIQuantity::kBaseCount; ++term)
            EXPECT_EQ(other->GetExponent(term), quantity->GetExponent(term));
        std::map<std::string, CUnit*> units, otherUnits;
        quantity->GetUnits(units);
        other->GetUnits(otherUnits);
        ASSERT_EQ(otherUnits.size(), units.size());
        for (auto& [unitSymbol, unit] : units) {
            SCOPED_TRACE(unitSymbol);
            CUnit* otherUnit = otherUnits[unitSymbol];
            ASSERT_NE(otherUnit, nullptr);
            EXPECT_EQ(otherUnit->GetName(), unit->GetName());
            EXPECT_EQ(otherUnit->GetDisplay(), unit->GetDisplay());
            EXPECT_EQ(otherUnit->GetAliases().Items(), unit->GetAliases().Items());
            EXPECT_EQ(ConversionOf(otherUnit), ConversionOf(unit));
        }
    }
}

TEST_F(UnitsFileTest, WritingAndReadingBackLosesNothing)
{
    ManagerHolder original = MakeAwkwardManager();
    CUnitsFileRegistry* registry = GetUnitsFileRegistry();
    // A folder name beyond the ANSI code page.
    const std::wstring folder = m_folder.File(L"\u0415\u0434\u0438\u043D\u0438\u0446\u044B");
    // The writer does not create missing folders, so this one has to exist before the export.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"\\units.xml";
    ASSERT_TRUE(registry->Export(path.c_str(), original.manager));
    ManagerHolder copy(registry->Import(path.c_str()));
    ASSERT_TRUE(copy);
    ExpectSameModel(original.manager, copy.manager);
    EXPECT_TRUE(static_cast<CQuantity*>(copy->FindQuantity(""))->IsDimensionless());
}

TEST_F(UnitsFileTest, TheWrittenDocumentHasTheFileLayout)
{
    ManagerHolder original = MakeAwkwardManager();
    const std::wstring path = m_folder.File(L"units.xml");
    ASSERT_TRUE(GetUnitsFileRegistry()->Export(path.c_str(), original.manager));

    // libxml2 takes file names as UTF-8 on Windows. Dropping blank nodes leaves out the
    // indentation, so the sibling walks below meet elements only.
    xmlDocPtr document = xmlReadFile(ToUtf8(path).c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    ASSERT_NE(document, nullptr);
    xmlNodePtr root = xmlDocGetRootElement(document);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "Quantities");
    auto attribute = [](xmlNodePtr node, const char* name) {
        // The returned string is a copy that the caller must free, and null if the attribute is
        // absent. Absent and empty thus stay distinguishable in the expected texts.
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        std::string text = value ? reinterpret_cast<const char*>(value) : "(absent)";
        xmlFree(value);
        return text;
    };
    std::vector<std::string> quantities;
    for (xmlNodePtr quantity = root->children; quantity; quantity = quantity->next)
        quantities.push_back(attribute(quantity, "Symbol") + "|" + attribute(quantity, "SI"));
    EXPECT_EQ(quantities, (std::vector<std::string>{"|(absent)", "K|K", "N|kg.m.s-2", "Nm|N.m", "m|m", "none|(absent)"}));

    // Quantities are written in byte order of their symbols, capitals before small letters, so
    // four steps from the first child pass K, N and Nm and reach m.
    xmlNodePtr length = root->children->next->next->next->next;
    xmlNodePtr units = length->children;
    EXPECT_STREQ(reinterpret_cast<const char*>(units->name), "Units");
    // One line per unit: name, symbol and display, then its children in document order. The mile
    // thus gives its two aliases first and then SI2Unit=0.0006213712,0; the metre shows that a
    // scale of 1 and an offset of 0 are written out as well.
    std::vector<std::string> unitTexts;
    for (xmlNodePtr unit = units->children; unit; unit = unit->next) {
        std::string text = attribute(unit, "Name") + "|" + attribute(unit, "Symbol") + "|" + attribute(unit, "Display");
        for (xmlNodePtr child = unit->children; child; child = child->next) {
            text += std::string(" ") + reinterpret_cast<const char*>(child->name);
            if (xmlStrEqual(child->name, reinterpret_cast<const xmlChar*>("Alias"))) text += "=" + attribute(child, "Symbol");
            else text += "=" + attribute(child, "Scalar") + "," + attribute(child, "Offset");
        }
        unitTexts.push_back(text);
    }
    // Numbers in the fewest digits that read back to the same float.
    EXPECT_EQ(unitTexts, (std::vector<std::string>{
                             "Huge|huge|huge SI2Unit=3.4e+038,-1.1754944e-038",
                             "Metre|m|m SI2Unit=1,0",
                             "Mile|mile|mi. Alias=mi Alias=MI SI2Unit=0.0006213712,0",
                             "|nameless|nameless SI2Unit=0.1,0.2",
                             "Tiny|tiny|tiny SI2Unit=1e-007,0",
                         }));
    xmlFreeDoc(document);
}

TEST_F(UnitsFileTest, AFailedWriteIsReported)
{
    ManagerHolder original = MakeAwkwardManager();
    EXPECT_FALSE(GetUnitsFileRegistry()->Export(m_folder.File(L"no such folder\\units.xml").c_str(), original.manager));
    // A folder whose name ends in .xml gets past the choice by extension, so the failure comes
    // from the write itself.
    const std::wstring folderPath = m_folder.File(L"a folder.xml");
    ASSERT_TRUE(CreateDirectoryW(folderPath.c_str(), nullptr));
    EXPECT_FALSE(GetUnitsFileRegistry()->Export(folderPath.c_str(), original.manager));
}

} // namespace
