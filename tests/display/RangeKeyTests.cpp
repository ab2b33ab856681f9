// The range key over a component that offers the main, reference and overlay
// range lists: items following the ports, labels and colours of overlays,
// lookups, painting, double-clicks and scheme changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MessagePump.h"
#include "TestHost.h"
#include "TestTree.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/ports/DataPort.h"
#include "display/rangekey/RangeKey.h"
#include "display/window/CustomControl.h"

namespace {

// The default range-key colours by entry.
constexpr COLORREF kRangeKeyDefaults[] = {RGB(220, 0, 0),   RGB(0, 0, 0),      RGB(0, 174, 0),
                                          RGB(0, 175, 255), RGB(0, 0, 255),    RGB(176, 0, 255),
                                          RGB(255, 32, 224), RGB(184, 184, 0), RGB(255, 144, 0)};

// A control that publishes three range ports through its own port source. The ports are public
// members, so a test drives the key by setting a port's value directly.
class CRangeSource : public CCustomControl {
public:
    // Lives as a member of the control it points back to, so the raw owner pointer cannot outlast
    // the control.
    class Source : public CDataPortSource {
    public:
        explicit Source(CRangeSource* owner) : m_owner(owner) {}
        IControl* GetOwner() override { return m_owner; }

    private:
        CRangeSource* m_owner;
    };
    CRangeSource() : m_source(this)
    {
        for (CRLDataPort* port : {&main, &reference, &overlay}) m_source.AddPort(port);
    }
    // The ports are taken out here, while both sides still exist: members are destroyed in reverse
    // order of declaration, so m_source goes before the ports it listed.
    ~CRangeSource() override
    {
        for (CRLDataPort* port : {&main, &reference, &overlay}) m_source.RemovePort(port);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // The port source is a member and not a base, so its address is handed out explicitly. The
        // reference is counted on the control, whose lifetime decides that of the source. A null
        // out pointer falls through to the base class.
        if (out && IsEqualIID(iid, IID_IDataPortSource)) {
            *out = static_cast<IDataPortSource*>(&m_source);
            AddRef();
            return S_OK;
        }
        return CCustomControl::QueryInterface(iid, out);
    }
    const char* GetTypeName() override { return "Vexlo.RangeSource"; }
    tstring GetTypeDisplayName() override { return L"Ranges"; }
    tstring GetDefaultNameFormat() override { return L"Ranges [%i]"; }
    // The component itself names no range, so what the key shows in these tests has to come
    // through the ports.
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }

    CRLDataPort main{"Main"};
    CRLDataPort reference{"Reference"};
    CRLDataPort overlay{"Overlay"};

private:
    Source m_source;
};

// Ranges of a given duration (microseconds) from time 0.
struct TestRanges {
    // Makes a range between a marker at 0 and one at the duration, in microseconds: the default
    // 83456000 is 83.456 s, shown as 1:23.456. The returned pointer stays valid as more ranges are
    // added, since the vectors hold owning pointers and growth moves only those.
    CRange* Add(const tstring& name, double duration = 83456000.0)
    {
        markers.push_back(std::make_unique<CMarker>(nullptr, 0.0, 0.0f));
        CMarker* start = markers.back().get();
        markers.push_back(std::make_unique<CMarker>(nullptr, duration, 0.0f));
        ranges.push_back(std::make_unique<CRange>(start, markers.back().get(), name));
        return ranges.back().get();
    }
    // Declared before the ranges, so that the ranges are destroyed first, while the markers they
    // point to still exist.
    std::vector<std::unique_ptr<CMarker>> markers;
    std::vector<std::unique_ptr<CRange>> ranges;
};

// Writes each callback down as a number, so that one comparison of the vector checks both the
// order and the number of calls.
class Listener : public IRangeKeyEvents {
public:
    void OnMainColorChanged() override { calls.push_back(0); }
    void OnReferenceColorChanged() override { calls.push_back(1); }
    void OnOverlayColorChanged() override { calls.push_back(2); }
    std::vector<int> calls;
};

// The event passes the item as an integer in its second argument, and it is cast back here. The
// vector belongs to the test and has to exist whenever the event fires.
class ItemHandler : public CEventHandler {
public:
    explicit ItemHandler(std::vector<CRangeKeyItem*>* fired) : m_fired(fired) {}
    int Invoke(INT_PTR, INT_PTR item, INT_PTR) override
    {
        m_fired->push_back(reinterpret_cast<CRangeKeyItem*>(item));
        return 0;
    }

private:
    std::vector<CRangeKeyItem*>* m_fired;
};

class RangeKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        sheet = tree.sheets.Add(&tree.book);
        source = new CRangeSource;
        // The fixture's own reference, given back in TearDown, so the tests can use source
        // whatever the sheet does with it.
        source->AddRef();
        source->SetName(L"Ranges");
        ASSERT_TRUE(sheet->AddControl(source));
        key = std::make_unique<CRangeKey>();
        key->SetColorSchemes(&tree.session.components, &tree.session.rangeKeys);
        key->BindDataPorts(source);
    }
    void TearDown() override
    {
        // The key is bound to the source's ports, so it goes before the reference to the source is
        // released.
        key.reset();
        source->Release();
    }
    // The port is given the address of the list, which is why the list is a fixture member and no
    // local. A second call replaces the contents first and then sets the same address again.
    void ShowOverlays(std::initializer_list<CRange*> list)
    {
        overlays = CRangeList(list);
        source->overlay.SetValue(nullptr, &overlays);
    }

    TestTree tree;
    CWorksheet* sheet = nullptr;
    CRangeSource* source = nullptr;
    std::unique_ptr<CRangeKey> key;
    TestRanges ranges;
    CRangeList overlays;
};

} // namespace

TEST_F(RangeKeyTest, OverlaysTakeFreeItemsWithLabelsAndColoursInListOrder)
{
    CRange* a = ranges.Add(L"A");
    CRange* b = ranges.Add(L"B");
    CRange* c = ranges.Add(L"C");
    ShowOverlays({a, b, c});
    // Items 0 and 1 belong to main and reference, so three overlays make five items.
    ASSERT_EQ(5, key->GetItemCount());
    const char* labels[] = {"1", "2", "3"};
    CRange* shown[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        // Overlay i sits in item 2 + i and takes the scheme entry of the same number, while its
        // label counts from 1: the first overlay is item 2 with label "1".
        CRangeKeyItem* item = key->GetItem(2 + i);
        EXPECT_EQ(shown[i], item->GetRange());
        EXPECT_EQ(labels[i], item->GetLabel());
        EXPECT_EQ(2 + i, item->GetColorIndex());
        EXPECT_EQ(kRangeKeyDefaults[2 + i], item->GetColor(0));
    }
    // B goes: its item is freed; D takes it with B's label.
    ShowOverlays({a, c});
    // The freed item stays as a gap: C keeps item 4, with its label and colour, instead of moving
    // down.
    EXPECT_EQ(nullptr, key->GetItem(3)->GetRange());
    CRange* d = ranges.Add(L"D");
    ShowOverlays({a, c, d});
    EXPECT_EQ(5, key->GetItemCount());
    EXPECT_EQ(d, key->GetItem(3)->GetRange());
    EXPECT_EQ("2", key->GetItem(3)->GetLabel());
    EXPECT_EQ(key->GetItem(3), key->FindItemForRange(d));
    EXPECT_EQ(key->GetItem(4), key->FindRangeKeyItem(CRangeKeyItem::kOverlay, c));
    EXPECT_EQ(nullptr, key->FindItemForRange(b));
    // Null finds nothing, although the main and reference items hold no range at this point.
    EXPECT_EQ(nullptr, key->FindItemForRange(nullptr));

    // Without a range the overlay kind answers the shared default item,
    // which takes entry 2.
    CRangeKeyItem* shared = key->FindRangeKeyItem(CRangeKeyItem::kOverlay, nullptr);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(nullptr, shared->GetKey());
    EXPECT_EQ(-1, shared->GetIndex());
    EXPECT_EQ(kRangeKeyDefaults[2], shared->GetColor(0));
    EXPECT_EQ(nullptr, key->GetItem(-1));
    EXPECT_EQ(nullptr, key->GetItem(key->GetItemCount()));
}

TEST_F(RangeKeyTest, ManyOverlaysCycleThroughTheSchemeAndSmallSchemesGiveTheLastEntry)
{
    std::vector<CRange*> list;
    for (int i = 0; i < 11; ++i) list.push_back(ranges.Add(L"R"));
    overlays = CRangeList{};
    for (CRange* range : list) overlays.Add(range);
    source->overlay.SetValue(nullptr, &overlays);
    // Two fixed items and eleven overlays. Labels "1" to "9" cover items 2 to 10, so item 11 is
    // the first to need a letter.
    ASSERT_EQ(13, key->GetItemCount());
    // Item 12 is the eleventh overlay: label "b", entry (12 - 2) mod 7 + 2.
    EXPECT_EQ("a", key->GetItem(11)->GetLabel());
    EXPECT_EQ("b", key->GetItem(12)->GetLabel());
    EXPECT_EQ(5, key->GetItem(12)->GetColorIndex());
    EXPECT_EQ(kRangeKeyDefaults[5], key->GetItem(12)->GetColor(0));

    // With three entries, 0 and 1 are for main and reference, which leaves entry 2 for every
    // overlay; its colour is RGB(10 * 2, 0, 0).
    CRangeKeyColorScheme small(&tree.session);
    small.SetFixedCount(3);
    for (int i = 0; i < 3; ++i) small.SetEntryColor(i, RGB(10 * i, 0, 0));
    key->SetColorSchemes(&tree.session.components, &small);
    for (int i = 2; i < key->GetItemCount(); ++i) EXPECT_EQ(2, key->GetItem(i)->GetColorIndex()) << i;
    EXPECT_EQ(RGB(20, 0, 0), key->GetItem(7)->GetColor(0));
    // The small scheme is a local that dies before TearDown, so the key is put back on the
    // session's scheme first.
    key->SetColorSchemes(&tree.session.components, &tree.session.rangeKeys);
}

TEST_F(RangeKeyTest, MainAndReferenceShowTheFirstRangeOfTheirLists)
{
    CRange* lap = ranges.Add(L"Lap 1");
    CRange* best = ranges.Add(L"Lap 2");
    CRangeList mainList{lap, best};
    CRangeList referenceList{best};
    source->main.SetValue(nullptr, &mainList);
    source->reference.SetValue(nullptr, &referenceList);
    EXPECT_EQ(lap, key->GetItem(0)->GetRange());
    EXPECT_EQ("M", key->GetItem(0)->GetLabel());
    EXPECT_EQ(best, key->GetItem(1)->GetRange());
    EXPECT_EQ("O", key->GetItem(1)->GetLabel());
    // The main item is found by its kind alone: it shows Lap 1, yet a null range finds it.
    EXPECT_EQ(key->GetItem(0), key->FindRangeKeyItem(CRangeKeyItem::kMain, nullptr));
    const tstring text = key->GetItem(0)->GetEntryText();
    EXPECT_EQ(L'[', text.front());
    // The search starts at the minutes, so it leaves open what stands between the bracket and the
    // duration.
    EXPECT_NE(tstring::npos, text.find(L"1:23.456] Lap 1, ")) << static_cast<const std::wstring&>(text);
    EXPECT_EQ(L", ", text.substr(text.size() - 2)) << "an empty comment keeps its separator";

    CRangeList empty;
    source->main.SetValue(nullptr, &empty);
    EXPECT_EQ(nullptr, key->GetItem(0)->GetRange());
    // The range going away is forgotten by its item.
    ranges.ranges.pop_back();
    // Lap 2 was the last range added, so pop_back destroyed the one this item showed. No port was
    // set in between.
    EXPECT_EQ(nullptr, key->GetItem(1)->GetRange());
    key->UnbindDataPorts();
    EXPECT_EQ(nullptr, key->GetItem(2)->GetRange());
}

TEST_F(RangeKeyTest, PaintsSwatchesInTwoColumnsAndDoubleClicksFireTheItem)
{
    CRange* lap = ranges.Add(L"Lap 1");
    CRange* other = ranges.Add(L"Lap 2");
    CRangeList mainList{lap};
    CRangeList referenceList{other};
    source->main.SetValue(nullptr, &mainList);
    source->reference.SetValue(nullptr, &referenceList);
    // Lap 1 is now both the main range and an overlay; each role has its own item.
    ShowOverlays({lap});

    HWND host = CreateHost(400, 60);
    key->SetParentHwnd(host);
    ASSERT_NE(nullptr, key->Create());
    MoveWindow(key->GetHwnd(), 0, 0, 400, 60, TRUE);

    // Paints into an off-screen bitmap, so that other windows cannot disturb the pixels read.
    // Returns one pixel from each of the first three swatches, then the corner pixel.
    const auto swatchColors = [&](bool active) {
        key->SetActive(active);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and a bitmap compatible with it would have no colours.
        HBITMAP picture = CreateCompatibleBitmap(screen, 400, 60);
        HGDIOBJ old = SelectObject(dc, picture);
        key->Paint(dc, RECT{0, 0, 400, 60});
        std::vector<COLORREF> colors;
        for (int i = 0; i < 3; ++i) {
            // An item is its own cell rectangle. It is read after Paint, so it matches what was
            // drawn.
            const RECT& cell = *key->GetItem(i);
            // Centres a height of 11 in the cell and goes one row further down: in a cell 20 high,
            // (20 + 1 - 11) / 2 + 1 is 6 rows below its top.
            const int top = cell.top + (cell.bottom - cell.top + 1 - 11) / 2 + 1;
            colors.push_back(GetPixel(dc, cell.left, top));
        }
        colors.push_back(GetPixel(dc, 0, 0));
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(picture);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return colors;
    };
    const std::vector<COLORREF> active = swatchColors(true);
    EXPECT_EQ(kRangeKeyDefaults[0], active[0]);
    EXPECT_EQ(kRangeKeyDefaults[1], active[1]);
    EXPECT_EQ(kRangeKeyDefaults[2], active[2]);
    EXPECT_EQ(key->GetOutlineColor(), active[3]);
    // Main and reference share the first row; the overlay starts the second.
    EXPECT_EQ(2, key->GetItem(0)->left);
    EXPECT_EQ(key->GetItem(0)->top, key->GetItem(1)->top);
    // The 400 pixels less one at each side leave 398, so a column is 199 wide and the second item
    // starts at 201, as the first starts at 2.
    EXPECT_EQ(1 + 398 / 2 + 1, key->GetItem(1)->left);
    EXPECT_EQ(key->GetItem(0)->bottom + 1, key->GetItem(2)->top);
    // Inactive: only the main entry keeps its swatch.
    const std::vector<COLORREF> inactive = swatchColors(false);
    EXPECT_EQ(kRangeKeyDefaults[0], inactive[0]);
    EXPECT_EQ(key->GetBackgroundColor(), inactive[1]);
    EXPECT_EQ(key->GetBackgroundColor(), inactive[2]);

    std::vector<CRangeKeyItem*> fired;
    key->m_itemEvent.AppendHandler(std::make_unique<ItemHandler>(&fired));
    const RECT& reference = *key->GetItem(1);
    // SendMessageW returns only after the window has handled the click, so no pumping is needed
    // before the checks.
    SendMessageW(key->GetHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(reference.left + 20, reference.top + 2));
    SendMessageW(key->GetHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(reference.left + 20, 50));   // an empty cell
    ASSERT_EQ(1u, fired.size());
    EXPECT_EQ(key->GetItem(1), fired[0]);
    key->DestroyWindow();
    DestroyWindow(host);
}

TEST_F(RangeKeyTest, RangeKeySchemeChangesRecolourTheItemsAndTellTheListenerPerItem)
{
    CRange* a = ranges.Add(L"A");
    ShowOverlays({a});
    Listener listener;
    key->SetListener(&listener);
    tree.session.rangeKeys.SetEntryColor(2, RGB(1, 2, 3));
    tree.session.rangeKeys.Announce();
    // Runs the message loop before the checks, so that notices arriving as posted messages have
    // been handled.
    PumpUntilQuiet();
    EXPECT_EQ(RGB(1, 2, 3), key->GetItem(2)->GetColor(0));
    EXPECT_EQ(RGB(255, 255, 255), key->GetItem(2)->GetTextColor(0)) << "white contrasts with a dark colour";
    // One call for each of the three items, in item order, although only entry 2 changed.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), listener.calls);

    // A scheme that goes is forgotten: black entries with white text.
    {
        // Left attached on purpose when the block ends: the key has to let go of the scheme by
        // itself.
        CRangeKeyColorScheme passing(&tree.session);
        SetDefaultRangeKeyColors(passing);
        key->SetColorSchemes(&tree.session.components, &passing);
    }
    EXPECT_EQ(RGB(0, 0, 0), key->GetItem(0)->GetColor(0));
    EXPECT_EQ(RGB(255, 255, 255), key->GetItem(0)->GetTextColor(0));
    key->SetColorSchemes(&tree.session.components, &tree.session.rangeKeys);
    EXPECT_EQ(kRangeKeyDefaults[0], key->GetItem(0)->GetColor(0));
    // The listener is a local, while the key lives on until TearDown.
    key->SetListener(nullptr);
}
