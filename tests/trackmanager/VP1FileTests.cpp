// The older track-map file: written bytes against the golden file of
// data/make_golden.py, the section table's edge cases, and files the
// importer must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TrackBuilders.h"
#include "trackmanager/TrackVP1File.h"

namespace {

const float kHalfPi = static_cast<float>(std::numbers::pi / 2);

// The track data/make_golden.py writes as golden/hill.vp1.
void BuildHill(CTrack& track)
{
    track.SetLength(400.0f);
    track.SetClosed(false);
    track.SetClockwise(false);
    track.SetCurvature(0.1f);
    // A metre is 10000 coordinate units, so x = 1000000 is 100 m out. The road turns at 250 m and
    // runs along negative y to 400 m.
    track.SetPoints(Points({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({1000000, 0}, 100.0f, 0.0f),
                            CTrackPoint({2500000, 0}, 250.0f, 0.0f), CTrackPoint({2500000, -1000000}, 350.0f, kHalfPi),
                            CTrackPoint({2500000, -1500000}, 400.0f, kHalfPi)}));
    // Marker names do not survive the format: these come back as Marker 0 to Marker 3. The last
    // section's name takes 16 bytes in UTF-8, more than a table entry holds, so it is cut.
    AddCategory(track, L"Default", {{L"M0", 0.0f}, {L"M1", 100.0f}, {L"M2", 250.0f}, {L"M3", 400.0f}},
                {L"Corners", L"Straights"},
                {{L"Start", L"M0", L"M1", {L"Straights"}}, {L"Hairpin", L"M1", L"M2", {L"Corners"}},
                 {L"Ab-Stra\u00dfe-La\u00dcx", L"M2", L"M3", {L"Straights"}}});
}

// A closed 1000 m square lap of 40 points with sections A (across the
// line, 900 to 100 m), B and C.
void BuildClosedABC(CTrack& track)
{
    track.SetLength(1000.0f);
    CTrackPointList points;
    // 41 points, 25 m apart, cover the 1000 m. i / 10 gives the side; at i = 40 the result 4 is
    // held at side 3, which puts the last point back on the first.
    for (int i = 0; i <= 40; ++i) {
        const int side = std::min(i / 10, 3);
        const float heading = kHalfPi * static_cast<float>(side);
        const LONG along = static_cast<LONG>((i - side * 10) * 250000);
        const LONG x[] = {along, 2500000, 2500000 - along, 0};
        const LONG y[] = {0, -along, -2500000, -2500000 + along};
        points.emplace_back(POINT{x[side], y[side]}, 25.0f * static_cast<float>(i), heading);
    }
    track.SetPoints(points);
    AddCategory(track, L"Default", {{L"m900", 900.0f}, {L"m100", 100.0f}, {L"m400", 400.0f}}, {L"Corners", L"Straights"},
                {{L"A", L"m900", L"m100", {L"Corners"}}, {L"B", L"m100", L"m400", {}}, {L"C", L"m400", L"m900", {}}});
}

std::string WriteVP1(CTrack& track)
{
    CTrackVP1Exporter exporter;
    exporter.SetTrack(&track);
    std::string bytes;
    EXPECT_TRUE(exporter.Write(bytes)) << std::string(exporter.GetLastError().begin(), exporter.GetLastError().end());
    return bytes;
}

bool ReadVP1(CTrack& track, const std::string& bytes)
{
    CTrackVP1Importer importer;
    importer.SetTrack(&track);
    return importer.ImportBytes(bytes);
}

// Copies the bytes because an offset need not suit the type: 66 is not aligned for a 4-byte value.
// Nothing checks the range, so offset + sizeof(T) must lie within the string.
template <typename T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Overwrites in place and never lengthens the string. T decides how many bytes change, so it must
// match the field's width.
template <typename T>
void Set(std::string& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The table stores its columns one after another: 4-byte distances, 4-byte point numbers, then
// 15-byte names, each column as long as the capacity. At capacity 100, the name of entry 2 is at
// 800 + 30 = 830. A name that fills all 15 bytes has no closing zero, hence strnlen.
std::string NameAt(const std::string& bytes, size_t tableAt, int capacity, int entry)
{
    const char* name = bytes.data() + tableAt + 8 * capacity + 15 * entry;
    return std::string(name, strnlen(name, 15));
}

} // namespace

TEST(VP1File, WritesTheGoldenFile)
{
    CTrack track(L"Hill", nullptr);
    BuildHill(track);
    const std::string golden = ReadFileBytes(L"data\\golden\\hill.vp1");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, WriteVP1(track));
}

// 100, -250 and 400 m on an open track: markers 0 to 3, three sections.
TEST(VP1File, AnOpenTrackReadsBackItsSectionsWithTheirTypes)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    CTrack read(L"Hill", nullptr);
    ASSERT_TRUE(ReadVP1(read, WriteVP1(hill)));
    EXPECT_FALSE(read.IsClosed());
    EXPECT_FALSE(read.IsClockwise());
    EXPECT_EQ(400.0f, read.GetLength());
    // The file keeps whole degrees: 0.1 rad is 5.73 degrees, written as 5 and read back as about
    // 0.0873 rad.
    EXPECT_NEAR(5.0 / 360.0 * 2.0 * std::numbers::pi, read.GetCurvature(), 1e-6);
    ASSERT_EQ(5u, read.GetPoints().size());
    EXPECT_EQ(2500000, read.GetPoints()[4].x);
    EXPECT_EQ(-1500000, read.GetPoints()[4].y);
    EXPECT_EQ(400.0f, read.GetPoints()[4].distance);
    CTrackSectionCat* category = read.GetDefaultSectionCategory();
    ASSERT_NE(nullptr, category);
    EXPECT_EQ(L"Default", category->GetName());
    EXPECT_EQ((std::vector<float>{0.0f, 100.0f, 250.0f, 400.0f}), Positions(*category));
    EXPECT_EQ((std::vector<std::wstring>{L"Start Marker 0>Marker 1 Straights", L"Hairpin Marker 1>Marker 2 Corners",
                                         L"Ab-Stra\u00dfe-La Marker 2>Marker 3 Straights"}),
              Describe(*category));
}

TEST(VP1File, AClosedTrackSplitsTheSectionAcrossTheLine)
{
    CTrack track(L"Square", nullptr);
    BuildClosedABC(track);
    const std::string bytes = WriteVP1(track);
    // The offset in the header counts from 1, so one is taken off to index the string.
    const size_t tableAt = At<uint32_t>(bytes, 66) - 1;
    // The field holds the index of the last entry. Three sections give 3, not 2, because the one
    // across the line takes two entries.
    EXPECT_EQ(3, At<int16_t>(bytes, 70));
    EXPECT_EQ(0, At<int16_t>(bytes, 206));
    // A distance says where the entry's section ends, and a minus sign marks a corner. The part of
    // A after the line therefore comes first, and the part before it last, ending at the full 1000
    // m without the sign.
    EXPECT_EQ(-100, At<int32_t>(bytes, tableAt));   // A is a corner
    EXPECT_EQ(400, At<int32_t>(bytes, tableAt + 4));
    EXPECT_EQ(900, At<int32_t>(bytes, tableAt + 8));
    EXPECT_EQ(1000, At<int32_t>(bytes, tableAt + 12));
    EXPECT_EQ(4, At<int32_t>(bytes, tableAt + 400));   // point 4 is at 100 m
    EXPECT_EQ(40, At<int32_t>(bytes, tableAt + 400 + 12));
    const std::vector<std::string> names = {NameAt(bytes, tableAt, 100, 0), NameAt(bytes, tableAt, 100, 1),
                                            NameAt(bytes, tableAt, 100, 2), NameAt(bytes, tableAt, 100, 3)};
    EXPECT_EQ((std::vector<std::string>{"A End", "B", "C", "A Start"}), names);

    CTrack read(L"Square", nullptr);
    ASSERT_TRUE(ReadVP1(read, bytes));
    EXPECT_TRUE(read.IsClosed());
    CTrackSectionCat* category = read.GetDefaultSectionCategory();
    ASSERT_NE(nullptr, category);
    // The two parts are one section again, from 900 to 100 m, under the first entry's name, A End.
    // B had no type but comes back as Straights, since the sign can only say corner or not.
    EXPECT_EQ((std::vector<float>{100.0f, 400.0f, 900.0f}), Positions(*category));
    // In the category's order, by end position.
    EXPECT_EQ((std::vector<std::wstring>{L"A End Marker 3>Marker 1 Corners", L"B Marker 1>Marker 2 Straights",
                                         L"C Marker 2>Marker 3 Straights"}),
              Describe(*category));
}

TEST(VP1File, ATrackWithoutMapHasNoPointArraysAndReadsBackAnEmptyDefaultCategory)
{
    CTrack track(L"Bare", nullptr);
    track.SetLength(1200.0f);
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 600.0f}}, {}, {{L"One", L"A", L"B", {}}, {L"Two", L"B", L"A", {}}});
    const std::string bytes = WriteVP1(track);
    EXPECT_EQ(300u + 23u * 100u, bytes.size());
    // Steps are stored between these two positions. With none to store, both offsets are the same:
    // 301, which is index 300.
    EXPECT_EQ(301, At<int16_t>(bytes, 42));
    EXPECT_EQ(301, At<int16_t>(bytes, 44));
    EXPECT_EQ(305u, At<uint32_t>(bytes, 66));
    EXPECT_EQ(0u, At<uint32_t>(bytes, 300));   // no marker value

    CTrack read(L"Bare", nullptr);
    ASSERT_TRUE(ReadVP1(read, bytes));
    ASSERT_NE(nullptr, read.GetDefaultSectionCategory());
    EXPECT_TRUE(read.GetDefaultSectionCategory()->GetSections().empty());
    EXPECT_TRUE(read.GetPoints().empty());
    EXPECT_EQ(1200.0f, read.GetLength());
}

TEST(VP1File, TheTableCapacityIs200OnlyWhenTheHeaderSays200)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    const std::string written = WriteVP1(hill);
    const size_t tableAt = At<uint32_t>(written, 66) - 1;
    for (int16_t capacity : {200, 150}) {
        // The table moved to the stated capacity: names 8 x 200 bytes after
        // its start for 200, 8 x 100 for anything else.
        const int used = capacity == 200 ? 200 : 100;
        std::string bytes = written.substr(0, tableAt);
        Set<int16_t>(bytes, 238, capacity);
        std::string table(23u * used, '\0');
        // The header still gives 2 as the last entry, so three distances are enough; the zeros
        // after them are not taken for sections.
        const int32_t distances[] = {100, -250, 400};
        std::memcpy(table.data(), distances, sizeof(distances));
        for (int e = 0; e < 3; ++e) table[8 * used + 15 * e] = static_cast<char>('A' + e);
        bytes += table;
        CTrack read(L"Hill", nullptr);
        ASSERT_TRUE(ReadVP1(read, bytes)) << capacity;
        EXPECT_EQ(3u, read.GetDefaultSectionCategory()->GetSections().size()) << capacity;
    }
}

TEST(VP1File, NamesUseAllFifteenBytesAndAreWrittenCutToFourteenOnAWholeCharacter)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    std::string bytes = WriteVP1(hill);
    const size_t tableAt = At<uint32_t>(bytes, 66) - 1;
    // The literal is split after \x9F because the e that follows would be read as another hex
    // digit.
    EXPECT_EQ("Ab-Stra\xC3\x9F" "e-La", NameAt(bytes, tableAt, 100, 2));   // 13 bytes: the "Ü" would not fit
    // 800 = 8 x 100 is where the name of entry 0 starts. The 15 letters fill it without a closing
    // zero and stop right before entry 1 at 815.
    std::memcpy(bytes.data() + tableAt + 800, "FifteenCharName", 15);
    CTrack read(L"Hill", nullptr);
    ASSERT_TRUE(ReadVP1(read, bytes));
    EXPECT_EQ(L"FifteenCharName", read.GetDefaultSectionCategory()->GetSections()[0]->GetName());
}

TEST(VP1File, TheRotationIsWrittenInDegreesAndNotRead)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    // 30.5 degrees are written as 30: the fraction is cut off.
    hill.SetZAxisRotation(static_cast<float>(30.5 / 360.0 * 2.0 * std::numbers::pi));
    const std::string bytes = WriteVP1(hill);
    EXPECT_EQ(30, At<int16_t>(bytes, 34));
    CTrack read(L"Hill", nullptr);
    // Starting from 1 shows that the import sets the rotation to 0: it neither keeps the track's
    // own value nor takes the 30 from the file.
    read.SetZAxisRotation(1.0f);
    ASSERT_TRUE(ReadVP1(read, bytes));
    EXPECT_EQ(0.0f, read.GetZAxisRotation());
}

// Offsets 42 and 44 are 16-bit: 8116 steps fit, 8117 would wrap them.
TEST(VP1File, MoreStepsThanTheOffsetsCanReachAreRefusedWithAMessage)
{
    // At 4 bytes a step the second offset is 301 + 4 x 8116 = 32765, just within the 16-bit limit
    // of 32767. One more step would need 32769.
    for (int steps : {8116, 8117}) {
        CTrack track(L"Long", nullptr);
        track.SetClosed(false);
        track.SetLength(static_cast<float>(steps));
        CTrackPointList points;
        for (int i = 0; i <= steps; ++i) points.emplace_back(POINT{i * 10000, 0}, static_cast<float>(i), 0.0f);
        track.SetPoints(points);
        CTrackVP1Exporter exporter;
        exporter.SetTrack(&track);
        std::string bytes;
        if (steps == 8116) {
            ASSERT_TRUE(exporter.Write(bytes));
            EXPECT_EQ(301 + 4 * 8116, At<int16_t>(bytes, 44));
            CTrack read(L"Long", nullptr);
            ASSERT_TRUE(ReadVP1(read, bytes));
            EXPECT_EQ(8117u, read.GetPoints().size());
        } else {
            TempFolder folder;
            // The refusal has to come before the target is emptied for writing, or the file
            // already there would be lost.
            const std::wstring path = folder.WriteFile(L"Long.vp1", "kept");
            EXPECT_FALSE(exporter.Export(path.c_str()));
            EXPECT_EQ(L"The track Long has 8118 map points; a VP1 track map holds at most 8117.", exporter.GetLastError());
            EXPECT_EQ("kept", ReadFileBytes(path));
        }
    }
}

// Counts and offsets that point past the file or the table are refused
// before anything is allocated or read; the track stays as it was.
TEST(VP1File, HeadersThatPointOutsideTheFileAreRefused)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    const std::string good = WriteVP1(hill);
    // Each row spoils one field of a good header. 0x7FFFFFFF steps of 4 bytes overflow 32 bits, a
    // table offset of 0 lies before the first byte as offsets count from 1, and entry 100 is one
    // past the last of a table of 100.
    const struct {
        const char* what;
        size_t offset;
        int width;
        int64_t value;
    } rows[] = {
        {"step count", 18, 4, 0x7FFFFFFF}, {"step count past the end", 18, 4, 700}, {"steps offset", 42, 2, -4},
        {"headings offset", 44, 2, 32000},  {"table offset", 66, 4, 0xFFFFFFF0}, {"table offset 0", 66, 4, 0},
        {"last entry negative", 70, 2, -2}, {"last entry past capacity", 70, 2, 100},
    };
    for (const auto& row : rows) {
        std::string bytes = good;
        if (row.width == 2)
            Set<int16_t>(bytes, row.offset, static_cast<int16_t>(row.value));
        else
            Set<uint32_t>(bytes, row.offset, static_cast<uint32_t>(row.value));
        CTrack track(L"Unchanged", nullptr);
        track.SetLength(7.0f);
        EXPECT_FALSE(ReadVP1(track, bytes)) << row.what;
        EXPECT_EQ(7.0f, track.GetLength()) << row.what;
        EXPECT_TRUE(track.GetSectionCategories().empty()) << row.what;
    }
    CTrack track(L"T", nullptr);
    // The 16-bit capacity takes up bytes 238 and 239, so a file cut to 239 bytes lacks its second
    // half.
    EXPECT_FALSE(ReadVP1(track, good.substr(0, 239)));
    std::string wrongSignature = good;
    wrongSignature[17] = 'x';
    EXPECT_FALSE(ReadVP1(track, wrongSignature));
}

TEST(VP1File, UnorderedDistancesEndTheSectionList)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    std::string bytes = WriteVP1(hill);
    const size_t tableAt = At<uint32_t>(bytes, 66) - 1;
    // The list ends here for good: the entry at 400 m would be in order again but is dropped too.
    // The file itself is not refused, and its five points are read.
    Set<int32_t>(bytes, tableAt + 4, 90);   // not past the 100 m before it
    CTrack read(L"Hill", nullptr);
    ASSERT_TRUE(ReadVP1(read, bytes));
    EXPECT_EQ((std::vector<std::wstring>{L"Start Marker 0>Marker 1 Straights"}), Describe(*read.GetDefaultSectionCategory()));
    EXPECT_EQ(5u, read.GetPoints().size());
}

TEST(VP1File, AnExistingDefaultCategoryTakesOverTheReadSections)
{
    CTrack hill(L"Hill", nullptr);
    BuildHill(hill);
    const std::string bytes = WriteVP1(hill);
    CTrack read(L"Hill", nullptr);
    AddCategory(read, L"Other", {}, {}, {});
    // The file's sections go into this category, found by name although it is not the first, so no
    // second Default is added.
    AddCategory(read, L"Default", {{L"X", 5.0f}}, {}, {});
    ASSERT_TRUE(ReadVP1(read, bytes));
    ASSERT_EQ(2u, read.GetSectionCategories().size());
    EXPECT_EQ(3u, read.FindSectionCategory(L"Default")->GetSections().size());
}
