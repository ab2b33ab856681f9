/*
 * Checks a worksheet that has no window: what it saves and loads, where it puts new components,
 * how it names copies and how it guards its own name. A fixture makes one worksheet in a tree of
 * test containers; the tests fill it and look at its control map and grid rectangles. Stored data
 * goes through a file in a temporary folder or through a memory stream that is written, rewound
 * and read. Writers are released before a reader opens the same data. A deleted component waits in
 * a blob outside the worksheet until it is restored.
 */
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TestComponents.h"
#include "TestTree.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/window/ControlClipboard.h"

namespace {

class WorksheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        sheet = tree.sheets.Add(&tree.book);
    }
    // Adds the component with AddControl, which leaves the grid rectangle as given; the search for
    // a free place belongs to AddNewControl. The creating reference is released once the worksheet
    // has the component, so the returned pointer is borrowed and good only while the worksheet
    // keeps it.
    template <class T>
    T* Make(CWorksheet* into, const wchar_t* name, RECT grid = CCustomControl::kDefaultGridRect)
    {
        T* component = NewComponent<T>();
        component->Initialise();
        component->SetName(name);
        component->SetGridRect(grid);
        into->AddControl(component);
        component->Release();
        return component;
    }
    // A worksheet chunk built by hand, as a file of an older or other writer
    // may hold it.
    static void WriteSheet(CMemBlobStream& stream, const std::function<void(IChunkWriter*)>& fill)
    {
        // fill borrows the writer and must not release it. The release comes before the rewind so
        // that a reader starts at the beginning of a finished chunk.
        auto* writer = new CMemBlobChunkWriter("Worksheet", stream);
        fill(writer);
        writer->Release();
        stream.Rewind();
    }
    bool LoadInto(CWorksheet* into, CMemBlobStream& stream)
    {
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        const bool loaded = into->Load(reader);
        reader->Release();
        return loaded;
    }
    static RECT GridOf(IControl* control)
    {
        RECT r{};
        control->GetGridRect(&r);
        return r;
    }

    TestTree tree;
    CWorksheet* sheet = nullptr;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != 0;
}

} // namespace

TEST_F(WorksheetTest, AWorkbookFileRoundTripsTheWorksheet)
{
    sheet->SetName(L"Laps");
    sheet->SetDataSourceName(L"Book:Data");
    sheet->SetShowCursorValues(false);
    sheet->SetGridSize(SIZE{5, 10});
    sheet->SetTimeDistanceMode(1);
    auto* graph = Make<CTestGraph>(sheet, L"Graph", RECT{0, 0, 10, 5});
    auto* dial = Make<CTestDial>(sheet, L"Dial [1]", RECT{10, 0, 20, 5});
    graph->SetCaption(L"Speed");
    graph->SetDisplayTitleBar(true);
    dial->SetEnableOverlays(0);
    sheet->SetActiveControl(dial);

    TempFolder folder;
    const tstring path = folder.File(L"Analysis\\Workbooks\\Book.vxlwkb");
    {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(path, root));
        // The chunks nest as 7, 8, 9: the test makes 7 and 8, and SaveTo adds the worksheet's own
        // chunk 9 under the list it is given.
        IChunkWriter* book = root->CreateChildById(7);
        IChunkWriter* list = book->CreateChildById(8);
        sheet->SaveTo(list);
        root->Release();
    }
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(path, root));
    IChunkReader* book = root->GetFirstChild();
    ASSERT_NE(nullptr, book);
    IChunkReader* list = book->GetFirstChild();
    ASSERT_NE(nullptr, list);
    IChunkReader* saved = list->GetFirstChild();
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ(9, saved->GetId());

    // A second tree has no other worksheet called Laps, so the stored name can be taken as it is.
    // In the first tree it would come back numbered, as the next test shows with "Laps (1)".
    TestTree other;
    CWorksheet* loaded = other.sheets.Add(&other.book);
    ASSERT_TRUE(loaded->Load(saved));
    // saved hangs under root, so the root may be released only after the load. The checks below
    // run with the reader gone.
    root->Release();

    EXPECT_EQ(L"Laps", loaded->GetName());
    EXPECT_EQ(L"Book:Data", loaded->GetDataSourceName());
    EXPECT_FALSE(loaded->GetShowCursorValues());
    EXPECT_EQ(5, loaded->GetGridSize().cx);
    EXPECT_EQ(10, loaded->GetGridSize().cy);
    EXPECT_EQ(1, loaded->GetTimeDistanceMode());
    ASSERT_EQ(2u, loaded->GetControlMap().size());
    IControl* loadedGraph = loaded->GetControlMap().at(L"Graph");
    IControl* loadedDial = loaded->GetControlMap().at(L"Dial [1]");
    EXPECT_STREQ("Vexlo.TimeDistance", loadedGraph->GetTypeName());
    EXPECT_EQ(L"Speed", loadedGraph->GetCaption());
    EXPECT_TRUE(static_cast<CCustomControl*>(loadedGraph)->GetDisplayTitleBar());
    EXPECT_TRUE(SameRect(RECT{0, 0, 10, 5}, GridOf(loadedGraph)));
    EXPECT_TRUE(SameRect(RECT{10, 0, 20, 5}, GridOf(loadedDial)));
    EXPECT_EQ(0, loadedDial->GetEnableOverlays());
    EXPECT_EQ(loadedDial, loaded->GetActiveControl());
}

TEST_F(WorksheetTest, LoadingTakesWhatIsValidAndSkipsTheRest)
{
    // With keepsModes off, the DataMode of 1 stored below is not taken over and the loaded
    // worksheet reports mode 0. The fixture's worksheet holds the name Laps already, so the loaded
    // one becomes "Laps (1)".
    tree.sheets.keepsModes = false;
    sheet->SetName(L"Laps");
    CMemBlobStream stream;
    WriteSheet(stream, [](IChunkWriter* w) {
        w->WriteTString("Name", L"Laps");
        w->WriteInt("DataMode", 1);
        w->WriteSize("GridSize", SIZE{0, 0});
        IChunkWriter* controls = w->CreateChildById(10);
        // Nobody is not on the sheet, so "A dial" becomes the active component: the first by name,
        // though "B dial" is stored before it.
        controls->WriteTString("ActiveControl", L"Nobody");
        IChunkWriter* dial = controls->CreateChildById(11);
        dial->WriteStringA("Id", "vexlo.dial");
        dial->WriteTString("Name", L"B dial");
        IChunkWriter* old = controls->CreateChildById(11);
        old->WriteStringA("Id", "Vexlo.Dial");
        old->WriteTString("Name", L"A dial");
        old->WriteRect("Rect", RECT{0, 0, 400, 100});
        // The same name a second time: the twin gets no place in the control map, nor do the
        // unknown kind and the chunk without an id below. Five chunks give two components, and the
        // load still succeeds.
        IChunkWriter* twin = controls->CreateChildById(11);
        twin->WriteStringA("Id", "Vexlo.Dial");
        twin->WriteTString("Name", L"A dial");
        controls->CreateChildById(11)->WriteStringA("Id", "Vexlo.NoSuchKind");
        controls->CreateChildById(11)->WriteTString("Name", L"No id");
    });
    CWorksheet* loaded = tree.sheets.Add(&tree.book);
    ASSERT_TRUE(LoadInto(loaded, stream));
    EXPECT_EQ(L"Laps (1)", loaded->GetName());
    EXPECT_EQ(0, loaded->GetTimeDistanceMode());
    EXPECT_EQ(1, loaded->GetGridSize().cx);
    ASSERT_EQ(2u, loaded->GetControlMap().size());
    IControl* first = loaded->GetControlMap().at(L"A dial");
    EXPECT_EQ(first, loaded->GetActiveControl());
    // Only a pixel rectangle was stored: it spans the whole width and height.
    RECT grid{};
    ASSERT_TRUE(first->GetGridRect(&grid));
    EXPECT_TRUE(SameRect(RECT{0, 0, 100, 100}, grid));

    CMemBlobStream nameless;
    WriteSheet(nameless, [](IChunkWriter* w) { w->WriteInt("DataMode", 1); });
    EXPECT_FALSE(LoadInto(loaded, nameless));
}

// Saved graphs name their mode ("Distance"); only the numeric mode ids of
// older files other than 0 mean an outing graph.
TEST_F(WorksheetTest, ASavedTimeDistanceGraphIsAnOutingGraphOnlyByANumericMode)
{
    // The mode counts by its value, not its spelling: "00" is 0 and stays a time/distance graph,
    // while "2" and "10" make an outing graph. Empty text and words are no number and change
    // nothing. The id is matched without regard to case, and a dial stays a dial whatever its
    // mode.
    const struct {
        const char* id;
        const char* mode;   // null: none stored
        const char* type;
    } cases[] = {
        {"Vexlo.TimeDistance", nullptr, "Vexlo.TimeDistance"},
        {"Vexlo.TimeDistance", "0", "Vexlo.TimeDistance"},
        {"Vexlo.TimeDistance", "00", "Vexlo.TimeDistance"},
        {"Vexlo.TimeDistance", "", "Vexlo.TimeDistance"},
        {"Vexlo.TimeDistance", "Distance", "Vexlo.TimeDistance"},
        {"Vexlo.TimeDistance", "Time", "Vexlo.TimeDistance"},
        {"Vexlo.TimeDistance", "2", "Vexlo.Outing"},
        {"vexlo.timedistance", "10", "Vexlo.Outing"},
        {"Vexlo.Dial", "2", "Vexlo.Dial"},
    };
    for (const auto& c : cases) {
        CMemBlobStream stream;
        auto* writer = new CMemBlobChunkWriter("Control", stream);
        writer->WriteStringA("Id", c.id);
        if (c.mode) writer->WriteStringA("ModeId", c.mode);
        writer->Release();
        stream.Rewind();
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        EXPECT_EQ(c.type, CWorksheet::TypeOfSavedControl(reader)) << c.id << " " << (c.mode ? c.mode : "(none)");
        reader->Release();
    }
}

// A component of a kind this program cannot make is kept as it was read,
// children and all, and written back with the others, save after save.
TEST_F(WorksheetTest, ComponentsThatCannotBeMadeStayInTheFile)
{
    TempFolder folder;
    auto writeBook = [](const tstring& path, const std::function<void(IChunkWriter*)>& fill) {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(path, root));
        fill(root->CreateChildById(7)->CreateChildById(8));
        root->Release();
    };
    auto loadBook = [](const tstring& path, CWorksheet* into) {
        IChunkReader* root = nullptr;
        ASSERT_TRUE(OpenChunkFile(path, root));
        ASSERT_TRUE(into->Load(root->GetFirstChild()->GetFirstChild()->GetFirstChild()));
        root->Release();
    };
    const tstring first = folder.File(L"First.vxlwkb");
    writeBook(first, [](IChunkWriter* list) {
        IChunkWriter* w = list->CreateChildById(9);
        w->WriteTString("Name", L"Laps");
        IChunkWriter* controls = w->CreateChildById(10);
        // Of the three components this is the one that can be made here. The second has the
        // numeric mode 2 and so counts as an outing graph, the third is a scatter graph; both are
        // kept aside, counted apart from the control map.
        IChunkWriter* graph = controls->CreateChildById(11);
        graph->WriteStringA("Id", "Vexlo.TimeDistance");
        graph->WriteTString("Name", L"Time/Distance [1]");
        graph->WriteStringA("ModeId", "Distance");
        IChunkWriter* outing = controls->CreateChildById(11);
        outing->WriteStringA("Id", "Vexlo.TimeDistance");
        outing->WriteTString("Name", L"Outing Graph [1]");
        outing->WriteStringA("ModeId", "2");
        IChunkWriter* scatter = controls->CreateChildById(11);
        scatter->WriteStringA("Id", "Vexlo.Scatter");
        scatter->WriteTString("Name", L"Scatter [1]");
        scatter->CreateChild("Axis")->WriteStringA("Channel", "Engine RPM");
    });
    CWorksheet* loaded = tree.sheets.Add(&tree.book);
    loadBook(first, loaded);
    ASSERT_EQ(1u, loaded->GetControlMap().size());
    EXPECT_EQ(1u, loaded->GetControlMap().count(L"Time/Distance [1]"));
    EXPECT_EQ(2u, loaded->GetKeptControlCount());

    const tstring second = folder.File(L"Second.vxlwkb");
    writeBook(second, [&](IChunkWriter* list) { loaded->SaveTo(list); });
    const std::string text = ReadFileBytes(second);
    for (const char* part : {"Name=\"Outing Graph [1]\"", "ModeId=\"2\"", "Name=\"Scatter [1]\"",
                             "<Axis Channel=\"Engine RPM\"/>", "Name=\"Time/Distance [1]\""})
        EXPECT_NE(std::string::npos, text.find(part)) << part << "\n" << text;

    TestTree other;
    CWorksheet* again = other.sheets.Add(&other.book);
    loadBook(second, again);
    EXPECT_EQ(1u, again->GetControlMap().size());
    EXPECT_EQ(2u, again->GetKeptControlCount());
}

TEST_F(WorksheetTest, NewComponentsFillCascadeAndStayInside)
{
    auto add = [&](RECT grid) {
        CTestDial* dial = NewComponent<CTestDial>();
        dial->Initialise();
        tstring name;
        sheet->MakeUniqueNameFor(name, dial);
        dial->SetName(name);
        dial->SetGridRect(grid);
        EXPECT_TRUE(sheet->AddNewControl(dial, nullptr));
        dial->Release();
        return GridOf(dial);
    };
    // The default rectangle of 80 by 80 units grows to the whole of the empty sheet. The same size
    // added third keeps its 80 units and is moved instead.
    EXPECT_TRUE(SameRect(RECT{0, 0, 100, 100}, add(CCustomControl::kDefaultGridRect)));
    // Every place covers the first alike: cascaded right and down by 2 * 1.
    EXPECT_TRUE(SameRect(RECT{2, 2, 22, 22}, add(RECT{0, 0, 20, 20})));
    // Of the second, (20, 20) covers least: 2 by 2 units.
    EXPECT_TRUE(SameRect(RECT{20, 20, 100, 100}, add(RECT{0, 0, 80, 80})));
    // Too far right by 10 units: the rectangle moves left to 0 and keeps its width. The next one
    // is too low by 30 with its top at 0 already, so its bottom is cut to 100; its left of -10
    // stays.
    EXPECT_TRUE(SameRect(RECT{0, 20, 100, 70}, sheet->CascadeRect(RECT{10, 20, 110, 70})));
    EXPECT_TRUE(SameRect(RECT{-10, 0, 90, 100}, sheet->CascadeRect(RECT{-10, 0, 90, 130})));
}

// A new component goes where it covers least of the others: into the free
// part of the sheet while there is one, its size kept.
TEST_F(WorksheetTest, NewComponentsGoWhereTheyCoverLeast)
{
    // The graph covers the left half. The dials of the cases stay on the sheet, so the third case
    // meets a full one with three components, and the step from the corner is 2 * 3 = 6 units: 0
    // becomes 6 and 60 becomes 66.
    Make<CTestGraph>(sheet, L"Graph", RECT{0, 0, 50, 100});
    const struct {
        RECT size;
        RECT placed;
    } cases[] = {
        {{0, 0, 50, 50}, {50, 0, 100, 50}},     // the free upper right quarter
        {{0, 0, 50, 50}, {50, 50, 100, 100}},   // then the lower right one
        {{0, 0, 10, 60}, {6, 6, 16, 66}},       // all covered alike: cascaded by 2 * 3
    };
    for (const auto& c : cases) {
        CTestDial* dial = NewComponent<CTestDial>();
        dial->Initialise();
        tstring name;
        sheet->MakeUniqueNameFor(name, dial);
        dial->SetName(name);
        dial->SetGridRect(c.size);
        EXPECT_TRUE(sheet->AddNewControl(dial, nullptr));
        dial->Release();
        EXPECT_TRUE(SameRect(c.placed, GridOf(dial))) << GridOf(dial).left << "," << GridOf(dial).top;
    }
}

TEST_F(WorksheetTest, PastingTwiceNumbersTheCopiesAndUndoDeleteRestoresOnce)
{
    auto* dial = Make<CTestDial>(sheet, L"Dial [1]", RECT{0, 0, 30, 30});
    // One blob serves for several pastes and is not rewound by the test in between. It holds the
    // name "Dial [1]", so copies are numbered from that name, not as copies of a copy.
    CMemBlobStream blob;
    SaveControlBlob(dial, blob);
    ASSERT_TRUE(sheet->PasteFromBlob(blob, nullptr));
    ASSERT_TRUE(sheet->PasteFromBlob(blob, nullptr));
    EXPECT_EQ(1u, sheet->GetControlMap().count(L"Copy (1) of Dial [1]"));
    EXPECT_EQ(1u, sheet->GetControlMap().count(L"Copy (2) of Dial [1]"));

    CMemBlobStream notAControl;
    WriteSheet(notAControl, [](IChunkWriter* w) { w->WriteTString("Name", L"x"); });
    EXPECT_FALSE(sheet->PasteFromBlob(notAControl, nullptr));

    tree.root.locked = true;
    EXPECT_FALSE(sheet->PasteFromBlob(blob, nullptr));
    tree.root.locked = false;

    // The dial is serialized while it is still on the sheet; after the removal its blob is there
    // to restore from. Restoring names it like a paste, "Copy (3) of Dial [1]", although the old
    // name is free, and clears the blob so that a second undo finds nothing. Two copies and the
    // restored dial make three.
    dial->SerializeToMemory();
    sheet->RemoveControl(dial);
    ASSERT_NE(nullptr, GetDeletedControlBlob());
    sheet->RestoreDeletedControls(nullptr);
    EXPECT_EQ(1u, sheet->GetControlMap().count(L"Copy (3) of Dial [1]"));
    EXPECT_EQ(nullptr, GetDeletedControlBlob());
    EXPECT_EQ(3u, sheet->GetControlMap().size());
}

TEST_F(WorksheetTest, ClonesTakeAFreeName)
{
    sheet->SetName(L"Laps");
    Make<CTestGraph>(sheet, L"Graph");
    CWorksheet* copy = nullptr;
    ASSERT_TRUE(sheet->Clone(&copy));
    // The clone belongs to the caller, so a unique_ptr holds it here. The name Laps is taken in
    // the book, which gives "Laps (1)"; component names count within one worksheet, so Graph stays
    // Graph.
    std::unique_ptr<CWorksheet> owned(copy);
    EXPECT_EQ(L"Laps (1)", copy->GetName());
    EXPECT_EQ(1u, copy->GetControlMap().count(L"Graph"));
}

TEST_F(WorksheetTest, RenamesAreCheckedAndAnnounced)
{
    // Two worksheets of one book may not share a name, so the first rename is refused. After the
    // second, the book has to find the worksheet under its new name.
    CWorksheet* other = tree.sheets.Add(&tree.book);
    other->SetName(L"Taken");
    EXPECT_FALSE(sheet->Rename(L"Taken"));
    EXPECT_TRUE(sheet->Rename(L"Free"));
    EXPECT_EQ(L"Free", sheet->GetName());
    IControlContainer* found = nullptr;
    EXPECT_TRUE(tree.book.FindChildContainer(L"Free", &found));
    EXPECT_EQ(static_cast<IControlContainer*>(sheet), found);
}
