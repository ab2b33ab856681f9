// Damaged copies of every file the data library reads from outside: logs,
// their side files, channel lists, descriptor and data-block files and units
// files. None may crash, hang or run away with memory.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FileBytes.h"
#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "Mutations.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/files/ChlFile.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "data/setupsheet/SetupSheetCacheReader.h"
#include "data/files/DescriptorXMLImporter.h"
#include "core/units/QuantityMgr.h"
#include "data/units/UnitsFileRegistry.h"

namespace {

using namespace std::string_literals;

// The undamaged seed for the log and side-file tests. It fills the optional sections and gives the
// channels differing settings and data lengths, so that damage can land in many kinds of record.
std::string RichLog()
{
    LdTestLog log;
    log.driver = "Driver";
    log.venueName = "Circuit";
    log.vehicleSection = true;
    log.vehicleDesc = "Car";
    log.weatherSection = true;
    log.sky = "Sunny";
    log.channels.push_back({1, 1, 10, 0, 1, 1, 0, "Speed", "km/h", -32768, 32767, 0, 2, {1, 2, 3, 4}});
    log.channels.push_back({2, 1, 100, 5, 3, 2, -1, "Throttle", "%", 0, 1000, 10, 2, {7, 8, 9, 10, 11, 12}});
    log.channels.push_back({3, 0, 1, 0, 4, 1, 0, "Flags", "", 0, 1, 0, 2, {4, 0, 4}});
    return LdTestFile(log).Bytes();
}

// Fields of the binary formats at their limits, and XML at its edges.
mutation::Format BinaryFormat()
{
    mutation::Format format;
    format.maxSize = 1 << 15;
    // The s suffix keeps the zero bytes: without it "\0\0\0\0" would end at its first byte and
    // become an empty token. Read as little-endian 32-bit integers, the first four are 2147483647,
    // -2147483648, -1 and 0. The last token is a four-byte UTF-8 sequence cut off after three
    // bytes.
    format.tokens = {"\xFF\xFF\xFF\x7F"s, "\0\0\0\x80"s, "\xFF\xFF\xFF\xFF"s, "\0\0\0\0"s, "\x40\x4B\x4C\0"s,
                     "CHANL_D"s, "CATEG_D"s, "\xF0\x9F\x98"s};
    return format;
}

mutation::Format XmlFormat()
{
    mutation::Format format;
    format.maxSize = 1 << 15;
    // Attribute tokens begin with a space so that they can land inside a tag and still parse. The
    // DOCTYPE declares the entity that "&e;" refers to, and 1e308 is so near the top of a double
    // that a further factor of 1000 overflows to infinity.
    format.tokens = {"<", ">", "/>", "</", "\"", "=", "&amp;", "&#0;", "<!--", "<![CDATA[x]]>",
                     "<!DOCTYPE a [<!ENTITY e \"ee\">]>", "&e;", " Flags=\"-1\"", " Scalar=\"1e308\"",
                     " Factor=\"0\"", " Offset=\"nan\"", "\xF0\x9F\x98"s, "<Units>", "</Units>", "<Descriptor>"};
    return format;
}

class ReaderMutations : public LogFileTest {
protected:
    std::wstring Write(const wchar_t* name, const std::string& bytes) { return m_folder.WriteFile(name, bytes); }
    void OpenAndLoad(const std::wstring& path)
    {
        // A null source is a fair outcome for a damaged file, so it is skipped and not reported as
        // a failure. Sources and messages are dropped after each case, or they would pile up over
        // the whole run; the source pointer must not be used after that.
        CDataSource* source = OpenPath(path);
        if (source) LoadEveryChannel(source);
        m_sources.clear();
        m_log->messages.clear();
    }
};

TEST_F(ReaderMutations, LogFiles)
{
    mutation::Run("log-files", {RichLog()}, BinaryFormat(), 1500, mutation::FixtureFolder(L"log-files"),
                  [&](const std::string& bytes) { OpenAndLoad(Write(L"mutated.ld", bytes)); });
}

TEST_F(ReaderMutations, SideFiles)
{
    const std::string log = RichLog();
    // The log is written once and stays intact. Each case replaces only run.ldx, and opening
    // run.ld leads the reader to it by the shared base name.
    Write(L"run.ld", log);
    // Markers in groups named more than once, on parents of their own group,
    // of another group and of a group read later, and ranges' flags set by
    // hand: a read that writes into memory it freed fails the case.
    mutation::Format format = XmlFormat();
    format.tokens.insert(format.tokens.end(), {"<MarkerGroup Name=\"Laps\">", "</MarkerGroup>",
                                               " Parent=\"Laps:LAP[2]\"", " Parent=\"Laps:S1\"", " Name=\"S1\"", "<Range Name=\"Lap 2\" Start=\"1\" End=\"2\" Flags=\"9\"/>",
                                               "<Marker Version=\"100\" ClassName=\"SPLIT\" Flags=\"13\" Time=\"1\"/>"});
    mutation::Run("side-files",
                  {ReadFileBytes(TestDataPath(L"golden\\run.ldx")), ReadFileBytes(TestDataPath(L"golden\\markers.ldx"))},
                  format, 1000,
                  mutation::FixtureFolder(L"side-files"), [&](const std::string& bytes) {
                      Write(L"run.ldx", bytes);
                      OpenAndLoad(m_folder.File(L"run.ld"));
                  });
}

TEST_F(ReaderMutations, DescriptorAndDataBlockFiles)
{
    // Both seeds go to both readers, so each also meets well-formed XML meant for the other one.
    const std::vector<std::string> seeds{ReadFileBytes(TestDataPath(L"golden\\descriptors.xml")),
                                         ReadFileBytes(TestDataPath(L"golden\\datablock.xml"))};
    mutation::Run("descriptor-files", seeds, XmlFormat(), 1000, mutation::FixtureFolder(L"descriptor-files"),
                  [&](const std::string& bytes) {
                      const std::wstring path = Write(L"Descriptors.xml", bytes);
                      // Block and importer are new for each case, so nothing read from one file
                      // reaches the next. The block is declared first because the importer is
                      // given its address and must be destroyed before it.
                      CChannelDescriptorBlock read(nullptr, tstring());
                      CDescriptorXMLImporter importer;
                      importer.SetDescriptorBlock(&read);
                      importer.Import(path.c_str());
                  });
    mutation::Run("data-block-files", seeds, XmlFormat(), 1000, mutation::FixtureFolder(L"data-block-files"),
                  [&](const std::string& bytes) {
                      CDataBlock block;
                      block.Import(Write(L"Settings.xml", bytes));
                  });
}

TEST_F(ReaderMutations, ChannelLists)
{
    // Two channel records around a category record, as the program writes them.
    LdTestImage image(256);
    image.I32(80, 4);
    // Records follow the 256 bytes of head. The first channel takes 16 bytes at 256 and a 128-byte
    // body at 272, the category 16 bytes at 400, and the second channel starts at 416 with its
    // body at 432, so the image ends at 560.
    size_t at = 256;
    for (const char* kind : {"CHANL_D", "CATEG_D", "CHANL_D"}) {
        image.Text(at, kind);
        image.I32(at + 8, 2);
        image.Resize(at + 16);
        at += 16;
        // A category record has no body here, so the next record follows directly after its 16
        // bytes.
        if (std::string(kind) != "CHANL_D") continue;
        image.Resize(at + 128);
        image.I16(at, 110);
        image.I16(at + 40, 1);
        image.I16(at + 86, 100);
        image.Text(at + 2, "Speed");
        at += 128;
    }
    mutation::Run("channel-lists", {image.Bytes()}, BinaryFormat(), 1500, mutation::FixtureFolder(L"channel-lists"),
                  [&](const std::string& bytes) {
                      CDataBlock block;
                      block.Import(Write(L"list.chl", bytes));
                  });
}

TEST_F(ReaderMutations, SetupSheetCaches)
{
    setupsheet::CacheContent content;
    setupsheet::CachedValue number, text;
    number.number = 1.5;
    number.unit = "km/h";
    number.places = 2;
    text.kind = setupsheet::CachedValue::Kind::Text;
    text.text = "soft";
    // The first date holds a number, a text and a value left at its defaults; the second repeats
    // only "A", so the dates differ in length.
    content.dates.push_back({1.0, {{"A", number}, {"B", text}, {"C", {}}}});
    content.dates.push_back({2.0, {{"A", number}}});
    const std::vector<uint8_t> bytes = setupsheet::EncodeCache(content);
    CDataSource source;
    source.GetDetailsLayer()->SetStringDetail(L"Log Date", L"2023-03-15", false);
    mutation::Run("setup-sheet-caches", {std::string(bytes.begin(), bytes.end())}, BinaryFormat(), 1500,
                  mutation::FixtureFolder(L"setup-sheet-caches"), [&](const std::string& damaged) {
                      // The source is shared by all cases, so the channels of the previous read
                      // are removed before the next one.
                      source.GetSetupSheetChannelBlock()->RemoveAllChannels();
                      CSetupSheetCacheReader(Write(L"sheet.vss", damaged)).ReadSetupSheetCache(&source);
                      m_log->messages.clear();
                  });
}

// A cache whose dates all point at one chain of channels: the shape the
// writer never makes, where a walk per date would decode the chain again
// for every date. Numeric values in millimetres, all dates at one moment.
std::string DatesSharingOneChain(size_t dates, size_t channels)
{
    // Starting from zeros means that fields not written below read as zero.
    std::string bytes(setupsheet::kHeadSize, '\0');
    // Copies into space that must already exist, hence the resize before each record is filled.
    // The address is taken anew on every call because a resize may move the buffer.
    auto put = [&bytes](size_t at, const void* data, size_t size) { std::memcpy(&bytes[at], data, size); };
    const uint32_t magic = setupsheet::kMagic, version = setupsheet::kVersion;
    put(0, &magic, 4);
    put(4, &version, 4);
    std::vector<uint64_t> valueAt(channels);
    for (size_t i = 0; i < channels; ++i) {
        valueAt[i] = bytes.size();
        bytes.resize(bytes.size() + setupsheet::kNumericSize);
        const double value = static_cast<double>(i);
        put(valueAt[i] + 4, &value, 8);
        put(valueAt[i] + 12, "mm", 2);
    }
    uint64_t next = 0;
    // Built from the last channel back, so each record can store the offset of one already
    // written; the last channel keeps 0, which ends the chain. Testing i before lowering it lets
    // the body run for 0 without the unsigned index wrapping in the condition.
    for (size_t i = channels; i-- > 0;) {
        const uint64_t at = bytes.size();
        bytes.resize(at + setupsheet::kChannelSize);
        put(at, &next, 8);
        const std::string name = "Channel " + std::to_string(i);
        put(at + 8, name.data(), name.size());
        put(at + 136, &valueAt[i], 8);
        next = at;
    }
    // The offset of "Channel 0", the start of the chain, is kept before next is reset to link the
    // dates in the same way.
    const uint64_t chain = next;
    next = 0;
    for (size_t i = 0; i < dates; ++i) {
        const uint64_t at = bytes.size();
        bytes.resize(at + setupsheet::kDateSize);
        const double moment = 1.0;
        put(at, &next, 8);
        put(at + 8, &moment, 8);
        put(at + 16, &chain, 8);
        next = at;
    }
    // The head points at the date written last, from which the links lead back to the first.
    put(24, &next, 8);
    return bytes;
}

class SetupSheetCacheCosts : public LogFileTest {
protected:
    // One read into a new log recorded on 15 March 2023, as a log opens.
    void Read(const std::string& bytes)
    {
        // A new source for each read keeps channels from earlier reads out of the measured cost.
        // The profile and log date are set before the reader runs.
        CDataSource source;
        source.SetProfile(&m_profile);
        source.GetDetailsLayer()->SetStringDetail(L"Log Date", L"2023-03-15", false);
        CSetupSheetCacheReader(m_folder.WriteFile(L"sheet.vss", bytes)).ReadSetupSheetCache(&source);
        m_log->messages.clear();
    }
};

TEST_F(SetupSheetCacheCosts, DatesSharingOneChainCostWhatTheFileHolds)
{
    // Decoding never yields more channel records than the file has room for.
    const std::string large = DatesSharingOneChain(800, 800);
    setupsheet::CacheContent content;
    ASSERT_TRUE(setupsheet::DecodeCache(reinterpret_cast<const uint8_t*>(large.data()), large.size(), content));
    // Must stop the test on failure, since front() below needs at least one date.
    ASSERT_EQ(800u, content.dates.size());
    EXPECT_EQ(800u, content.dates.front().channels.size());
    size_t decoded = 0;
    for (const setupsheet::CachedDate& date : content.dates) decoded += date.channels.size();
    // The bound treats everything after the head as channel records, though values and dates take
    // room there too. Walking the chain for each date would give 800 * 800 = 640000 records from
    // the 800 stored.
    EXPECT_LE(decoded, (large.size() - setupsheet::kHeadSize) / setupsheet::kChannelSize);

    // Dates and channels both grow eightfold, and so does the file after its head. A walk per date
    // would grow 64-fold, from 10000 to 640000 channel visits.
    mutation::ExpectLinearCost("setup-sheet-caches", DatesSharingOneChain(100, 100), large, 8,
                               [&](const std::string& bytes) { Read(bytes); });
}

TEST_F(SetupSheetCacheCosts, OneDateWithManyChannelsCostsWhatItHolds)
{
    auto oneDate = [](size_t channels) {
        setupsheet::CacheContent content;
        content.dates.push_back({1.0, {}});
        for (size_t i = 0; i < channels; ++i) {
            setupsheet::CachedValue value;
            // Even channels are numbers in millimetres and odd ones are text, so both kinds of
            // value count in the cost.
            if (i % 2) {
                value.kind = setupsheet::CachedValue::Kind::Text;
                value.text = "soft";
            } else {
                value.number = static_cast<double>(i);
                value.unit = "mm";
            }
            content.dates.back().channels.push_back({"Channel " + std::to_string(i), value});
        }
        const std::vector<uint8_t> bytes = setupsheet::EncodeCache(content);
        return std::string(bytes.begin(), bytes.end());
    };
    mutation::ExpectLinearCost("setup-sheet-caches", oneDate(1000), oneDate(8000), 8,
                               [&](const std::string& bytes) { Read(bytes); });
}

TEST_F(ReaderMutations, UnitsFiles)
{
    // The units cover a prefix alone, a scale alone, both together, an alias and an offset, so
    // mutations can reach each form of conversion.
    const std::string seed = R"(<?xml version="1.0" encoding="utf-8"?>
<Quantities>
  <Quantity Name="Length" Symbol="m" SI="m">
    <Units>
      <Unit Name="Metre" Symbol="m"/>
      <Unit Name="Kilometre" Symbol="km" Display="km"><Prefix Factor="1000"/></Unit>
      <Unit Name="Scaled" Symbol="km2"><SI2Unit Scalar="0.001"/></Unit>
      <Unit Name="Both" Symbol="both"><Prefix Factor="1000"/><SI2Unit Scalar="2" Offset="3"/></Unit>
      <Unit Name="Foot" Symbol="ft"><Alias Symbol="Ft"/></Unit>
    </Units>
  </Quantity>
  <Quantity Name="Temperature" Symbol="K" SI="K">
    <Units><Unit Name="Celsius" Symbol="C"><SI2Unit Scalar="1" Offset="273.15"/></Unit></Units>
  </Quantity>
</Quantities>
)";
    // The units are set up once around all cases, so every import goes through the same registry.
    InitialiseUnits();
    mutation::Run("units-files", {seed}, XmlFormat(), 1000, mutation::FixtureFolder(L"units-files"),
                  [&](const std::string& bytes) {
                      // A refused file gives null. Otherwise the returned reference is released,
                      // so that no case keeps its manager alive. The temporary path string lives
                      // until Import returns.
                      if (IQuantityMgr* manager = GetUnitsFileRegistry()->Import(Write(L"units.xml", bytes).c_str()))
                          manager->Release();
                  });
    FinaliseUnits();
}

} // namespace
