// The automation face of a maths file's data block: its collections, the
// arrays it makes, the members a maths source cannot serve, and what is left
// when the block goes away first.
#include <gtest/gtest.h>

#include <memory>

#include "../MathTestFixture.h"
#include "LateBound.h"
#include "core/units/automation/ComQtys.h"
#include "mathlang/automation/ComMathSource.h"

using platform::ComPtr;

namespace {

// Takes the string over and frees it, so the argument must not be used again until another call
// has filled it. Null gives an empty text, and SysFreeString accepts null too.
std::wstring Text(BSTR text)
{
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    return result;
}

// The world is declared before the source object and is therefore destroyed after it, so in these
// tests the block is there for as long as the object is.
class MathSourceObject : public ::testing::Test {
protected:
    MathSourceObject()
    {
        // The name the object serves is this path of the block.
        m_world.Block()->SetPath(L"C:\\Maths\\Engine.xml");
        EXPECT_EQ(CComMathSource::Create(m_world.Block(), &m_source), S_OK);
    }

    MathWorld m_world;
    ComPtr<IVxlDataSource> m_source;
};

}  // namespace

TEST_F(MathSourceObject, ServesTheBlocksNameDescriptorsAndQuantities)
{
    BSTR name = nullptr;
    ASSERT_EQ(m_source->get_Name(&name), S_OK);
    EXPECT_EQ(Text(name), L"C:\\Maths\\Engine.xml");
    // Each request makes a new object, with the same name.
    ComPtr<IVxlDataSource> other;
    ASSERT_EQ(CComMathSource::Create(m_world.Block(), &other), S_OK);
    EXPECT_NE(other, m_source);
    ASSERT_EQ(other->get_Name(&name), S_OK);
    EXPECT_EQ(Text(name), L"C:\\Maths\\Engine.xml");

    ComPtr<IVxlChannelDescriptors> descriptors, again;
    ASSERT_EQ(m_source->get_Descriptors(&descriptors), S_OK);
    ASSERT_EQ(m_source->get_Descriptors(&again), S_OK);
    // Unlike Create, which makes a new object each time, a source hands out the same collection on
    // every request here.
    EXPECT_EQ(descriptors, again);
    long count = 0;
    ASSERT_EQ(descriptors->get_Count(&count), S_OK);
    EXPECT_EQ(count, 5);
    ComPtr<IVxlChannelDescriptor> found;
    // The lookup ignores letter case, and the part before the colon does not have to match: the
    // descriptor found is "Wheel Speed FL".
    BSTR wanted = SysAllocString(L"Other:wheel speed fl");
    ASSERT_EQ(descriptors->get_Item(wanted, &found), S_OK);
    SysFreeString(wanted);
    BSTR id = nullptr;
    ASSERT_EQ(found->get_Id(&id), S_OK);
    EXPECT_EQ(Text(id), L"Wheel Speed FL");
    wanted = SysAllocString(L"Nothing");
    EXPECT_EQ(descriptors->get_Item(wanted, &found), S_FALSE);
    SysFreeString(wanted);

    ComPtr<IVxlQtys> quantities, sameQuantities;
    ASSERT_EQ(m_source->get_Quantities(&quantities), S_OK);
    ASSERT_EQ(m_source->get_Quantities(&sameQuantities), S_OK);
    EXPECT_EQ(quantities, sameQuantities);
    ASSERT_EQ(quantities->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    // The units are those of the quantities listed: speed's three, length's
    // two.
    ComPtr<IVxlUnits> units;
    ASSERT_EQ(m_source->get_Units(&units), S_OK);
    ASSERT_EQ(units->get_Count(&count), S_OK);
    EXPECT_EQ(count, 5);
    ComPtr<IVxlUnit> unit;
    BSTR symbol = SysAllocString(L"km/h");
    EXPECT_EQ(units->get_Item(symbol, &unit), S_OK);
    SysFreeString(symbol);
}

// Layers are a real collection that happens to be empty, so a script can count or loop over them
// without a special case. Details and setup sheet have no object at all: they answer S_FALSE and
// leave the pointer null.
TEST_F(MathSourceObject, HasNoLayersDetailsOrDates)
{
    ComPtr<IVxlDataLayers> layers, again;
    ASSERT_EQ(m_source->get_Layers(&layers), S_OK);
    ASSERT_EQ(m_source->get_Layers(&again), S_OK);
    EXPECT_EQ(layers, again);
    long count = -1;
    ASSERT_EQ(layers->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ComPtr<IVxlDataLayer> layer;
    EXPECT_EQ(layers->get_Index(0, &layer), S_FALSE);
    EXPECT_EQ(layer, nullptr);
    BSTR name = SysAllocString(L"Details");
    EXPECT_EQ(layers->get_Item(name, &layer), S_FALSE);
    EXPECT_EQ(layer, nullptr);
    SysFreeString(name);

    ComPtr<IVxlDetails> details;
    EXPECT_EQ(m_source->get_Details(&details), S_FALSE);
    EXPECT_EQ(details, nullptr);
    ComPtr<IVxlSetupSheet> sheet;
    EXPECT_EQ(m_source->get_SetupSheet(&sheet), S_FALSE);
    // Both start at 1, so the zeros below show that the calls write a value even when they answer
    // S_FALSE.
    DATE date = 1, time = 1;
    EXPECT_EQ(m_source->get_Date(&date), S_FALSE);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(m_source->get_Time(&time), S_FALSE);
    EXPECT_EQ(time, 0);
}

TEST_F(MathSourceObject, MakesDataArraysOfRegisteredTypes)
{
    ComPtr<IVxlDataArray> array;
    BSTR type = SysAllocString(L"Vexlo.Float");
    // One second, given as 1e6 microseconds, at 100 samples per second makes the 100 samples
    // expected below.
    ASSERT_EQ(m_source->CreateDataArray(type, 0, 1e6, 100, &array), S_OK);
    long count = 0;
    double rate = 0;
    EXPECT_EQ(array->get_Count(&count), S_OK);
    EXPECT_EQ(array->get_Rate(&rate), S_OK);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(rate, 100.0);
    // Unit names are looked up through a logged data source, which a maths
    // source does not have.
    BSTR unit = SysAllocString(L"km/h");
    EXPECT_EQ(array->put_Unit(unit), S_FALSE);
    SysFreeString(unit);
    SysFreeString(type);

    ComPtr<IVxlDataArray> none;
    type = SysAllocString(L"Vexlo.Unknown");
    // An unknown type is a mild S_FALSE, while the impossible size further down is an error,
    // E_INVALIDARG.
    EXPECT_EQ(m_source->CreateDataArray(type, 0, 1e6, 100, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    SysFreeString(type);
    // A span and rate that would make billions of samples make none.
    type = SysAllocString(L"Vexlo.Float");
    // 1e12 microseconds are 1e6 seconds, and at 1e6 samples per second that asks for 1e12 samples.
    EXPECT_EQ(m_source->CreateDataArray(type, 0, 1e12, 1e6, &none), E_INVALIDARG);
    SysFreeString(type);
}

// Does not use the fixture, since here the world has to go first. The three pointers are declared
// outside the block and the world inside it, so the objects lose their model while they are still
// referenced. They must then answer with an error and not reach into destroyed data.
TEST(MathSourceLifetime, ObjectsOutlivingTheirBlockAnswerDisconnected)
{
    ComPtr<IVxlDataSource> source;
    ComPtr<IVxlChannelDescriptors> descriptors;
    ComPtr<IVxlChannelDescriptor> descriptor;
    {
        MathWorld world;
        ASSERT_EQ(CComMathSource::Create(world.Block(), &source), S_OK);
        ASSERT_EQ(source->get_Descriptors(&descriptors), S_OK);
        ASSERT_EQ(descriptors->get_Index(0, &descriptor), S_OK);
    }
    BSTR text = nullptr;
    EXPECT_EQ(source->get_Name(&text), RPC_E_DISCONNECTED);
    long count = 0;
    EXPECT_EQ(descriptors->get_Count(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(descriptor->get_Id(&text), RPC_E_DISCONNECTED);
    ComPtr<IVxlChannelDescriptors> again;
    // The collection was already made before the block went, yet the source no longer hands it
    // out.
    EXPECT_EQ(source->get_Descriptors(&again), RPC_E_DISCONNECTED);
}

namespace {

// The text as a BSTR that lives to the end of the statement.
BSTR Bstr(const Variant& text)
{
    return text.Get().bstrVal;
}

}  // namespace

// Add refuses an unknown unit and a name the block already holds, in both cases with S_FALSE, no
// object and an unchanged count.
TEST_F(MathSourceObject, AddsDescriptorsOfKnownUnitsAndNewNamesOnly)
{
    ComPtr<IVxlChannelDescriptors> descriptors;
    ASSERT_EQ(m_source->get_Descriptors(&descriptors), S_OK);
    struct Case {
        const wchar_t* id;
        const wchar_t* unit;
        HRESULT result;
    };
    // The order of the rows matters, as the last one is refused only because the first has added
    // the name. Both rows with a taken name use m, a unit the block knows, so the name alone is
    // the reason. "Block:rpm" counts as taken because qualifier and letter case are ignored.
    const Case cases[] = {
        {L"Ride Height", L"mm", S_OK},
        {L"Damper", L"furlong", S_FALSE},      // no quantity knows the unit
        {L"Block:rpm", L"m", S_FALSE},         // the block holds "Rpm" already
        {L"Ride Height", L"m", S_FALSE},       // just added
    };
    long count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.unit);
        ASSERT_EQ(descriptors->get_Count(&count), S_OK);
        // Taken anew for each row, since a row that succeeds raises the count for those after it.
        const long before = count;
        ComPtr<IVxlChannelDescriptor> added;
        EXPECT_EQ(descriptors->Add(Bstr(c.id), Bstr(L"Vexlo.Float"), Bstr(c.unit), &added), c.result);
        EXPECT_EQ(added != nullptr, c.result == S_OK);
        ASSERT_EQ(descriptors->get_Count(&count), S_OK);
        EXPECT_EQ(count, before + (c.result == S_OK ? 1 : 0));
    }

    // The new descriptor is the block's, with the numeric defaults, the type
    // as given and the unit's symbol; the collection finds it.
    CChannelDescriptor* made = nullptr;
    // Looks in the model itself, past the automation objects. The pointer is borrowed from the
    // block, which keeps the descriptor.
    ASSERT_TRUE(m_world.Block()->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Ride Height"), &made));
    EXPECT_EQ(made->GetDisplayDPS(), 2);
    EXPECT_EQ(made->GetInterpolationMode(), 3);
    EXPECT_EQ(made->GetDataTypeName(), "Vexlo.Float");
    EXPECT_EQ(made->GetDisplayUnitName(), "mm");
    ComPtr<IVxlChannelDescriptor> found;
    ASSERT_EQ(descriptors->get_Item(Bstr(L"ride height"), &found), S_OK);
    BSTR id = nullptr;
    ASSERT_EQ(found->get_Id(&id), S_OK);
    EXPECT_EQ(Text(id), L"Ride Height");
}

// Removing takes the descriptor out of the model and cuts off the objects that stood for it. The
// collection closes the gap, so positions 0 to count - 1 stay valid.
TEST_F(MathSourceObject, RemovedDescriptorsLeaveTheBlockAndTheirObjectsAnswerDisconnected)
{
    ComPtr<IVxlChannelDescriptors> descriptors;
    ASSERT_EQ(m_source->get_Descriptors(&descriptors), S_OK);
    ComPtr<IVxlChannelDescriptor> held, byIndex;
    // Fetched before the removal, so that an object exists which outlives its descriptor.
    ASSERT_EQ(descriptors->get_Item(Bstr(L"Speed"), &held), S_OK);
    long count = 0;
    ASSERT_EQ(descriptors->get_Count(&count), S_OK);

    EXPECT_EQ(descriptors->Remove(Bstr(L"Nothing")), S_FALSE);
    // The name is matched as in a lookup, so "Other:speed" removes "Speed".
    EXPECT_EQ(descriptors->Remove(Bstr(L"Other:speed")), S_OK);
    // With null as second argument the call only tells whether the name exists.
    EXPECT_FALSE(m_world.Block()->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Speed"), nullptr));
    long after = 0;
    ASSERT_EQ(descriptors->get_Count(&after), S_OK);
    EXPECT_EQ(after, count - 1);
    ComPtr<IVxlChannelDescriptor> again;
    EXPECT_EQ(descriptors->get_Item(Bstr(L"Speed"), &again), S_FALSE);
    EXPECT_EQ(descriptors->Remove(Bstr(L"Speed")), S_FALSE);
    // Every position now holds a live descriptor.
    for (long i = 0; i < after; ++i) {
        ASSERT_EQ(descriptors->get_Index(i, &byIndex), S_OK);
        BSTR id = nullptr;
        EXPECT_EQ(byIndex->get_Id(&id), S_OK);
        EXPECT_NE(Text(id), L"Speed");
    }

    // The object a script kept reads and writes nothing.
    BSTR id = nullptr;
    EXPECT_EQ(held->get_Id(&id), RPC_E_DISCONNECTED);
    EXPECT_EQ(id, nullptr);
    int places = 7;
    EXPECT_EQ(held->get_DPS(&places), RPC_E_DISCONNECTED);
    // Writing is refused like reading, so a script cannot take a lost change for a stored one.
    EXPECT_EQ(held->put_DPS(4), RPC_E_DISCONNECTED);
    EXPECT_EQ(held->put_ScaleMin(1.0f), RPC_E_DISCONNECTED);
    LONG color = 0;
    EXPECT_EQ(held->get_Color(&color), RPC_E_DISCONNECTED);
}

// Here the removal goes through the block and not through the collection's Remove. The held object
// still has to learn of it, and the collection must not go on offering a descriptor it has handed
// out before.
TEST_F(MathSourceObject, ADescriptorTheModelDestroysDetachesItsObject)
{
    ComPtr<IVxlChannelDescriptors> descriptors;
    ASSERT_EQ(m_source->get_Descriptors(&descriptors), S_OK);
    ComPtr<IVxlChannelDescriptor> held;
    ASSERT_EQ(descriptors->get_Item(Bstr(L"Rpm"), &held), S_OK);
    CChannelDescriptorBlock* block = m_world.Block()->GetDescriptorBlock();
    CChannelDescriptor* rpm = nullptr;
    ASSERT_TRUE(block->FindDescriptor(CQualifiedName("Rpm"), &rpm));
    // The pointer rpm is not used after this call, since the block has given the descriptor up.
    ASSERT_TRUE(block->RemoveDescriptor(rpm));

    int places = 0;
    EXPECT_EQ(held->get_DPS(&places), RPC_E_DISCONNECTED);
    ComPtr<IVxlChannelDescriptor> found;
    EXPECT_EQ(descriptors->get_Item(Bstr(L"Rpm"), &found), S_FALSE);
}
