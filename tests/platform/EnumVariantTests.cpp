/*
 * Runs the enumerator against three dispatch objects numbered 1 to 3 and judges it by the numbers
 * that come back. The fixture fills the enumerator before each test, and its Next helper turns a
 * COM call into a plain list while releasing what was handed out. The position inside the
 * enumerator carries over from one call to the next, so the expected lists depend on the order of
 * the calls. m_items keeps its own reference to each object, which the reference counting test has
 * to count in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/EnumVariant.h"

namespace {

// An IDispatch that only knows its number.
class NumberedItem : public platform::ComObject<IDispatch> {
public:
    explicit NumberedItem(int number) : number(number) {}
    const int number;

    // These are pure virtual in IDispatch and have to be defined before the class can be created;
    // the tests themselves call none of them.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

class EnumVariantTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<IDispatch*> items;
        for (int i = 1; i <= 3; ++i) {
            m_items.push_back(platform::MakeComObject<NumberedItem>(i));
            // The plain pointer is borrowed: m_items holds the reference that keeps the object
            // alive while the list is handed over.
            items.push_back(m_items.back().Get());
        }
        ASSERT_EQ(platform::EnumVariant::CreateInstance(&m_enumerator), S_OK);
        m_enumerator->SetItems(items);
    }

    // The numbers the next call hands out, and its result.
    static std::vector<int> Next(IEnumVARIANT* enumerator, ULONG count, HRESULT* hr = nullptr)
    {
        // One slot more than requested, so that a write past the request shows up in the last
        // slot.
        std::vector<VARIANT> out(count + 1);
        for (VARIANT& v : out) VariantInit(&v);
        // A count that no call here can yield, so a right answer has to come from the enumerator.
        ULONG fetched = 99;
        const HRESULT result = enumerator->Next(count, out.data(), &fetched);
        if (hr) *hr = result;
        std::vector<int> numbers;
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_EQ(out[i].vt, VT_DISPATCH);
            // The cast holds because the tests enumerate NumberedItem objects only. The number is
            // read before VariantClear gives up the variant's reference.
            numbers.push_back(static_cast<NumberedItem*>(out[i].pdispVal)->number);
            VariantClear(&out[i]);
        }
        EXPECT_EQ(out[count].vt, VT_EMPTY);   // nothing written past the request
        return numbers;
    }

    std::vector<platform::ComPtr<NumberedItem>> m_items;
    platform::ComPtr<platform::EnumVariant> m_enumerator;
};

TEST_F(EnumVariantTest, NextHandsOutAtMostWhatRemains)
{
    HRESULT hr = E_FAIL;
    EXPECT_EQ(Next(m_enumerator.Get(), 1, &hr), std::vector<int>{1});
    EXPECT_EQ(hr, S_OK);
    // Ten are asked for with two left: both are handed out, and S_FALSE tells that the request was
    // not met in full.
    EXPECT_EQ(Next(m_enumerator.Get(), 10, &hr), (std::vector<int>{2, 3}));
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(Next(m_enumerator.Get(), 1, &hr), std::vector<int>{});
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(m_enumerator->Reset(), S_OK);
    EXPECT_EQ(Next(m_enumerator.Get(), 3, &hr), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hr, S_OK);
}

TEST_F(EnumVariantTest, HandedOutItemsCarryTheirOwnReference)
{
    VARIANT item;
    VariantInit(&item);
    ASSERT_EQ(m_enumerator->Next(1, &item, nullptr), S_OK);
    // Release returns the count that is left, so the pair reads it without changing it: 3 goes to
    // 4 and back to 3.
    m_items[0]->AddRef();
    EXPECT_EQ(m_items[0]->Release(), 3u);   // ours, the enumerator's, the variant's
    VariantClear(&item);
    // The dot resets the smart pointer and drops the enumerator; the arrow used elsewhere rewinds
    // the position.
    m_enumerator.Reset();
    m_items[0]->AddRef();
    EXPECT_EQ(m_items[0]->Release(), 1u);
}

TEST_F(EnumVariantTest, SkipStopsAtTheEndWithoutOverflow)
{
    EXPECT_EQ(m_enumerator->Skip(100), S_OK);
    EXPECT_EQ(Next(m_enumerator.Get(), 1), std::vector<int>{});
    m_enumerator->Reset();
    // From position 1, adding 0xFFFFFFFF in 32 bits gives 0, and Next would start again at item 1.
    EXPECT_EQ(m_enumerator->Skip(1), S_OK);
    EXPECT_EQ(m_enumerator->Skip(0xFFFFFFFF), S_OK);   // would wrap a 32-bit position
    EXPECT_EQ(m_enumerator->Skip(0x7FFFFFFF), S_OK);
    EXPECT_EQ(Next(m_enumerator.Get(), 2), std::vector<int>{});
    m_enumerator->Reset();
    EXPECT_EQ(m_enumerator->Skip(2), S_OK);
    EXPECT_EQ(Next(m_enumerator.Get(), 2), std::vector<int>{3});
}

TEST_F(EnumVariantTest, CloneKeepsItemsAndPosition)
{
    Next(m_enumerator.Get(), 1);
    platform::ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(m_enumerator->Clone(&clone), S_OK);
    EXPECT_EQ(Next(clone.Get(), 5), (std::vector<int>{2, 3}));
    // The clone has already run to its end, yet the original still stands behind item 1: the
    // positions are separate.
    EXPECT_EQ(Next(m_enumerator.Get(), 5), (std::vector<int>{2, 3}));
    clone->Reset();
    EXPECT_EQ(Next(clone.Get(), 1), std::vector<int>{1});
}

TEST_F(EnumVariantTest, NullPointersAreRefused)
{
    EXPECT_EQ(m_enumerator->Next(1, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(m_enumerator->Clone(nullptr), E_POINTER);
    EXPECT_EQ(platform::EnumVariant::CreateInstance(nullptr), E_POINTER);
    EXPECT_EQ(Next(m_enumerator.Get(), 3), (std::vector<int>{1, 2, 3}));   // the refused call moved nothing
}

TEST_F(EnumVariantTest, EnumerateLeavesOutItemsWithoutIDispatch)
{
    class Plain : public platform::ComObject<IUnknown> {};
    std::vector<platform::ComPtr<IUnknown>> mixed = {
        m_items[2].Get(), platform::MakeComObject<Plain>().Get(), m_items[0].Get()};
    platform::ComPtr<IUnknown> unknown;
    ASSERT_EQ(platform::EnumVariant::Enumerate(mixed, &unknown), S_OK);
    platform::ComPtr<IEnumVARIANT> enumerator;
    ASSERT_EQ(unknown.As(enumerator), S_OK);
    // The order of the input is kept and the object without IDispatch leaves no gap.
    EXPECT_EQ(Next(enumerator.Get(), 5), (std::vector<int>{3, 1}));
}

} // namespace
