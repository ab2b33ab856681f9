// Lookup tables: the lookups on hand-worked tables, the number lists and
// storage round trip, and the output channel computed over a one-second log.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "../../data/TestUnits.h"
#include "../functions/LogCallFixture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/ChannelProfile.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/tables/MathTable.h"

namespace {

// These tests take tables from the bare lookup up to a computed channel. The lookup tests call
// Lookup on points worked out by hand, the text and storage tests turn tables into number lists
// and blob chunks and back, and the calculation tests run Calculate over a log. For the last, a
// fixture fills input channels with a constant, puts the tables in a block that knows the units,
// and reads the samples and status left on the output channel. Since the inputs are constant, one
// expected number covers every output sample.
void Define2D(CMathTable& table, std::vector<float> breakpoints, std::vector<float> values, int interpolation)
{
    table.GetAxis(0).breakpoints = std::move(breakpoints);
    table.SetValues(values.data(), values.size());
    table.SetInterpolation(interpolation);
}

struct LookupCase {
    float x;
    bool found;
    float expected;
};

// For a miss just the return value is checked, so the expected number in such rows is filler.
void ExpectLookups(const CMathTable& table, const std::vector<LookupCase>& cases)
{
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.x);
        // An unlikely start value: a lookup that reports a hit without writing a result fails even
        // where 0 is expected.
        float value = -12345.0f;
        EXPECT_EQ(c.found, table.Lookup(&c.x, value));
        if (c.found) {
            EXPECT_FLOAT_EQ(c.expected, value);
        }
    }
}

TEST(MathTableLookup, LinearAndNearestOverAscendingAndDescendingBreakpoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CMathTable2D up, down;
    Define2D(up, {0, 10, 20}, {0, 100, 400}, CMathTable::kLinear);
    // The same three points in reverse order, which must give the same answers throughout.
    Define2D(down, {20, 10, 0}, {400, 100, 0}, CMathTable::kLinear);
    // At 15, halfway from 10 to 20, the result is 100 + 0.5 * 300 = 250. Both end breakpoints
    // belong to the table, while anything outside them, and NaN, finds nothing: there is no
    // clamping or extrapolation.
    const std::vector<LookupCase> linear = {{5, true, 50},       {15, true, 250}, {20, true, 400},
                                            {0, true, 0},        {20.5f, false, 0}, {-1, false, 0},
                                            {nan, false, 0}};
    ExpectLookups(up, linear);
    ExpectLookups(down, linear);
    // Any setting without kLinear is not tried here; 0 selects the nearest breakpoint.
    up.SetInterpolation(0);
    down.SetInterpolation(0);
    // Halfway goes to the larger breakpoint.
    const std::vector<LookupCase> nearest = {{4.9f, true, 0}, {5, true, 100}, {10, true, 100}, {14.9f, true, 100},
                                             {15, true, 400}};
    ExpectLookups(up, nearest);
    // In the descending table 5 still goes to breakpoint 10, so a tie is settled by the
    // breakpoint's size and not by its place in the list.
    ExpectLookups(down, nearest);
}

TEST(MathTableLookup, TablesThatCannotAnswer)
{
    CMathTable2D one, empty, shortValues, flat;
    // A single breakpoint forms no segment, so even the exact hit at 5 is refused.
    Define2D(one, {5}, {1}, CMathTable::kLinear);
    ExpectLookups(one, {{5, false, 0}});
    Define2D(empty, {0, 10}, {}, CMathTable::kLinear);
    ExpectLookups(empty, {{5, false, 0}});
    // Values that do not match the breakpoints give nothing.
    Define2D(shortValues, {0, 10, 20}, {0, 100}, CMathTable::kLinear);
    // At 5 both neighbouring values, 0 and 100, exist, yet the lookup fails: the counts must match
    // for the table as a whole.
    ExpectLookups(shortValues, {{5, false, 0}, {15, false, 0}});
    // A zero-width segment gives the value at its larger end, no division.
    Define2D(flat, {10, 10, 20}, {7, 8, 9}, CMathTable::kLinear);
    // Here 10 meets two equal breakpoints and the first one's value, 7, is expected rather than 8.
    ExpectLookups(flat, {{10, true, 7}});

    CMathTable3D missing;
    missing.GetAxis(0).breakpoints = {0, 10};
    missing.GetAxis(1).breakpoints = {0, 1};
    // Two by two breakpoints need four values.
    const float three[] = {0, 10, 20};
    missing.SetValues(three, 3);
    const float point[] = {5, 0.5f};
    float value = 0;
    EXPECT_FALSE(missing.Lookup(point, value));
    // Values but no X breakpoints at all.
    CMathTable3D noColumns;
    // With no columns the expected number of values is zero, so the three given cannot match.
    noColumns.GetAxis(1).breakpoints = {0, 1};
    noColumns.SetValues(three, 3);
    EXPECT_FALSE(noColumns.Lookup(point, value));
}

TEST(MathTableLookup, BilinearAndNearestIn3D)
{
    CMathTable3D table;
    table.GetAxis(0).breakpoints = {0, 10};
    table.GetAxis(1).breakpoints = {0, 1};
    // X runs fastest: with two columns the value for column x and row y stands at y * 2 + x.
    const float values[] = {0, 10, 20, 30};   // (0,0) (1,0) (0,1) (1,1)
    table.SetValues(values, 4);
    table.SetInterpolation(CMathTable::kLinear);
    struct Case {
        float x, y;
        bool found;
        float expected;
    };
    // For (5, 0.5), going along Y gives 10 at X = 0 and 20 at X = 10, and halfway between them is
    // 15. For (2.5, 1) the upper row runs from 20 to 30, and a quarter of the way is 22.5. Leaving
    // the range on either axis alone is enough to miss.
    for (const Case& c : {Case{5, 0.5f, true, 15}, Case{0, 0, true, 0}, Case{10, 0.25f, true, 15},
                          Case{2.5f, 1, true, 22.5f}, Case{11, 0.5f, false, 0}, Case{5, -0.1f, false, 0}}) {
        const float point[] = {c.x, c.y};
        float value = 0;
        EXPECT_EQ(c.found, table.Lookup(point, value)) << c.x << ", " << c.y;
        if (c.found) {
            EXPECT_FLOAT_EQ(c.expected, value) << c.x << ", " << c.y;
        }
    }
    table.SetInterpolation(0);
    const float point[] = {5, 0.5f};
    float value = 0;
    ASSERT_TRUE(table.Lookup(point, value));
    // The point is halfway on both axes, so the larger breakpoint wins on each and the last value,
    // 30, is taken.
    EXPECT_EQ(30, value);
}

// p, the value interpolated along Y at the lower X breakpoint, is stored as
// a 32-bit float before the interpolation along X; q is not. Rows from
// scripts/reference/table_values.py, where rounding q too would be 1 ulp off.
TEST(MathTableLookup, BilinearStoresOnlyPAndTheResultAsFloats)
{
    struct Case {
        // p comes from the first and third numbers, the column at X = 0, and q from the second and
        // fourth.
        float values[4];   // (0,0) (1,0) (0,1) (1,1)
        float x, y;
        float expected;
    };
    const Case cases[] = {
        {{-351.432373046875f, -945.7072143554688f, -890.5582275390625f, 980.9830322265625f}, 8.632899284362793f, 0.550530195236206f, 10.652528f},
        {{-761.5953979492188f, -795.439697265625f, 91.49109649658203f, -342.7220153808594f}, 7.955766677856445f, 0.6141504645347595f, -460.2194f},
        {{-394.8529968261719f, 66.57792663574219f, -422.1725769042969f, -611.505615234375f}, 9.340319633483887f, 0.029396656900644302f, 17.466833f},
        {{-685.3885498046875f, 5.642339706420898f, 531.8579711914062f, -529.3294067382812f}, 0.6136291027069092f, 0.5801349878311157f, 0.8055949f},
    };
    CMathTable3D table;
    table.GetAxis(0).breakpoints = {0, 10};
    table.GetAxis(1).breakpoints = {0, 1};
    table.SetInterpolation(CMathTable::kLinear);
    for (const Case& c : cases) {
        // The axes stay the same for all rows; just the four corner values are replaced.
        table.SetValues(c.values, 4);
        const float point[] = {c.x, c.y};
        float value = 0;
        ASSERT_TRUE(table.Lookup(point, value));
        // Compared exactly, because EXPECT_FLOAT_EQ allows 4 ulps and would hide the 1 ulp
        // difference this test is about.
        EXPECT_EQ(c.expected, value) << c.x << ", " << c.y;
    }
}

TEST(MathTableText, NumberListsAndDisplayTexts)
{
    // The second argument is the number of decimals, and -1 below asks for the exact form. Four
    // decimals would turn 1.23456 into 1.2346, which reads back as another float.
    EXPECT_EQ("1.5000 -2.0000 0.1000", CMathTable::FormatNumberList({1.5f, -2.0f, 0.1f}, 4));
    EXPECT_EQ("", CMathTable::FormatNumberList({}, 4));
    // Exact form: four decimals where they read back, more digits otherwise.
    EXPECT_EQ("1.5000 1.23456001", CMathTable::FormatNumberList({1.5f, 1.23456f}, -1));

    struct Case {
        const char* text;
        size_t count;
        std::vector<float> expected;
    };
    // The result has exactly the requested count, cut off or filled up with zeros. Every space
    // ends an entry, so the double space in the first row makes an empty one that reads as 0.
    // Trailing letters after a number are dropped, and an entry without a number is 0.
    const Case cases[] = {
        {"1  2 ", 4, {1, 0, 2, 0}},
        {"1 2 3", 5, {1, 2, 3, 0, 0}},
        {"1 2 3 4 5 6 7", 5, {1, 2, 3, 4, 5}},
        {"1.5abc x -4", 3, {1.5f, 0, -4}},
        {"", 2, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<float> values;
        CMathTable::ParseNumberList(c.text, values, c.count);
        EXPECT_EQ(c.expected, values) << c.text;
    }

    CMathTable2D curve;
    curve.GetAxis(0).channel.Set("Engine:Throttle");
    // The display text leaves the qualifier out; the unit is added in brackets once there is one,
    // and a 3D table joins its axes with a comma.
    EXPECT_EQ(L"Throttle", curve.GetDisplayText());
    curve.GetAxis(0).unit = "%";
    EXPECT_EQ(L"Throttle [%]", curve.GetDisplayText());
    CMathTable3D map;
    map.GetAxis(0).channel.Set("Rpm");
    map.GetAxis(1).channel.Set("Load");
    map.GetAxis(1).unit = "kPa";
    EXPECT_EQ(L"Rpm, Load [kPa]", map.GetDisplayText());
}

// Writes a table chunk into a blob and loads a new table of the class from
// it.
template <class Table, class Write>
std::unique_ptr<Table> LoadFromBlob(const char* chunk, Write write)
{
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriterRoot(stream);
    // The callback fills a child of the root, and that child is what the reader finds below as its
    // first chunk.
    write(writer->CreateChild(chunk));
    // The writer is done with before the stream is rewound for reading.
    writer->Release();
    stream.Rewind();
    CMemBlobChunkReader reader(stream);
    auto table = std::make_unique<Table>();
    IChunkReader* root = reader.GetFirstChild();
    EXPECT_NE(root, nullptr);
    // A missing chunk is reported above as a failure; this test avoids a null call, and the caller
    // still gets a table to examine.
    if (root) {
        EXPECT_TRUE(table->Load(root));
    }
    return table;
}

template <class Table>
std::unique_ptr<Table> RoundTrip(Table& table)
{
    // The chunk is named after the table's type, and a failed Save is reported from inside the
    // callback.
    return LoadFromBlob<Table>(table.GetTypeName(), [&](IChunkWriter* chunk) { EXPECT_TRUE(table.Save(chunk)); });
}

TEST(MathTableStorage, SaveAndLoadGiveTheSameDefinition)
{
    CMathTable3D table;
    table.SetName("Target:Lambda");
    table.SetRate(50);
    table.SetInterpolation(1);
    table.SetOutputUnit("");
    // The breakpoints are deliberately out of order, and 1.23456 does not fit in four decimals.
    // Storage therefore has to keep both the order and the exact float; the last of the values
    // checks the same.
    table.GetAxis(0).breakpoints = {1000, 2000.5f, 1.23456f};
    table.GetAxis(0).channel.Set("Engine:Rpm");
    table.GetAxis(0).unit = "rpm";
    table.GetAxis(1).breakpoints = {0.1f, -7};
    table.GetAxis(1).channel.Set("Load");
    const float values[] = {1, 2, 3, 4, 5, 0.333333343f};
    table.SetValues(values, 6);

    std::unique_ptr<CMathTable3D> loaded = RoundTrip(table);
    EXPECT_EQ("Target:Lambda", loaded->GetName());
    EXPECT_EQ(50, loaded->GetRate());
    EXPECT_EQ(1, loaded->GetInterpolation());
    EXPECT_EQ(table.GetAxis(0).breakpoints, loaded->GetAxis(0).breakpoints);
    EXPECT_EQ(table.GetAxis(1).breakpoints, loaded->GetAxis(1).breakpoints);
    EXPECT_EQ(table.GetValues(), loaded->GetValues());
    // The qualifier travels with the channel name.
    EXPECT_EQ("Engine", loaded->GetAxis(0).channel.GetQualifier());
    EXPECT_STREQ("Rpm", loaded->GetAxis(0).channel.GetNameA());
    EXPECT_EQ("rpm", loaded->GetAxis(0).unit);

    // Clone returns the base type, so the type name shows that the copy is still a 3D table.
    std::unique_ptr<CMathTable> copy = table.Clone();
    EXPECT_EQ(table.GetValues(), copy->GetValues());
    EXPECT_STREQ("MathTable3D", copy->GetTypeName());

    // A 2D table reads a 3D table's chunks and ignores "YDim".
    CMathTable2D empty;
    std::unique_ptr<CMathTable2D> curve = RoundTrip(empty);
    EXPECT_TRUE(curve->GetValues().empty());
}

// A 2D table chunk written by hand, keys as a file may hold them.
std::unique_ptr<CMathTable2D> LoadWritten(void (*write)(IChunkWriter* table))
{
    // The parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
    return LoadFromBlob<CMathTable2D>("MathTable2D", write);
}

TEST(MathTableStorage, CountsFromAFileAreBounded)
{
    // "Values" before "XDim": no breakpoints yet, so no values.
    auto early = LoadWritten([](IChunkWriter* table) {
        table->WriteString("Name", "T");
        // The number of values follows from the breakpoints known at that moment, so the order of
        // the chunks matters.
        IChunkWriter* values = table->CreateChild("Values");
        values->WriteString("Data", "1 2 3");
        IChunkWriter* x = table->CreateChild("XDim");
        x->WriteInt("Count", 3);
        x->WriteString("Data", "0 1 2");
    });
    EXPECT_EQ(3u, early->GetAxis(0).breakpoints.size());
    EXPECT_TRUE(early->GetValues().empty());

    // A huge count keeps only the numbers present; a negative one none.
    auto huge = LoadWritten([](IChunkWriter* table) {
        // Lower case on purpose: the key is expected to match "XDim" all the same.
        IChunkWriter* x = table->CreateChild("xdim");
        // Sizing the list by this count would ask for 8 GB of floats; three numbers are present,
        // so three are kept.
        x->WriteInt("Count", 2000000000);
        x->WriteString("Id", "Speed");
        x->WriteString("Data", "0 10 20");
        IChunkWriter* values = table->CreateChild("Values");
        values->WriteString("Data", "5 6");
    });
    EXPECT_EQ((std::vector<float>{0, 10, 20}), huge->GetAxis(0).breakpoints);
    // Two numbers for three breakpoints: the missing one is filled up with 0.
    EXPECT_EQ((std::vector<float>{5, 6, 0}), huge->GetValues());
    auto negative = LoadWritten([](IChunkWriter* table) {
        IChunkWriter* x = table->CreateChild("XDim");
        x->WriteInt("Count", -5);
        x->WriteString("Data", "0 10 20");
    });
    EXPECT_TRUE(negative->GetAxis(0).breakpoints.empty());
}

// An input or output channel of the log: the data, status and rate it is
// given, and what the table writes into it.
class LogChannel : public CChannel {
public:
    explicit LogChannel(CChannelDescriptor* descriptor) : CChannel(descriptor) {}
    // The range is ignored and the whole array is delivered with a reference for the caller. The
    // status is independent of the array, which lets a test pair real data with a "missing" or
    // "pending" status.
    int GetDataArray(CRange*, IDataArray** array) override
    {
        *array = m_data.Get();
        if (*array) (*array)->AddRef();
        return m_inputStatus;
    }
    // Keeps the last array written for the test to look at; null empties the channel.
    int SetDataArray(CRange*, IDataArray* array) override
    {
        m_data = array;
        return 0;
    }
    double GetRate() override { return m_data ? m_data->GetRate() : 0.0; }

    platform::ComPtr<IDataArray> m_data;
    int m_inputStatus = 0;
};

// Gives each test a log one second long, an output channel with an evaluation context over the
// full range, and a 2D table on "Speed" in m/s. Tests add the inputs they need, so an input that
// was not added is an unknown channel.
class MathTableCalculation : public ::testing::Test {
protected:
    MathTableCalculation()
    {
        m_layer = AddLogLayer(m_source, 1e6);
        m_output = AddChannel("Output");
        // Ties the output channel and the whole log range together; every calculation below uses
        // this context.
        m_context = CMathEvalContext(m_output, m_layer->GetAllRange());

        // Tables find their units through the block that lists them.
        m_profile.SetQuantityMgr(m_units.Release());
        m_curve.SetName("Output");
        Define2D(m_curve, {0, 10, 20}, {0, 100, 400}, CMathTable::kLinear);
        m_curve.GetAxis(0).channel.Set("Speed");
        m_curve.GetAxis(0).unit = "m/s";
    }

    // The block's list owns the new table, so the reference holds for the rest of the test.
    CMathTable3D& AddMap()
    {
        return *m_block.GetTables().AddItem(std::make_unique<CMathTable3D>());
    }

    LogChannel* AddChannel(const char* name)
    {
        // The channel is given a bare pointer to its descriptor. Holding descriptors by unique_ptr
        // keeps that address fixed when the vector grows.
        m_descriptors.push_back(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        return AddOwned(m_layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<LogChannel>(m_descriptors.back().get()));
    }

    // A Real input of the rate over the log holding one value throughout.
    LogChannel* AddInput(const char* name, double rate, float value, const char* unit)
    {
        LogChannel* input = AddChannel(name);
        ArrayOperandSpec spec;
        spec.typeName = "Vexlo.Float";
        spec.rate = rate;
        // Data and range both end at 1e6, the length of the log, so a rate of 10 gives 10 samples.
        spec.dataEnd = spec.rangeEnd = 1e6;
        CArrayOperand operand(spec);
        mathkernels::TypedBuffer<mathkernels::FloatType> buffer(&operand, mathkernels::kValuesAndFlagsChanged);
        std::fill(buffer.Values(), buffer.Values() + buffer.Count(), value);
        // The flags mark samples as valid and have to be set along with the values; ExpectOutput
        // reads a zero flag as invalid.
        std::fill(buffer.Flags(), buffer.Flags() + buffer.Count(), BYTE{1});
        buffer.Array()->SetUnit(unit ? m_units.Unit(unit) : nullptr);
        input->m_data = operand.GetArray();
        return input;
    }

    // The output's samples, all expected to be the value (or invalid).
    void ExpectOutput(uint32_t count, bool valid, float value)
    {
        // An output without data ends this helper at once, before the pointer is used. The calling
        // test goes on.
        ASSERT_TRUE(m_output->m_data);
        EXPECT_EQ(count, m_output->m_data->GetCount());
        CArrayOperand result(m_output->m_data.Get(), 0, 1e6);
        mathkernels::TypedBuffer<mathkernels::FloatType> buffer(&result, mathkernels::kReadOnly);
        for (uint32_t i = 0; i < buffer.Count(); ++i) {
            // The value of an invalid sample is not compared, as it carries no meaning.
            ASSERT_EQ(valid, buffer.Flags()[i] != 0) << i;
            if (valid) {
                ASSERT_NEAR(value, buffer.Values()[i], 1e-4) << i;
            }
        }
    }

    std::vector<std::unique_ptr<CChannelDescriptor>> m_descriptors;   // outlive the channels
    TestUnits m_units;
    CChannelProfile m_profile;
    CMathBlock m_block{&m_profile};
    // Bound while the members are initialised, so the profile, the block and this reference must
    // stay declared in that order.
    CMathTable2D& m_curve = *m_block.GetTables().AddItem(std::make_unique<CMathTable2D>());
    CDataSource m_source;
    CDataLayer* m_layer = nullptr;   // owned by the source
    LogChannel* m_output = nullptr;
    CMathEvalContext m_context;
};

TEST_F(MathTableCalculation, AnInputIsConvertedToTheAxisUnitAndLookedUp)
{
    // Converted to the axis unit this is exactly the breakpoint 10, whose value is 100.
    AddInput("Speed", 10, 36.0f, "km/h");   // 10 m/s
    EXPECT_EQ(10.0, m_curve.GetSampleRate(m_context));
    ASSERT_TRUE(m_curve.Calculate(m_context));
    EXPECT_EQ(0, m_output->GetStatus());
    EXPECT_EQ(L"OK", m_output->GetStatusText());
    ExpectOutput(10, true, 100.0f);
    EXPECT_EQ(1e6, m_output->m_data->GetEndTime());

    // A fixed rate replaces the input's; beyond the breakpoints nothing.
    m_curve.SetRate(4);
    // With the axis in km/h the input stays 36, beyond the last breakpoint 20. The calculation
    // still succeeds, with 4 samples at the fixed rate, all of them invalid.
    m_curve.GetAxis(0).unit = "km/h";
    m_curve.GetAxis(0).breakpoints = {0, 10, 20};
    ASSERT_TRUE(m_curve.Calculate(m_context));
    ExpectOutput(4, false, 0);
}

TEST_F(MathTableCalculation, FailuresAreReportedOnTheOutput)
{
    struct Case {
        const char* unit;
        int status;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"m", 3041, L"Quantity mismatch for X table axis. Expected 'Speed', received 'Length'."},
        {nullptr, 3041, L"Quantity mismatch for X table axis. Expected 'Speed', received '?'."},
    };
    LogChannel* input = AddInput("Speed", 10, 5.0f, "m");
    for (const Case& c : cases) {
        // The unit is changed on the array the channel already holds, so one input serves both
        // cases. No unit at all shows as '?' in the message.
        mathkernels::Query<INumericArray>(input->m_data.Get())->SetUnit(c.unit ? m_units.Unit(c.unit) : nullptr);
        EXPECT_FALSE(m_curve.Calculate(m_context));
        EXPECT_EQ(c.status, m_output->GetStatus());
        EXPECT_EQ(c.text, m_output->GetStatusText());
        // A failure leaves no output array behind, so old results cannot be taken for new ones.
        EXPECT_FALSE(m_output->m_data);
    }

    // Missing data, even with an array delivered, gives no result.
    mathkernels::Query<INumericArray>(input->m_data.Get())->SetUnit(m_units.Unit("m/s"));
    // The array is still there, so the status alone has to stop the calculation.
    input->m_inputStatus = -1;
    EXPECT_FALSE(m_curve.Calculate(m_context));
    EXPECT_EQ(3028, m_output->GetStatus());
    EXPECT_EQ(L"'Speed' data missing.", m_output->GetStatusText());
    EXPECT_FALSE(m_output->m_data);

    // Pending data is used, but the output stays pending, not "OK".
    input->m_inputStatus = -2;
    // False here does not mean an empty output: the samples are written, 5 m/s lying halfway
    // between 0 and 100, while the status tells that they may change.
    EXPECT_FALSE(m_curve.Calculate(m_context));
    EXPECT_EQ(-2, m_output->GetStatus());
    EXPECT_EQ(L"'Speed' data pending.", m_output->GetStatusText());
    ExpectOutput(10, true, 50.0f);

    // The message names the channel without its qualifier.
    m_curve.GetAxis(0).channel.Set("Engine:Nothing");
    EXPECT_FALSE(m_curve.Calculate(m_context));
    EXPECT_EQ(3033, m_output->GetStatus());
    EXPECT_EQ(L"Unknown channel 'Nothing'.", m_output->GetStatusText());
}

TEST_F(MathTableCalculation, MapsTakeTheFastestInputRate)
{
    CMathTable3D& map = AddMap();
    map.GetAxis(0).channel.Set("X");
    map.GetAxis(1).channel.Set("Y");
    map.GetAxis(0).breakpoints = {0, 10};
    map.GetAxis(1).breakpoints = {0, 1};
    const float values[] = {0, 10, 20, 30};
    map.SetValues(values, 4);
    map.SetInterpolation(CMathTable::kLinear);
    // Neither input exists: the Y outcome replaces the X one.
    EXPECT_FALSE(map.Calculate(m_context));
    EXPECT_EQ(L"Unknown channel 'Y'.", m_output->GetStatusText());

    // An input without a unit fits an axis without one, so no quantity mismatch arises.
    AddInput("X", 20, 5.0f, nullptr);
    AddInput("Y", 50, 0.5f, nullptr);
    // The larger of 20 and 50 is taken, so the slower input is brought up to the faster one's
    // rate.
    EXPECT_EQ(50.0, map.GetSampleRate(m_context));
    ASSERT_TRUE(map.Calculate(m_context));
    // The point (5, 0.5) is the middle of the four values, hence 15, in 50 samples over the
    // second.
    ExpectOutput(50, true, 15.0f);
    // A negative stored rate counts as none.
    map.SetRate(-3);
    EXPECT_EQ(50.0, map.GetSampleRate(m_context));

    // This table is in no block; finding the rate takes just the context and the axis channel.
    CMathTable2D slow;
    slow.GetAxis(0).channel.Set("Slow");
    AddInput("Slow", 0.5, 1.0f, nullptr);
    // An input rate of 0.5 is raised to 1, the lowest rate a table works at here.
    EXPECT_EQ(1.0, slow.GetSampleRate(m_context));
}

}  // namespace
