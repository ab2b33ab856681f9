// The version-2 track file: written bytes against the golden file of
// data/make_golden.py, read back whole, and the older files' and odd
// files' edge cases.
#include <gtest/gtest.h>

#include <cstring>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TrackBuilders.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "trackmanager/TrackTrkV2File.h"

namespace {

// The track data/make_golden.py writes as golden/spa.vt2.
void BuildSpa(CTrack& track)
{
    track.SetLength(1000.0f);
    track.SetClosed(true);
    track.SetXOver(false);
    track.SetClockwise(true);
    track.SetZAxisRotation(0.5f);
    track.SetCurvature(0.25f);
    track.SetPoints(Points({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({10000, 0}, 250.0f, 0.0f),
                            CTrackPoint({10000, -20000}, 500.0f, 1.5f), CTrackPoint({0, -20000}, 750.0f, 3.0f)}));
    // Section (2) runs from 500 m over the line to 0 m. It ends before Section (1) does, 0 m
    // against 500 m, so it comes first when the category is described.
    AddCategory(track, L"Default", {{L"Marker (1)", 0.0f}, {L"Marker (2)", 500.0f}}, {L"Corners", L"Straights"},
                {{L"Section (1)", L"Marker (1)", L"Marker (2)", {L"Corners"}}, {L"Section (2)", L"Marker (2)", L"Marker (1)", {}}});
    AddCategory(track, L"Sectors", {{L"S1", 100.0f}, {L"S2", 600.0f}}, {},
                {{L"Sector 1", L"S1", L"S2", {}}, {L"Sector 2", L"S2", L"S1", {}}});
}

std::string Golden(const wchar_t* name)
{
    return ReadFileBytes(std::wstring(L"data\\golden\\") + name);
}

// A failed write is recorded with EXPECT, since ASSERT only works in functions that return void.
// The caller carries on with whatever bytes the exporter left.
std::string WriteV2(CTrack& track)
{
    CTrackTrkV2Exporter exporter;
    exporter.SetTrack(&track);
    std::string bytes;
    EXPECT_TRUE(exporter.Write(bytes));
    return bytes;
}

bool ReadV2(CTrack& track, const std::string& bytes)
{
    CTrackTrkV2Importer importer;
    importer.SetTrack(&track);
    return importer.ImportBytes(bytes);
}

// A file written with core's chunk writer, for layouts the exporter never
// makes (older versions, missing or misplaced chunks).
class HandMadeFile {
public:
    HandMadeFile() : m_root("VexloTrackV2", m_stream) {}
    IChunkWriter* Root() { return &m_root; }
    // The chunk around the categories is made on the first call and shared by the later ones, so a
    // file without categories has no SectionCats.
    IChunkWriter* Category(const wchar_t* name)
    {
        if (!m_cats) m_cats = m_root.CreateChild("SectionCats");
        IChunkWriter* category = m_cats->CreateChild("SectionCategory");
        category->WriteTString("Name", name);
        return category;
    }
    // Chunks are stored in the order of the calls, and the reader depends on it: sections written
    // before their markers are lost. For a complete category call Markers, Types, then Sections.
    static void Markers(IChunkWriter* category, std::initializer_list<MarkerSpec> markers)
    {
        IChunkWriter* list = category->CreateChild("Markers");
        for (const MarkerSpec& marker : markers) {
            IChunkWriter* entry = list->CreateChild("Marker");
            entry->WriteTString("Name", marker.name);
            entry->WriteFloat("AbsDist", marker.position);
        }
    }
    // The types in the spec are not written; each section gets an empty SectionTypes list. Markers
    // are stored by name only, so a section can name one that does not exist.
    static void Sections(IChunkWriter* category, std::initializer_list<SectionSpec> sections)
    {
        IChunkWriter* list = category->CreateChild("Sections");
        for (const SectionSpec& spec : sections) {
            IChunkWriter* entry = list->CreateChild("Section");
            entry->WriteTString("Name", spec.name);
            entry->WriteTString("Marker1Name", spec.start);
            entry->WriteTString("Marker2Name", spec.end);
            entry->CreateChild("SectionTypes");
        }
    }
    // The list is empty, but its presence counts: a category without this chunk is dropped on
    // reading.
    static void Types(IChunkWriter* category) { category->CreateChild("SectionTypes"); }
    // Needs an earlier call of Category, as m_cats is null until then. The name is not checked
    // against the categories made.
    void SetDefault(const wchar_t* name) { m_cats->WriteTString("DefaultSectCat", name); }
    // Call this last: the flush must come before the copy, so that the finished tree is in the
    // stream.
    std::string Bytes()
    {
        m_root.Flush();
        return std::string(m_stream.GetData().begin(), m_stream.GetData().end());
    }

private:
    // Declared before the writer built on it: members are made in this order and destroyed in
    // reverse, so the stream outlives the writer.
    CMemBlobStream m_stream;
    CMemBlobChunkWriter m_root;
    IChunkWriter* m_cats = nullptr;
};

// A category of two markers and two sections, complete unless told.
std::string OneCategory(int version, const wchar_t* name, float secondMarker = 500.0f)
{
    HandMadeFile file;
    if (version) file.Root()->WriteInt("Version", version);
    IChunkWriter* category = file.Category(name);
    HandMadeFile::Markers(category, {{L"A", 0.0f}, {L"B", secondMarker}});
    HandMadeFile::Types(category);
    HandMadeFile::Sections(category, {{L"One", L"A", L"B", {}}, {L"Two", L"B", L"A", {}}});
    return file.Bytes();
}

} // namespace

TEST(TrkV2File, WritesTheGoldenFileAndReadsItBackWhole)
{
    CTrack track(L"Spa-Francorchamps \u00e9", nullptr);
    BuildSpa(track);
    const std::string golden = Golden(L"spa.vt2");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, WriteV2(track));

    CTrack read(L"spa", nullptr);
    ASSERT_TRUE(ReadV2(read, golden));
    EXPECT_STREQ(L"Spa-Francorchamps \u00e9", read.GetName());
    EXPECT_EQ(1000.0f, read.GetLength());
    EXPECT_EQ(0.5f, read.GetZAxisRotation());
    EXPECT_EQ(0.25f, read.GetCurvature());
    ASSERT_EQ(4u, read.GetPoints().size());
    EXPECT_EQ(-20000, read.GetPoints()[2].y);
    EXPECT_EQ(3.0f, read.GetPoints()[3].GetHeading());
    ASSERT_EQ(2u, read.GetSectionCategories().size());
    EXPECT_EQ(L"Default", read.GetDefaultSectionCategory()->GetName());
    EXPECT_EQ((std::vector<std::wstring>{L"Section (2) Marker (2)>Marker (1)", L"Section (1) Marker (1)>Marker (2) Corners"}),
              Describe(*read.GetDefaultSectionCategory()));
    EXPECT_EQ((std::vector<std::wstring>{L"Corners", L"Straights"}),
              std::vector<std::wstring>(read.GetDefaultSectionCategory()->GetSectionTypes().begin(),
                                        read.GetDefaultSectionCategory()->GetSectionTypes().end()));
    // Writing the read track again must give the same bytes. This also covers values not checked
    // one by one above, such as the Sectors category and its markers.
    EXPECT_EQ(golden, WriteV2(read));
}

// Sections changed by hand say so in the file, and come back so; a copy of
// the category keeps it, and sections copied from ones as they were made
// lose it.
TEST(TrkV2File, SectionsChangedByHandAreReadBackSo)
{
    CTrack track(L"Spa", nullptr);
    BuildSpa(track);
    track.FindSectionCategory(L"Sectors")->SetEditedByHand(true);
    CTrack read(L"spa", nullptr);
    ASSERT_TRUE(ReadV2(read, WriteV2(track)));
    CTrackSectionCat* sectors = read.FindSectionCategory(L"Sectors");
    ASSERT_NE(sectors, nullptr);
    EXPECT_TRUE(sectors->IsEditedByHand());
    EXPECT_FALSE(read.GetDefaultSectionCategory()->IsEditedByHand());
    CTrackSectionCat copy;
    copy.CopyFrom(*sectors);
    EXPECT_TRUE(copy.IsEditedByHand());
    // The same object is used again while its flag is true, so CopyFrom has to overwrite the flag
    // with false and not merely set it when the source has it.
    copy.CopyFrom(*read.GetDefaultSectionCategory());
    EXPECT_FALSE(copy.IsEditedByHand());
}

TEST(TrkV2File, ATrackWithoutMapIsWrittenWithoutModelAndKeepsItsPointsOnReading)
{
    CTrack empty(L"Empty", nullptr);
    const std::string bytes = WriteV2(empty);
    // A chunk name is stored as a 4-byte length, low byte first, and then its letters; looking for
    // both tells the chunk from the same letters elsewhere. The explicit 9 = 4 + 5 is needed
    // because the text would otherwise end at its first zero byte.
    EXPECT_EQ(std::string::npos, bytes.find(std::string("\x05\0\0\0Model", 9)));
    CTrack read(L"Kept", nullptr);
    // Without a Model chunk in the file these two points stay, while the name is still replaced.
    read.SetPoints(Points({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({5, 5}, 1.0f, 0.0f)}));
    ASSERT_TRUE(ReadV2(read, bytes));
    EXPECT_EQ(2u, read.GetPoints().size());
    EXPECT_STREQ(L"Empty", read.GetName());
}

// Older files' default category names, and names the version leaves alone.
TEST(TrkV2File, OlderVersionsRenameTheirDefaultCategory)
{
    // An old default name is replaced only under its own version: "Default Sections" at 200 or
    // without a version, "Sections" at 210. With the two swapped, or at 220, the stored name
    // stays.
    const struct {
        int version;   // 0: no "Version" value (counts as 200)
        const wchar_t* stored;
        const wchar_t* read;
    } rows[] = {
        {0, L"Default Sections", L"Default"},  {200, L"Default Sections", L"Default"}, {210, L"Sections", L"Default"},
        {210, L"Default Sections", L"Default Sections"}, {200, L"Sections", L"Sections"},
        {220, L"Default Sections", L"Default Sections"},
    };
    for (const auto& row : rows) {
        CTrack track(L"T", nullptr);
        ASSERT_TRUE(ReadV2(track, OneCategory(row.version, row.stored))) << row.version;
        ASSERT_EQ(1u, track.GetSectionCategories().size()) << row.version;
        EXPECT_EQ(row.read, track.GetSectionCategories()[0]->GetName()) << row.version << " " << row.stored;
    }
}

TEST(TrkV2File, IncompleteCategoriesAreDroppedAndTheRestIsRead)
{
    HandMadeFile file;
    // Without a SectionTypes chunk the whole category is dropped, which is why two of the three
    // are left.
    IChunkWriter* noTypes = file.Category(L"No types");
    HandMadeFile::Markers(noTypes, {{L"A", 0.0f}, {L"B", 500.0f}});
    HandMadeFile::Sections(noTypes, {{L"One", L"A", L"B", {}}});
    // The sections come before the markers they name: the category is kept, but without sections.
    IChunkWriter* late = file.Category(L"Sections first");
    HandMadeFile::Sections(late, {{L"One", L"A", L"B", {}}});
    HandMadeFile::Markers(late, {{L"A", 0.0f}, {L"B", 500.0f}});
    HandMadeFile::Types(late);
    IChunkWriter* unknown = file.Category(L"Unknown marker");
    HandMadeFile::Markers(unknown, {{L"A", 0.0f}, {L"B", 500.0f}});
    HandMadeFile::Types(unknown);
    // No marker is called Z, so Lost alone is dropped and One stays.
    HandMadeFile::Sections(unknown, {{L"One", L"A", L"B", {}}, {L"Lost", L"B", L"Z", {}}});
    CTrack track(L"T", nullptr);
    ASSERT_TRUE(ReadV2(track, file.Bytes()));
    ASSERT_EQ(2u, track.GetSectionCategories().size());
    EXPECT_EQ(L"Sections first", track.GetSectionCategories()[0]->GetName());
    EXPECT_TRUE(track.GetSectionCategories()[0]->GetSections().empty());
    EXPECT_EQ((std::vector<std::wstring>{L"One A>B"}), Describe(*track.GetSectionCategories()[1]));
}

TEST(TrkV2File, MarkersCloserThanFiveCentimetresAreMerged)
{
    // The first marker is at 0 m, so these are the gaps: 0.04 m is under the limit of 0.05 and
    // leaves one marker, 0.06 m is over it and leaves both.
    const struct {
        float second;
        size_t markers;
    } rows[] = {{0.04f, 1}, {0.06f, 2}};
    for (const auto& row : rows) {
        CTrack track(L"T", nullptr);
        ASSERT_TRUE(ReadV2(track, OneCategory(220, L"C", row.second)));
        ASSERT_EQ(1u, track.GetSectionCategories().size());
        EXPECT_EQ(row.markers, track.GetSectionCategories()[0]->GetMarkers().size()) << row.second;
    }
}

TEST(TrkV2File, PointDataThatDoesNotMatchItsCountLeavesTheMap)
{
    // The blob holds 2 x 16 = 32 bytes. A count of 3 would need 48, and 0x7FFFFFFF x 16 does not
    // fit in 32 bits, so the size check must not wrap. The file is still accepted, only its points
    // are left out.
    for (int stated : {3, 2 + 1000000, -1, 0, 0x7FFFFFFF}) {
        HandMadeFile file;
        IChunkWriter* points = file.Root()->CreateChild("Model")->CreateChild("Points");
        points->WriteInt("NumPoints", stated);
        const int32_t records[8] = {1, 2, 0, 0, 3, 4, 0, 0};   // two records of 16 bytes
        points->WriteBlob("PointData", sizeof(records), records);
        CTrack track(L"T", nullptr);
        ASSERT_TRUE(ReadV2(track, file.Bytes()));
        EXPECT_TRUE(track.GetPoints().empty()) << stated;
    }
}

TEST(TrkV2File, AnEmptyNameOrADefaultNamingAMissingCategoryKeepsWhatTheTrackHas)
{
    HandMadeFile file;
    file.Root()->CreateChild("Details")->WriteTString("TrackName", L"");
    // First gets no markers, types or sections, so it is dropped, and the default set below names
    // a category the track does not have.
    file.Category(L"First");
    IChunkWriter* second = file.Category(L"Second");
    HandMadeFile::Markers(second, {{L"A", 0.0f}});
    HandMadeFile::Types(second);
    // An empty list of sections still counts as complete, so Second is kept and serves as the
    // default.
    HandMadeFile::Sections(second, {});
    file.SetDefault(L"First");
    std::string bytes = file.Bytes();
    CTrack track(L"Named", nullptr);
    ASSERT_TRUE(ReadV2(track, bytes));
    EXPECT_STREQ(L"Named", track.GetName());
    ASSERT_EQ(1u, track.GetSectionCategories().size());
    EXPECT_EQ(L"Second", track.GetDefaultSectionCategory()->GetName());
}

TEST(TrkV2File, OtherRootsAndDamagedTreesAreRefusedAndTheTrackIsUnchanged)
{
    CTrack spa(L"Spa", nullptr);
    BuildSpa(spa);
    const std::string good = WriteV2(spa);
    std::string renamed = good;
    // Bytes 0 to 3 hold the length of the root's name and bytes 4 to 15 its 12 letters. The new
    // name is just as long, so the rest of the tree still reads correctly.
    renamed.replace(4, 12, "VexloTrackV3");
    // One byte missing at the very end refuses the whole file; the chunks before it must not reach
    // the track either.
    std::string truncated = good.substr(0, good.size() - 1);
    std::string longCount = good;
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(longCount.data() + 16, &huge, 4);   // the root's value count
    for (const std::string& bytes : {std::string(), renamed, truncated, longCount, std::string("\x0c\0\0\0", 4)}) {
        CTrack track(L"Unchanged", nullptr);
        EXPECT_FALSE(ReadV2(track, bytes)) << bytes.size();
        EXPECT_STREQ(L"Unchanged", track.GetName());
        EXPECT_TRUE(track.GetSectionCategories().empty());
    }
}

TEST(TrkV2File, ExportReplacesTheFileAndImportReadsIt)
{
    TempFolder folder;
    CTrack spa(L"Spa-Francorchamps \u00e9", nullptr);
    BuildSpa(spa);
    CTrackTrkV2Exporter exporter;
    exporter.SetTrack(&spa);
    // The path already holds other content, so matching the golden bytes shows that nothing of it
    // remains.
    const std::wstring path = folder.WriteFile(L"Spa.vt2", "old");
    ASSERT_TRUE(exporter.Export(path.c_str()));
    EXPECT_EQ(Golden(L"spa.vt2"), ReadFileBytes(path));
    // Export does not create a missing folder: it fails and leaves a message.
    EXPECT_FALSE(exporter.Export(folder.File(L"missing\\Spa.vt2").c_str()));
    EXPECT_FALSE(exporter.GetLastError().empty());

    CTrack read(L"Spa", nullptr);
    CTrackTrkV2Importer importer;
    importer.SetTrack(&read);
    ASSERT_TRUE(importer.Import(path.c_str()));
    EXPECT_EQ(2u, read.GetSectionCategories().size());
    EXPECT_FALSE(importer.Import(folder.WriteFile(L"empty.vt2", "").c_str()));
    EXPECT_FALSE(importer.Import(folder.File(L"absent.vt2").c_str()));
}
