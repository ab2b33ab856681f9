// The analysis session: its file, its folder, names, switches, profiles by
// kind and the services it keeps for the whole process.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnalysisTestSupport.h"
#include "LogFileTestSupport.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "core/chunks/ChunkFile.h"

namespace {

// Writes the text to chunk.xml, opens it and gives the session the first element under the
// reader's root, which in these tests is Analysis. False covers both a file that cannot be opened
// and a chunk that Load refuses, so a test that expects a refusal needs text that opens as a chunk
// file.
bool LoadChunk(CDelvarSession* session, const TempFolder& folder, const std::string& xml)
{
    IChunkReader* root = nullptr;
    if (!OpenChunkFile(folder.WriteFile(L"chunk.xml", xml), root)) return false;
    const bool loaded = session->Load(root->GetFirstChild());
    // The result is kept in a local first, so the reader is released whether the load succeeded or
    // not.
    root->Release();
    return loaded;
}

} // namespace

TEST(Session, NewWorkbookAndSaveWriteTheAnalysisAndWorkbookFiles)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    // These setters are static: the values belong to the process and not to this session, yet
    // SaveFile writes them into the analysis file. They also stay set for tests that run later in
    // the same process.
    CDelvarSession::SetDataExportPath(L"C:\\Exports");
    CDelvarSession::SetDataExportSelection(2);
    CDelvarSession::SetDataExportRate(50);
    // 0x12 comes back as Flags="18" below, because the file holds the number in decimal.
    CDelvarSession::SetDataExportFlags(0x12);
    session->NewWorkbook();
    ASSERT_TRUE(session->SaveFile()) << static_cast<const std::wstring&>(session->GetLastError());
    const std::wstring analysis = fixture.ProjectFolder() + L"\\Analysis";
    // The whole file is compared byte for byte, so attribute order, indentation and line ends are
    // part of the check. XRef is relative to the analysis folder, which is why the workbook is
    // read below from Workbooks under that folder.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Analysis Version=\"100\" Name=\"Analysis\" ShowOverlays=\"1\" ExcludeUntrusted=\"1\" IncludeOverlays=\"0\">\n"
              "  <LatGTrackGen/>\n"   // the circuit's lateral-G settings, at their defaults
              "  <DataExport Path=\"C:\\Exports\" Selection=\"2\" Rate=\"50\" Flags=\"18\"/>\n"
              "  <Workbooks Active=\"Workbook (1)\">\n"
              "    <Workbook Name=\"Workbook (1)\" XRef=\"Workbooks\\Workbook (1).vxlwkb\"/>\n"
              "  </Workbooks>\n"
              "</Analysis>\n",
              ReadBytes(analysis + L"\\Analysis.vxlanl"));
    // NewWorkbook also made and activated a first worksheet. At its defaults the worksheet is
    // written with its name alone, and the workbook file has its own version number, 101 against
    // the analysis file's 100.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Workbook Version=\"101\" Profile=\"Circuit\">\n"
              "  <Worksheets ActiveChild=\"Worksheet (1)\">\n"
              "    <Worksheet Name=\"Worksheet (1)\"/>\n"
              "  </Worksheets>\n"
              "</Workbook>\n",
              ReadBytes(analysis + L"\\Workbooks\\Workbook (1).vxlwkb"));
}

// A chunk loads with version 100 or with none, and is refused with version 101, without a name, or
// with a name that is a path. Where the chunk says nothing about ExcludeUntrusted, the kind
// decides: on for Circuit and Rally, off for Drag and Engine.
TEST(Session, ReadsOrRefusesAnalysisChunks)
{
    TempFolder folder;
    const struct {
        const wchar_t* kind;
        const char* xml;
        bool loads;
        // The value expected after the attempt, loaded or not. The refused rows are all Circuit,
        // so they expect that kind's default, true.
        bool excludeUntrusted;
    } cases[] = {
        {L"Circuit", "<Analysis Version=\"100\" Name=\"Analysis\"/>", true, true},
        {L"Rally", "<Analysis Name=\"Analysis\"/>", true, true},
        {L"Drag", "<Analysis Name=\"Analysis\"/>", true, false},
        {L"Engine", "<Analysis Name=\"Analysis\"/>", true, false},
        {L"Circuit", "<Analysis Name=\"Analysis\" ExcludeUntrusted=\"0\"/>", true, false},
        {L"Circuit", "<Analysis Version=\"101\" Name=\"Analysis\"/>", false, true},
        {L"Circuit", "<Analysis Version=\"100\"/>", false, true},
        {L"Circuit", "<Analysis Name=\"..\\..\\Elsewhere\"/>", false, true},
    };
    for (const auto& c : cases) {
        // A new session for each row, so a value read by one case cannot pass for the default of
        // the next.
        SessionFixture fixture(folder, c.kind);
        EXPECT_EQ(c.loads, LoadChunk(fixture.session.Get(), folder, c.xml)) << c.xml;
        EXPECT_EQ(c.excludeUntrusted, fixture.session->GetExcludeUntrusted()) << c.xml;
        EXPECT_FALSE(fixture.session->GetIncludeOverlays());
        // The name is also the session's folder name, as the rename test shows, so a refused path
        // such as "..\..\Elsewhere" must leave it as it was.
        EXPECT_EQ(std::wstring(L"Analysis"), fixture.session->GetName());
    }
}

// An analysis has one workbook list: a file that repeats it is read once,
// however often it does, and says so.
TEST(Session, AWorkbookListIsReadOnce)
{
    TempFolder folder;
    platform::ComPtr<TestLogMgr> log = platform::MakeComObject<TestLogMgr>();
    // The log goes in before the load, so that the message about the repeated lists is caught.
    GetAppContext()->SetLogMgr(log.Get());
    SessionFixture fixture(folder, L"Circuit");
    WriteFileAt(fixture.ProjectFolder() + L"\\Analysis\\Workbooks\\Laps.vxlwkb",
                "<Workbook Version=\"101\"><Worksheets><Worksheet Name=\"S\"/></Worksheets></Workbook>");
    // The first list names an active workbook but has no Workbook entry. The one workbook counted
    // below therefore comes from the Laps.vxlwkb file in the Workbooks folder.
    std::string xml = "<Analysis Version=\"100\" Name=\"Analysis\"><Workbooks Active=\"Laps\"/>";
    // One list above and 2999 here make the 3000 that the message reports.
    for (int i = 0; i < 2999; ++i) xml += "<Workbooks/>";
    xml += "</Analysis>";
    EXPECT_TRUE(LoadChunk(fixture.session.Get(), folder, xml));
    EXPECT_EQ(1, fixture.session->GetWorkbooks()->GetCount());
    EXPECT_EQ(L"Laps", fixture.session->GetWorkbooks()->GetActive()->GetName());
    const std::wstring said = L"The analysis 'Analysis' lists its workbooks 3000 times; only the first list was read.";
    // Exactly one message is wanted: a warning for each extra list would give 2999 of them.
    EXPECT_EQ(1, std::count_if(log->messages.begin(), log->messages.end(),
                               [&said](const auto& message) { return message.text == said; }));
    // The application context outlives this test, so the test's log is taken out again. The checks
    // above are EXPECTs, so a failed one does not skip this line.
    GetAppContext()->SetLogMgr(nullptr);
}

// Kind names are matched by case: "circuit" is as unknown as "Karting", and both get the Engine
// profile marked as a fallback. The session has a profile either way, never null.
TEST(Session, AnUnknownKindGetsAWorkingProfile)
{
    TempFolder folder;
    const struct {
        const wchar_t* kind;
        const wchar_t* profile;
        bool fallback;
    } cases[] = {{L"Circuit", L"Circuit", false}, {L"circuit", L"Engine", true}, {L"Karting", L"Engine", true},
                 {L"Drag", L"Drag", false}};
    for (const auto& c : cases) {
        SessionFixture fixture(folder, c.kind);
        CDelvarProfile* profile = fixture.session->GetProfile();
        ASSERT_NE(nullptr, profile);
        EXPECT_EQ(c.profile, profile->GetKindName()) << c.kind;
        EXPECT_EQ(c.fallback, profile->IsFallback()) << c.kind;
    }
}

TEST(Session, GetFolderAsksForRoomForTheTerminator)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    const std::wstring ref = L"Analysis\\Analysis.vxlanl";
    wchar_t buffer[64] = {};
    // The size goes in as the room in the buffer and comes back as the room needed. The reference
    // has 24 characters, so 24 is refused for want of the terminator and size becomes 25, with
    // which the second call succeeds.
    int size = static_cast<int>(ref.size());
    EXPECT_FALSE(fixture.session->GetFolder(buffer, &size));
    EXPECT_EQ(static_cast<int>(ref.size()) + 1, size);
    EXPECT_TRUE(fixture.session->GetFolder(buffer, &size));
    EXPECT_EQ(ref, buffer);
}

TEST(Session, RenameMovesTheFolderOrKeepsTheName)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    session->NewWorkbook();
    // Saving puts the folder and its files on disk, so the renames below have something to move.
    ASSERT_TRUE(session->SaveFile());
    // A file where the new folder would go: the move fails.
    WriteFileAt(fixture.ProjectFolder() + L"\\Blocked", "x");
    tstring error;
    EXPECT_FALSE(session->Rename(L"Blocked", &error));
    EXPECT_EQ(std::wstring(L"Analysis"), session->GetName());
    EXPECT_FALSE(error.empty());
    // The name becomes one folder, so a backslash in it is refused. The error argument may be left
    // out.
    EXPECT_FALSE(session->Rename(L"a\\b"));
    // The two refusals must leave the session fit for a rename that works. Only the folder takes
    // the new name: the file in it is still Analysis.vxlanl.
    ASSERT_TRUE(session->Rename(L"Data"));
    EXPECT_EQ(std::wstring(L"Data"), session->GetName());
    EXPECT_TRUE(Exists(fixture.ProjectFolder() + L"\\Data\\Analysis.vxlanl"));
    EXPECT_TRUE(Exists(fixture.ProjectFolder() + L"\\Data\\Workbooks\\Workbook (1).vxlwkb"));
}

TEST(Session, AFailedSaveIsReported)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    fixture.session->NewWorkbook();
    // The session folder cannot be made: a file has its name.
    WriteFileAt(fixture.ProjectFolder() + L"\\Analysis", "x");
    // A failed save must do both: return false and leave a text that can be shown to the user.
    EXPECT_FALSE(fixture.session->SaveFile());
    EXPECT_FALSE(fixture.session->GetLastError().empty());
}

TEST(Session, ShiftAloneSetsTheMoveModeOfTheActiveWorksheet)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    fixture.session->NewWorkbook();
    CWorkbookSheet* sheet = fixture.session->GetActiveWorksheet();
    ASSERT_NE(nullptr, sheet);
    BYTE saved[256] = {};
    // The test overwrites the thread's keyboard state, so the real one is kept here and put back
    // at the end.
    GetKeyboardState(saved);
    const struct {
        std::vector<int> keys;
        bool moveMode;
    } cases[] = {{{VK_SHIFT}, true}, {{VK_SHIFT, VK_LSHIFT}, true}, {{VK_SHIFT, 'A'}, false}, {{}, false}};
    for (const auto& c : cases) {
        BYTE keys[256] = {};
        // The high bit, 0x80, marks a key as down in the keyboard state.
        for (int key : c.keys) keys[key] = 0x80;
        SetKeyboardState(keys);
        // The sheet starts in the opposite state, so a row passes only if TranslateAccelerator
        // sets the mode itself. With Shift and A the sheet starts with it on and must lose it.
        sheet->SetHasFocus(!c.moveMode);
        // The message is the same in each row, even the one with no key down, so it is the
        // keyboard state that decides.
        MSG message{nullptr, WM_KEYDOWN, VK_SHIFT, 0};
        // Setting the mode does not use up the key: the message still goes on to its window.
        EXPECT_FALSE(fixture.session->TranslateAccelerator(&message));
        EXPECT_EQ(c.moveMode, sheet->HasFocus()) << c.keys.size();
    }
    SetKeyboardState(saved);
}

// Values out of range are replaced, not clamped to the nearest limit: selection 3 and -1 both
// become 1, and rate 1001 and -1 both become 0, while 1000 is kept. Flags are masked instead: 0xFF
// keeps only 0x33, and 0x21 passes whole.
TEST(Session, DataExportSettingsAreBounded)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    const struct {
        int selection, rate, flags;
        int selectionAfter, rateAfter, flagsAfter;
    } cases[] = {{3, 1001, 0xFF, 1, 0, 0x33}, {-1, -1, 0x10, 1, 0, 0x10}, {0, 1000, 0x21, 0, 1000, 0x21}};
    for (const auto& c : cases) {
        CDelvarSession::SetDataExportSelection(c.selection);
        CDelvarSession::SetDataExportRate(c.rate);
        CDelvarSession::SetDataExportFlags(c.flags);
        EXPECT_EQ(c.selectionAfter, CDelvarSession::GetDataExportSelection());
        EXPECT_EQ(c.rateAfter, CDelvarSession::GetDataExportRate());
        EXPECT_EQ(c.flagsAfter, CDelvarSession::GetDataExportFlags());
    }
    // The element leaves out Selection and Flags. The last row above left them at 0 and 0x21, so
    // the 1 and 1 expected below show that a load sets missing values to their defaults and does
    // not keep the old ones.
    ASSERT_TRUE(LoadChunk(fixture.session.Get(), folder,
                          "<Analysis Name=\"Analysis\"><DataExport Path=\"D:\\Out\" Rate=\"25\"/></Analysis>"));
    EXPECT_EQ(L"D:\\Out", CDelvarSession::GetDataExportPath());
    EXPECT_EQ(1, CDelvarSession::GetDataExportSelection());
    EXPECT_EQ(25, CDelvarSession::GetDataExportRate());
    EXPECT_EQ(1, CDelvarSession::GetDataExportFlags());
}

TEST(Session, SchemeNamesNotifyOnlyWhenTheyChange)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    struct Counter : IObserver {
        // The subscription below covers 0x101, but only notifications with the 0x100 bit are
        // counted.
        void OnNotify(ISubject*, DWORD events) override { count += (events & 0x100) ? 1 : 0; }
        int count = 0;
    } counter;
    CDelvarSession* session = fixture.session.Get();
    static_cast<CSubject*>(session)->Subscribe(&counter, 0x101);
    // The change event is delivered from the message loop.
    const struct {
        bool user;
        int countAfter;
    } steps[] = {{true, 1}, {true, 1}, {false, 2}, {false, 2}};   // dropping the user flag is a change
    // The name is Night in all four steps. Step one sets it, step three only drops the user flag,
    // and both notify; steps two and four repeat the state before them and must not.
    for (const auto& step : steps) {
        if (step.user)
            session->SetUserColorSchemeName(L"Night");
        else
            session->SetColorSchemeName(L"Night");
        PumpMessages();
        EXPECT_EQ(step.countAfter, counter.count);
        EXPECT_EQ(step.user, session->IsUserColorScheme());
    }
    // The counter is destroyed before the fixture's session, so it has to be unsubscribed while it
    // still exists.
    static_cast<CSubject*>(session)->Unsubscribe(&counter, 0);
}

TEST(Session, TheChannelProfileHoldsTheSessionMaths)
{
    TempFolder folder;
    SessionFixture fixture(folder, L"Circuit");
    const std::wstring maths = fixture.ProjectFolder() + L"\\Analysis\\Maths";
    // Both files are in place before the profile is first asked for. Only the XML file counts as
    // maths; the text file must be passed over.
    WriteFileAt(maths + L"\\Brakes.xml", "<Maths/>");
    WriteFileAt(maths + L"\\Notes.txt", "not maths");
    CSessionChannelProfile* profile = fixture.session->GetChannelProfile(true);
    ASSERT_NE(nullptr, profile);
    // The three items are the temporary maths, Brakes from the folder and the internal maths. This
    // is an ASSERT because item 1 is read below.
    ASSERT_EQ(3u, profile->GetItems().size());
    EXPECT_EQ(L"Temporary", fixture.session->GetTemporaryMaths()->GetName());
    EXPECT_EQ(0xB0u, fixture.session->GetTemporaryMaths()->GetFlags());
    EXPECT_EQ(L"Brakes", profile->GetItems()[1]->GetDataBlock()->GetName());
    EXPECT_EQ(L"Internal", fixture.session->GetInternalMaths()->GetName());
    EXPECT_EQ(0xC4u, fixture.session->GetInternalMaths()->GetFlags());
    EXPECT_EQ(3u, profile->GetAttachedMaths().size());
    // The test itself writes only under Maths, so the Channels folder must come from the session's
    // side.
    EXPECT_TRUE(Exists(fixture.ProjectFolder() + L"\\Analysis\\Channels"));
}
