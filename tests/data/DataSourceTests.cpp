/*
 * Exercises a data source: its layers, the details it keeps as single-value channels, the display
 * name made from them, bounded reads of its mapped log file and the expansion of quoted detail
 * names in text. The fixture links units, profile and source, which lets a detail find its unit by
 * name. Most tests write through the details layer and read the result back as channels,
 * descriptors, arrays or items. The mapping test instead opens its own sources over small files
 * with crafted offsets.
 */
#include "ModelTestSupport.h"

#include <cstring>
#include <string>

#include "TempFolder.h"
#include "TestUnits.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/DetailReferences.h"

namespace {

// Copies the value as it lies in memory, so the result is little-endian because the Windows
// machines it runs on are. 100 becomes the bytes 64 00 00 00 in hexadecimal.
std::string LittleEndian(uint32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A file of the given size whose first eight bytes hold the header offset
// and the device block offset, with a marker word at header + 1574.
std::string LogBytes(size_t size, uint32_t header, uint32_t device, uint32_t word)
{
    std::string bytes(size, '\0');
    const std::string head = LittleEndian(header) + LittleEndian(device);
    // Both sides are cut to the file size, so replace never lengthens the string. A size of 6
    // keeps the whole header offset and the first two bytes of the device offset.
    bytes.replace(0, std::min<size_t>(8, size), head.substr(0, std::min<size_t>(8, size)));
    // The marker takes the four bytes up to header + 1577, hence the 1578. The cast widens the sum
    // in a 64-bit build, so a header of 0xFFFFFFF0 does not wrap round to a small position that
    // would seem to fit.
    if (static_cast<size_t>(header) + 1578 <= size) bytes.replace(header + 1574, 4, LittleEndian(word));
    return bytes;
}

} // namespace

class DataSource : public ModelTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, before the profile and source are linked.
        ModelTest::SetUp();
        // Tests go on calling units.Unit after this, so lookups have to keep working once the
        // manager has been handed to the profile.
        profile.SetQuantityMgr(units.Release());
        source.SetProfile(&profile);
    }

    TestUnits units;
    // Declared before source, which is given its address, so that it is destroyed after it.
    CChannelProfile profile;
    CDataSource source;
    TempFolder folder;
};

TEST_F(DataSource, SpecialLayersAreMadeOnFirstUseAndKeptOutOfTheLayerMap)
{
    // An ordinary name that was never added gives null; a lookup creates a layer only for the
    // special names.
    EXPECT_EQ(source.GetLayer(L"Other"), nullptr);
    CDataLayer* details = source.GetLayer(L"Details");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details, source.GetDetailsLayer());
    EXPECT_EQ(details->GetDataSource(), &source);
    // The lookup key has no space, but the block's own name does.
    EXPECT_EQ(source.GetLayer(L"SetupSheet")->GetChannelBlock()->GetName(), L"Setup Sheet");
    EXPECT_EQ(details->GetChannelBlock()->GetName(), L"Details");
    EXPECT_TRUE(source.GetLayerMap().empty());
    EXPECT_NE(source.GetFlags() & CDataBlock::kFlagDataSource, 0u);
    EXPECT_EQ(source.GetDescriptorBlock()->GetFlags(), 0);

    // The layer with the empty name is the main one. The source takes ownership and hands it its
    // profile.
    CDataLayer* main = source.AddLayer(std::make_unique<CDataLayer>(L""));
    ASSERT_NE(main, nullptr);
    // Names are unique: a second layer with the same name is refused with null and the first one
    // stays.
    EXPECT_EQ(source.AddLayer(std::make_unique<CDataLayer>(L"")), nullptr);
    EXPECT_EQ(source.GetLayer(L""), main);
    EXPECT_EQ(main->GetProfile(), &profile);

    // Without a main layer the details span nothing.
    CDataSource bare;
    // Starting at 5 shows that the call really writes both zeros.
    double start = 5.0, end = 5.0;
    bare.GetDetailsLayer()->GetTimeRange(start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 0.0);
}

TEST_F(DataSource, LayersBuildTheirTreesOnlyWhenAsked)
{
    CDataLayer layer(L"");
    // This layer belongs to no source. Looking up a channel that does not exist must cope with
    // trees that have not been asked for yet.
    EXPECT_EQ(layer.FindChannel(CQualifiedName("Speed")), nullptr);
    EXPECT_EQ(layer.GetChannelBlock()->GetBlockCount(), 3);   // Maths, Logged, Aliases
    // Local hangs below Maths and Status below Logged, so neither adds to the three blocks counted
    // above.
    EXPECT_EQ(layer.GetLocalChannelBlock()->GetQualifiedName(), L"Maths:Local");
    EXPECT_EQ(layer.GetStatusDescriptorBlock()->GetQualifiedName(), L"Logged:Status");
    EXPECT_NE(dynamic_cast<CAliasBlock*>(layer.GetAliasesDescriptorBlock()), nullptr);
    EXPECT_EQ(layer.GetLoggedDescriptorBlock()->GetDataBlock(), &layer);
}

TEST_F(DataSource, DetailsReplaceTheirChannelAndKeepTheirDescriptor)
{
    CDataLayer* details = source.GetDetailsLayer();
    // The last argument says whether the change counts as a modification: false here leaves the
    // source unmodified, while the true further down marks it.
    ASSERT_TRUE(details->SetStringDetail(L"Venue", L"Ridge", false));
    CChannelDescriptor* descriptor = nullptr;
    details->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Venue"), &descriptor);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_FALSE(source.IsModified());
    ASSERT_TRUE(details->SetStringDetail(L"Venue", L"Hill", true));
    CChannelDescriptor* again = nullptr;
    details->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Venue"), &again);
    // The same pointer comes back, so settings made on the descriptor survive a change of the
    // value.
    EXPECT_EQ(again, descriptor);
    auto* venue = dynamic_cast<CStringDetailChannel*>(details->FindChannel(CQualifiedName("Venue")));
    ASSERT_NE(venue, nullptr);
    EXPECT_EQ(venue->GetValue(), L"Hill");
    EXPECT_EQ(details->GetChannelBlock()->GetChannelCount(), 1);
    EXPECT_TRUE(source.IsModified());

    // Removing goes further than replacing: the descriptor leaves the block together with the
    // channel.
    details->RemoveDetail(L"Venue");
    EXPECT_EQ(details->FindChannel(CQualifiedName("Venue")), nullptr);
    EXPECT_FALSE(details->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Venue"), &again));
}

TEST_F(DataSource, NumericDetailsFormatWithTheirDecimalsAndUnitName)
{
    CDataLayer* details = source.GetDetailsLayer();
    details->SetNumericDetail(L"Tyre Pressure", 12.5f, "bar", false);
    // An empty unit name means no unit, and the formatted text then has no brackets.
    details->SetNumericDetail(L"Ratio", 12.5f, "", false);
    auto* pressure = dynamic_cast<CNumericDetailChannel*>(details->FindChannel(CQualifiedName("Tyre Pressure")));
    auto* ratio = dynamic_cast<CNumericDetailChannel*>(details->FindChannel(CQualifiedName("Ratio")));
    ASSERT_TRUE(pressure && ratio);
    tstring text;
    pressure->FormatValue(text);
    EXPECT_EQ(text, L"12.50 [bar]");
    ratio->FormatValue(text);
    EXPECT_EQ(text, L"12.50");
    EXPECT_EQ(pressure->GetDescriptor()->GetDisplayUnitName(), "bar");
    // The unit name is reachable through the descriptor without counting as an override.
    EXPECT_FALSE(pressure->GetDescriptor()->HasOverride(kPropDisplayUnit));
    EXPECT_EQ(pressure->GetUnit(), units.Unit("bar"));

    platform::ComPtr<IDataArray> array;
    ASSERT_EQ(pressure->GetDataArray(nullptr, &array), 0);
    platform::ComPtr<IFloatDataArray> values;
    array.As(values);
    float value = 0.0f;
    EXPECT_TRUE(values->GetValueAtTime(0.0, value));
    EXPECT_EQ(value, 12.5f);
    // The array stands for a constant, so it has an answer far from time 0 as well.
    EXPECT_TRUE(values->GetValueAtTime(5.0e6, value));
    EXPECT_EQ(values->GetUnit(), units.Unit("bar"));
    EXPECT_EQ(values->GetInterpolation(), kInterpolateLinear);

    platform::ComPtr<IDataItem> item;
    // Attach takes over the reference that CreateItem returns; adding another would leak the item.
    item.Attach(pressure->CreateItem());
    ASSERT_TRUE(item);
    item->ToString(kItemTextWithUnit, text);
    // The item prints by its own rules, with three decimals and a bare unit, where FormatValue
    // gives two decimals and brackets.
    EXPECT_EQ(text, L"12.500 bar");

    details->SetStringDetail(L"Driver", L"Ann", false);
    auto* driver = dynamic_cast<CDetailChannel*>(details->FindChannel(CQualifiedName("Driver")));
    platform::ComPtr<IDataArray> texts;
    ASSERT_EQ(driver->GetDataArray(nullptr, &texts), 0);
    platform::ComPtr<IStringDataArray> strings;
    texts.As(strings);
    tstring name;
    EXPECT_TRUE(strings->GetValueAtTime(100.0, name));
    EXPECT_EQ(name, L"Ann");

    CStringDetailChannel orphan(nullptr, L"x");
    // An invalid start value makes it visible that the failing call clears the pointer. Without a
    // descriptor no array can be made.
    IDataArray* none = reinterpret_cast<IDataArray*>(0x1);
    EXPECT_EQ(orphan.GetDataArray(nullptr, &none), -1);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DataSource, DisplayNameComesFromFiveDetailsAndTheFileName)
{
    source.SetPath(L"C:\\Logs\\run12.ld");
    source.UpdateDisplayName();
    // Separators stay even when no detail is set. Empty venue, driver, date, time and comment
    // leave ", ", ", ", " ", ", " and the space before the bracket.
    EXPECT_EQ(source.GetName(), L", ,  ,  [run12.ld]");
    CDataLayer* details = source.GetDetailsLayer();
    details->SetStringDetail(L"Venue", L"Ridge", false);
    details->SetStringDetail(L"Driver", L"Ann", false);
    details->SetStringDetail(L"Log Date", L"01/02/2024", false);
    details->SetStringDetail(L"Log Time", L"10:11:12", false);
    details->SetStringDetail(L"Short Comment", L"Wet", false);
    source.UpdateDisplayName();
    EXPECT_EQ(source.GetName(), L"Ridge, Ann, 01/02/2024 10:11:12, Wet [run12.ld]");
}

TEST_F(DataSource, TheMappedFileIsReadOnlyWithinItsBounds)
{
    // The device block is found only for an offset inside the file, and an offset of 0 counts as
    // none. The header word needs its whole four bytes: 3000 + 1574 lies beyond 4000, so 0 is
    // returned.
    struct Case {
        size_t size;
        uint32_t header;
        uint32_t device;
        bool deviceFound;
        uint32_t word;   // expected header word
    } cases[] = {
        {4000, 100, 2000, true, 0xABCD1234},
        {4000, 100, 4000, false, 0xABCD1234},     // device block at the end of the file
        {4000, 3000, 0, false, 0},                // header word beyond the end
        {4000, 0xFFFFFFF0, 0xFFFFFFFF, false, 0}, // offsets far outside
        {6, 0, 0, false, 0},                      // too short for the head
    };
    int n = 0;
    for (const Case& c : cases) {
        CDataSource log;
        // n is advanced here, so the messages below count the cases from 1.
        const std::wstring path = folder.WriteFile(L"log" + std::to_wstring(n++) + L".ld",
                                                   LogBytes(c.size, c.header, c.device, 0xABCD1234));
        log.SetPath(path);
        ASSERT_NE(log.GetMappedFile(), nullptr) << n;
        EXPECT_EQ(log.GetMappedSize(), c.size);
        uint64_t available = 0;
        const BYTE* device = log.GetMappedDeviceBlock(&available);
        EXPECT_EQ(device != nullptr, c.deviceFound) << n;
        if (device) {
            EXPECT_EQ(device, log.GetMappedFile() + c.device);
            // The reported length runs from the block to the end of the file, 4000 - 2000 = 2000
            // in the first case.
            EXPECT_EQ(available, c.size - c.device);
        }
        EXPECT_EQ(log.GetMappedHeaderWord(), c.word) << n;
        // A range may end exactly at the end of the file but not one byte later. UINT64_MAX + 2
        // would wrap round to 1, so a check that simply adds offset and length would let the last
        // range through.
        EXPECT_NE(log.GetMappedRange(0, c.size), nullptr);
        EXPECT_EQ(log.GetMappedRange(1, c.size), nullptr);
        EXPECT_EQ(log.GetMappedRange(c.size, 1), nullptr);
        EXPECT_EQ(log.GetMappedRange(UINT64_MAX, 2), nullptr);
    }

    CDataSource missing;
    missing.SetPath(folder.File(L"none.ld"));
    EXPECT_EQ(missing.GetMappedFile(), nullptr);
    EXPECT_EQ(missing.GetMappedDeviceBlock(), nullptr);
    EXPECT_EQ(missing.GetMappedHeaderWord(), 0u);
    // Windows cannot map a file of length 0, so an empty file looks the same as one that does not
    // exist.
    CDataSource empty;
    empty.SetPath(folder.WriteFile(L"empty.ld", std::string()));
    EXPECT_EQ(empty.GetMappedFile(), nullptr);
}

TEST_F(DataSource, DetailReferencesAreReplacedByTheirValues)
{
    CDataLayer* details = source.GetDetailsLayer();
    details->SetStringDetail(L"Venue", L"Ridge", false);
    details->SetNumericDetail(L"Laps", 12.0f, "", false);
    CChannelBlock* block = details->GetChannelBlock();
    auto* qualified = AddOwned(block, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Extra"));
    // This descriptor is owned by the test and the channel only gets its address, so it has to
    // outlive the channel. The same holds for plain below.
    auto descriptor = std::make_unique<CChannelDescriptor>(CQualifiedName("Car:Id"));
    descriptor->SetDataTypeName(kStringTypeName);
    qualified->AddChannel(std::make_unique<CStringDetailChannel>(descriptor.get(), L"7"));
    auto plain = std::make_unique<CChannelDescriptor>(CQualifiedName("Plain"));
    qualified->AddChannel(std::make_unique<CChannel>(plain.get()));

    // A reference is a name between single quotes, replaced by the detail's formatted value, so 12
    // appears as 12.00. Unknown names, empty quotes and channels that are not details vanish, and
    // the blanks around them stay. A quote that is never closed swallows the rest of the text.
    // Details in nested blocks are found by their qualified name.
    struct Case {
        const wchar_t* text;
        const wchar_t* expanded;
    } cases[] = {
        {L"'Venue' lap", L"Ridge lap"},
        {L"no references", L"no references"},
        {L"'Laps' laps at 'Venue'", L"12.00 laps at Ridge"},
        {L"x 'Unknown' y", L"x  y"},
        {L"a '' b", L"a  b"},
        {L"'Plain'!", L"!"},
        {L"car 'Car:Id'", L"car 7"},
        {L"open 'Venue", L"open "},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandDetailReferences(c.text, block), c.expanded) << c.text;
    // Without a block nothing can be found, but the reference is still taken out.
    EXPECT_EQ(ExpandDetailReferences(L"'Venue' lap", nullptr), L" lap");
    // The block outlives this test's two descriptors, so the channels that point to them must go
    // first.
    block->RemoveAllBlocks();
}
