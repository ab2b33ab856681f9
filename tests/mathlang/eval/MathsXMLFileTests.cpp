// The maths XML file: a block written and read back, the older expression
// form, and files that cannot be read.
#include <gtest/gtest.h>

#include <memory>

#include "FileBytes.h"
#include "TempFolder.h"
#include "data/files/DataBlockMathsXml.h"
#include "data/files/DataBlockXMLExporter.h"
#include "data/files/DataBlockXMLImporter.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/eval/MathEngine.h"
#include "mathlang/files/MathsXMLFile.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/items/MathScaleOffset.h"
#include "mathlang/sources/MathsDataSource.h"

namespace {

// The path only selects the format by its name, so no such file needs to exist. Its upper-case
// extension makes every test that uses this helper rely on the lookup accepting XML in capitals.
// The returned pointer is borrowed: nobody here deletes it. It is null when no format matches or
// when the match is another importer class.
CMathsXMLImporter* Importer()
{
    return dynamic_cast<CMathsXMLImporter*>(GetMathsFileFormats().FindImporter(L"C:\\maths\\Setup.XML"));
}

// Gives null both when no importer is found and when the import fails, so tests assert on the
// result before using it. On success the block from GetBlock goes into a unique_ptr, and the
// caller owns it from then on.
std::unique_ptr<CMathBlock> ReadBack(const std::wstring& path)
{
    CMathsXMLImporter* importer = Importer();
    if (!importer || !importer->Import(path.c_str())) return nullptr;
    return std::unique_ptr<CMathBlock>(importer->GetBlock());
}

// Returns a borrowed pointer that lives as long as the block, or null when the item is of another
// class. Callers dereference it directly, so they check the item count first.
CMathExpression* Expression(CMathBlock& block, int index)
{
    return dynamic_cast<CMathExpression*>(block.GetExpressions().GetItem(index));
}

}  // namespace

// Fills one block with each kind of item below, exports it, looks at a few spots in the raw text,
// and then compares the imported block with the values set here.
TEST(MathsXMLFile, ABlockReadsBackAsWritten)
{
    CMathBlock block(nullptr, L"Engine");
    // 0x85 is 128 + 5 = 133. The file holds the decimal form, Flags="133", and the importer must
    // turn it back into the same bits.
    block.SetFlags(0x85);
    block.GetConstants().AddConstant(std::make_unique<CMathConstant>("Gear Ratio", "3.5", "Vexlo.Float", "m"));
    block.GetConstants().AddConstant(std::make_unique<CMathConstant>("Cylinders", "8", "Vexlo.Integer", ""));
    // A plain pointer is kept because the script is compared again after the import. The block
    // owns the object once it is added, so the pointer stays good only while the block does.
    auto power = new CMathExpression(CQualifiedName("Engine:Power"), "'Torque' * 'Engine Speed' / 9549");
    power->SetSampleRate(50);
    power->SetUnit("kW");
    power->SetFlags(1);
    block.GetExpressions().AddItem(std::unique_ptr<CMathItem>(power));
    auto idle = std::make_unique<CMathExpression>(CQualifiedName("Idle"), "'Engine Speed' < 1000");
    // Has to happen before the move below, which leaves idle empty.
    idle->SetActive(false);
    block.GetExpressions().AddItem(std::move(idle));
    auto scaled = new CMathScaleOffset();
    scaled->SetName(CQualifiedName("Oil Pres"));
    // Both numbers are exact in binary and fit in six decimals, so the trip through "0.250000" and
    // "-1.500000" loses nothing and the floats can be compared with plain equality later.
    scaled->SetScaleOffset(0.25f, -1.5f, "bar");
    block.GetScaleOffsets().AddItem(std::unique_ptr<CMathItem>(scaled));
    auto smooth = new CMathFilter();
    smooth->SetName(CQualifiedName("Speed"));
    // Time and sample count are both set, with time in use. Only the sample count is expected to
    // survive: the filter read back has GetUseTime() false and 7 samples, and the 500 ms play no
    // part in its script.
    smooth->SetUseTime(true);
    smooth->SetTimeMs(500);
    smooth->SetSamples(7);
    smooth->SetUnit("km/h");
    block.GetFilters().AddItem(std::unique_ptr<CMathItem>(smooth));
    // The child holds one expression of its own, which makes the difference between two and three
    // expressions after reading. It is handed over as a plain pointer and not deleted here.
    auto child = new CMathBlock(nullptr, L"Child");
    child->GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("Twice"), "2 * 'Speed'"));
    ASSERT_TRUE(block.AddChildBlock(child));

    TempFolder folder;
    const std::wstring path = folder.File(L"maths.xml");
    CMathsExporter* exporter = GetMathsFileFormats().FindExporter(path.c_str());
    ASSERT_NE(exporter, nullptr);
    // The exporter gets the address of a local block, so the block must be set before Export and
    // still be alive during it.
    exporter->SetBlock(&block);
    ASSERT_TRUE(exporter->Export(path.c_str()));
    // Checking the bytes as well as the round trip catches a change of format that exporter and
    // importer would make together and so hide from each other.
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find("<Maths Id=\"Engine\" Flags=\"133\">"), std::string::npos) << text;
    EXPECT_NE(text.find("Scale=\"0.250000\" Offset=\"-1.500000\""), std::string::npos) << text;

    std::unique_ptr<CMathBlock> read = ReadBack(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), L"Engine");
    EXPECT_EQ(read->GetFlags(), 0x85u);
    // The lower-case name must find "Gear Ratio": constant names are matched without regard to
    // case.
    ASSERT_NE(read->FindConstant("gear ratio"), nullptr);
    EXPECT_EQ(read->FindConstant("Gear Ratio")->GetValue(), "3.5");
    EXPECT_EQ(read->FindConstant("Gear Ratio")->GetUnit(), "m");
    EXPECT_EQ(read->FindConstant("Cylinders")->GetType(), "Vexlo.Integer");
    // The child block's items come back into the one block (the file does
    // not nest blocks).
    ASSERT_EQ(read->GetExpressions().GetCount(), 3);
    // The order follows the order of adding, with the child's item last: 0 is Power, 1 is Idle, 2
    // is Twice.
    CMathExpression* readPower = Expression(*read, 0);
    // The item was created as "Engine:Power"; GetNameA gives only the part after the colon.
    EXPECT_EQ(std::string(readPower->GetName().GetNameA()), "Power");
    EXPECT_EQ(readPower->GetScript(), power->GetScript());
    EXPECT_EQ(readPower->GetFixedSampleRate(), 50);
    EXPECT_EQ(readPower->GetUnit(), "kW");
    EXPECT_EQ(readPower->GetFlags(), 1);
    EXPECT_TRUE(readPower->IsActive());
    EXPECT_FALSE(Expression(*read, 1)->IsActive());
    EXPECT_EQ(Expression(*read, 2)->GetScript(), "2 * 'Speed'");
    auto readScaled = dynamic_cast<CMathScaleOffset*>(read->GetScaleOffsets().GetItem(0));
    ASSERT_NE(readScaled, nullptr);
    float scale = 0, offset = 0;
    std::string unit;
    readScaled->GetScaleOffset(scale, offset, unit);
    EXPECT_EQ(scale, 0.25f);
    EXPECT_EQ(offset, -1.5f);
    EXPECT_EQ(unit, "bar");
    EXPECT_EQ(readScaled->GetScript(), scaled->GetScript());
    // A filter comes back counting samples.
    auto readSmooth = dynamic_cast<CMathFilter*>(read->GetFilters().GetItem(0));
    ASSERT_NE(readSmooth, nullptr);
    EXPECT_FALSE(readSmooth->GetUseTime());
    EXPECT_EQ(readSmooth->GetSamples(), 7);
    // The script is put together from the name, the unit and the sample count.
    EXPECT_EQ(readSmooth->GetScript(), "smooth('Speed'[km/h], 7)");
}

TEST(MathsXMLFile, OlderFormsAndOtherRootsAreRead)
{
    // xml is a whole file; the other fields are what its single expression must hold after
    // reading. A rate of 0 and an empty unit are the expected results when the attributes are
    // absent.
    struct Case {
        const char* xml;
        const char* script;
        int rate;
        const char* unit;
        int flags;
    };
    // In the first row, without a Version, braces become quotes, NominalRate and Units supply rate
    // and unit, and a Flags value of 2 reads as 1. In the second, Version="1" leaves the braces
    // alone, and the root need not be Maths. In the third, an expression is found inside
    // MathPlugins too.
    const Case cases[] = {
        {"<Maths><MathExpressions><MathExpression Id=\"A\" Script=\"{Speed} * 2\" NominalRate=\"20\" Units=\"km/h\" "
         "Flags=\"2\"/></MathExpressions></Maths>",
         "'Speed' * 2", 20, "km/h", 1},
        {"<Other><MathExpressions Version=\"1\"><MathExpression Id=\"A\" Script=\"{Speed}\"/></MathExpressions></Other>",
         "{Speed}", 0, "", 0},
        {"<Maths><MathPlugins><MathExpression Id=\"A\" Script=\"1\" SampleRate=\"5\"/></MathPlugins></Maths>", "1", 5,
         "", 0},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // Each pass writes to the same name again, so the read has to come after this write.
        const std::wstring path = folder.WriteFile(L"old.xml", c.xml);
        std::unique_ptr<CMathBlock> read = ReadBack(path);
        ASSERT_NE(read, nullptr) << c.xml;
        ASSERT_EQ(read->GetExpressions().GetCount(), 1) << c.xml;
        CMathExpression* item = Expression(*read, 0);
        EXPECT_EQ(item->GetScript(), c.script) << c.xml;
        EXPECT_EQ(item->GetFixedSampleRate(), c.rate) << c.xml;
        EXPECT_EQ(item->GetUnit(), c.unit) << c.xml;
        EXPECT_EQ(item->GetFlags(), c.flags) << c.xml;
    }
    // Items without their required attributes are skipped; a second
    // constant of a taken name is dropped and the first one stays.
    const std::wstring path = folder.WriteFile(
        L"partial.xml",
        "<Maths><MathItems><MathExpression Script=\"1\"/><MathFilter Value=\"3\"/><MathExpression Id=\"B\" "
        "Script=\"2\"/></MathItems><MathConstants><MathConstant Name=\"K\" Value=\"1\"/><MathConstant Name=\"k\" "
        "Value=\"2\"/></MathConstants></Maths>");
    std::unique_ptr<CMathBlock> read = ReadBack(path);
    ASSERT_NE(read, nullptr);
    // Only "B" remains: the other expression has no Id, and the filter carries nothing but a
    // Value. "k" counts as taken because of "K", so the value stays "1".
    EXPECT_EQ(read->GetExpressions().GetCount(), 1);
    EXPECT_TRUE(read->GetFilters().IsEmpty());
    ASSERT_NE(read->FindConstant("K"), nullptr);
    EXPECT_EQ(read->FindConstant("K")->GetValue(), "1");
}

// Saves one plug-in with settings and one that is switched off, checks the exact elements written,
// and reads them back. A second, hand-written file then covers both group names.
TEST(MathsXMLFile, PluginItemsKeepProgIdSettingsAndStateWithoutTheirClass)
{
    CMathBlock block(nullptr, L"Plugins");
    auto slip = std::make_unique<CMathPlugin>("Vexlo.NoSuchPlugin");
    // U+00C4 is one wide character here but the two bytes C3 84 in the UTF-8 file, so this covers
    // the conversion in both directions. The comma must pass through unchanged.
    slip->SetParams(L"Wheel \u00c4,Front");
    block.GetPlugins().AddItem(std::move(slip));
    auto idle = std::make_unique<CMathPlugin>("Vexlo.Idle");
    idle->SetActive(false);
    block.GetPlugins().AddItem(std::move(idle));

    TempFolder folder;
    const std::wstring path = folder.File(L"plugins.xml");
    CMathsExporter* exporter = GetMathsFileFormats().FindExporter(path.c_str());
    ASSERT_NE(exporter, nullptr);
    exporter->SetBlock(&block);
    ASSERT_TRUE(exporter->Export(path.c_str()));
    const std::string text = ReadFileBytes(path);
    // The whole element is matched, so attribute order matters. In the literal, the comma ends the
    // \x84 escape; a hex digit in its place would be read as part of it.
    EXPECT_NE(text.find("<MathPlugin ProgId=\"Vexlo.NoSuchPlugin\" Params=\"Wheel \xc3\x84,Front\" Active=\"1\"/>"),
              std::string::npos) << text;
    // Empty settings are left out.
    EXPECT_NE(text.find("<MathPlugin ProgId=\"Vexlo.Idle\" Active=\"0\"/>"), std::string::npos) << text;

    std::unique_ptr<CMathBlock> read = ReadBack(path);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetPlugins().GetCount(), 2);
    auto readSlip = dynamic_cast<CMathPlugin*>(read->GetPlugins().GetItem(0));
    ASSERT_NE(readSlip, nullptr);
    EXPECT_EQ(readSlip->GetProgId(), "Vexlo.NoSuchPlugin");
    EXPECT_EQ(readSlip->GetParams(), L"Wheel \u00c4,Front");
    EXPECT_TRUE(readSlip->IsActive());
    // Compares addresses: the search, which ignores case, must return the very object in the list
    // and not a copy.
    EXPECT_EQ(read->FindPlugin("VEXLO.IDLE"), read->GetPlugins().GetItem(1));
    EXPECT_FALSE(read->FindPlugin("Vexlo.Idle")->IsActive());

    // "MathPlugins" reads like "MathItems"; a plug-in without ProgId is skipped.
    const std::wstring old = folder.WriteFile(
        L"old-plugins.xml",
        "<Maths><MathPlugins><MathPlugin Params=\"x\"/><MathPlugin ProgId=\"Vexlo.A\" Params=\"p\" Active=\"0\"/>"
        "</MathPlugins><MathItems><MathPlugin ProgId=\"Vexlo.B\"/></MathItems></Maths>");
    // Assigning here destroys the first block, so readSlip must not be used after this line.
    read = ReadBack(old);
    ASSERT_NE(read, nullptr);
    // Three elements give two items: the one without ProgId is dropped, then Vexlo.A comes from
    // MathPlugins and Vexlo.B from MathItems.
    ASSERT_EQ(read->GetPlugins().GetCount(), 2);
    auto first = dynamic_cast<CMathPlugin*>(read->GetPlugins().GetItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetProgId(), "Vexlo.A");
    EXPECT_EQ(first->GetParams(), L"p");
    EXPECT_FALSE(first->IsActive());
    EXPECT_NE(read->FindPlugin("Vexlo.B"), nullptr);
}

TEST(MathsXMLFile, AFileThatCannotBeReadLoadsNothing)
{
    TempFolder folder;
    // The first two files are written while the array is built; for the third only a path is made,
    // so nothing exists there. The folder is declared first because it must outlast the paths.
    const std::wstring cases[] = {
        folder.WriteFile(L"cut.xml", "<Maths><MathItems><MathExpression Id=\"A\" Script=\"1\"/>"),
        folder.WriteFile(L"text.xml", "not xml at all"),
        folder.File(L"absent.xml"),
    };
    for (const std::wstring& path : cases) {
        CMathsXMLImporter* importer = Importer();
        ASSERT_NE(importer, nullptr);
        EXPECT_FALSE(importer->Import(path.c_str()));
        // The cut file contains one complete expression before it breaks off, yet no partly filled
        // block may be left behind.
        EXPECT_EQ(importer->GetBlock(), nullptr);
        EXPECT_NE(importer->GetErrorText().find(path), tstring::npos) << importer->GetErrorText().c_str();
    }
    // An unknown extension and a missing one both give null, while a null path still yields an
    // exporter. A caller can therefore not treat null and "no extension" alike.
    EXPECT_EQ(GetMathsFileFormats().FindImporter(L"maths.txt"), nullptr);
    EXPECT_EQ(GetMathsFileFormats().FindExporter(L"maths"), nullptr);
    EXPECT_NE(GetMathsFileFormats().FindExporter(nullptr), nullptr);
}

TEST(MathsXMLFile, DataBlockFilesCarryTheBlocksMaths)
{
    // Runs before any data block is exported or imported, since the maths element in those files
    // depends on the maths set-up.
    InitialiseMaths();
    CMathsDataSource source;
    source.GetMathBlock()->GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("Twice"), "2 * 'Speed'"));
    source.GetMathBlock()->GetConstants().AddConstant(std::make_unique<CMathConstant>("K", "4", "Vexlo.Float", ""));
    TempFolder folder;
    const std::wstring path = folder.File(L"block.xml");
    CDataBlockXMLExporter exporter;
    exporter.SetDataBlock(&source);
    ASSERT_TRUE(exporter.Export(path.c_str()));
    // Neither the name nor the flags are set in this test: they are what the data source gives its
    // own block. 184 is 0xB8.
    EXPECT_NE(ReadFileBytes(path).find("<Maths Id=\"Maths\" Flags=\"184\">"), std::string::npos);

    CMathsDataSource read;
    CDataBlockXMLImporter importer;
    // This importer fills an existing data block, so the target must be set before Import. A
    // second, fresh source is used so that whatever is found in it came from the file.
    importer.SetDataBlock(&read);
    ASSERT_TRUE(importer.Import(path.c_str()));
    ASSERT_EQ(read.GetMathBlock()->GetExpressions().GetCount(), 1);
    EXPECT_EQ(Expression(*read.GetMathBlock(), 0)->GetScript(), "2 * 'Speed'");
    EXPECT_NE(read.GetMathBlock()->FindConstant("K"), nullptr);

    // A block without maths writes no element.
    CMathsDataSource empty;
    // The same exporter and path are used again, so the export must also replace the earlier
    // content. The search text stops after "<Maths" in order to match the element whatever its
    // attributes.
    exporter.SetDataBlock(&empty);
    ASSERT_TRUE(exporter.Export(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path).find("<Maths"), std::string::npos);
    // This setting belongs to no object of the test and would outlast it, so it is reset to null
    // at the end.
    SetDataBlockMathsXml(nullptr);
}
