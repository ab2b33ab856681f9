/*
 * Tests the low-level pieces that encode and decode log files: byte fields in a section, the named
 * fields of a channel record, range-checked views, the beacon word stream and the conversion
 * between values and raw samples. The tests work on bytes and records built in memory, so no file
 * is needed. Two helpers prepare the input: one turns words into a sample view over storage owned
 * by the test, the other fills in the scaling fields of a record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "data/ldfile/LdBeaconStream.h"
#include "data/ldfile/LdChannelRecord.h"
#include "data/ldfile/LdFileView.h"
#include "data/ldfile/LdSampleScaling.h"
#include "data/ldfile/LdSection.h"

namespace {

TEST(LdSection, FieldsAreLittleEndianAndChecked)
{
    CLdSection section(8);
    section.SetU32(0, 0x11223344u);
    section.SetI16(4, -2);
    const uint8_t* b = section.GetBytes();
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(b[3], 0x11);
    EXPECT_EQ(b[4], 0xFE);
    EXPECT_EQ(b[5], 0xFF);
    EXPECT_EQ(section.GetU32(0), 0x11223344u);
    EXPECT_EQ(section.GetI16(4), -2);
    EXPECT_EQ(section.GetU16(4), 0xFFFE);
    // Fields that do not fit read as zero and are not written.
    section.SetU32(6, 0xFFFFFFFFu);
    // Four bytes at 6 would end at 10 in an 8-byte section. The two bytes that would have fitted
    // stay 0 as well, so a write is never done in part.
    EXPECT_EQ(section.GetU16(6), 0);
    EXPECT_EQ(section.GetU32(6), 0u);
    // The end of this field, 0xFFFFFFFE + 4, wraps to 2 in 32 bits; a check that added that way
    // would let it through.
    EXPECT_EQ(section.GetU32(0xFFFFFFFEu), 0u);
}

TEST(LdSection, TextFieldsEndWithAZeroByteAndCutWholeCharacters)
{
    CLdSection section(16);
    // Covers bytes 4 to 11. One byte is kept for the ending zero, so at most 7 bytes of text fit.
    const LdTextField field{4, 8};
    section.SetText(field, "Silverstone");
    EXPECT_EQ(section.GetText(field), "Silvers");
    EXPECT_EQ(section.GetBytes()[11], 0);
    // "e" with an acute accent is two bytes in UTF-8: never split.
    section.SetText(field, "Caf\xC3\xA9\xC3\xA9\xC3\xA9");
    // 3 + 2 + 2 bytes fill the 7 usable ones; the third accented letter is dropped whole.
    EXPECT_EQ(section.GetText(field), "Caf\xC3\xA9\xC3\xA9");
    section.SetText(field, "ab");
    EXPECT_EQ(section.GetText(field), "ab");
    // Byte 7 held the first half of an accented letter. A zero written only after "ab", at byte 6,
    // would have left it there.
    EXPECT_EQ(section.GetBytes()[7], 0);   // zero-filled before copying

    // A field without a zero byte is read up to width - 1 unless asked for
    // the whole width.
    std::memcpy(section.GetBytes() + 4, "ABCDEFGH", 8);
    EXPECT_EQ(section.GetText(field), "ABCDEFG");
    EXPECT_EQ(section.GetText(field, field.width), "ABCDEFGH");
    // The last argument limits how many bytes are copied.
    section.SetText(field, "xyz", 2);
    EXPECT_EQ(section.GetText(field), "xy");
}

TEST(LdChannelRecord, NamedFieldsSitAtTheirOffsets)
{
    CLdChannelRecord record;
    record.SetNextOffset(8144);
    record.SetDataOffset(8268);
    record.SetSampleCount(1000);
    record.SetChannelId(110);
    record.SetKind(0);
    record.SetRate(-5);
    // The multiplier and the mask share the same two bytes: 0x8000 reads as 32768 through one
    // getter and as -32768 through the other.
    record.SetMultiplier(static_cast<int16_t>(0x8000));
    record.SetHighestRaw(-3);
    record.SetTimeOffset(-1500);
    const uint8_t* b = record.GetBytes();
    EXPECT_EQ(b[4] | (b[5] << 8), 8144);
    EXPECT_EQ(b[8] | (b[9] << 8), 8268);
    EXPECT_EQ(b[16], 110);
    EXPECT_EQ(b[22], 0xFB);
    EXPECT_EQ(record.GetMask(), 0x8000);
    EXPECT_EQ(record.GetMultiplier(), -32768);
    EXPECT_EQ(record.GetHighestRaw(), -3);
    // -3 is stored as FD FF FF FF in bytes 84 to 87, although it is set as a small signed number.
    EXPECT_EQ(b[84], 0xFD);
    EXPECT_EQ(b[87], 0xFF);   // sign-extended into 32 bits
    EXPECT_EQ(record.GetTimeOffset(), -1500);
    EXPECT_TRUE(record.IsBeacon());
    EXPECT_TRUE(record.IsStatus());
    EXPECT_TRUE(record.HasEmptyName());
}

TEST(LdFileView, EveryRangeIsCheckedAgainstTheSize)
{
    std::vector<uint8_t> bytes(100, 0xAB);
    const CLdFileView view(bytes.data(), bytes.size());
    EXPECT_TRUE(view.Contains(0, 100));
    // An empty range may start right at the end, but not beyond it.
    EXPECT_TRUE(view.Contains(100, 0));
    EXPECT_FALSE(view.Contains(99, 2));
    EXPECT_FALSE(view.Contains(101, 0));
    EXPECT_FALSE(view.Contains(4, UINT64_MAX));   // no wrap-around
    EXPECT_FALSE(view.Contains(UINT64_MAX, 2));

    uint32_t value = 7;
    EXPECT_TRUE(view.ReadU32(96, value));
    EXPECT_EQ(value, 0xABABABABu);
    // Set again so that the failed read, whose last byte would be at index 100, can be seen to
    // leave the output alone.
    value = 7;
    EXPECT_FALSE(view.ReadU32(97, value));
    EXPECT_EQ(value, 7u);

    CLdSection section(64);
    // 36 + 64 is exactly 100, the last position at which the section fits.
    EXPECT_TRUE(view.Read(36, section));
    EXPECT_FALSE(view.Read(37, section));

    // Samples ending exactly at the end are read; one byte more is not.
    EXPECT_EQ(view.GetSamples(0, 50).GetCount(), 50u);
    // 50 samples take 100 bytes, so from offset 1 they would end at 101. The request is refused as
    // a whole, not cut to 49 samples.
    EXPECT_TRUE(view.GetSamples(1, 50).IsEmpty());
    EXPECT_TRUE(view.GetSamples(0, 0xFFFFFFFFu).IsEmpty());
    EXPECT_FALSE(CLdFileView().IsValid());
    EXPECT_TRUE(CLdFileView().GetSamples(0, 1).IsEmpty());
}

TEST(LdSampleView, ReadsWordsAtOddOffsets)
{
    // The leading byte shifts the words to an odd offset, so a view cannot rely on aligned 16-bit
    // reads. Words are low byte first and signed: 34 12 gives 0x1234 and FF FF gives -1.
    const uint8_t bytes[] = {0x00, 0x34, 0x12, 0xFF, 0xFF};
    const CLdSampleView view(bytes + 1, 2);
    EXPECT_EQ(view[0], 0x1234);
    EXPECT_EQ(view[1], -1);
    EXPECT_EQ(view[2], 0);   // outside the view
}

// Stores the words low byte first and returns a view into storage. The storage must outlive the
// view, and the next call with the same storage replaces the bytes an earlier view pointed to.
CLdSampleView Words(std::vector<uint8_t>& storage, const std::vector<uint16_t>& words)
{
    storage.clear();
    for (uint16_t w : words) {
        storage.push_back(static_cast<uint8_t>(w));
        storage.push_back(static_cast<uint8_t>(w >> 8));
    }
    return CLdSampleView(storage.data(), static_cast<uint32_t>(words.size()));
}

TEST(LdBeaconStream, DecodesCompleteWordGroups)
{
    // The 0xC000 word at index 25 at 10 samples per second: start index 20,
    // plus 500 ms, gives 2.5 s.
    std::vector<uint16_t> words(25, 0);
    // The top two bits tell the words of a group apart: 11 starts it with the low count bits, 10
    // brings the high count bits, 01 the milliseconds and 00 the id that completes it. 0x41F4
    // without its tag is 0x1F4 = 500.
    words.insert(words.end(), {0xC005, 0x8000, 0x41F4, 0x0002});
    // A second beacon with a high count part and 0 standing for 1000 ms.
    words.insert(words.end(), {0, 0, 0xC001, 0x8002, 0x4000, 0x0003});
    std::vector<uint8_t> storage;
    std::vector<LdBeacon> beacons;
    ASSERT_TRUE(DecodeBeaconStream(Words(storage, words), 10, 1.0f, beacons));
    ASSERT_EQ(beacons.size(), 2u);
    // Times are in microseconds: 2 s from the start index plus 500 ms.
    EXPECT_EQ(beacons[0].time, 2500000.0);
    EXPECT_EQ(beacons[0].count, 5);
    EXPECT_EQ(beacons[0].id, 2);
    // 0xC001 at index 31: start (30 / 10) x 10 = 30 -> 3 s + 1 s.
    EXPECT_EQ(beacons[1].time, 4000000.0);
    // The low part has 14 bits, so the high part 2 is shifted by 14, which gives 32769.
    EXPECT_EQ(beacons[1].count, 1 | (2 << 14));
    EXPECT_EQ(beacons[1].id, 3);
}

TEST(LdBeaconStream, IncompleteGroupsScaleAndBadRates)
{
    std::vector<uint8_t> storage;
    std::vector<LdBeacon> beacons;
    // No 0xC000 word first: no beacon.
    ASSERT_TRUE(DecodeBeaconStream(Words(storage, {0x8000, 0x4001, 0x0002}), 10, 1.0f, beacons));
    EXPECT_TRUE(beacons.empty());
    // An untagged word inside a group ends it unfinished; the count it had
    // gathered stays and joins the next group's (5 OR 2 = 7).
    ASSERT_TRUE(DecodeBeaconStream(
        Words(storage, {0xC005, 0x0000, 0x8000, 0x41F4, 0x0002, 0xC002, 0x8000, 0x4001, 0x0003}), 10, 1.0f, beacons));
    ASSERT_EQ(beacons.size(), 1u);
    // The words after the untagged one, up to 0x0002, have no 0xC000 word before them and so give
    // no beacon of their own.
    EXPECT_EQ(beacons[0].count, 7);
    EXPECT_EQ(beacons[0].id, 3);
    EXPECT_EQ(beacons[0].time, 1000.0);   // 0xC002 at index 5: start 0, plus 1 ms
    // Emptied between calls, so the expected sizes hold whether decoding appends or replaces.
    beacons.clear();

    // The time is scaled and rounded to a whole millisecond; negative times
    // are raised to 0.
    ASSERT_TRUE(DecodeBeaconStream(Words(storage, {0xC000, 0x8000, 0x4001, 0x0001}), 10, 1.0f / 1.024f, beacons));
    ASSERT_EQ(beacons.size(), 1u);
    EXPECT_EQ(beacons[0].time, 1000.0);   // 1000 us / 1.024 = 976.6 -> 1 ms
    beacons.clear();
    // 0x4064 means 100 ms; the scale of -1 turns it into -100 ms, which is raised to 0.
    ASSERT_TRUE(DecodeBeaconStream(Words(storage, {0xC000, 0x8000, 0x4064, 0x0001}), 10, -1.0f, beacons));
    ASSERT_EQ(beacons.size(), 1u);
    EXPECT_EQ(beacons[0].time, 0.0);

    beacons.clear();
    // The rate divides the word index when the start is worked out, so 0 and negative rates are
    // refused and no beacon is added.
    EXPECT_FALSE(DecodeBeaconStream(Words(storage, {0xC000, 0x8000, 0x4001, 0x0001}), 0, 1.0f, beacons));
    EXPECT_FALSE(DecodeBeaconStream(Words(storage, {0xC000, 0x8000, 0x4001, 0x0001}), -10, 1.0f, beacons));
    EXPECT_TRUE(beacons.empty());
}

// Sets only the fields that take part in scaling; the rest keep the values of a new record.
CLdChannelRecord ScaledRecord(int16_t kind, int16_t multiplier, int16_t divisor, int16_t exponent, int16_t offset)
{
    CLdChannelRecord record;
    record.SetKind(kind);
    record.SetMultiplier(multiplier);
    record.SetDivisor(divisor);
    record.SetExponent(exponent);
    record.SetOffset(offset);
    return record;
}

TEST(LdSampleScaling, ValueToRaw)
{
    // Outside kind 0 the result is (value - offset) x divisor x 10^exponent / multiplier: (212 -
    // 32) x 5 / 9 = 100. In the kind 0 rows, 1 gives the multiplier field itself, 0x10 = 16, with
    // no division.
    struct Case { int16_t kind, multiplier, divisor, exponent, offset; float value; int raw; } cases[] = {
        {0, 0x0010, 1, 0, 0, 0.0f, 0},
        {0, 0x0010, 1, 0, 0, 1.0f, 16},
        {1, 1, 1, 1, 0, 123.4f, 1234},
        {1, 9, 5, 0, 32, 212.0f, 100},
        {1, 1, 1, -2, 0, 500.0f, 5},
        {3, 1000, 1, 2, 0, 39.99f, 3},      // 3999 / 1000 truncated
        {3, 1, 1, 2, 0, -1.5f, -150},
        {1, 1, 1, 0, 0, 1e6f, 32767},       // clamped
        {1, 1, 1, 0, 0, -1e6f, -32768},
        {1, 0, 1, 0, 0, 5.0f, 0},           // multiplier 0
        {1, 1, 0, 0, 0, 5.0f, 0},           // divisor 0 gives a zero product
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueToRaw(ScaledRecord(c.kind, c.multiplier, c.divisor, c.exponent, c.offset), c.value), c.raw)
            << c.value << " kind " << c.kind << " m " << c.multiplier << " e " << c.exponent;
    }
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion.
    EXPECT_EQ(ValueToRaw(ScaledRecord(1, 1, 1, 0, 0), std::nanf("")), 0);
}

TEST(LdSampleScaling, SnapRateTakesTheNearestWithEarlierWinningTies)
{
    // 225 is 25 away from both 200 and 250 and takes 200; 750 lies midway between 500 and 1000 and
    // takes 500, but 751 takes 1000. 40 goes to 50, 10 away, rather than to 25, 15 away. Rates
    // beyond either end become 1 or 1000.
    struct Case { int rate; int snapped; } cases[] = {
        {15, 10}, {30, 25}, {225, 200}, {40, 50}, {1, 1}, {0, 1}, {-7, 1}, {3, 2},
        {24, 25}, {260, 250}, {5000, 1000}, {750, 500}, {751, 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(SnapRate(c.rate), c.snapped) << c.rate;
}

TEST(LdSampleScaling, RawToInteger)
{
    // The reverse direction: raw x multiplier / divisor / 10^exponent + offset, with the fraction
    // dropped, so 123 / 10 gives 12. The limits differ by side: exponent 10 succeeds with 0, while
    // -10 fails.
    struct Case { int16_t multiplier, divisor, exponent, offset, raw; bool ok; int32_t value; } cases[] = {
        {1, 10, 0, 0, 123, true, 12},
        {1, 1, 2, 0, 12345, true, 123},
        {1, 1, -2, 0, 5, true, 500},
        {9, 5, 0, 32, 100, true, 212},
        {1, 1, 10, 0, 5, true, 0},          // below 10^-9: 0
        {1, 0, 0, 0, 5, false, 0},          // divisor 0
        {1, 1, -10, 0, 5, false, 0},        // beyond 10^9
        {1, 1, -9, 0, 32767, false, 0},     // leaves the 32-bit range
    };
    for (const auto& c : cases) {
        int32_t value = -1;
        EXPECT_EQ(RawToInteger(ScaledRecord(1, c.multiplier, c.divisor, c.exponent, c.offset), c.raw, value), c.ok)
            << c.raw << " e " << c.exponent;
        // After a failure only the return value is checked; nothing is expected of the output.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.raw;
        }
    }
}

}  // namespace
