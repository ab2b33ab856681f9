/*
 * Checks two file formats: reading channel-list files and writing lines of CSV. For the first, a
 * builder lays out the bytes of a file from a short list of records, and a reader writes them to a
 * temporary folder, opens the file and gathers what the callback receives. The CSV tests compare
 * finished lines byte for byte.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LdTestImage.h"
#include "TempFolder.h"
#include "data/files/ChlFile.h"
#include "data/files/CsvLine.h"

namespace {

struct ChlRecord {
    const char* tag;
    int layout;
    std::vector<std::pair<size_t, int16_t>> words;   // body offset, value
    std::string name;
};

// A channel-list file built from its layout: 16 + 240 bytes of head with N
// at 80, then each record header and body.
std::string BuildChl(int32_t count, const std::vector<ChlRecord>& records, size_t cut = 0)
{
    LdTestImage image(256);
    image.I32(80, count);
    size_t at = 256;
    for (const ChlRecord& r : records) {
        image.Text(at, r.tag);
        image.I32(at + 8, r.layout);
        image.Resize(at + 16);
        at += 16;
        // Only layouts 1 and 2 have a body here. A record with another tag or layout is a bare
        // 16-byte header, and the next one follows at once.
        const size_t size = r.layout == 1 ? 80 : r.layout == 2 ? 128 : 0;
        if (std::string(r.tag) != "CHANL_D" || size == 0) continue;
        image.Resize(at + size);
        for (auto [offset, value] : r.words) image.I16(at + offset, value);
        // The name starts right after the word at offset 0 and is written after the words, so a
        // long name would overwrite those at higher offsets.
        image.Text(at + 2, r.name);
        at += size;
    }
    std::string bytes = image.Bytes();
    // Cuts bytes off the end, to make a last record that is too short.
    if (cut) bytes.resize(bytes.size() - cut);
    return bytes;
}

std::vector<std::pair<int, CChlChannelBody>> ReadChl(const std::string& bytes, bool* ok = nullptr)
{
    TempFolder folder;
    CFileHandle file;
    EXPECT_TRUE(file.OpenForReading(folder.WriteFile(L"list.chl", bytes)));
    std::vector<std::pair<int, CChlChannelBody>> channels;
    const bool read = ReadChlChannels(file, [&](int number, const CChlChannelBody& body) { channels.emplace_back(number, body); });
    if (ok) *ok = read;
    return channels;
}

TEST(ChlFile, ChannelRecordsOfBothLayouts)
{
    const std::vector<ChlRecord> records = {
        {"CHANL_D", 2, {{0, 110}, {40, 1}, {42, 7}, {44, 1}, {80, 2}, {86, 0}, {88, 1000}, {90, 1}}, "O'Brien Speed"},
        {"CATEG_D", 2, {}, ""},
        // Layout 1: the words at 56 and 58 move to 46 and 48, the later
        // fields stay 0.
        {"CHANL_D", 1, {{0, 3}, {40, 4}, {42, 2}, {44, 5}}, "Layout One"},
        {"CHANL_D", 9, {}, ""},
    };
    // The count is one more than the records read: 5 covers the four records above. The number
    // given to the callback counts records of every tag, so the channels get 1, 3 and 4, with the
    // category as 2.
    const auto channels = ReadChl(BuildChl(5, records));
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0].first, 1);
    const CChlChannelBody& a = channels[0].second;
    // The apostrophe is dropped from the name.
    EXPECT_EQ(a.GetName(), "OBrien Speed");
    EXPECT_EQ(a.GetTypeCode(), 110);
    EXPECT_EQ(a.GetQuantityIndex(), 1);
    EXPECT_EQ(a.GetUnitIndex(), 7);
    EXPECT_EQ(a.GetLimitDecimals(), 1);
    EXPECT_EQ(a.GetDisplayDecimals(), 2);
    EXPECT_EQ(a.GetDisplayMaximum(), 1000);
    EXPECT_EQ(a.GetInterpolationSwitch(), 1);

    EXPECT_EQ(channels[1].first, 3);
    const CChlChannelBody& b = channels[1].second;
    EXPECT_EQ(b.GetName(), "Layout One");
    EXPECT_EQ(b.GetTypeCode(), 3);
    EXPECT_EQ(b.GetQuantityIndex(), 4);
    EXPECT_EQ(b.GetLimitDecimals(), 5);
    EXPECT_EQ(b.GetDisplayDecimals(), 0);
    EXPECT_EQ(b.GetInterpolationSwitch(), 0);

    // Another layout still yields a channel, with an all-zero body.
    EXPECT_EQ(channels[2].first, 4);
    EXPECT_EQ(channels[2].second.GetName(), "");
}

TEST(ChlFile, CountsAndTruncation)
{
    const ChlRecord channel{"CHANL_D", 2, {{80, 1}}, "Speed"};
    // A count of 1 leaves no record to read, and a negative count reads none either.
    EXPECT_TRUE(ReadChl(BuildChl(1, {channel})).empty());
    EXPECT_TRUE(ReadChl(BuildChl(-3, {channel})).empty());
    // A huge count stops at the end of the file; a body cut short is dropped.
    EXPECT_EQ(ReadChl(BuildChl(0x7FFFFFFF, {channel, channel})).size(), 2u);
    EXPECT_EQ(ReadChl(BuildChl(3, {channel, channel}, 1)).size(), 1u);
    bool ok = true;
    // 100 bytes are less than the 256-byte head, so reading fails as a whole, unlike a body cut
    // short, which only loses its channel.
    EXPECT_TRUE(ReadChl(std::string(100, '\0'), &ok).empty());
    EXPECT_FALSE(ok);
    // A layout-2 name that fills its field loses its trailing blanks.
    ChlRecord full{"CHANL_D", 2, {}, "Wheel Speed                   "};
    EXPECT_EQ(ReadChl(BuildChl(2, {full}))[0].second.GetName(), "Wheel Speed");
}

TEST(CsvLine, QuotesTextAndDoublesEmbeddedQuotes)
{
    EXPECT_EQ(CCsvLine().AddCell(std::string("Format")).AddCell(std::string("Vexlo CSV")).AddEmpty().AddEmpty().Finish(),
              "\"Format\",\"Vexlo CSV\",,\r\n");
    EXPECT_EQ(CCsvLine().AddCell(tstring(L"12\" wheel, \"new\"")).Finish(), "\"12\"\" wheel, \"\"new\"\"\"\r\n");
    EXPECT_EQ(CCsvLine().AddEmpty().AddCell(std::string("1.000")).Finish(), ",\"1.000\"\r\n");
    // An empty text writes nothing between the commas, just like AddEmpty. Wide text comes out as
    // UTF-8, so the degree sign takes two bytes. The literal is split before the C, which would
    // otherwise be read as another hex digit of the escape.
    EXPECT_EQ(CCsvLine().AddCell(std::string()).AddCell(tstring(L"\u00b0C")).Finish(), ",\"\xC2\xB0" "C\"\r\n");
    EXPECT_EQ(CCsvLine().Finish(), "\r\n");
}

}  // namespace
