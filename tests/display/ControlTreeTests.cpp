/*
 * Tests a small tree of book, worksheets and components: binding data ports by path, naming and
 * finding components, saving them, and passing changes down the tree. The fixture builds a new
 * tree for each of its tests, with one graph that offers a port and one dial that refers to it.
 * The dial records the notices it gets, so a test clears that record before the step it wants to
 * check. The caption font test stands apart from the fixture: it puts a preferences stub into the
 * global context, registers the font again and puts the former manager back.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestTree.h"
#include "display/colors/ColorScheme.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"

namespace {

// The graph and dial pointers own nothing. The worksheet's reference keeps both objects alive, so
// a test may not use either one after removing it from the sheet, except to compare it before the
// removal.
class ControlTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(L"Sheet");
        graph = Make<CTestGraph>(L"Graph");
        dial = Make<CTestDial>(L"Dial [1]");
    }
    // Gives up the creating reference once the sheet has taken its own. The name must therefore be
    // unused in the sheet: a refused component would be destroyed by the Release, and the returned
    // pointer would lead nowhere.
    template <class T>
    T* Make(const wchar_t* name)
    {
        T* component = NewComponent<T>();
        component->Initialise();
        component->SetName(name);
        sheet->AddControl(component);
        component->Release();
        return component;
    }
    TestTree tree;
    CWorksheet* sheet = nullptr;
    CTestGraph* graph = nullptr;
    CTestDial* dial = nullptr;
};

// Reduces the record to its flags, so that one comparison checks the number of notices, their
// order and their kind.
std::vector<int> Flags(const CTestDial* dial)
{
    std::vector<int> flags;
    for (const auto& notice : dial->notices) flags.push_back(notice.flags);
    return flags;
}

} // namespace

TEST_F(ControlTree, PortsBindByPathAndDeliverTheirNotices)
{
    EXPECT_EQ(L"Book:Sheet:Graph", graph->PortSource().GetName());
    sheet->SetDataSourceName(L"Book:Sheet:Graph");   // rebinds every component
    ASSERT_EQ(&graph->Zoom(), dial->ZoomRef()->GetPort());
    EXPECT_EQ(std::vector<int>({kPortBound}), Flags(dial));
    EXPECT_EQ(&graph->Zoom(), dial->notices[0].port);

    dial->notices.clear();
    // The addresses are mere markers that the test compares and never follows. Four calls give
    // three notices, so one of them is silent. The value set while the port was disabled is kept
    // all the same: 0x20 is what comes back after enabling.
    graph->Zoom().SetValue(nullptr, reinterpret_cast<CRange*>(0x10));
    graph->Zoom().SetEnabled(false);
    graph->Zoom().SetValue(nullptr, reinterpret_cast<CRange*>(0x20));
    graph->Zoom().SetEnabled(true);
    EXPECT_EQ(std::vector<int>({kPortValueChanged, kPortValueChanged, kPortValueChanged}), Flags(dial));
    CRange* value = nullptr;
    EXPECT_TRUE(graph->Zoom().GetValue(&value));
    EXPECT_EQ(reinterpret_cast<CRange*>(0x20), value);
    EXPECT_FALSE(graph->Zoom().GetValue(nullptr));

    // Renaming a container renames the sources below it, silently.
    dial->notices.clear();
    // The path changes from Book:Sheet:Graph to Laps:Sheet:Graph, and the reference gives the new
    // one without being bound again.
    tree.book.SetName(L"Laps");
    EXPECT_EQ(L"Laps:Sheet:Graph.Zoom", dial->ZoomRef()->GetFullName());
    EXPECT_TRUE(dial->notices.empty());

    // Disconnecting does not tell the one that disconnects.
    dial->DisconnectDataPorts();
    EXPECT_TRUE(dial->notices.empty());
    EXPECT_EQ(nullptr, dial->ZoomRef()->GetPort());
}

TEST_F(ControlTree, ADestroyedPortUnbindsItsReferences)
{
    auto* port = new CRangeDataPort("Lap");
    graph->PortSource().AddPort(port);
    CDataPortRef reference(L"Book:Sheet:Graph", "Lap", kRangePort);
    ASSERT_TRUE(reference.Connect(&tree.root, dial));
    // Connect has just told the dial about the binding; that notice would otherwise be counted
    // with the one from the deletion.
    dial->notices.clear();
    delete port;
    EXPECT_EQ(nullptr, reference.GetPort());
    // Destruction arrives as a single notice with both flags combined, not as two notices. An
    // observer should therefore test for a bit and not compare the whole value.
    ASSERT_EQ(std::vector<int>({kPortDestroyed | kPortUnbound}), Flags(dial));
    CDataPort* found = nullptr;
    EXPECT_FALSE(graph->PortSource().FindPort("Lap", &found));
    // The reference is local while the dial lives on in the sheet, so the two are parted before
    // the scope ends, even though the port is already gone.
    reference.Disconnect(dial);
}

TEST_F(ControlTree, FailedBindingsLeaveTheReferenceAlone)
{
    struct Case {
        const wchar_t* source;
        const char* port;
    };
    // In order: a component that doesn't exist, one that exists but offers no such port, a source
    // without the named port, and a path whose first container is unknown.
    const Case cases[] = {{L"Book:Sheet:Nobody", "Zoom"}, {L"Book:Sheet:Dial [1]", "Zoom"},
                          {L"Book:Sheet:Graph", "Nothing"}, {L"Nowhere:Graph", "Zoom"}};
    for (const Case& c : cases) {
        CDataPortRef reference(c.source, c.port, kRangePort);
        dial->notices.clear();
        EXPECT_FALSE(reference.Connect(&tree.root, dial));
        EXPECT_EQ(nullptr, reference.GetPort());
        EXPECT_TRUE(dial->notices.empty());
    }
    // The graph already has a port named Zoom. The refused one keeps a null source, so it can go
    // out of scope without being removed first.
    CRangeDataPort second("Zoom");
    EXPECT_FALSE(graph->PortSource().AddPort(&second));
    EXPECT_EQ(nullptr, second.GetSource());
}

TEST_F(ControlTree, ChainedPortsFollowTheirReference)
{
    CRLDataPort provider("Laps");
    graph->PortSource().AddPort(&provider);
    CDataPortRef reference(L"Book:Sheet:Graph", "Laps", kRangeListPort);
    CRLDataPortChain chain("Laps", &reference);
    chain.AddObserver(dial);
    CRangeList* list = nullptr;
    EXPECT_FALSE(chain.GetValue(&list));
    // Connected without an observer, so the notice the dial gets can only have come through the
    // chain. Before this the chain has no port behind it and GetValue fails.
    ASSERT_TRUE(reference.Connect(&tree.root, nullptr));
    EXPECT_EQ(std::vector<int>({kPortValueChanged}), Flags(dial));
    provider.SetValue(nullptr, reinterpret_cast<CRangeList*>(0x40));
    EXPECT_TRUE(chain.GetValue(&list));
    EXPECT_EQ(reinterpret_cast<CRangeList*>(0x40), list);
    int selected = 0;
    // The hook sits on the provider while the call is made on the chain, which shows that the
    // request travels back through the reference.
    provider.m_selectNext = [&](int, void*) { ++selected; };
    chain.SelectNextRange();
    EXPECT_EQ(1, selected);
    // The chain, the reference and the provider are locals, but the dial and the graph outlive
    // them. Each tie is undone by hand before the locals are destroyed.
    chain.RemoveObserver(dial);
    reference.Disconnect(nullptr);
    graph->PortSource().RemovePort(&provider);
}

TEST_F(ControlTree, ContainersNameFindCountAndActivate)
{
    tstring name;
    // The fixture's dial holds number 1, so the first free name is number 2. Once the dial is
    // renamed to 2, number 1 is free again and is given out: gaps are filled before higher numbers
    // are tried.
    sheet->MakeUniqueName(name, L"Dial [%d]");
    EXPECT_EQ(L"Dial [2]", name);
    dial->SetName(L"Dial [2]");
    sheet->MakeUniqueName(name, L"Dial [%d]");
    EXPECT_EQ(L"Dial [1]", name);
    // A format without a number still ends, with numbers added.
    sheet->MakeUniqueName(name, L"Dial [2]");
    EXPECT_EQ(L"Dial [2] (2)", name);

    IControl* found = nullptr;
    ASSERT_TRUE(tree.root.FindControl(L"Book:Sheet:Dial [2]", &found));
    EXPECT_EQ(static_cast<IControl*>(dial), found);
    // FindControl hands out a reference that the caller must release. With a null pointer, as
    // below, it only answers whether the path exists.
    found->Release();
    EXPECT_FALSE(tree.root.FindControl(L"Book:Sheet:", nullptr));
    // A name with ":" would split its own path: it is refused, and the
    // component stays where its references find it.
    dial->SetName(L"Dial:3");
    EXPECT_EQ(L"Dial [2]", dial->GetName());
    EXPECT_TRUE(tree.root.FindControl(L"Book:Sheet:Dial [2]", nullptr));
    // Type names are compared without regard to case, here and in CreateControl further down.
    EXPECT_EQ(1, tree.root.CountControlsOfType("vexlo.dial"));

    IControl* twin = NewComponent<CTestDial>();
    twin->SetName(L"Graph");
    EXPECT_FALSE(sheet->AddControl(twin));
    EXPECT_EQ(0u, twin->Release());   // no reference was kept

    EXPECT_TRUE(sheet->CreateControl("VEXLO.DIAL", &found));
    found->Release();
    CControlContainer plain;
    found = nullptr;
    EXPECT_FALSE(plain.CreateControl("Vexlo.Scatter", &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_TRUE(plain.IsLocked());

    // Removing the active component passes the activation to the one that remains; removing the
    // last leaves none. The sheet held the only lasting references, so neither pointer may be used
    // after its removal.
    sheet->SetActiveControl(graph);
    sheet->RemoveControl(graph);
    EXPECT_EQ(static_cast<IControl*>(dial), sheet->GetActiveControl());
    sheet->RemoveControl(dial);
    EXPECT_EQ(nullptr, sheet->GetActiveControl());
}

TEST_F(ControlTree, ControlsSaveTheirIdentityAndDefaults)
{
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    // The qualified name calls the base version directly, whatever the dial's own class overrides,
    // so only the identity and common settings are under test.
    dial->CControl::Save(writer);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    std::string text;
    int value = 0;
    EXPECT_TRUE(reader->ReadString("Id", text) && text == "Vexlo.Dial");
    EXPECT_TRUE(reader->ReadInt("Supports", value));
    // Settings still at their defaults are not written. A missing entry thus means the default,
    // which the load cases below rely on.
    EXPECT_FALSE(reader->ReadInt("EnableOverlays", value));
    EXPECT_FALSE(reader->ReadString("Caption", text));
    reader->Release();

    struct Case {
        bool writeOverlays;
        int overlays;
        const wchar_t* name;
        int expectedOverlays;
        const wchar_t* expectedName;
    };
    // The order matters, as the second and third cases expect the name loaded by the first. An
    // empty name and one with a colon both leave it as it was, while a missing overlays entry
    // gives 1.
    const Case cases[] = {{true, 0, L"Renamed", 0, L"Renamed"}, {false, 0, L"", 1, L"Renamed"},
                          {false, 0, L"Sheet:Renamed", 1, L"Renamed"}};
    for (const Case& c : cases) {
        CMemBlobStream chunk;
        auto* w = new CMemBlobChunkWriter("Control", chunk);
        w->WriteTString("Name", c.name);
        if (c.writeOverlays) w->WriteInt("EnableOverlays", c.overlays);
        w->Release();
        chunk.Rewind();
        // Starting from 0 shows that Load itself restores the default of 1 when the entry is
        // missing.
        dial->SetEnableOverlays(0);
        auto* r = new CMemBlobChunkReaderRoot(chunk);
        EXPECT_TRUE(dial->CControl::Load(r));
        r->Release();
        EXPECT_EQ(c.expectedOverlays, dial->GetEnableOverlays());
        EXPECT_EQ(tstring(c.expectedName), dial->GetName());
    }
    // The last case left the dial's own setting at 1. Overlays need that and the root's setting
    // together, so switching off the root is enough to hide them.
    EXPECT_TRUE(dial->ShowsOverlays());
    tree.root.overlays = false;
    EXPECT_FALSE(dial->ShowsOverlays());
    EXPECT_FALSE(dial->Supports(0));
}

TEST_F(ControlTree, TimeDistanceModeReachesOnlyTheOwnControls)
{
    struct Counting : CTestDial {
        void OnTimeDistanceChanged() override { ++changes; }
        int changes = 0;
    };
    auto* counting = Make<Counting>(L"Counting");
    // Setting 0 on the new sheet brings no call, nor does a change on the book above it. Only the
    // sheet's own change to 1 reaches the component, and just once.
    sheet->SetTimeDistanceMode(0);
    EXPECT_EQ(0, counting->changes);
    tree.book.SetTimeDistanceMode(1);
    EXPECT_EQ(0, counting->changes);
    sheet->SetTimeDistanceMode(1);
    EXPECT_EQ(1, counting->changes);
}

TEST_F(ControlTree, BroadcastsFromTheOutermostContainerReachEveryComponent)
{
    struct Listening : CTestDial {
        void OnOverlaysChanged() override { ++overlays; }
        void OnVisibilityChanged(bool shown) override { visibility.push_back(shown); }
        int overlays = 0;
        std::vector<bool> visibility;
    };
    // The two listeners sit in different worksheets, so a broadcast that stayed within one sheet
    // would miss one of them.
    CWorksheet* second = tree.sheets.Add(&tree.book);
    auto* here = Make<Listening>(L"Here");
    auto* there = NewComponent<Listening>();
    there->Initialise();
    there->SetName(L"There");
    second->AddControl(there);
    there->Release();

    tree.root.NotifyColorSchemesChanged(&tree.session.components);
    for (CCustomControl* component : {static_cast<CCustomControl*>(here), static_cast<CCustomControl*>(there)}) {
        EXPECT_EQ(::GetSysColor(COLOR_ACTIVECAPTION), component->GetColorRef(kCptFocusRect)->GetColor(0));
        EXPECT_EQ(RGB(255, 255, 255), component->GetColorRef(kCptFocusRect)->GetColor(1));
    }
    tree.root.NotifyOverlaysChanged();
    tree.root.NotifyVisibilityChanged(false);
    EXPECT_EQ(1, here->overlays);
    EXPECT_EQ(1, there->overlays);
    EXPECT_EQ(std::vector<bool>({false}), there->visibility);
    EXPECT_EQ(3, tree.root.CountControlsOfType("Vexlo.Dial"));   // with the fixture's dial
}

TEST_F(ControlTree, AComponentWithoutPagesHasNoPropertiesDialog)
{
    EXPECT_EQ(IDCANCEL, dial->ShowProperties(nullptr));
    EXPECT_EQ(IDCANCEL, dial->ShowPropertiesAtFirstPage(nullptr));
    // The action counts as handled although no dialog appears. The result says that the command
    // was taken, not that anything was shown.
    EXPECT_TRUE(dial->HandleAction(kCmdProperties));
    EXPECT_FALSE(dial->HandleAction(12345));   // nobody above takes it
}

#include "PrefsMgrStub.h"
#include "core/AppContext.h"
#include "core/ValueText.h"

namespace {

// Answers the caption font's preference with the stored text and others with the caller's
// fallback. SavePref only records the call and leaves the stored text alone, so writing back can't
// alter what the next reading gets.
class CaptionFontPrefs : public PrefsMgrStub {
public:
    // Holds its own copy of the text and lives on the heap until the receiver calls Delete, so a
    // later change of the stored text doesn't reach a string already handed out.
    class Text final : public IVxlString {
    public:
        explicit Text(tstring text) : m_text(std::move(text)) {}
        const wchar_t* GetText() override { return m_text.c_str(); }
        void Delete() override { delete this; }

    private:
        tstring m_text;
    };
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const wchar_t* fallback) override
    {
        return new Text(tstring(id) == L"FontCaption" ? stored : tstring(fallback));
    }
    bool STDMETHODCALLTYPE SavePref(const wchar_t* id, int hive) override
    {
        saved.push_back({id, hive});
        return true;
    }
    tstring stored;
    std::vector<std::pair<tstring, int>> saved;
};

// Reads the face name back from the GDI font in use, so the test sees the font really made and not
// the preference text.
tstring CaptionFace()
{
    LOGFONTW font{};
    ::GetObjectW(GetCaptionFont(), sizeof(font), &font);
    return font.lfFaceName;
}

} // namespace

TEST(CaptionFontTest, ThePreferenceChoosesTheFontAndIsWrittenBack)
{
    // A reference-counted object on the heap: the context holds a reference
    // and releases it when the previous manager is put back (a stub on the
    // stack or in static storage would be deleted there).
    platform::ComPtr<CaptionFontPrefs> held = platform::MakeComObject<CaptionFontPrefs>();
    CaptionFontPrefs& prefs = *held.Get();
    LOGFONTW courier{};
    courier.lfHeight = -13;
    ::lstrcpyW(courier.lfFaceName, L"Courier New");
    prefs.stored = FormatFontText(courier);
    IPrefsMgr* before = GetAppContext()->GetPrefsMgr();
    GetAppContext()->SetPrefsMgr(held.Get());
    // The stub is already in place here. Registering comes after it, so that the font is made anew
    // from the stub's text.
    UnregisterCaptionFont();
    RegisterCaptionFont();
    EXPECT_EQ(L"Courier New", CaptionFace());
    UnregisterCaptionFont();
    // Counts the saves since the stub went in, over two unregisterings and one registering.
    ASSERT_EQ(2u, prefs.saved.size());
    EXPECT_EQ(L"FontCaption", prefs.saved.back().first);
    EXPECT_EQ(1, prefs.saved.back().second);
    // Text that can't be read as a font falls back to Tahoma instead of failing.
    prefs.stored = L"not a font";
    RegisterCaptionFont();
    EXPECT_EQ(L"Tahoma", CaptionFace());
    GetAppContext()->SetPrefsMgr(before);
}
