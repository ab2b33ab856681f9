// Workbook files that are damaged: what their reading leaves out is said
// once for the file, a worksheet that cannot be loaded stays in the file
// when it is saved again, a component whose name its worksheet already holds
// is not made at all, and names too long to number are cut first and
// numbered at the cost of their count.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "LogFileTestSupport.h"
#include "Mutations.h"
#include "analysis/workbooks/DisplayWorksheet.h"
#include "analysis/workbooks/NamedList.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "core/chunks/ChunkFile.h"
#include "display/controls/ControlFactory.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/Worksheet.h"

namespace {

constexpr char kCountedType[] = "Vexlo.Counted";
// The most characters a worksheet name read from a file keeps.
constexpr size_t kNameBound = 200;

class CCountedComponent : public CCustomControl {
public:
    const char* GetTypeName() override { return kCountedType; }
    tstring GetTypeDisplayName() override { return L"Counted"; }
    tstring GetDefaultNameFormat() override { return L"Counted [%i]"; }
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }
};

std::vector<std::wstring> SheetNames(CWorkbook* book)
{
    std::vector<std::wstring> names;
    CWorksheets* sheets = book->GetWorksheets();
    for (int i = 0; i < sheets->GetCount(); ++i) names.push_back(sheets->GetAt(i)->GetName());
    return names;
}

// Workbook files read as a project reads them, into display worksheets whose
// components of the counted kind are counted as they are made.
class DamagedWorkbook : public testing::Test {
protected:
    void SetUp() override
    {
        GetAppContext()->SetLogMgr(log.Get());
        SetWorksheetFactory(GetDisplayWorksheetFactory());
        RegisterControlType(ControlFactoryGroup::Worksheet, kCountedType, [this](IControlContainer*) -> IControl* {
            ++made;
            auto* component = new CCountedComponent;
            component->AddRef();
            return component;
        });
    }
    void TearDown() override
    {
        UnregisterControlType(ControlFactoryGroup::Worksheet, kCountedType);
        SetWorksheetFactory(nullptr);
        GetAppContext()->SetLogMgr(nullptr);
    }
    // The workbook "Damaged" of the file; what its reading logged is in
    // Messages.
    std::unique_ptr<CWorkbook> Read(const std::string& bytes)
    {
        log->messages.clear();
        made = 0;
        std::unique_ptr<CWorkbook> book;
        IChunkReader* root = nullptr;
        if (!OpenChunkFile(folder.WriteFile(L"Damaged.vxlwkb", bytes), root) || !root) return book;
        if (IChunkReader* chunk = root->GetFirstChild()) {
            book = fixture.session->GetWorkbooks()->CreateWorkbook();
            book->SetName(L"Damaged");
            if (!book->Load(chunk)) book.reset();
        }
        root->Release();
        return book;
    }
    std::vector<std::wstring> Messages() const
    {
        std::vector<std::wstring> texts;
        for (const LoggedMessage& message : log->messages) texts.push_back(message.text);
        return texts;
    }

    TempFolder folder;
    SessionFixture fixture{folder, L"Circuit"};
    platform::ComPtr<TestLogMgr> log = platform::MakeComObject<TestLogMgr>();
    int made = 0;
};

std::string Workbook(const std::string& lists)
{
    return "<?xml version=\"1.0\"?>\n<Workbook Version=\"101\" Profile=\"Circuit\">" + lists + "</Workbook>\n";
}

} // namespace

// Formatting cuts a text at 1,023 characters: a base that long would give
// one candidate for every number.
TEST(NamedLists, ABaseTooLongToFormatStillTakesTheFirstFreeNumber)
{
    const std::wstring base(1100, L'W');
    const std::wstring first = base + L" (1)";
    auto isFree = [&first](const tstring& name) { return name != first; };
    EXPECT_EQ(base + L" (2)", MakeUniqueListName(base, isFree));
}

// A worksheet without a name, or with one no worksheet may have, is not
// loaded; in the stored form a second worksheet of a name is not either.
// One line names them all, and the file saved again still holds them.
TEST_F(DamagedWorkbook, WorksheetsThatCannotBeLoadedAreNamedOnceAndStayInTheFile)
{
    const struct {
        bool display;   // else stored worksheets
        std::string lists;
        std::vector<std::wstring> loaded;
        std::vector<std::string> kept;
        const wchar_t* said;
    } cases[] = {
        {true,
         "<Worksheets ActiveChild=\"Laps\"><Worksheet Name=\"Laps\"/><Worksheet Name=\"Map\"/>"
         "<Worksheet GridSize=\"4\"/><Worksheet Name=\"Pit:Lane\" LinkTo=\"Main\"/></Worksheets>",
         {L"Laps", L"Map"},
         {"<Worksheet GridSize=\"4\"/>", "<Worksheet Name=\"Pit:Lane\" LinkTo=\"Main\"/>"},
         L"The workbook 'Damaged' did not load these worksheets, which stay in its file as they are: worksheet 3 (it "
         L"has no name) and 'Pit:Lane' (a worksheet name cannot hold ':')."},
        {false,
         "<Worksheets><Worksheet Name=\"Laps\" GridSize=\"2\"/></Worksheets>"
         "<Worksheets><Worksheet Name=\"Laps\" GridSize=\"8\"/></Worksheets>",
         {L"Laps"},
         {"<Worksheet Name=\"Laps\" GridSize=\"8\"/>"},
         L"The workbook 'Damaged' did not load these worksheets, which stay in its file as they are: 'Laps' (another "
         L"worksheet has that name)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lists);
        SetWorksheetFactory(c.display ? GetDisplayWorksheetFactory() : nullptr);
        std::unique_ptr<CWorkbook> book = Read(Workbook(c.lists));
        ASSERT_TRUE(book);
        EXPECT_EQ(SheetNames(book.get()), c.loaded);
        EXPECT_EQ(Messages(), std::vector<std::wstring>{c.said});
        const std::wstring saved = folder.File(L"Saved.vxlwkb");
        ASSERT_TRUE(book->SaveToFile(saved));
        book.reset();
        const std::string bytes = ReadBytes(saved);
        for (const std::string& chunk : c.kept) EXPECT_NE(bytes.find(chunk), std::string::npos) << chunk << "\n" << bytes;
        // Read again, the file gives the same worksheets and says the same.
        book = Read(bytes);
        ASSERT_TRUE(book);
        EXPECT_EQ(SheetNames(book.get()), c.loaded);
        EXPECT_EQ(Messages(), std::vector<std::wstring>{c.said});
    }
}

// A file of repeated worksheet lists past the most a workbook gives, whose
// first worksheet repeats component names: one line for the worksheets not
// read, one for the components not shown, no component made for a name its
// worksheet already held, and every component still in the file saved.
TEST_F(DamagedWorkbook, WhatAFileOfRepeatedListsAndNamesLosesIsSaidOnceAndNotMade)
{
    std::string components;
    for (const char* name : {"T", "T", "D", "D", "D"})
        components += std::string("<Control Id=\"") + kCountedType + "\" Name=\"" + name + "\"/>";
    std::string lists = "<Worksheets><Worksheet Name=\"W\"><Controls>" + components + "</Controls></Worksheet></Worksheets>";
    constexpr int kPast = 3;
    for (int i = 1; i < CWorksheets::kMaxWorksheets + kPast; ++i) lists += "<Worksheets><Worksheet Name=\"S\"/></Worksheets>";
    std::unique_ptr<CWorkbook> book = Read(Workbook(lists));
    ASSERT_TRUE(book);
    EXPECT_EQ(made, 2) << "a component was made for a name its worksheet held";
    ASSERT_EQ(book->GetWorksheets()->GetCount(), CWorksheets::kMaxWorksheets);
    CWorksheet* first = book->GetWorksheets()->GetAt(0)->GetWorksheet();
    ASSERT_NE(first, nullptr);
    std::vector<std::wstring> held;
    for (const auto& [name, component] : first->GetControlMap()) held.push_back(name);
    EXPECT_EQ(held, (std::vector<std::wstring>{L"D", L"T"}));
    EXPECT_EQ(Messages(),
              (std::vector<std::wstring>{
                  L"The workbook 'Damaged' holds more than 1000 worksheets; the last 3 were not read and stay in its "
                  L"file as they are.",
                  L"The workbook 'Damaged' did not show these components, whose worksheet already held one of their "
                  L"name; they stay in its file as they are: 'T' on 'W', 'D' on 'W' and 'D' on 'W'."}));
    // Saved, the file still holds every component it held.
    const std::wstring saved = folder.File(L"Saved.vxlwkb");
    ASSERT_TRUE(book->SaveToFile(saved));
    book.reset();
    const std::string bytes = ReadBytes(saved);
    const std::string firstSheet = bytes.substr(0, bytes.find("</Worksheet>"));
    for (const auto& [name, count] : {std::pair<std::string, size_t>{"T", 2}, {"D", 3}}) {
        const std::string component = " Name=\"" + name + "\"";
        size_t found = 0;
        for (size_t at = firstSheet.find(component); at != std::string::npos; at = firstSheet.find(component, at + 1))
            ++found;
        EXPECT_EQ(found, count) << name << "\n" << firstSheet;
    }
}

// Ten names, each twice, that differ only past their first thousand
// characters: cut to their bound they are numbered apart, one line says so,
// and names eight times as long cost no more than their share.
TEST_F(DamagedWorkbook, LongWorksheetNamesAreCutAndNumberedAtTheCostOfTheirCount)
{
    auto workbook = [](size_t length) {
        std::string sheets;
        for (int i = 0; i < 10; ++i) {
            const std::string name = std::string(length, 'W') + std::to_string(i);
            sheets += "<Worksheet Name=\"" + name + "\"/><Worksheet Name=\"" + name + "\"/>";
        }
        return Workbook("<Worksheets>" + sheets + "</Worksheets>");
    };
    std::unique_ptr<CWorkbook> book = Read(workbook(8000));
    ASSERT_TRUE(book);
    const std::wstring cut(kNameBound, L'W');
    std::vector<std::wstring> expected{cut};
    for (int n = 1; n < 20; ++n) expected.push_back(cut + L" (" + std::to_wstring(n) + L")");
    const std::vector<std::wstring> names = SheetNames(book.get());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::set<std::wstring>(names.begin(), names.end()).size(), names.size()) << "a name twice";
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"The workbook 'Damaged' names worksheets with more than 200 "
                                                    L"characters; their names were cut to 200 (20 of them)."});
    book.reset();

    mutation::ExpectLinearCost("long worksheet names", workbook(1000), workbook(8000), 8,
                               [&](const std::string& bytes) { Read(bytes); });
}
