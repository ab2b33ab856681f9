// The automation face of a maths file's data block: its collections, the
// arrays it makes, the members a maths source cannot serve, and what is left
// when the block goes away first.
#include <gtest/gtest.h>

#include <memory>

#include "../MathTestFixture.h"
#include "core/units/automation/ComQtys.h"
#include "mathlang/automation/ComMathSource.h"

using platform::ComPtr;

namespace {

std::wstring Text(BSTR text)
{
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    return result;
}

class MathSourceObject : public ::testing::Test {
protected:
    MathSourceObject()
    {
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
    EXPECT_EQ(descriptors, again);
    long count = 0;
    ASSERT_EQ(descriptors->get_Count(&count), S_OK);
    EXPECT_EQ(count, 5);
    ComPtr<IVxlChannelDescriptor> found;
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
    EXPECT_EQ(m_source->CreateDataArray(type, 0, 1e6, 100, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    SysFreeString(type);
    // A span and rate that would make billions of samples make none.
    type = SysAllocString(L"Vexlo.Float");
    EXPECT_EQ(m_source->CreateDataArray(type, 0, 1e12, 1e6, &none), E_INVALIDARG);
    SysFreeString(type);
}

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
    EXPECT_EQ(source->get_Descriptors(&again), RPC_E_DISCONNECTED);
}
