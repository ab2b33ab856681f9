// The open-log-file dialog's model: log-file entries read from a folder built
// by the test (details from the log and its side file), their date and time,
// the detail filters, the column table, the state file "FileOpen.xml" and
// renaming a log together with its side file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "LogFolderBuilder.h"
#include "ShownMoments.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/DataTypeRegistry.h"
#include "dataselect/openfile/DSFilter.h"
#include "dataselect/openfile/DataFileOpenState.h"
#include "dataselect/openfile/LogFileColumn.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "dataselect/openfile/LogFileRename.h"

namespace {

// Puts a registry into the application context for the length of a test. The context is given a
// pointer to the member, so the destructor sets it back to null before the member goes away. It
// does not bring back a registry that was set earlier, so scopes must not be nested.
class RegistryScope {
public:
    RegistryScope() { GetAppContext()->SetDataTypeRegistry(&m_registry); }
    ~RegistryScope() { GetAppContext()->SetDataTypeRegistry(nullptr); }

private:
    CDataTypeRegistry m_registry;
};

// True for folders as well as files. The name is matched the way the file system does it, normally
// ignoring case, so this cannot tell "run.ld" from "Run.ld"; NamesOnDisk is there for that.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so comparing with a known text also proves that the file is there and can be opened.
std::string ReadAll(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes over the raw pointers that a folder scan returns and deletes the entries when the test
// ends, also when an ASSERT leaves it early. Sorting by path makes the index of an entry
// independent of the order in which the scan found the files.
struct OwnedEntries {
    std::vector<std::unique_ptr<CLogFileEntry>> entries;
    explicit OwnedEntries(std::vector<CLogFileEntry*> scanned)
    {
        for (CLogFileEntry* entry : scanned) entries.emplace_back(entry);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a->GetPath().GetString() < b->GetPath().GetString(); });
    }
};

} // namespace

TEST(LogFileEntryTest, AFolderScanReadsEachLogsDetailsWithItsSideFileAndLeavesOutWhatIsNotALog)
{
    // Declared first so that it is destroyed last: the registry stays in place while the side
    // files are written, the folder is scanned and the entries are deleted.
    RegistryScope registry;
    TempFolder folder;
    // The last three numbers are laps, fastest lap and fastest time in milliseconds. The 59
    // seconds of the first log play no part in the date and time checked further down: 14:05 is
    // 845 / 1440 of a day, and 59 seconds more would add about 0.0007, far beyond the tolerance of
    // 1e-6.
    const TestLogDetails logs[] = {
        {L"a.ld", "Testing", "Spa", "Ann", "V1", "23/07/2006", "14:05:59", 12, 7, 83450},
        {L"b.ld", "Race", "Monza", "Ben", "V2", "24/07/2006", "09:10:00", 0, 0, 0},
        {L"c.ld", "Race", "Spa", "Cid", "V1", "25/07/2006", "16:00:00", 3, 2, 90000},
    };
    for (const TestLogDetails& log : logs) ASSERT_FALSE(WriteTestLog(folder.Path(), log).empty());
    // The log itself still says "Ben", so reading "Ben Side" later shows that the side file wins
    // over the log.
    ASSERT_TRUE(WriteSideFileDetail(folder.File(L"b.ld"), L"Driver", L"Ben Side"));
    // A side file is found whatever the case of its name.
    ASSERT_TRUE(WriteSideFileDetail(folder.File(L"c.ld"), L"Driver", L"Cid Side"));
    // Only the case of the name changes here; the log beside it stays "c.ld".
    ASSERT_TRUE(MoveFileW(folder.File(L"c.ldx").c_str(), folder.File(L"C.LDX").c_str()));
    // Four things the scan has to leave out: two files with the right extension but no log inside,
    // a complete log with the wrong extension, and a folder named like a log.
    folder.WriteFile(L"junk.ld", "not a log");
    folder.WriteFile(L"empty.ld", "");
    folder.WriteFile(L"notes.txt", TestLogBytes(logs[0]));
    CreateDirectoryW(folder.File(L"folder.ld").c_str(), nullptr);

    OwnedEntries scanned(ScanLogFolder(tstring(folder.Path().c_str()), CLogFileEntry::kListingOpenFlags));
    // An ASSERT, because the loop below indexes three entries and would run past the end if fewer
    // were found.
    ASSERT_EQ(scanned.entries.size(), 3u);
    struct Expected {
        const wchar_t* file;
        const wchar_t* event;
        const wchar_t* venue;
        const wchar_t* driver;
        const wchar_t* vehicle;
        const wchar_t* totalLaps;
        const wchar_t* fastestLapNo;
    };
    // In the same order as the sorted entries. The log without a lap summary is expected to show
    // empty texts for both lap details, not "0".
    const Expected expected[] = {
        {L"a.ld", L"Testing", L"Spa", L"Ann", L"V1", L"12", L"7"},
        {L"b.ld", L"Race", L"Monza", L"Ben Side", L"V2", L"", L""},
        {L"c.ld", L"Race", L"Spa", L"Cid Side", L"V1", L"3", L"2"},
    };
    // The numbers given to GetText are column ids, the same ones that the column table test lists:
    // 10 is the fastest lap number, 11 the total laps and 17 the serial number.
    for (size_t i = 0; i < 3; ++i) {
        CLogFileEntry* entry = scanned.entries[i].get();
        SCOPED_TRACE(ToUtf8(expected[i].file));
        EXPECT_EQ(entry->GetPath().GetString(), tstring(folder.File(expected[i].file).c_str()));
        EXPECT_EQ(entry->GetText(0), tstring(expected[i].event));
        EXPECT_EQ(entry->GetText(1), tstring(expected[i].venue));
        EXPECT_EQ(entry->GetText(2), tstring(expected[i].driver));
        EXPECT_EQ(entry->GetText(3), tstring(expected[i].vehicle));
        EXPECT_EQ(entry->GetText(11), tstring(expected[i].totalLaps));
        EXPECT_EQ(entry->GetText(10), tstring(expected[i].fastestLapNo));
        EXPECT_EQ(entry->GetText(14), tstring(expected[i].file));
        EXPECT_EQ(entry->GetText(17), tstring(L"12345"));   // the builder's serial number
    }
    // The day and time of day the logger wrote: 23 July 2006 is day 38921.
    EXPECT_NEAR(scanned.entries[0]->GetDateTime(), 38921 + (14 * 60 + 5) / 1440.0, 1e-6);
    tstring text;
    // Ids run from 0 to 19, so 20 and -1 are the nearest values outside the range on either side.
    // This form of GetText reports them by returning false.
    EXPECT_FALSE(scanned.entries[0]->GetText(20, text));
    EXPECT_FALSE(scanned.entries[0]->GetText(-1, text));
}

TEST(LogFileEntryTest, DateAndTimeValues)
{
    struct Case {
        std::wstring date, time;
        double expected;
    };
    // The value is a day number plus the fraction of the day: 10:30 is 630 / 1440 = 0.4375, and
    // 18:00 on day 36525 gives 36525.75. A missing or unreadable part adds 0 and does not spoil
    // the other part.
    const Case cases[] = {
        {L"", L"", 0.0},
        {L"", ShownTime(10, 30), 0.4375},                       // no date: the time of day alone
        {ShownDate(2006, 7, 23), L"", 38921.0},
        {ShownDate(1999, 12, 31), ShownTime(18, 0), 36525.75},
        {L"not a date", ShownTime(6, 0), 0.25},                 // a text that is no date counts as 0
    };
    for (const Case& c : cases) {
        CLogFileEntry entry(tpath(tstring(L"C:\\x.ld")));
        entry.SetText(CLogFileColumn::kDate, tstring(c.date.c_str()));
        entry.SetText(CLogFileColumn::kTime, tstring(c.time.c_str()));
        EXPECT_NEAR(entry.GetDateTime(), c.expected, 1e-6) << ToUtf8(c.date) << " " << ToUtf8(c.time);
        // A copied entry has to give the same value, whether it is held in the entry or worked out
        // again from the texts.
        CLogFileEntry copy(entry);
        EXPECT_NEAR(copy.GetDateTime(), c.expected, 1e-6);
    }
}

TEST(DSFilterTest, ComparisonKindsCaseAndDetailFilters)
{
    struct Case {
        int kind;
        const wchar_t* reference;
        const wchar_t* candidate;
        bool plain;
        bool ignoringCase;
    };
    // The candidate stands on the left of the comparison: kind 3 with reference "b" and candidate
    // "a" asks whether "a" comes before "b". Kind 0 accepts a differing text, 1 is equal, 2
    // unequal, 3 less, 4 greater, 5 less or equal and 6 greater or equal. Kind 7 rejects even
    // equal texts. The two results are for the exact filter and for the one that ignores case.
    const Case cases[] = {
        {0, L"a", L"b", true, true},
        {1, L"Spa", L"Spa", true, true},
        {1, L"spa", L"SPA", false, true},
        {1, L"spa", L"SPA ", false, false},
        {1, L"\u00e9t\u00e9", L"\u00c9T\u00c9", false, false},   // accented letters keep their case
        {2, L"a", L"A", true, false},
        {3, L"b", L"a", true, true},
        {3, L"a", L"a", false, false},
        {4, L"a", L"b", true, true},
        {5, L"a", L"a", true, true},
        {5, L"a", L"b", false, false},
        {6, L"a", L"a", true, true},
        {6, L"b", L"a", false, false},
        {7, L"a", L"a", false, false},
    };
    // Each pair goes through both filters, so a row such as kind 2 with "a" and "A" shows them
    // disagreeing: the texts differ exactly but are equal once case is ignored.
    for (const Case& c : cases) {
        CDSFilter<tstring> plain(tstring(c.reference), tstring(), c.kind);
        plain.SetCandidate(tstring(c.candidate));
        CTStringDSFilter folded(tstring(c.reference), tstring(), c.kind);
        folded.SetCandidate(tstring(c.candidate));
        EXPECT_EQ(plain.Evaluate(), c.plain) << c.kind << " " << ToUtf8(c.reference) << " " << ToUtf8(c.candidate);
        EXPECT_EQ(folded.Evaluate(), c.ignoringCase) << c.kind << " " << ToUtf8(c.reference) << " " << ToUtf8(c.candidate);
    }

    // The venue is in capitals while the filter below asks for "spa", so a match also shows that
    // detail filters ignore case.
    CLogFileEntry spa(tpath(tstring(L"C:\\spa.ld")));
    spa.SetText(CLogFileColumn::kVenue, L"SPA");
    spa.SetText(CLogFileColumn::kDriver, L"Ann");
    CLogFileEntry blank(tpath(tstring(L"C:\\blank.ld")));
    CDSCompoundFilter all;
    // With no filters in it, the compound lets every entry through, even one without any details.
    EXPECT_TRUE(all.Matches(&spa));
    EXPECT_TRUE(all.Matches(&blank));
    // Adding null must do no harm: the results that follow are those of the venue filter alone.
    all.Add(nullptr);
    all.Add(new CUnloadDetailFilter(L"spa", CLogFileColumn::kVenue, 1));
    EXPECT_TRUE(all.Matches(&spa));
    // An entry whose venue was never set does not equal "spa", so it is filtered out.
    EXPECT_FALSE(all.Matches(&blank));
    // All the filters must agree. The venue still matches, but the driver is "Ann", so the entry
    // is now rejected.
    all.Add(new CUnloadDetailFilter(L"ben", CLogFileColumn::kDriver, 1));
    EXPECT_FALSE(all.Matches(&spa));
    // Clearing goes back to the empty state, where the blank entry matches again.
    all.Clear();
    EXPECT_TRUE(all.Matches(&blank));
}

TEST(LogFileColumnTest, DefaultColumnsAndCopies)
{
    CLogFileColumns columns;
    columns.CreateDefault();
    ASSERT_EQ(columns.size(), 20u);
    struct Row {
        int id;
        const wchar_t* name;
        int order;
        unsigned flags;
    };
    // Ids 7 and 8 have the negative orders -1 and -2 and lack the flag bit 0x08 that the other
    // rows have. Those orders matter again below, where sorting by order puts them ahead of order
    // 0.
    const Row rows[] = {
        {0, L"Event", 0, 0x0B},          {6, L"Date and Time", 6, 0x2D}, {7, L"Date", -1, 0x02},
        {8, L"Time", -2, 0x02},          {10, L"Fastest Lap No", 8, 0x1B}, {11, L"Total Laps", 9, 0x1B},
        {17, L"Serial No", 15, 0x1B},    {19, L"Logging", 17, 0x0B},
    };
    for (const Row& row : rows) {
        // Using the id as an index works only while the columns are in the order CreateDefault
        // made them; after either sort below, Find has to be used instead.
        const CLogFileColumn* column = columns[row.id];
        EXPECT_EQ(column->GetId(), row.id);
        EXPECT_EQ(column->GetName(), tstring(row.name));
        EXPECT_EQ(column->GetOrder(), row.order);
        EXPECT_EQ(column->GetFlags(), row.flags) << row.id;
        EXPECT_EQ(column->GetWidth(), 80);
    }
    // By default the list is sorted by column 6 with the value 1. The pointer is checked with an
    // ASSERT because the next lines follow it.
    ASSERT_NE(columns.FindSorted(), nullptr);
    EXPECT_EQ(columns.FindSorted()->GetId(), 6);
    EXPECT_EQ(columns.FindSorted()->GetSort(), 1);

    // Gives the column a header position, a sort direction and a hidden state, to see which of
    // them a clone takes along.
    columns[2]->SetHeaderIndex(3);
    columns[2]->SetSort(-1);
    columns[2]->SetVisible(false);
    const std::unique_ptr<CLogFileColumn> copy = columns[2]->Clone();
    // The clone starts unsorted and without a header position but stays hidden: its flags are
    // 0x03, without the bit 0x08 of visible columns.
    EXPECT_EQ(copy->GetSort(), 0);
    EXPECT_EQ(copy->GetHeaderIndex(), -1);
    EXPECT_EQ(copy->GetFlags(), 0x03u);
    // Sorts the list itself, not a view of it, so index 0 now holds another column than before.
    columns.SortByName();
    EXPECT_EQ(columns[0]->GetName(), tstring(L"Comment"));
    EXPECT_EQ(columns[19]->GetName(), tstring(L"Version"));
    columns.SortByOrder();
    // Order -2 is the lowest, so column 8 comes first; column 19 has order 17, the highest of the
    // 20, and comes last.
    EXPECT_EQ(columns[0]->GetId(), 8);
    EXPECT_EQ(columns[19]->GetId(), 19);
    // Find goes by id, not by position, and gives null for an id that no column has.
    EXPECT_EQ(columns.Find(19)->GetName(), tstring(L"Logging"));
    EXPECT_EQ(columns.Find(20), nullptr);
}

TEST(DataFileOpenStateTest, RoundTripKeepsPlacementSplittersPanesSortAndColumns)
{
    TempFolder folder;
    const tstring path = CDataFileOpenState::GetPath(tstring(folder.File(L"Session").c_str()));
    EXPECT_EQ(path, tstring(folder.File(L"Session\\FileOpen.xml").c_str()));

    CDataFileOpenState saved;
    // Only the length is filled in and the other members start as zero; the rectangle and the two
    // points are set below.
    WINDOWPLACEMENT placement{sizeof(WINDOWPLACEMENT)};
    placement.rcNormalPosition = RECT{10, 20, 930, 620};
    placement.ptMaxPosition = POINT{-1, -1};
    placement.ptMinPosition = POINT{-32000, -32000};
    saved.placement = placement;
    saved.splitterPos[0] = 220;
    saved.splitterPos[1] = 196;
    saved.splitterPos[2] = 200;
    // The three pane switches are not all alike, so a mix-up between them in the file text would
    // show.
    saved.showFolders = false;
    saved.showSelected = true;
    saved.showDetails = false;
    saved.columns.CreateDefault();
    // The file has room for one sort column only, so the default sort on column 6 is taken off
    // before column 2 gets its own.
    saved.columns.Find(6)->SetSort(0);
    saved.columns.Find(2)->SetSort(-1);
    // Name, width and visibility are changed on different columns, so the comparison at the end
    // covers each of them with a value that is not the default.
    saved.columns.Find(4)->SetVisible(false);
    saved.columns.Find(5)->SetWidth(131);
    saved.columns.Find(0)->SetName(L"Meeting");
    ASSERT_TRUE(saved.Save(path));   // the session folder is made

    // Looking at the raw text fixes the format itself, which a round trip alone could not: a wrong
    // attribute name used by both Save and Load would go unnoticed. The descending sort -1 is
    // written as SortOrder 0.
    const std::string xml = ReadAll(std::wstring(path.c_str()));
    EXPECT_NE(xml.find("<FileOpen Position=\"10,20,930,620\" MaxPosition=\"-1,-1\" MinPosition=\"-32000,-32000\" "
                       "AbsSplitterPos0=\"220\" AbsSplitterPos1=\"196\" AbsSplitterPos2=\"200\" ShowSelected=\"1\" "
                       "ShowFolders=\"0\" ShowDetails=\"0\" SortColumn=\"2\" SortOrder=\"0\">"),
              std::string::npos)
        << xml;
    // Flags are written in decimal: 45 is the 0x2D that the default table gives column 6.
    EXPECT_NE(xml.find("<Detail Index=\"6\" Order=\"6\" Name=\"Date and Time\" Width=\"80\" Flags=\"45\"/>"), std::string::npos);

    CDataFileOpenState loaded;
    tstring error;
    ASSERT_TRUE(loaded.Load(path, &error)) << ToUtf8(error);
    // An ASSERT, because the placement is dereferenced right after it.
    ASSERT_TRUE(loaded.placement.has_value());
    EXPECT_TRUE(EqualRect(&loaded.placement->rcNormalPosition, &placement.rcNormalPosition));
    EXPECT_EQ(loaded.placement->ptMinPosition.x, -32000);
    // Each fallback is a wrong answer on purpose: a value missing from the loaded state turns into
    // -1 or the opposite switch and fails the check.
    EXPECT_EQ(loaded.splitterPos[0].value_or(-1), 220);
    EXPECT_EQ(loaded.splitterPos[2].value_or(-1), 200);
    EXPECT_EQ(loaded.showFolders.value_or(true), false);
    EXPECT_EQ(loaded.showSelected.value_or(false), true);
    ASSERT_EQ(loaded.columns.size(), 20u);
    // Columns come back in the order they were saved, which is still that of their ids, so index 2
    // is the column with the descending sort and all others must be unsorted.
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(loaded.columns[i]->GetId(), saved.columns[i]->GetId());
        EXPECT_EQ(loaded.columns[i]->GetName(), saved.columns[i]->GetName());
        EXPECT_EQ(loaded.columns[i]->GetFlags(), saved.columns[i]->GetFlags());
        EXPECT_EQ(loaded.columns[i]->GetWidth(), saved.columns[i]->GetWidth());
        EXPECT_EQ(loaded.columns[i]->GetOrder(), saved.columns[i]->GetOrder());
        EXPECT_EQ(loaded.columns[i]->GetSort(), i == 2 ? -1 : 0) << i;
    }
}

TEST(DataFileOpenStateTest, MalformedOrIncompleteFilesAreReportedAndGiveNoColumns)
{
    struct Case {
        const char* name;
        const char* text;
        bool loads;
        size_t columns;
        bool placementRead;
        unsigned flagsOfFirst;
    };
    // Bad XML, another root element or a faulty Detail makes Load fail, while an empty or inverted
    // position is only ignored. One faulty Detail drops the good ones before it as well, yet keeps
    // the placement already read. In the last case the bits 0x10 and 0x20 come from the id and not
    // from the file: 59 is 0x3B and becomes 0x0B for column 1, and 13 is 0x0D and becomes 0x2D for
    // column 6.
    const Case cases[] = {
        {"not xml", "FileOpen Position=", false, 0, false, 0},
        {"cut off", "<FileOpen Position=\"1,2,3,4\"><Detail", false, 0, false, 0},
        {"other element", "<Project/>", false, 0, false, 0},
        {"no details", "<FileOpen ShowFolders=\"0\"/>", true, 0, false, 0},
        {"empty position", "<FileOpen Position=\"300,400,300,400\" MaxPosition=\"0,0\" MinPosition=\"0,0\"/>", true, 0,
         false, 0},
        {"inverted position", "<FileOpen Position=\"300,400,1,2\" MaxPosition=\"0,0\" MinPosition=\"0,0\"/>", true, 0,
         false, 0},
        {"detail without width",
         "<FileOpen Position=\"1,2,300,400\" MaxPosition=\"0,0\" MinPosition=\"0,0\" AbsSplitterPos0=\"150\" ShowFolders=\"0\">"
         "<Detail Index=\"1\" Order=\"0\" Name=\"Venue\" Width=\"80\" Flags=\"11\"/>"
         "<Detail Index=\"2\" Order=\"1\" Name=\"Driver\" Flags=\"11\"/></FileOpen>",
         false, 0, true, 0},
        {"index out of range", "<FileOpen><Detail Index=\"25\" Order=\"0\" Name=\"X\" Width=\"80\" Flags=\"11\"/></FileOpen>",
         false, 0, false, 0},
        {"type bits follow the id",
         "<FileOpen><Detail Index=\"1\" Order=\"0\" Name=\"Place\" Width=\"80\" Flags=\"59\"/>"
         "<Detail Index=\"6\" Order=\"1\" Name=\"When\" Width=\"90\" Flags=\"13\"/></FileOpen>",
         true, 2, false, 0x0B},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.WriteFile(L"FileOpen.xml", c.text);
        // A new state for each case, so that nothing read from an earlier text can make a later
        // one pass.
        CDataFileOpenState state;
        tstring error;
        EXPECT_EQ(state.Load(tstring(path.c_str()), &error), c.loads);
        // The error text is filled exactly when loading fails: empty on success, not empty
        // otherwise.
        EXPECT_EQ(error.empty(), c.loads) << ToUtf8(error);
        EXPECT_EQ(state.columns.size(), c.columns);
        EXPECT_EQ(state.placement.has_value(), c.placementRead);
        // Only the last case gives any columns, which is why the name and the second column's
        // flags can be fixed values here.
        if (c.columns) {
            EXPECT_EQ(state.columns[0]->GetFlags(), c.flagsOfFirst);
            EXPECT_EQ(state.columns[0]->GetName(), tstring(L"Place"));
            EXPECT_EQ(state.columns[1]->GetFlags(), 0x2Du);
        }
    }
    // What came before the damage still applies.
    const std::wstring path = folder.WriteFile(
        L"FileOpen.xml", "<FileOpen AbsSplitterPos0=\"150\" ShowFolders=\"0\"><Detail Index=\"2\"/></FileOpen>");
    CDataFileOpenState state;
    // The error argument may be left out. The Detail has no more than an index, so loading fails,
    // but the splitter and the pane switch stood in front of it and are kept.
    EXPECT_FALSE(state.Load(tstring(path.c_str())));
    EXPECT_EQ(state.splitterPos[0].value_or(-1), 150);
    EXPECT_EQ(state.showFolders.value_or(true), false);
    // A state file that does not exist is a failed load too, not an empty success.
    CDataFileOpenState missing;
    EXPECT_FALSE(missing.Load(tstring(folder.File(L"none.xml").c_str())));
}

TEST(LogFileRenameTest, ALogMovesWithItsSideFileOrNotAtAll)
{
    // What stands in the way of the rename. The first two values let it through; each of the
    // others must stop it.
    enum Obstacle { kNone, kNoSideFile, kTargetSideExists, kSideFileLocked, kTargetLogExists, kLogLocked, kOrphanSideAtTarget };
    struct Case {
        const char* name;
        Obstacle obstacle;
        LogRenameResult result;
    };
    const Case cases[] = {
        {"with side file", kNone, LogRenameResult::kRenamed},
        {"without side file", kNoSideFile, LogRenameResult::kRenamed},
        {"the new side file name is taken", kTargetSideExists, LogRenameResult::kFailed},
        {"the side file is in use", kSideFileLocked, LogRenameResult::kFailed},
        {"the new log name is taken", kTargetLogExists, LogRenameResult::kFailed},
        {"the log is in use", kLogLocked, LogRenameResult::kFailed},
        // A log without a side file would take the one left under the new name.
        {"another side file waits under the new name", kOrphanSideAtTarget, LogRenameResult::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so files left by one rename cannot block the next.
        TempFolder folder;
        const std::wstring oldLog = folder.WriteFile(L"old.ld", "log bytes");
        const std::wstring oldSide = folder.File(L"old.ldx");
        // In the orphan case the old log has no side file while "new.ldx" exists. When the target
        // side file is merely taken, both are there.
        const bool hasSide = c.obstacle != kNoSideFile && c.obstacle != kOrphanSideAtTarget;
        const bool targetSide = c.obstacle == kTargetSideExists || c.obstacle == kOrphanSideAtTarget;
        if (hasSide) folder.WriteFile(L"old.ldx", "side bytes");
        if (targetSide) folder.WriteFile(L"new.ldx", "someone else's");
        if (c.obstacle == kTargetLogExists) folder.WriteFile(L"new.ld", "someone else's");
        HANDLE lock = INVALID_HANDLE_VALUE;
        // Sharing mode 0 keeps the file from being opened or renamed by anyone else, this process
        // included, until the handle is closed.
        if (c.obstacle == kSideFileLocked || c.obstacle == kLogLocked)
            lock = CreateFileW(c.obstacle == kLogLocked ? oldLog.c_str() : oldSide.c_str(), GENERIC_READ, 0, nullptr,
                               OPEN_EXISTING, 0, nullptr);

        const LogRenameResult result = MoveLogFile(tstring(oldLog.c_str()), tstring(folder.File(L"new.ld").c_str()));
        // Closed before the checks, since ReadAll could not open a locked file and would return an
        // empty string.
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result));
        if (result == LogRenameResult::kRenamed) {
            EXPECT_EQ(ReadAll(folder.File(L"new.ld")), "log bytes");
            EXPECT_FALSE(Exists(oldLog));
            EXPECT_FALSE(Exists(oldSide));
            // A side file under the new name is expected only if there was one to move; the rename
            // must not make one up.
            EXPECT_EQ(Exists(folder.File(L"new.ldx")), c.obstacle != kNoSideFile);
            if (c.obstacle != kNoSideFile) {
                EXPECT_EQ(ReadAll(folder.File(L"new.ldx")), "side bytes");
            }
        } else {
            // Log and side file stay together under the old name; what was
            // there under the new name is untouched.
            EXPECT_EQ(ReadAll(oldLog), "log bytes");
            if (hasSide) EXPECT_EQ(ReadAll(oldSide), "side bytes");
            else EXPECT_FALSE(Exists(oldSide));
            // The new log name may exist only where the test put a file there. This catches a
            // rename that moved the log, then failed on the side file and did not move the log
            // back.
            EXPECT_EQ(Exists(folder.File(L"new.ld")), c.obstacle == kTargetLogExists);
            EXPECT_EQ(Exists(folder.File(L"new.ldx")), targetSide);
            if (targetSide) {
                EXPECT_EQ(ReadAll(folder.File(L"new.ldx")), "someone else's");
            }
        }
    }
    // Only the last extension is replaced, so "run.1.ld" keeps its ".1". In the second path the
    // dot belongs to the folder, so the name counts as having no extension and ".ldx" is added at
    // the end.
    EXPECT_EQ(GetLogSideFilePath(L"C:\\logs\\run.1.ld"), tstring(L"C:\\logs\\run.1.ldx"));
    EXPECT_EQ(GetLogSideFilePath(L"C:\\logs.d\\run"), tstring(L"C:\\logs.d\\run.ldx"));
}

namespace {

// The names in the folder as the file system keeps them, sorted.
std::vector<std::wstring> NamesOnDisk(const TempFolder& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(folder.File(L"*").c_str(), &found);
    // An empty list fails the comparison in the test below, which always expects at least one
    // name.
    if (search == INVALID_HANDLE_VALUE) return names;
    // The first name has already been delivered by FindFirstFileW, so it is handled before the
    // next one is fetched.
    do {
        const std::wstring name = found.cFileName;
        // The search also returns the entries for the folder itself and its parent, which are not
        // files of the test.
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A new name that differs in case only renames the files the old one names:
// the log and its side file take the new case together, or neither does.
TEST(LogFileRenameTest, ACaseOnlyRenameChangesTheCaseOfTheLogAndItsSideFile)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> before;   // "run.ld" first
        const wchar_t* newName;
        bool lockSide;
        LogRenameResult result;
        std::vector<std::wstring> after;
    };
    // Where the file system ignores case, the new name already leads to the old file, so a simple
    // check for a taken name would refuse all of these. The third case has a side file that needs
    // no change, and its presence must not count as an obstacle. In the last one the log must end
    // up in its old case because the side file cannot follow.
    const Case cases[] = {
        {"log and side file", {L"run.ld", L"run.ldx"}, L"Run.ld", false, LogRenameResult::kRenamed, {L"Run.ld", L"Run.ldx"}},
        {"log alone", {L"run.ld"}, L"RUN.LD", false, LogRenameResult::kRenamed, {L"RUN.LD"}},
        {"side file already in the new case", {L"run.ld", L"Run.ldx"}, L"Run.ld", false, LogRenameResult::kRenamed,
         {L"Run.ld", L"Run.ldx"}},
        {"the side file is in use", {L"run.ld", L"run.ldx"}, L"Run.ld", true, LogRenameResult::kFailed,
         {L"run.ld", L"run.ldx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.WriteFile(c.before[0], "log bytes");
        if (c.before.size() > 1) folder.WriteFile(c.before[1], "side bytes");
        HANDLE lock = INVALID_HANDLE_VALUE;
        // The locked case lists a side file, so there is a second name to open here.
        if (c.lockSide)
            lock = CreateFileW(folder.File(c.before[1]).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        const LogRenameResult result =
            MoveLogFile(tstring(folder.File(L"run.ld").c_str()), tstring(folder.File(c.newName).c_str()));
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result));
        // Sorted the same way as the names from disk. Plain string order puts capitals before
        // small letters, so the order in the table cannot be relied on.
        std::vector<std::wstring> expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(NamesOnDisk(folder), expected);
        // Opening a file normally ignores case, so this checks only the contents; the spelling of
        // the names was settled by the comparison above.
        EXPECT_EQ(ReadAll(folder.File(c.after[0])), "log bytes");
        if (c.after.size() > 1) {
            EXPECT_EQ(ReadAll(folder.File(c.after[1])), "side bytes");
        }
    }
}
