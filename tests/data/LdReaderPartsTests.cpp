/*
 * Tests the parts beneath a log reader: following the linked channel records, turning fixed-width
 * text fields into strings, and finding a unit by name. The chain tests build an image in memory,
 * write it to a temporary file and walk the links until the chain says why it stopped. Expected
 * dates and times come from Windows itself, so they follow the user's regional settings instead of
 * being fixed texts.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "LdTestImage.h"
#include "TempFolder.h"
#include "LdTestUnits.h"
#include "data/ldfile/LdRecordChain.h"
#include "data/ldfile/LdTextFields.h"

namespace {

// A record of the chain at an offset: only the next-record link is set.
void Link(LdTestImage& image, uint32_t offset, uint32_t next)
{
    image.U32(offset + 4, next);
    image.I16(offset + 16, static_cast<int16_t>(offset));   // channel id: where it lies
    // Grows the image to hold the whole 124-byte record but never shrinks it: after the record at
    // 300 it has 424 bytes, and linking one at 200 must keep them.
    image.Resize(std::max<size_t>(image.Size(), offset + 124));
}

struct ChainResult {
    std::vector<uint32_t> offsets;
    CLdRecordChain::Stop stop;
    uint32_t stopOffset;
};

// Writes the image to disk, because the chain reads through a file handle, and collects the
// offsets in the order visited.
ChainResult Walk(const LdTestImage& image, uint32_t first)
{
    // Declared before the handle and so destroyed after it; on Windows an open file can block
    // removal of its folder.
    TempFolder folder;
    CFileHandle file;
    EXPECT_TRUE(file.OpenForReading(folder.WriteFile(L"chain.ld", image.Bytes())));
    uint64_t size = 0;
    file.GetSize(size);
    CLdRecordChain chain(file, size, first);
    ChainResult result;
    CLdChannelRecord record;
    uint32_t offset = 0;
    while (chain.Next(record, offset)) {
        // Each record carries its own offset as its id, which proves that the content was read
        // from the place reported.
        EXPECT_EQ(record.GetChannelId(), static_cast<int16_t>(offset));
        result.offsets.push_back(offset);
    }
    // The reason is asked for only once Next has returned false.
    result.stop = chain.GetStop();
    result.stopOffset = chain.GetStopOffset();
    return result;
}

TEST(LdRecordChain, FollowsLinksUntilTheEndALoopOrTheFileEnd)
{
    using Stop = CLdRecordChain::Stop;
    LdTestImage image;
    Link(image, 100, 300);
    Link(image, 300, 200);
    Link(image, 200, 0);
    ChainResult r = Walk(image, 100);
    // The offsets are out of order on purpose: the walk follows the links, not the position in the
    // file.
    EXPECT_EQ(r.offsets, (std::vector<uint32_t>{100, 300, 200}));
    EXPECT_EQ(r.stop, Stop::End);

    // A record that points back to an earlier one.
    Link(image, 200, 300);
    r = Walk(image, 100);
    EXPECT_EQ(r.offsets, (std::vector<uint32_t>{100, 300, 200}));
    EXPECT_EQ(r.stop, Stop::Loop);
    // The stop offset is the record that would have been visited twice, not the one holding the
    // link.
    EXPECT_EQ(r.stopOffset, 300u);

    // A record pointing at itself.
    Link(image, 100, 100);
    r = Walk(image, 100);
    EXPECT_EQ(r.offsets, (std::vector<uint32_t>{100}));
    EXPECT_EQ(r.stop, Stop::Loop);

    // A record that ends one byte past the file, and one far outside.
    Link(image, 100, static_cast<uint32_t>(image.Size() - 123));
    // The image has 424 bytes, so the link points to 301, and 301 + 124 = 425.
    r = Walk(image, 100);
    EXPECT_EQ(r.offsets, (std::vector<uint32_t>{100}));
    EXPECT_EQ(r.stop, Stop::OutsideFile);
    // This offset plus 124 wraps to 108 in 32 bits, which would look like a place inside the file.
    Link(image, 100, 0xFFFFFFF0u);
    EXPECT_EQ(Walk(image, 100).stop, Stop::OutsideFile);

    // A first offset of 0 means that there are no records, which counts as a normal end.
    EXPECT_TRUE(Walk(image, 0).offsets.empty());
    EXPECT_EQ(Walk(image, 0).stop, Stop::End);
}

TEST(LdRecordChain, StopsAfterTheLargestRecordCount)
{
    // Overlapping records four bytes apart form a chain longer than any
    // device writes.
    const uint32_t count = CLdRecordChain::kMaxRecords + 5;
    // The spare 200 bytes keep even the target of the last link, at 64 + 4 x count, inside the
    // file, so only the record limit can stop the walk.
    LdTestImage image(4 * count + 200);
    // Each link lies 4 bytes after the one before, so the links do not overwrite each other though
    // the records overlap.
    for (uint32_t i = 0; i < count; ++i) image.U32(64 + 4 * i + 4, 64 + 4 * (i + 1));
    TempFolder folder;
    CFileHandle file;
    ASSERT_TRUE(file.OpenForReading(folder.WriteFile(L"long.ld", image.Bytes())));
    CLdRecordChain chain(file, image.Size(), 64);
    CLdChannelRecord record;
    uint32_t offset = 0;
    int read = 0;
    while (chain.Next(record, offset)) ++read;
    EXPECT_EQ(read, CLdRecordChain::kMaxRecords);
    EXPECT_EQ(chain.GetStop(), CLdRecordChain::Stop::TooMany);
}

TEST(LdTextFields, FieldDecoding)
{
    // Reading stops at the first zero byte. Without one, as in the next case, the full width is
    // used.
    EXPECT_EQ(ReadUtf8Text("Caf\xC3\xA9\0xyz", 8), L"Caf\u00e9");
    EXPECT_EQ(ReadUtf8Text("ABCDEFGH", 4), L"ABCD");
    EXPECT_EQ(ReadUtf8Text("\0abc", 4), L"");
    // Code page 437: 0xF8 is the degree sign, 0xE6 the micro sign.
    EXPECT_EQ(ReadOemText("\xF8" "C  \t\0\0\0", 8), "\xC2\xB0" "C");
    // The result is UTF-8, so one OEM byte becomes two. Blanks at the end are trimmed, while the
    // one inside "kPa a" stays.
    EXPECT_EQ(ReadOemText("\xE6s      ", 8), "\xC2\xB5s");
    EXPECT_EQ(ReadOemText("kPa a   ", 8), "kPa a");
}

// Asks Windows for the short date, so the comparison holds under any regional setting.
tstring SystemDate(int year, int month, int day)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    wchar_t text[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, text, 64);
    return text;
}

tstring SystemTime(int hour, int minute)
{
    SYSTEMTIME t{};
    t.wYear = 2000;
    // Any valid date will do; only the hour and minute reach the text.
    t.wMonth = t.wDay = 1;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    wchar_t text[64] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, text, 64);
    return text;
}

TEST(LdTextFields, LogDateAndTimeInTheUsersFormats)
{
    // The explicit length keeps the two zero bytes in the string, as in a padded field. The order
    // is day, month, year.
    EXPECT_EQ(FormatLogDate(std::string("23/07/2006\0\0", 12)), SystemDate(2006, 7, 23));
    EXPECT_EQ(FormatLogTime("14:05:59"), SystemTime(14, 5));
    // Dates and times that cannot be shown give empty texts.
    for (const char* bad : {"00/07/2006", "23/13/2006", "23/07", "", "x", "23/07/06"}) EXPECT_EQ(FormatLogDate(bad), L"") << bad;
    // "12:00" is refused for its missing seconds, even though they are never shown.
    for (const char* bad : {"24:00:00", "12:60:00", "12:00", ""}) EXPECT_EQ(FormatLogTime(bad), L"") << bad;
    int h = 0, m = 0, s = 0;
    ASSERT_TRUE(ParseLogTime("09:08:07", h, m, s));
    EXPECT_EQ(s, 7);
}

TEST(LdTextFields, SizesDevicesAndVersions)
{
    EXPECT_EQ(FormatLogFileSize(1023), L"1023Bytes");
    // Megabytes start at 1024 bytes already: 1024 / 1048576 is about 0.001 and rounds to 0.00.
    EXPECT_EQ(FormatLogFileSize(1024), L"0.00Mb");
    EXPECT_EQ(FormatLogFileSize(5 * 1048576 + 524288), L"5.50Mb");
    EXPECT_EQ(FormatLogFileSize(1073741824), L"1.00Gb");

    EXPECT_EQ(MapDeviceType(L"Uvo"), L"Zorvik");
    EXPECT_EQ(MapDeviceType(L"Pell"), L"Quaz");
    EXPECT_EQ(MapDeviceType(L"Rask"), L"Quazix");
    EXPECT_EQ(MapDeviceType(L"Wexa"), L"Zorv");
    // Matching respects case, and a name that is not in the table comes back as it is.
    EXPECT_EQ(MapDeviceType(L"uvo"), L"uvo");
    EXPECT_EQ(MapDeviceType(L"Kesh"), L"Kesh");

    // The version is the number times 100. In binary, 1.13 x 100 can come out just under 113, so
    // cutting off the fraction would give 112. 700.00 would be 70000, more than 16 bits hold, and
    // gives 0.
    struct Case { const wchar_t* text; int version; } cases[] = {
        {L"1.23", 123}, {L"1.13", 113}, {L"2.01", 201}, {L"3.50", 350}, {L"0.50", 50}, {L"", 0}, {L"abc", 0},
        {L"-1.00", 0}, {L"700.00", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDeviceVersion(c.text), c.version) << c.text;

    EXPECT_EQ(DefaultInterpolationMode(""), 1);
    EXPECT_EQ(DefaultInterpolationMode("s"), 1);
    EXPECT_EQ(DefaultInterpolationMode("Pa"), 3);
}

}  // namespace

namespace {

TEST(LdTextFields, LookupUnitFindsTheUnitInAnyQuantity)
{
    LdTestUnits units;
    ASSERT_EQ(units.Get()->GetCount(), 8);
    // Placeholders that differ from any expected result, so the first lookup must really fill
    // both.
    std::string quantity = "q", unit = "u";
    ASSERT_TRUE(LookupUnit(units.Get(), "kPa", quantity, unit));
    EXPECT_EQ(quantity, "Pa");
    EXPECT_EQ(unit, "kPa");
    EXPECT_TRUE(LookupUnit(units.Get(), "C", quantity, unit));
    EXPECT_EQ(quantity, "K");
    EXPECT_FALSE(LookupUnit(units.Get(), "furlong", quantity, unit));
    EXPECT_EQ(unit, "C");   // unchanged
    EXPECT_FALSE(LookupUnit(nullptr, "kPa", quantity, unit));
}

}  // namespace
