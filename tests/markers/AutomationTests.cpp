/*
 * Checks the COM objects that show a log's markers and ranges to scripts: lookup by name and
 * index, navigation between objects, and access through IDispatch. Each test starts from a fixture
 * log with three named beacons and one range between the first two, and wraps its marker or range
 * block in a collection object. Items are then reached through that collection. Two tests go on to
 * delete or replace the underlying data while the COM objects are still held, which must then
 * answer RPC_E_DISCONNECTED rather than touch freed memory.
 */
#include <gtest/gtest.h>

#include <oleauto.h>

#include <new>

#include "MarkerTestLogs.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/automation/ComMarkers.h"
#include "markers/automation/ComRanges.h"
#include "platform/com/ComPtr.h"

namespace {

using platform::ComPtr;

// Takes ownership of the string and frees it, so the caller's variable must be filled again before
// its next use. Null gives empty text.
std::wstring Text(BSTR text)
{
    std::wstring copy = text ? text : L"";
    SysFreeString(text);
    return copy;
}

class AutomationTest : public MarkerLogTest {
protected:
    void SetUp() override
    {
        // The base class must be set up before a log can be opened.
        MarkerLogTest::SetUp();
        m_layer = MainLayer(OpenLog());
        ASSERT_NE(m_layer, nullptr);
        CMarkerBlock* block = m_layer->GetMarkerBlock();
        // Beacons at 2, 5 and 9 seconds; the tests read these times back in microseconds, so 2
        // becomes 2e6.
        Place(block, {{L"BCN", 2}, {L"BCN", 5}, {L"BCN", 9}});
        const char* names[] = {"BCN1", "BCN2", "BCN3"};
        for (size_t i = 0; i < 3; ++i) {
            CMarker* marker = block->FindGroup(L"Beacons")->GetMarkers()[i];
            // Widens the four characters of each name; the names must stay that long for the + 4
            // to fit.
            marker->SetName(std::wstring(names[i], names[i] + 4));
        }
        CMarkerGroup* beacons = block->FindGroup(L"Beacons");
        m_layer->GetRangeBlock()->AddRange(
            L"Laps", std::make_unique<CRange>(beacons->GetMarkers()[0], beacons->GetMarkers()[1], L"Lap1"));
    }

    // Borrowed from the open log, so it dangles once m_sources is cleared.
    CDataLayer* m_layer = nullptr;
};

TEST_F(AutomationTest, MarkerGroupsListAndFindByExactName)
{
    // Init ties the new object to its block and comes before any other call on it.
    ComPtr<CComMarkerGroups> groups = platform::MakeComObject<CComMarkerGroups>();
    groups->Init(m_layer->GetMarkerBlock());
    LONG count = 0;
    ASSERT_EQ(groups->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);   // "" (the log's limits) and "Beacons", in name order

    ComPtr<IVxlMarkerGroup> beacons;
    // A literal has no BSTR length prefix, so this works only while get_Item reads up to the
    // terminator.
    ASSERT_EQ(groups->get_Item(const_cast<BSTR>(L"Beacons"), &beacons), S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(beacons->get_Name(&name), S_OK);
    EXPECT_EQ(Text(name), L"Beacons");
    ComPtr<IVxlMarkerGroup> none;
    // Wrong case is no match. S_FALSE is a success code, so the tests compare exact results
    // instead of using SUCCEEDED.
    EXPECT_EQ(groups->get_Item(const_cast<BSTR>(L"beacons"), &none), S_FALSE);
    EXPECT_EQ(none, nullptr);

    ComPtr<IVxlMarker> first;
    ASSERT_EQ(beacons->get_Index(0, &first), S_OK);
    ASSERT_EQ(first->get_Name(&name), S_OK);
    EXPECT_EQ(Text(name), L"BCN1");
    double time = 0;
    EXPECT_EQ(first->get_Time(&time), S_OK);
    EXPECT_DOUBLE_EQ(time, 2e6);
    ComPtr<IVxlMarker> past;
    // Valid indices are 0 to 2; one past the end and a negative index both give S_FALSE and leave
    // the pointer null.
    EXPECT_EQ(beacons->get_Index(3, &past), S_FALSE);
    EXPECT_EQ(beacons->get_Index(-1, &past), S_FALSE);
    EXPECT_EQ(past, nullptr);
    ComPtr<IVxlMarker> byName;
    EXPECT_EQ(beacons->get_Item(const_cast<BSTR>(L"bcn2"), &byName), S_FALSE);
    EXPECT_EQ(beacons->get_Item(const_cast<BSTR>(L"BCN2"), &byName), S_OK);

    ComPtr<IVxlMarkerGroup> back;
    EXPECT_EQ(first->get_MarkerGroup(&back), S_OK);
    // The marker must lead back to the very same group object, not to a second one for the same
    // group.
    EXPECT_EQ(back.Get(), beacons.Get());
    ComPtr<IVxlMarker> parent;
    ASSERT_EQ(first->get_Parent(&parent), S_OK);
    ComPtr<IVxlMarkerGroup> parentGroup;
    // The parent is the origin marker, which belongs to no group.
    EXPECT_EQ(parent->get_MarkerGroup(&parentGroup), S_FALSE);
    ComPtr<IVxlMarker> grandparent;
    EXPECT_EQ(parent->get_Parent(&grandparent), S_FALSE);   // the origin has none

    // A snapshot: a marker added later is not counted.
    Place(m_layer->GetMarkerBlock(), {{L"BCN", 12}});
    EXPECT_EQ(beacons->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
}

TEST_F(AutomationTest, RangesAndTheirEnds)
{
    ComPtr<CComRangeGroups> groups = platform::MakeComObject<CComRangeGroups>();
    groups->Init(m_layer->GetRangeBlock());
    ComPtr<IVxlRangeGroup> laps;
    ASSERT_EQ(groups->get_Index(0, &laps), S_OK);
    ComPtr<IVxlRange> lap;
    ASSERT_EQ(laps->get_Item(const_cast<BSTR>(L"Lap1"), &lap), S_OK);
    ComPtr<IVxlMarker> end;
    ASSERT_EQ(lap->get_End(&end), S_OK);
    double time = 0;
    EXPECT_EQ(end->get_Time(&time), S_OK);
    // Lap1 runs from BCN1 to BCN2, so its end is the beacon at 5 seconds.
    EXPECT_DOUBLE_EQ(time, 5e6);
    ComPtr<IVxlRangeGroup> back;
    EXPECT_EQ(lap->get_RangeGroup(&back), S_OK);
    EXPECT_EQ(back.Get(), laps.Get());
}

TEST_F(AutomationTest, ObjectsNoticeWhenRulesDeleteWhatTheyShow)
{
    ComPtr<CComMarkerGroups> markerGroups = platform::MakeComObject<CComMarkerGroups>();
    markerGroups->Init(m_layer->GetMarkerBlock());
    ComPtr<CComRangeGroups> rangeGroups = platform::MakeComObject<CComRangeGroups>();
    rangeGroups->Init(m_layer->GetRangeBlock());
    ComPtr<IVxlMarkerGroup> beacons;
    ASSERT_EQ(markerGroups->get_Item(const_cast<BSTR>(L"Beacons"), &beacons), S_OK);
    ComPtr<IVxlMarker> marker;
    // BCN3 is no end of the range, while start below is BCN1 reached through it, so both routes to
    // a marker are tested.
    ASSERT_EQ(beacons->get_Index(2, &marker), S_OK);
    ComPtr<IVxlRangeGroup> laps;
    ASSERT_EQ(rangeGroups->get_Item(const_cast<BSTR>(L"Laps"), &laps), S_OK);
    ComPtr<IVxlRange> lap;
    ASSERT_EQ(laps->get_Index(0, &lap), S_OK);
    ComPtr<IVxlMarker> start;
    ASSERT_EQ(lap->get_Start(&start), S_OK);

    // A rule runs again: the ranges go, then the markers.
    m_layer->GetRangeBlock()->FindRangeGroup(L"Laps")->RemoveAllRanges();
    // The ranges had to go first, because Lap1 was built on pointers to two of these markers.
    m_layer->GetMarkerBlock()->FindGroup(L"Beacons")->DeleteAllMarkers();
    BSTR name = nullptr;
    double time = 0;
    EXPECT_EQ(marker->get_Name(&name), RPC_E_DISCONNECTED);
    EXPECT_EQ(marker->get_Time(&time), RPC_E_DISCONNECTED);
    EXPECT_EQ(start->get_Time(&time), RPC_E_DISCONNECTED);
    EXPECT_EQ(lap->get_Name(&name), RPC_E_DISCONNECTED);
    ComPtr<IVxlMarker> found;
    // The group itself still exists, so a lookup in it finds nothing instead of reporting a lost
    // connection.
    EXPECT_EQ(beacons->get_Item(const_cast<BSTR>(L"BCN1"), &found), S_FALSE);

    // The whole log goes: the collections answer, safely, that it is gone.
    m_sources.clear();
    // From here on m_layer must not be used; only the COM objects are left to ask.
    LONG count = 0;
    EXPECT_EQ(markerGroups->get_Count(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(rangeGroups->get_Count(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(beacons->get_Name(&name), RPC_E_DISCONNECTED);
}

// The heap may give a new marker the address of a deleted one: the object
// of the deleted marker must not answer for the new one.
TEST_F(AutomationTest, AMarkerMadeWhereADeletedOneWasIsNotTheOldObjects)
{
    ComPtr<CComMarkerGroups> groups = platform::MakeComObject<CComMarkerGroups>();
    groups->Init(m_layer->GetMarkerBlock());
    ComPtr<IVxlMarkerGroup> beacons;
    ASSERT_EQ(groups->get_Item(const_cast<BSTR>(L"Beacons"), &beacons), S_OK);
    ComPtr<IVxlMarker> marker;
    ASSERT_EQ(beacons->get_Index(2, &marker), S_OK);

    CMarkerGroup* group = m_layer->GetMarkerBlock()->FindGroup(L"Beacons");
    std::unique_ptr<CMarker> old = group->RemoveMarker(group->GetMarkers()[2]);
    // Must be read before the destructor runs.
    CMarker* parent = old->GetParent();
    // Destroying the marker by hand and building another in its storage guarantees the same
    // address, where the heap would only make it likely. The unique_ptr still holds that address,
    // so it now owns the new marker and hands it to the group.
    old->~CMarker();
    CMarker* fresh = new (old.get()) CMarker(parent, 7e6, 0.0f);
    fresh->SetName(L"Other");
    group->AddMarker(std::move(old), true);

    BSTR name = nullptr;
    EXPECT_EQ(marker->get_Name(&name), RPC_E_DISCONNECTED);
    SysFreeString(name);
    double time = 0;
    EXPECT_EQ(marker->get_Time(&time), RPC_E_DISCONNECTED);

    // A new collection shows the new marker.
    ComPtr<CComMarkerGroups> again = platform::MakeComObject<CComMarkerGroups>();
    // The first collection's group object is a snapshot from before the swap, so a fresh
    // collection is needed.
    again->Init(m_layer->GetMarkerBlock());
    ComPtr<IVxlMarkerGroup> newBeacons;
    ASSERT_EQ(again->get_Item(const_cast<BSTR>(L"Beacons"), &newBeacons), S_OK);
    ComPtr<IVxlMarker> other;
    ASSERT_EQ(newBeacons->get_Item(const_cast<BSTR>(L"Other"), &other), S_OK);
    EXPECT_EQ(other->get_Time(&time), S_OK);
    EXPECT_DOUBLE_EQ(time, 7e6);
}

TEST_F(AutomationTest, ScriptsReachTheMembersByName)
{
    ComPtr<CComMarkerGroups> groups = platform::MakeComObject<CComMarkerGroups>();
    groups->Init(m_layer->GetMarkerBlock());
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(groups->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Count")};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    // The id is pinned on purpose: reordering or renumbering the interface's members fails here.
    EXPECT_EQ(id, 0x60020000);
    DISPPARAMS none = {};
    VARIANT result;
    // Gives the variant a defined empty type before Invoke receives it.
    VariantInit(&result);
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    // The same two groups as in the first test: the unnamed one and "Beacons".
    EXPECT_EQ(result.lVal, 2);
    VariantClear(&result);
}

}  // namespace
