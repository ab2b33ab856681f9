/*
 * Checks the registry that maps names to data types, the capabilities of the four built-in types,
 * the arrays they create and who keeps a type alive. Types are looked up by exact name and
 * compared by pointer. Lifetimes are checked through COM reference counts, with a small outside
 * type taking part in registration. Several tests depend on the registry dying before the objects
 * obtained from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "platform/com/ComObject.h"

using platform::ComPtr;

namespace {

// Returns an empty pointer for an unknown name, so callers that are not sure of the name test the
// result first.
ComPtr<IDataType> Find(const CDataTypeRegistry& registry, const char* name)
{
    ComPtr<IDataType> type;
    registry.FindType(name, &type);
    return type;
}

// An outside type that only reports a name.
class CNamedType : public platform::ComObject<IDataType> {
public:
    explicit CNamedType(const char* name) : m_name(name) {}
    const char* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetDisplayName() override { return L"Named"; }
    HRESULT STDMETHODCALLTYPE CreateItem(IDataItem** item) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateArray(const DataArrayDesc*, IDataArray**) override { return E_NOTIMPL; }
    bool STDMETHODCALLTYPE Supports(DWORD) override { return false; }
    VARTYPE STDMETHODCALLTYPE GetVarType() override { return VT_EMPTY; }

private:
    std::string m_name;
};

// Release returns the count that remains, so this reads the number of references without changing
// it. The caller's own pointer is included: 1 means that nobody else holds the object.
ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

} // namespace

TEST(DataTypeRegistry, BuiltInTypesAnswerTheirNamesAndCapabilities)
{
    CDataTypeRegistry registry;
    struct Case {
        const char* name;
        const wchar_t* display;
        VARTYPE varType;
        bool selectable;   // Supports(1)
        bool numeric;      // Supports(2)
    } cases[] = {
        {"Vexlo.Integer", L"Integer", VT_I4, true, true},
        {"Vexlo.Float", L"Real", VT_R4, true, true},
        {"Vexlo.String", L"String", VT_BSTR, true, false},
        {"Vexlo.Beacon", L"Beacon", VT_INT, false, false},
    };
    for (const Case& c : cases) {
        ComPtr<IDataType> type = Find(registry, c.name);
        ASSERT_TRUE(type) << c.name;
        EXPECT_STREQ(type->GetName(), c.name);
        EXPECT_STREQ(type->GetDisplayName(), c.display);
        EXPECT_EQ(type->GetVarType(), c.varType) << c.name;
        EXPECT_EQ(type->Supports(kDataTypeUserSelectable), c.selectable) << c.name;
        EXPECT_EQ(type->Supports(kDataTypeNumeric), c.numeric) << c.name;
        // With several bits set, one match is enough: String is selectable but not numeric and
        // still answers true.
        EXPECT_EQ(type->Supports(kDataTypeUserSelectable | kDataTypeNumeric), c.selectable || c.numeric) << c.name;
    }
    EXPECT_EQ(registry.GetEntries().size(), 4u);
}

TEST(DataTypeRegistry, ArraysAreFixedRateOnlyForNumericTypesWithAPositiveRate)
{
    CDataTypeRegistry registry;
    // Rates of 0 and -5 both give an irregular array, while one as small as 0.001 is kept. String
    // and Beacon ignore the requested 10. The reference member is fine to keep because __uuidof
    // names an object that lives as long as the program.
    struct Case {
        const char* name;
        double rate;
        double expectedRate;   // 0: an irregular array
        REFIID typed;
    } cases[] = {
        {"Vexlo.Float", 0.0, 0.0, __uuidof(IFloatDataArray)},
        {"Vexlo.Float", 0.001, 0.001, __uuidof(IFloatDataArray)},
        {"Vexlo.Float", -5.0, 0.0, __uuidof(IFloatDataArray)},
        {"Vexlo.Integer", 50.0, 50.0, __uuidof(IIntDataArray)},
        {"Vexlo.Integer", 0.0, 0.0, __uuidof(IIntDataArray)},
        {"Vexlo.String", 10.0, 0.0, __uuidof(IStringDataArray)},
        {"Vexlo.Beacon", 10.0, 0.0, __uuidof(IBeaconDataArray)},
    };
    for (const Case& c : cases) {
        ComPtr<IDataType> type = Find(registry, c.name);
        DataArrayDesc description;
        description.rate = c.rate;
        // The count sizes both kinds of array from the start, whether or not there is a rate.
        description.count = 4;
        ComPtr<IDataArray> array;
        type->CreateArray(&description, &array);
        ASSERT_TRUE(array) << c.name << " " << c.rate;
        EXPECT_EQ(array->GetRate(), c.expectedRate) << c.name << " " << c.rate;
        EXPECT_EQ(array->GetCount(), 4u);
        EXPECT_EQ(array->GetDataType(), type.Get());
        // Held as IUnknown just to release the reference that a successful query adds.
        ComPtr<IUnknown> answer;
        EXPECT_EQ(array->QueryInterface(c.typed, reinterpret_cast<void**>(&answer)), S_OK) << c.name;
    }
}

TEST(DataTypeRegistry, NamesAreExactAndUnknownNamesCreateNothing)
{
    CDataTypeRegistry registry;
    // This address is never dereferenced. It shows that a failed lookup leaves the caller's
    // pointer alone instead of clearing it.
    IDataType* untouched = reinterpret_cast<IDataType*>(0x1);
    EXPECT_FALSE(registry.FindType("vexlo.float", &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<IDataType*>(0x1));
    // A registered COM class name is still refused: names come from files.
    EXPECT_FALSE(registry.FindType("Scripting.Dictionary", &untouched));
    EXPECT_FALSE(registry.FindType(nullptr, &untouched));
    // Failed lookups must not leave entries behind.
    EXPECT_EQ(registry.GetEntries().size(), 4u);
}

TEST(DataTypeRegistry, FirstRegistrationKeepsTheNameAndUnregisterReleasesOnlyItsOwn)
{
    // Kept on the heap so that the test can destroy the registry while still holding the types.
    auto registry = std::make_unique<CDataTypeRegistry>();
    ComPtr<IDataType> builtIn = Find(*registry, "Vexlo.Float");
    ComPtr<CNamedType> impostor = platform::MakeComObject<CNamedType>("Vexlo.Float");
    ComPtr<CNamedType> extra = platform::MakeComObject<CNamedType>("Acme.Type");

    // True does not mean that the type was taken in: the name still leads to the built-in type,
    // and the count of 1 shows that the registry kept no reference.
    EXPECT_TRUE(registry->RegisterType(impostor.Get()));
    EXPECT_EQ(Find(*registry, "Vexlo.Float"), builtIn);
    EXPECT_EQ(References(impostor.Get()), 1u);

    // The refused duplicate is not the registered type: nothing changes.
    EXPECT_FALSE(registry->UnregisterType(impostor.Get()));
    EXPECT_EQ(Find(*registry, "Vexlo.Float"), builtIn);
    EXPECT_EQ(References(impostor.Get()), 1u);

    EXPECT_TRUE(registry->RegisterType(extra.Get()));
    // One reference is the test's and one the registry's.
    EXPECT_EQ(References(extra.Get()), 2u);
    EXPECT_EQ(Find(*registry, "Acme.Type").Get(), static_cast<IDataType*>(extra.Get()));
    EXPECT_FALSE(registry->RegisterType(nullptr));
    EXPECT_FALSE(registry->UnregisterType(nullptr));

    // Destroying the registry drops its references: extra falls from 2 to 1, and the built-in type
    // lives on through builtIn alone.
    registry.reset();
    EXPECT_EQ(References(extra.Get()), 1u);
    EXPECT_EQ(References(builtIn.Get()), 1u);
}

TEST(DataTypeRegistry, ArraysKeepTheirTypeAliveBeyondTheRegistry)
{
    ComPtr<IDataArray> array;
    {
        CDataTypeRegistry registry;
        DataArrayDesc description;
        description.rate = 10.0;
        // The pointer from Find ends with this statement and the registry with the block, so from
        // then on only the array can be holding the type.
        Find(registry, "Vexlo.Float")->CreateArray(&description, &array);
    }
    ASSERT_TRUE(array);
    EXPECT_STREQ(array->GetDataType()->GetName(), "Vexlo.Float");
}
