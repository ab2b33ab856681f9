// Workbook and worksheet lists: names, the active member, events, the
// workbook files and their order when loaded.
#include <gtest/gtest.h>

#include <vector>

#include "AnalysisTestSupport.h"
#include "LogFileTestSupport.h"
#include "analysis/workbooks/DisplayWorksheet.h"
#include "analysis/session/SafeNames.h"
#include "analysis/workbooks/NamedList.h"
#include "analysis/workbooks/StoredWorksheet.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "core/chunks/ChunkFile.h"

namespace {

// Keeps the events an observed subject sends.
class EventLog : public IObserver {
public:
    // Only the event bits are kept, in order of arrival. The subject is dropped, so a log can't
    // tell two subjects apart and should watch one.
    void OnNotify(ISubject*, DWORD events) override { events_.push_back(events); }
    std::vector<DWORD> events_;
};

// Returns null when the list refuses the name. Otherwise the list owns the workbook and the
// pointer is only borrowed, so it dies with RemoveWorkbook or RemoveAll. The name is set before
// the workbook is handed over because AddWorkbook judges it at that moment.
CWorkbook* AddBook(CWorkbooks* books, const wchar_t* name)
{
    std::unique_ptr<CWorkbook> book = books->CreateWorkbook();
    book->SetName(name);
    return books->AddWorkbook(std::move(book));
}

// Every name is followed by a comma, the last one too, so "B,A," can be compared as a prefix
// without matching part of a longer name.
std::wstring Names(CWorkbooks* books)
{
    std::wstring names;
    for (int i = 0; i < books->GetCount(); ++i) names += books->GetAt(i)->GetName() + L",";
    return names;
}

// The members are built in the order they are declared: the fixture needs the folder, and the list
// comes from the fixture's session. Keep that order when adding members.
class WorkbookTest : public testing::Test {
protected:
    TempFolder folder;
    SessionFixture fixture{folder, L"Circuit"};
    CWorkbooks* books = fixture.session->GetWorkbooks();
};

} // namespace

TEST(SafeNames, FileNamesOfSessionsAndWorkbooks)
{
    // Device names are refused in any case and with any extension: "con.txt" and "AUX.a.b" fail
    // like "CON". The match is on the whole stem, so "CONSOLE" passes, and "COM0" passes where
    // "Com3" does not. "tab\there" holds a real tab character followed by "here".
    const struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"Race 1", true},         {L"Qualifying (2)", true}, {L"", false},        {L".", false},
        {L"..", false},            {L"..\\x", false},         {L"a/b", false},     {L"a:b", false},
        {L"a*b", false},           {L"a?", false},            {L"\"q\"", false},   {L"<x>", false},
        {L"a|b", false},           {L"tab\there", false},     {L"name.", false},   {L"name ", false},
        {L"CON", false},           {L"con.txt", false},       {L"Com3", false},    {L"LPT9.dat", false},
        {L"COM0", true},           {L"CONSOLE", true},        {L"NUL ", false},    {L"AUX.a.b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.safe, IsSafeFileName(c.name)) << c.name;
    // The length limit is inclusive: 200 characters pass and 201 fail.
    EXPECT_FALSE(IsSafeFileName(std::wstring(201, L'a')));
    EXPECT_TRUE(IsSafeFileName(std::wstring(200, L'a')));
}

TEST(NamedLists, UniqueNamesTakeTheFirstFreeNumber)
{
    std::vector<std::wstring> taken;
    // Captures the vector by reference, so each new value of taken below is seen by the next call.
    // The comparison is exact, case included.
    auto isFree = [&taken](const tstring& name) { return std::find(taken.begin(), taken.end(), name) == taken.end(); };
    EXPECT_EQ(L"Workbook (1)", MakeUniqueListName(L"Workbook", isFree));
    // With 1 and 3 taken the gap at 2 is filled; the result is not one past the highest number.
    taken = {L"Workbook (1)", L"Workbook (3)"};
    EXPECT_EQ(L"Workbook (2)", MakeUniqueListName(L"Workbook", isFree));
    taken = {L"Workbook"};   // the base alone is never used
    EXPECT_EQ(L"Workbook (1)", MakeUniqueListName(L"Workbook", isFree));
}

TEST_F(WorkbookTest, NamesAreUniqueIgnoringCaseAndMustBeFileNames)
{
    ASSERT_TRUE(AddBook(books, L"A"));
    EXPECT_EQ(nullptr, AddBook(books, L"A"));
    EXPECT_EQ(nullptr, AddBook(books, L"a"));        // one file on disk
    EXPECT_EQ(nullptr, AddBook(books, L"..\\up"));   // would leave the folder
    EXPECT_EQ(nullptr, AddBook(books, L"x:y"));
    EXPECT_EQ(1, books->GetCount());
    // The first workbook added became active without a call to SetActive, and the refused ones did
    // not change that.
    EXPECT_EQ(books->GetAt(0), books->GetActive());
}

TEST_F(WorkbookTest, RemovingTheActiveMemberActivatesItsNeighbour)
{
    // When the active member goes, the one after it takes over: of A, B, C with B active, removing
    // B gives C. The last has no follower, so removing C gives B. Removing a member that is not
    // active, as in the last row, leaves the active one alone.
    const struct {
        int count;
        int active;
        int removed;
        const wchar_t* activeAfter;   // empty: none
    } cases[] = {
        {1, 0, 0, L""}, {2, 0, 0, L"B"}, {3, 1, 1, L"C"}, {3, 2, 2, L"B"}, {3, 0, 2, L"A"},
    };
    const wchar_t* names[] = {L"A", L"B", L"C"};
    for (const auto& c : cases) {
        // Each case starts from an empty list; names left over from the case before would make
        // AddBook refuse the same names here.
        books->RemoveAll();
        for (int i = 0; i < c.count; ++i) AddBook(books, names[i]);
        books->SetActive(books->GetAt(c.active));
        EXPECT_TRUE(books->RemoveWorkbook(books->GetAt(c.removed)));
        CWorkbook* active = books->GetActive();
        EXPECT_EQ(std::wstring(c.activeAfter), active ? std::wstring(active->GetName()) : std::wstring())
            << c.count << " " << c.active << " " << c.removed;
    }

    // The worksheets of a workbook follow the same rule.
    CWorksheets* sheets = books->GetActive()->GetWorksheets();
    // The last case above left workbook A active, and it is that workbook's worksheet list which
    // is filled here. Reordering the table so that the {1, 0, 0} row comes last would leave no
    // active workbook to take it from.
    for (const wchar_t* name : names) {
        std::unique_ptr<CWorkbookSheet> sheet = sheets->CreateWorksheet();
        sheet->SetName(name);
        ASSERT_TRUE(sheets->AddWorksheet(std::move(sheet)));
    }
    sheets->SetActiveIndex(1);
    CWorkbookSheet* middle = sheets->GetActive();
    // RemoveWorksheet hands ownership back. The temporary pointer destroys the worksheet once the
    // comparison is done, so middle must not be used after this line.
    ASSERT_EQ(middle, sheets->RemoveWorksheet(middle).get());
    EXPECT_EQ(L"C", sheets->GetActive()->GetName());
}

TEST_F(WorkbookTest, SelectionStopsAtTheEndsAndListEventsAreSent)
{
    EventLog log;
    // The full mask asks for every event, so an unexpected one would show up in the log as well.
    books->Subscribe(&log, 0xFFFFFFFF);
    AddBook(books, L"A");
    AddBook(books, L"B");
    // A is both first and active, so this changes nothing and sends nothing; the same holds for
    // the second SelectNext at the other end. The four logged values therefore belong to adding A
    // (0x18000), adding B (0x8000), the first SelectNext (0x10000) and MoveUp (0x8000).
    books->SelectPrevious();
    EXPECT_EQ(L"A", books->GetActive()->GetName());
    books->SelectNext();
    books->SelectNext();
    EXPECT_EQ(L"B", books->GetActive()->GetName());
    books->MoveUp(books->GetActive());
    EXPECT_EQ(L"B,A,", Names(books));
    // Delivered without the bit that asks for delivery at once.
    EXPECT_EQ((std::vector<DWORD>{0x18000, 0x8000, 0x10000, 0x8000}), log.events_);
    // The log is a local and the list outlives it, so it has to be taken off before the test
    // returns.
    books->Unsubscribe(&log, 0);
}

TEST_F(WorkbookTest, WorksheetNamesMayNotBreakComponentPaths)
{
    CWorkbook* book = AddBook(books, L"A");
    CWorksheets* sheets = book->GetWorksheets();
    // The rows build on each other, since accepted worksheets stay in the list: the second "Laps"
    // is refused because of the first. "laps" is accepted beside it, so case counts here, unlike
    // in workbook names, which must differ as files on disk.
    const struct {
        const wchar_t* name;
        bool accepted;
    } cases[] = {{L"Laps", true}, {L"Laps", false}, {L"laps", true}, {L"a:b", false}, {L"", false}};
    for (const auto& c : cases) {
        std::unique_ptr<CWorkbookSheet> sheet = sheets->CreateWorksheet();
        sheet->SetName(c.name);
        const bool added = sheets->AddWorksheet(std::move(sheet)) != nullptr;
        EXPECT_EQ(c.accepted, added) << c.name;
    }
}

TEST_F(WorkbookTest, TheListChunkOrdersTheFilesAndNamesTheActiveOne)
{
    const std::wstring workbooks = fixture.ProjectFolder() + L"\\Analysis\\Workbooks";
    // All three files have the same content, so only the list chunk can account for differences in
    // order and active workbook.
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        WriteFileAt(workbooks + L"\\" + name + L".vxlwkb",
                                "<Workbook Version=\"101\" Profile=\"Circuit\"><Worksheets ActiveChild=\"S2\">"
                                "<Worksheet Name=\"S1\"/><Worksheet Name=\"S2\" Extra=\"kept\"><Controls/></Worksheet>"
                                "</Worksheets></Workbook>");
    }
    WriteFileAt(workbooks + L"\\Newer.vxlwkb", "<Workbook Version=\"102\"/>");
    WriteFileAt(workbooks + L"\\Broken.vxlwkb", "not xml");
    // In the first case the list names b and a in lower case, yet they match the files B and A; C
    // is not listed and follows them. In the second case only C is listed, so the order of A and B
    // after it is left open, and the unknown active name falls back to C.
    const struct {
        const char* list;
        const wchar_t* order;
        const wchar_t* active;
    } cases[] = {
        {"<Workbooks Active=\"A\"><Workbook Name=\"b\"/><Workbook Name=\"a\"/></Workbooks>", L"B,A,C,", L"A"},
        {"<Workbooks Active=\"Gone\"><Workbook Name=\"C\"/></Workbooks>", L"C,", L"C"},
    };
    for (const auto& c : cases) {
        books->RemoveAll();
        const std::wstring listFile = folder.WriteFile(L"list.xml", c.list);
        IChunkReader* root = nullptr;
        ASSERT_TRUE(OpenChunkFile(listFile, root));
        books->Load(root->GetFirstChild(), true);
        // The chunk tree is released only after Load has returned, because the chunk passed to
        // Load belongs to it.
        root->Release();
        const std::wstring names = Names(books);
        // Compares only as many characters as the expected order has, so "C," checks the first
        // place and nothing after it.
        EXPECT_EQ(c.order, names.substr(0, wcslen(c.order))) << c.list;
        EXPECT_EQ(3, books->GetCount());   // the newer and the broken file are skipped
        EXPECT_EQ(c.active, books->GetActive()->GetName());
    }
    // Looked up after the loop, since each RemoveAll destroys the workbooks of the case before.
    CWorkbook* a = books->FindByName(L"A");
    EXPECT_EQ(L"Circuit", a->GetProfileName());
    EXPECT_EQ(2, a->GetWorksheets()->GetCount());
    EXPECT_EQ(L"S2", a->GetActiveWorksheet()->GetName());
}

// Worksheets of one name are numbered as they are read, at a look-up per
// number; a workbook gives at most kMaxWorksheets of them, and says so.
TEST_F(WorkbookTest, ManyWorksheetsOfOneNameAreNumberedUpToTheBound)
{
    // The log manager and the worksheet factory set here outlive the test, so the end of the test
    // removes the worksheets first and then sets both back to null.
    platform::ComPtr<TestLogMgr> log = platform::MakeComObject<TestLogMgr>();
    GetAppContext()->SetLogMgr(log.Get());
    SetWorksheetFactory(GetDisplayWorksheetFactory());
    // No worksheet in the file is called "W (2)". The name comes into being through the numbering,
    // so the active worksheet must be looked up by the names given on reading, not by those in the
    // file.
    std::string xml = "<Workbook Version=\"101\"><Worksheets ActiveChild=\"W (2)\">";
    for (int i = 0; i < 3000; ++i) xml += "<Worksheet Name=\"W\"/>";
    xml += "</Worksheets></Workbook>";
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(folder.WriteFile(L"many.vxlwkb", xml), root));
    std::unique_ptr<CWorkbook> made = books->CreateWorkbook();
    // The name is set before Load because the message about the surplus worksheets quotes it.
    made->SetName(L"Many");
    EXPECT_TRUE(made->Load(root->GetFirstChild()));
    root->Release();
    CWorkbook* book = books->AddWorkbook(std::move(made));
    ASSERT_TRUE(book);
    CWorksheets* sheets = book->GetWorksheets();
    ASSERT_EQ(CWorksheets::kMaxWorksheets, sheets->GetCount());
    EXPECT_EQ(L"W", sheets->GetAt(0)->GetName());
    // From here the index equals the number: the first keeps the plain name, index 1 is "W (1)"
    // and index 999, the last of 1000, is "W (999)".
    EXPECT_EQ(L"W (1)", sheets->GetAt(1)->GetName());
    EXPECT_EQ(L"W (999)", sheets->GetAt(999)->GetName());
    EXPECT_EQ(L"W (2)", book->GetActiveWorksheet()->GetName());
    // One message covers the whole surplus, 3000 - 1000 = 2000 worksheets, rather than one for
    // each.
    ASSERT_EQ(1u, log->messages.size());
    EXPECT_EQ(L"The workbook 'Many' holds more than 1000 worksheets; the last 2000 were not read and stay in its file as "
              L"they are.",
              log->messages[0].text);
    books->RemoveAll();
    SetWorksheetFactory(nullptr);
    GetAppContext()->SetLogMgr(nullptr);
}

TEST_F(WorkbookTest, StoredWorksheetsAreWrittenBackUnchangedUnderTheirName)
{
    const std::wstring file = folder.WriteFile(
        L"in.vxlwkb", "<Workbook Version=\"101\" Profile=\"Rally\"><Worksheets ActiveChild=\"Map\">"
                      "<Worksheet Name=\"Map\" GridSize=\"8\"><Controls><Control Id=\"Vexlo.Dial\" Name=\"Dial [1]\"/>"
                      "</Controls></Worksheet></Worksheets></Workbook>");
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(file, root));
    std::unique_ptr<CWorkbook> made = books->CreateWorkbook();
    made->SetName(L"Stage");
    ASSERT_TRUE(made->Load(root->GetFirstChild()));
    root->Release();
    CWorkbook* book = books->AddWorkbook(std::move(made));
    ASSERT_TRUE(book);
    // The new name must appear in two places of the output, the worksheet's Name and the
    // ActiveChild that refers to it; otherwise the saved file would point to a worksheet it does
    // not hold.
    book->GetActiveWorksheet()->SetName(L"Stage map");
    ASSERT_TRUE(book->SaveToFile(folder.File(L"out.vxlwkb")));
    // The one-line input comes back indented, with GridSize and the control intact. The workbook's
    // own name, "Stage", is not in the text.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Workbook Version=\"101\" Profile=\"Rally\">\n"
              "  <Worksheets ActiveChild=\"Stage map\">\n"
              "    <Worksheet Name=\"Stage map\" GridSize=\"8\">\n"
              "      <Controls>\n"
              "        <Control Id=\"Vexlo.Dial\" Name=\"Dial [1]\"/>\n"
              "      </Controls>\n"
              "    </Worksheet>\n"
              "  </Worksheets>\n"
              "</Workbook>\n",
              ReadBytes(folder.File(L"out.vxlwkb")));
}

TEST_F(WorkbookTest, ARenameWhoseFileCannotMoveKeepsTheOldName)
{
    CWorkbook* book = AddBook(books, L"A");
    const std::wstring workbooks = fixture.ProjectFolder() + L"\\Analysis\\Workbooks";
    ASSERT_TRUE(book->SaveToFile(workbooks + L"\\A.vxlwkb"));
    // B exists on disk but not in the list, so the rename gets past the check for names in use and
    // fails at moving the file.
    WriteFileAt(workbooks + L"\\B.vxlwkb", "someone else's file");
    tstring error;
    EXPECT_FALSE(book->Rename(L"B", &error));
    EXPECT_EQ(L"A", book->GetName());
    EXPECT_NE(std::wstring::npos, error.find(L"keeps its name")) << static_cast<std::wstring&>(error);
    // The file in the way must keep its bytes: a rename never replaces it.
    EXPECT_EQ("someone else's file", ReadBytes(workbooks + L"\\B.vxlwkb"));

    EXPECT_FALSE(book->Rename(L"A"));        // its own name is taken
    EXPECT_FALSE(book->Rename(L"x\\..\\y"));
    // C is free both in the list and on disk, so the name and the file change together.
    ASSERT_TRUE(book->Rename(L"C"));
    EXPECT_EQ(L"C", book->GetName());
    EXPECT_TRUE(Exists(workbooks + L"\\C.vxlwkb"));
    EXPECT_FALSE(Exists(workbooks + L"\\A.vxlwkb"));
}
