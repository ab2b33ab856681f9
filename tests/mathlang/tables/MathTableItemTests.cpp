// Tables as maths items: their output channel, the maths actions' visits,
// the output descriptor on the clipboard, the maths XML file and editing
// through the table editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FileBytes.h"
#include "ModelTestSupport.h"
#include "TempFolder.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/files/MathsXMLFile.h"
#include "mathlang/tables/MathTable.h"
#include "mathlang/tables/MathTableClipboard.h"

namespace {

// The tests build small 2D and 3D tables with known contents, list them in a CMathBlock and send
// them through channel building, the clipboard blob, the XML file and the editor. DescribedBlock
// supplies the data block whose descriptors decide which tables get a channel. NewCurve and NewMap
// return bare pointers that a test hands to the block's list and goes on using for its checks.
// ExpectSameDefinition then compares what came back with what went in. The editor is replaced by a
// scripted one whose shared static record has to be filled in before Edit is called.
class DescribedBlock : public CDataBlock {
public:
    CChannelDescriptor* Describe(const char* name, const char* unit = "")
    {
        auto ownedDescriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name));
        // The bare pointer is taken before the move, which empties the unique_ptr. The descriptor
        // block owns the object from then on.
        auto* descriptor = ownedDescriptor.get();
        if (*unit) descriptor->SetDisplayUnitName(unit);
        GetDescriptorBlock()->AddDescriptor(std::move(ownedDescriptor));
        return descriptor;
    }
    CChannelDescriptor* Find(const char* name)
    {
        // Starts as null so that a name without a descriptor can be told by the result.
        CChannelDescriptor* descriptor = nullptr;
        GetDescriptorBlock()->FindDescriptor(CQualifiedName(name), &descriptor);
        return descriptor;
    }
};

// The caller has to pass the table on to an owner. Three breakpoints go with three values, and the
// rate stays at its default, which the XML test expects as 0.
CMathTable2D* NewCurve(const char* name)
{
    auto table = new CMathTable2D();
    table->SetName(name);
    table->SetInterpolation(CMathTable::kLinear);
    table->GetAxis(0) = {{0, 10, 20}, CQualifiedName("Engine:Throttle"), "%"};
    const float values[] = {0, 100, 400};
    table->SetValues(values, 3);
    table->SetOutputUnit("g/s");
    return table;
}

// Two X by three Y breakpoints need six values. Fractions such as 0.25 and 5.125 are exact both as
// floats and in four decimals, so comparing for equality still holds after a trip through text.
// The interpolation is left at its default.
CMathTable3D* NewMap(const char* name)
{
    auto table = new CMathTable3D();
    table->SetName(name);
    table->SetRate(50);
    table->GetAxis(0) = {{1000, 2000}, CQualifiedName("Rpm"), "rpm"};
    table->GetAxis(1) = {{0.25f, 0.5f, 1.0f}, CQualifiedName("Load"), ""};
    const float values[] = {1, 2, 3, 4, 5.125f, 6};
    table->SetValues(values, 6);
    return table;
}

// Compares what a stored table carries. Active state and flags are left out on purpose, as the
// tests check those by themselves.
void ExpectSameDefinition(CMathTable& expected, CMathTable& actual)
{
    EXPECT_STREQ(expected.GetTypeName(), actual.GetTypeName());
    EXPECT_EQ(expected.GetName(), actual.GetName());
    EXPECT_EQ(expected.GetRate(), actual.GetRate());
    EXPECT_EQ(expected.GetInterpolation(), actual.GetInterpolation());
    EXPECT_EQ(expected.GetValues(), actual.GetValues());
    EXPECT_EQ(expected.GetOutputUnit(), actual.GetOutputUnit());
    // A mismatch leaves this helper before the loop could ask the actual table for an axis it
    // lacks. The calling test still goes on.
    ASSERT_EQ(expected.GetAxisCount(), actual.GetAxisCount());
    for (int a = 0; a < expected.GetAxisCount(); ++a) {
        EXPECT_EQ(expected.GetAxis(a).breakpoints, actual.GetAxis(a).breakpoints) << a;
        EXPECT_TRUE(expected.GetAxis(a).channel == actual.GetAxis(a).channel) << a;
        EXPECT_EQ(expected.GetAxis(a).unit, actual.GetAxis(a).unit) << a;
    }
}

// Collects a line of text from the visits, such as "2D:Airflow ", so that one comparison checks
// kind, name and order together. Each visit returns true, and the other item kinds add nothing.
class TableVisits : public IMathItemsAction {
public:
    bool Begin() override { return true; }
    void End() override {}
    bool VisitExpression(CMathExpression*) override { return true; }
    bool VisitScaleOffset(CMathScaleOffset*) override { return true; }
    bool VisitFilter(CMathFilter*) override { return true; }
    bool VisitTable2D(CMathItem* item) override { return Add("2D:", item); }
    bool VisitTable3D(CMathItem* item) override { return Add("3D:", item); }

    std::string text;

private:
    bool Add(const char* kind, CMathItem* item)
    {
        // The cast is unchecked: it relies on the two table visits being given nothing but tables.
        text += kind + static_cast<CMathTable*>(item)->GetName() + " ";
        return true;
    }
};

}  // namespace

TEST(MathTableItem, ActiveDescribedTablesGetAChannelAndAreVisitedByKind)
{
    DescribedBlock data;
    // Of the three tables, one is described and active, one is described but switched off and one
    // has no descriptor. That separates the two conditions for getting a channel.
    data.Describe("Airflow");
    data.Describe("Off");
    CMathBlock block(&data, L"Maths");
    CMathTable2D* curve = NewCurve("Airflow");
    CMathTable3D* off = NewMap("Off");
    off->SetActive(false);
    // The list takes ownership here; curve and off stay usable for as long as block lives.
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(curve));
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(off));
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(NewMap("Undescribed")));
    EXPECT_EQ(curve->GetBlock(), &block);
    EXPECT_EQ(curve->GetDataBlock(), &data);
    EXPECT_TRUE(curve->IsEditable());
    std::vector<CQualifiedName> names;
    curve->GetOutputNames(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].GetNameA(), "Airflow");

    CChannelDescriptorBlock descriptors(&data, L"Local");
    CChannelBlock channels(nullptr, L"Local");
    block.BuildChannels(&descriptors, &channels);
    // Just "Airflow" meets both conditions.
    EXPECT_EQ(channels.GetChannelCount(), 1);
    CChannel* channel = nullptr;
    ASSERT_TRUE(channels.FindChannel(CQualifiedName("Airflow"), &channel));
    auto maths = dynamic_cast<CMathChannel*>(channel);
    ASSERT_NE(maths, nullptr);
    // The channel leads back to the very table in the list, not to a copy.
    EXPECT_EQ(maths->GetItem(), curve);
    EXPECT_EQ(curve->GetResults(nullptr).size(), 1u);
    EXPECT_TRUE(off->GetResults(nullptr).empty());

    TableVisits visits;
    block.GetTables().Accept(&visits);
    // Visiting follows the list order and, unlike channel building, includes the inactive and the
    // undescribed table.
    EXPECT_EQ(visits.text, "2D:Airflow 3D:Off 3D:Undescribed ");
    // A missing action is accepted and counts as success.
    EXPECT_TRUE(curve->Accept(nullptr));
}

TEST(MathTableItem, CopyAndPasteCarryTheTableAndItsDescriptor)
{
    DescribedBlock from;
    from.Describe("Target", "g/s");
    CMathBlock fromMaths(&from, L"Maths");
    CMathTable3D* map = NewMap("Target");
    // Active state and flags are moved off the values a new table has. Otherwise the checks on the
    // pasted table could not show that they were left behind.
    map->SetActive(false);
    map->SetFlags(1);
    fromMaths.GetTables().AddItem(std::unique_ptr<CMathItem>(map));
    CMemBlobStream stream;
    WriteMathTableBlob(map, stream);

    DescribedBlock to;
    CMathBlock toMaths(&to, L"Maths");
    // Writing leaves the stream at its end, so it is rewound before each paste.
    stream.Rewind();
    CMathTable* pasted = PasteMathTableBlob(stream, &toMaths);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetName(), "Target(copy)");
    // The pasted table is already in the target's list, which owns it; the test must not delete
    // it.
    EXPECT_EQ(toMaths.GetTables().IndexOf(pasted), 0);
    // Active and flags are not stored: a pasted table starts active.
    EXPECT_TRUE(pasted->IsActive());
    EXPECT_EQ(pasted->GetFlags(), 0);
    // Paste changed the name, so it is set back to let the full comparison run. The descriptor
    // keeps the pasted name.
    pasted->SetName(map->GetName());
    ExpectSameDefinition(*map, *pasted);
    // The descriptor comes along under the new name.
    ASSERT_NE(to.Find("Target(copy)"), nullptr);
    // The target block had no descriptors before, so this unit can only have come out of the blob.
    EXPECT_EQ(to.Find("Target(copy)")->GetDisplayUnitName(), "g/s");

    // A second paste finds a descriptor of the name and keeps it.
    to.Find("Target(copy)")->SetDisplayUnitName("kg/h");
    stream.Rewind();
    ASSERT_NE(PasteMathTableBlob(stream, &toMaths), nullptr);
    EXPECT_EQ(toMaths.GetTables().GetCount(), 2);
    // Had the second paste replaced the descriptor, the unit would read "g/s" again.
    EXPECT_EQ(to.Find("Target(copy)")->GetDisplayUnitName(), "kg/h");

    // A blob of anything else pastes nothing.
    CMemBlobStream other;
    // The root chunk's name tells the kind of item, so this blob is well formed but not a table.
    // The writer is released before the stream is rewound and read.
    auto* writer = new CMemBlobChunkWriter("MathExpression", other);
    writer->WriteString("Name", "x");
    writer->Release();
    other.Rewind();
    EXPECT_EQ(PasteMathTableBlob(other, &toMaths), nullptr);
    EXPECT_EQ(toMaths.GetTables().GetCount(), 2);
}

TEST(MathTableItem, TablesTravelThroughTheMathsXMLFile)
{
    CMathBlock block(nullptr, L"Tables");
    // One name has a qualifier and the other a space, so both forms have to survive the file.
    CMathTable2D* curve = NewCurve("Engine:Airflow");
    CMathTable3D* map = NewMap("Lambda Target");
    // Switched off so that the last check can show that the file does not carry the state.
    curve->SetActive(false);
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(curve));
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(map));

    TempFolder folder;
    const std::wstring path = folder.File(L"tables.xml");
    CMathsExporter* exporter = GetMathsFileFormats().FindExporter(path.c_str());
    ASSERT_NE(exporter, nullptr);
    // Export takes its items from this block, so it has to be set first.
    exporter->SetBlock(&block);
    ASSERT_TRUE(exporter->Export(path.c_str()));
    const std::string text = ReadFileBytes(path);
    // The search is for literal text, so attribute order and number format matter too.
    // Interpolation 1 is kLinear. The whole file is printed when a search fails.
    EXPECT_NE(text.find("<MathTable2D Name=\"Engine:Airflow\" Interpolation=\"1\" Rate=\"0\">"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<XDim Count=\"3\" Id=\"Engine:Throttle\" Units=\"%\" Data=\"0.0000 10.0000 20.0000\"/>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Values Units=\"g/s\" Data=\"0.0000 100.0000 400.0000\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<YDim Count=\"3\" Id=\"Load\""), std::string::npos) << text;

    CMathsImporter* importer = GetMathsFileFormats().FindImporter(path.c_str());
    ASSERT_NE(importer, nullptr);
    ASSERT_TRUE(importer->Import(path.c_str()));
    // The test takes over the block that was read and deletes it at the end.
    std::unique_ptr<CMathBlock> read(importer->GetBlock());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetTables().GetCount(), 2);
    // The list order is kept, and the casts show that each element came back as its own class.
    auto readCurve = dynamic_cast<CMathTable2D*>(read->GetTables().GetItem(0));
    auto readMap = dynamic_cast<CMathTable3D*>(read->GetTables().GetItem(1));
    ASSERT_NE(readCurve, nullptr);
    ASSERT_NE(readMap, nullptr);
    ExpectSameDefinition(*curve, *readCurve);
    ExpectSameDefinition(*map, *readMap);
    EXPECT_TRUE(readCurve->IsActive());
}

namespace {

// The table editor as a user drives it: it shows what it was given and
// answers with the reply set up by the test.
class ScriptedEditor : public IMathTableEditor {
public:
    // Three groups of fields: the reply that the getters and DoModal return, the record of what
    // Edit passed in, and the block and table the test must set before editing. The result starts
    // as IDCANCEL, so an untouched script acts as a cancelled dialog.
    struct Script {
        INT_PTR result = IDCANCEL;
        tstring name;
        bool interpolate = false;
        int rate = 0;
        CMathTable2DData curve;
        int made = 0;
        int axes = 0;
        tstring shownName;
        bool shownInterpolate = false;
        int shownRate = -1;
        CMathTable2DData shownCurve;
        int listedWhileOpen = -1;
        CMathBlock* block = nullptr;
        CMathItem* table = nullptr;
    };
    // Static because each Edit gets a fresh editor that it owns, while the record has to outlast
    // it.
    static Script script;

    void SetTableName(const tstring& name) override { script.shownName = name; }
    tstring GetTableName() override { return script.name; }
    void SetInterpolate(bool interpolate) override { script.shownInterpolate = interpolate; }
    bool GetInterpolate() override { return script.interpolate; }
    void SetRate(int rate) override { script.shownRate = rate; }
    int GetRate() override { return script.rate; }
    void SetTableData(const CMathTable2DData& data) override { script.shownCurve = data; }
    void GetTableData(CMathTable2DData& data) override { data = script.curve; }
    // Opens no window. It notes where the table stands in the list while the editor is open;
    // IndexOf gives -1 for a table that is not listed.
    INT_PTR DoModal(HWND) override
    {
        script.listedWhileOpen = script.block->GetTables().IndexOf(script.table);
        return script.result;
    }

    // The factory that Edit calls. The number of axes tells which kind of editor is wanted, 1 for
    // a 2D table.
    static std::unique_ptr<IMathTableEditor> Make(CMathBlock* block, int axes)
    {
        ++script.made;
        script.axes = axes;
        EXPECT_EQ(block, script.block);
        return std::make_unique<ScriptedEditor>();
    }
};
ScriptedEditor::Script ScriptedEditor::script;

}  // namespace

TEST(MathTableItem, EditingTakesTheTableOutAndAppendsItAgain)
{
    SetMathTableEditorFactory(&ScriptedEditor::Make);
    CMathTable2D unlisted;
    // A table without a block is turned down before an editor is made, as the zero count shows.
    EXPECT_FALSE(unlisted.Edit(nullptr, nullptr));
    EXPECT_EQ(ScriptedEditor::script.made, 0);

    CMathBlock block(nullptr, L"Maths");
    CMathTable2D* curve = NewCurve("Airflow");
    curve->SetRate(25);
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(curve));
    // A second table makes the move visible: taken out and appended, "Airflow" goes from index 0
    // to 1.
    block.GetTables().AddItem(std::unique_ptr<CMathItem>(NewCurve("Other")));
    ScriptedEditor::script.block = &block;
    ScriptedEditor::script.table = curve;
    EventRecorder recorder;
    block.Subscribe(&recorder, 0xFFFFFFFF);

    // Cancelled: nothing changes but the place in the list.
    EXPECT_FALSE(curve->Edit(nullptr, nullptr));
    EXPECT_EQ(ScriptedEditor::script.made, 1);
    EXPECT_EQ(ScriptedEditor::script.axes, 1);
    EXPECT_EQ(ScriptedEditor::script.listedWhileOpen, -1);
    EXPECT_EQ(ScriptedEditor::script.shownName, L"Airflow");
    EXPECT_TRUE(ScriptedEditor::script.shownInterpolate);
    EXPECT_EQ(ScriptedEditor::script.shownRate, 25);
    EXPECT_EQ(ScriptedEditor::script.shownCurve.x.breakpoints, curve->GetAxis(0).breakpoints);
    EXPECT_EQ(ScriptedEditor::script.shownCurve.values, curve->GetValues());
    EXPECT_EQ(ScriptedEditor::script.shownCurve.outputUnit, "g/s");
    // The table is put back at the end even after a cancel, and the pointer stays good throughout.
    EXPECT_EQ(block.GetTables().IndexOf(curve), 1);
    EXPECT_EQ(curve->GetName(), "Airflow");
    // Both bits have to be present: the list reports the removal and the return as separate
    // events.
    EXPECT_EQ(recorder.From(&block) & (kMathItemRemoved | kMathItemAdded), kMathItemRemoved | kMathItemAdded);

    // Accepted: name, record, interpolation and rate are taken.
    ScriptedEditor::script.result = IDOK;
    // The editor speaks wide text and the table stores UTF-8, so U+00E9 has to come back as the
    // bytes C3 A9.
    ScriptedEditor::script.name = L"Air \u00e9";
    ScriptedEditor::script.interpolate = false;
    ScriptedEditor::script.rate = 10;
    // Two breakpoints with two values replace the three of each, so nothing of the old record may
    // linger.
    ScriptedEditor::script.curve = {{{1, 2}, CQualifiedName("Pedal"), "deg"}, {7, 8}, "kg/h"};
    EXPECT_TRUE(curve->Edit(nullptr, nullptr));
    EXPECT_EQ(curve->GetName(), "Air \xc3\xa9");
    EXPECT_EQ(curve->GetInterpolation(), 0);
    EXPECT_EQ(curve->GetRate(), 10);
    EXPECT_EQ(curve->GetAxis(0).breakpoints, (std::vector<float>{1, 2}));
    EXPECT_STREQ(curve->GetAxis(0).channel.GetNameA(), "Pedal");
    EXPECT_EQ(curve->GetValues(), (std::vector<float>{7, 8}));
    EXPECT_EQ(curve->GetOutputUnit(), "kg/h");
    // It was last already, so removing and appending it gives index 1 again.
    EXPECT_EQ(block.GetTables().IndexOf(curve), 1);
    // The recorder is declared after the block and so is destroyed first; still subscribed, it
    // would leave the block with a dangling pointer.
    block.Unsubscribe(&recorder, 0xFFFFFFFF);
    // The factory is shared by the whole program, so it is reset for later tests.
    SetMathTableEditorFactory(nullptr);
}
