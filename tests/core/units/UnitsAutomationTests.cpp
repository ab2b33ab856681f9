/*
 * Tests the automation objects over the quantity manager: a collection of quantities, each leading
 * to its units and back, reached mostly by name through IDispatch as a script would. The fixture
 * fills a manager, wraps it in a collection and hands that to a late-bound client, from which the
 * tests walk on through Item, Index and Units. Some tests call the interfaces directly, because a
 * late-bound caller sees S_OK where the member returned S_FALSE. The objects hold each other by
 * COM references but depend on the manager: once it is released, they answer RPC_E_DISCONNECTED.
 */
#include <gtest/gtest.h>

#include "LateBound.h"
#include "ScriptHost.h"
#include "core/units/automation/ComQtys.h"
#include "core/units/automation/ComUnits.h"
#include "core/units/QuantityMgr.h"

namespace {

// A manager with three quantities, and its quantity collection as a script
// receives it. The tests reach the objects through IDispatch alone.
class UnitsAutomationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateQuantityMgr(&m_manager));
        IQuantity* length = m_manager->AddQuantity("m", L"Length", "m");
        // The units m and s get no SetConversion; no test here converts with them.
        length->AddUnit(L"Metre", "m", L"");
        length->AddUnit(L"Kilometre", "km", L"km")->SetConversion(0.001f, 0.0f);
        auto* road = static_cast<CUnit*>(length->AddUnit(L"Road kilometre", "rkm", L"km (road)"));
        road->SetConversion(0.001f, 0.0f);
        road->GetAliases().Add("km");   // added late: "km" stays the symbol of the first unit
        // No unit has kmr as its own symbol, so looking it up shows whether aliases take part in
        // the search.
        road->GetAliases().Add("kmr");
        IQuantity* temperature = m_manager->AddQuantity("K", L"Temperature", "K");
        temperature->AddUnit(L"Celsius", "degC", L"\u00B0C")->SetConversion(1.0f, -273.15f);
        m_manager->AddQuantity("s", L"Time", "s")->AddUnit(L"Second", "s", L"");

        m_quantities = platform::MakeComObject<CComQtys>();
        m_quantities->Fill(m_manager);
        // The cast goes through IVxlQtys to pick the IDispatch base of that interface.
        m_client = LateBound(static_cast<IDispatch*>(static_cast<IVxlQtys*>(m_quantities.Get())));
    }
    void TearDown() override
    {
        m_client = LateBound();
        m_quantities.Reset();
        // Null once a test has released the manager itself; a second Release would give back a
        // reference the fixture no longer holds.
        if (m_manager) m_manager->Release();
    }

    // A failed read is recorded under the property's name and the test goes on.
    static std::wstring Text(const LateBound& object, const wchar_t* property)
    {
        Variant value;
        EXPECT_EQ(object.Property(property, value), S_OK) << property;
        return value.Text();
    }
    static LONG Count(const LateBound& collection)
    {
        Variant value;
        EXPECT_EQ(collection.Property(L"Count", value), S_OK);
        return value.Long();
    }
    // Release returns the count that is left, so after the paired AddRef this is the count before
    // the call: 1 goes to 2 and back to 1. COM means that number for tests only, so the objects'
    // own logic must not rely on it.
    static ULONG References(IUnknown* object)
    {
        object->AddRef();
        return object->Release();
    }

    IQuantityMgr* m_manager = nullptr;
    platform::ComPtr<CComQtys> m_quantities;
    LateBound m_client;
};

TEST_F(UnitsAutomationTest, QuantitiesAreFoundBySymbolAndIndex)
{
    EXPECT_EQ(Count(m_client), 3);
    // Items are ordered by symbol, not by when they were added: m, K, s went in, and K, m, s stand
    // at 0, 1, 2.
    LateBound first = m_client.Object(L"Index", {0});
    EXPECT_EQ(Text(first, L"Symbol"), L"K");   // the smallest symbol
    LateBound length = m_client.Object(L"Item", {L"m"});
    EXPECT_EQ(Text(length, L"DisplayName"), L"Length");
    EXPECT_EQ(Text(length, L"Symbol"), L"m");

    Variant byDefault;   // Item is the default member
    ASSERT_EQ(m_client.InvokeId(DISPID_VALUE, DISPATCH_PROPERTYGET, {Variant(L"s").Get()}, &byDefault), S_OK);
    EXPECT_EQ(Text(LateBound(byDefault), L"DisplayName"), L"Time");

    // A wrong case, an empty symbol and the indexes on either side of 0 to 2. The script gets a
    // successful call with a null object, which it can test with Is Nothing.
    struct Miss { const wchar_t* member; Variant argument; } misses[] = {
        {L"Item", Variant(L"M")}, {L"Item", Variant(L"")}, {L"Index", Variant(-1)}, {L"Index", Variant(3)},
    };
    for (const Miss& miss : misses) {
        Variant result;
        EXPECT_EQ(m_client.Property(miss.member, result, {miss.argument}), S_OK) << miss.member;
        EXPECT_EQ(result.Type(), VT_DISPATCH);
        EXPECT_EQ(result.Object(), nullptr);   // Nothing
    }
}

// The members themselves tell a miss by S_FALSE.
TEST_F(UnitsAutomationTest, MissesAnswerSFalseWithNull)
{
    IVxlQtys* quantities = m_quantities.Get();
    // The bogus start value gives the null check its meaning: null can then only have been written
    // by the member. It is a raw pointer because a smart pointer would try to release the bogus
    // value.
    IVxlQty* quantity = reinterpret_cast<IVxlQty*>(1);
    BSTR upper = SysAllocString(L"M");
    EXPECT_EQ(quantities->get_Item(upper, &quantity), S_FALSE);
    EXPECT_EQ(quantity, nullptr);
    SysFreeString(upper);
    // 3 is the first index past the end, and 0x7FFFFFFF is the largest LONG.
    for (LONG index : {-1, 3, 0x7FFFFFFF}) {
        quantity = reinterpret_cast<IVxlQty*>(1);
        EXPECT_EQ(quantities->get_Index(index, &quantity), S_FALSE) << index;
        EXPECT_EQ(quantity, nullptr);
    }
    // Index 1 is m, in the order K, m, s. The pointer now holds a real reference, which is given
    // back as soon as the units are at hand.
    ASSERT_EQ(quantities->get_Index(1, &quantity), S_OK);
    platform::ComPtr<IVxlUnits> units;
    ASSERT_EQ(quantity->get_Units(&units), S_OK);
    quantity->Release();
    BSTR alias = SysAllocString(L"kmr");
    IVxlUnit* unit = reinterpret_cast<IVxlUnit*>(1);
    EXPECT_EQ(units->get_Item(alias, &unit), S_FALSE);
    EXPECT_EQ(unit, nullptr);
    SysFreeString(alias);
    // An integer is not converted: the member answers S_FALSE and leaves the variant as it was.
    // VT_I4 owns no memory, so no VariantClear is needed.
    VARIANT integer;
    integer.vt = VT_I4;
    integer.lVal = 7;
    ASSERT_EQ(units->get_Index(0, &unit), S_OK);
    EXPECT_EQ(unit->ToSI(&integer), S_FALSE);
    EXPECT_EQ(integer.lVal, 7);
    unit->Release();
}

TEST_F(UnitsAutomationTest, UnitsAreFoundByTheirOwnSymbolOnly)
{
    LateBound units = m_client.Object(L"Item", {L"m"}).Object(L"Units");
    ASSERT_TRUE(units);
    EXPECT_EQ(Count(units), 3);
    LateBound km = units.Object(L"Item", {L"km"});
    EXPECT_EQ(Text(km, L"DisplayName"), L"Kilometre");
    EXPECT_EQ(Text(km, L"Symbol"), L"km");
    EXPECT_EQ(Text(km, L"DisplaySymbol"), L"km");
    for (const wchar_t* symbol : {L"KM", L"kmr"}) {   // no case folding, no aliases
        Variant result;
        EXPECT_EQ(units.Property(L"Item", result, {symbol}), S_OK) << symbol;
        EXPECT_EQ(result.Object(), nullptr);
    }
    // The units sort by symbol as km, m, rkm, although m was added first.
    EXPECT_EQ(Text(units.Object(L"Index", {2}), L"Symbol"), L"rkm");
    EXPECT_EQ(Text(km.Object(L"Qty"), L"DisplayName"), L"Length");

    LateBound celsius = m_client.Object(L"Item", {L"K"}).Object(L"Units").Object(L"Index", {0});
    EXPECT_EQ(Text(celsius, L"DisplaySymbol"), L"\u00B0C");
}

// ToSI and FromSI overwrite the caller's variable and keep its type. A double is still converted
// with float precision: 300.0 comes back as 26.8500061 rather than 26.85. Integers and strings
// stay unchanged, and the late-bound caller gets S_OK for them too.
TEST_F(UnitsAutomationTest, ScriptValuesAreConvertedInPlace)
{
    LateBound units = m_client.Object(L"Item", {L"m"}).Object(L"Units");
    LateBound km = units.Object(L"Item", {L"km"});
    LateBound celsius = m_client.Object(L"Item", {L"K"}).Object(L"Units").Object(L"Item", {L"degC"});

    // Scripts pass their variables by reference.
    struct Case { const LateBound* unit; const wchar_t* method; Variant in; HRESULT hr; Variant out; } cases[] = {
        {&km, L"ToSI", Variant(2.5), S_OK, Variant(2500.0)},
        {&km, L"FromSI", Variant(2500.0), S_OK, Variant(2.5)},
        {&km, L"ToSI", Variant(2.5f), S_OK, Variant(2500.0f)},
        {&celsius, L"FromSI", Variant(300.0), S_OK, Variant(static_cast<double>(26.8500061f))},
        {&celsius, L"ToSI", Variant(26.85f), S_OK, Variant(300.0f)},
        {&km, L"ToSI", Variant(7), S_OK, Variant(7)},   // S_FALSE from the member
        {&km, L"FromSI", Variant(L"2.5"), S_OK, Variant(L"2.5")},
    };
    for (const Case& c : cases) {
        // A fresh copy, since the call writes through the reference set up below.
        Variant value = c.in;
        VARIANT byReference;
        byReference.vt = VT_BYREF | VT_VARIANT;
        byReference.pvarVal = const_cast<VARIANT*>(&value.Get());
        EXPECT_EQ(c.unit->Call(c.method, {byReference}), c.hr) << c.method;
        // VarCmp compares across numeric types, so 2500.0f equals 2500.0 here; the type check
        // after it is what catches a float that became a double.
        EXPECT_EQ(VarCmp(const_cast<VARIANT*>(&value.Get()), const_cast<VARIANT*>(&c.out.Get()), 0x409, 0),
                  static_cast<HRESULT>(VARCMP_EQ))
            << c.method;
        EXPECT_EQ(value.Type(), c.out.Type());
    }
}

TEST_F(UnitsAutomationTest, CollectionsEnumerateTheirItemsInOrder)
{
    Variant enumeration;
    // For Each asks for its enumerator in this way, by DISPID_NEWENUM and as method or property at
    // once. The answer is a plain IUnknown, hence the QueryInterface after it.
    ASSERT_EQ(m_client.InvokeId(DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &enumeration), S_OK);
    ASSERT_EQ(enumeration.Type(), VT_UNKNOWN);
    platform::ComPtr<IEnumVARIANT> items;
    ASSERT_EQ(enumeration.Get().punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)), S_OK);
    std::wstring symbols;
    Variant item;
    // Next returns S_OK while it delivers the one item asked for and S_FALSE at the end, which
    // stops the loop.
    ULONG fetched = 0;
    while (items->Next(1, item.Put(), &fetched) == S_OK) symbols += Text(LateBound(item), L"Symbol") + L";";
    EXPECT_EQ(symbols, L"K;m;s;");

    CComUnits* all = platform::CreateComObject<CComUnits>();
    platform::ComPtr<IVxlUnits> allUnits(all);
    // One collection can hold the units of several quantities: 1 of K, 3 of m and 1 of s make 5.
    // They are sorted by symbol across the quantities, so degC comes before km.
    all->AddUnitsOfAll(m_quantities.Get());
    LateBound allClient(static_cast<IDispatch*>(allUnits.Get()));
    EXPECT_EQ(Count(allClient), 5);
    std::wstring unitSymbols;
    for (LONG i = 0; i < 5; ++i) unitSymbols += Text(allClient.Object(L"Index", {static_cast<int>(i)}), L"Symbol") + L";";
    EXPECT_EQ(unitSymbols, L"degC;km;m;rkm;s;");
}

TEST_F(UnitsAutomationTest, AQuantityHandsOutOneUnitCollection)
{
    LateBound length = m_client.Object(L"Item", {L"m"});
    LateBound first = length.Object(L"Units");
    LateBound second = length.Object(L"Units");
    // By the COM identity rule two pointers belong to the same object exactly when their IUnknown
    // pointers are equal; pointers to other interfaces prove nothing.
    platform::ComPtr<IUnknown> a, b;
    first.Get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    second.Get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    EXPECT_EQ(a.Get(), b.Get());
}

TEST_F(UnitsAutomationTest, AUnitKeepsItsQuantityAliveWithoutACycle)
{
    LateBound length = m_client.Object(L"Item", {L"m"});
    // Taken before the test asks for any unit, so the growth checked below comes from the unit it
    // fetches.
    const ULONG before = References(length.Get());
    LateBound km = length.Object(L"Units").Object(L"Item", {L"km"});
    EXPECT_GT(References(length.Get()), before);

    // Everything but the unit dropped: its quantity still answers.
    length = LateBound();
    m_client = LateBound();
    m_quantities.Reset();
    // Of the automation objects only km is still held. It keeps its quantity, and the quantity can
    // hand out its units again, because the manager itself is still alive.
    EXPECT_EQ(Text(km.Object(L"Qty"), L"Symbol"), L"m");
    EXPECT_EQ(Text(km.Object(L"Qty").Object(L"Units").Object(L"Index", {0}), L"Symbol"), L"km");

    // Once the unit and its collections go, the quantity's count is back.
    LateBound quantity = km.Object(L"Qty");
    // The quantity has to be fetched before km goes, as km is the only way left to reach it.
    km = LateBound();
    // The 1 is the test's own reference. If the quantity held its collection while the units in it
    // held the quantity, that ring would keep the count above 1 for good.
    EXPECT_EQ(References(quantity.Get()), 1u);
}

TEST_F(UnitsAutomationTest, ObjectsFailCleanlyOnceTheManagerIsGone)
{
    LateBound length = m_client.Object(L"Item", {L"m"});
    LateBound units = length.Object(L"Units");
    LateBound km = units.Object(L"Item", {L"km"});
    // The objects are fetched before this, because afterwards even Item on the collection fails.
    // They remain valid COM objects, and their members must return an error instead of reaching
    // into the released manager.
    m_manager->Release();
    // Keeps TearDown from releasing the manager again.
    m_manager = nullptr;

    Variant value;
    EXPECT_EQ(km.Property(L"Symbol", value), RPC_E_DISCONNECTED);
    EXPECT_EQ(km.Property(L"Qty", value), RPC_E_DISCONNECTED);
    EXPECT_EQ(length.Property(L"DisplayName", value), RPC_E_DISCONNECTED);
    EXPECT_EQ(units.Property(L"Count", value), RPC_E_DISCONNECTED);
    EXPECT_EQ(m_client.Property(L"Item", value, {L"m"}), RPC_E_DISCONNECTED);
    Variant number(2.5);
    VARIANT byReference;
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = const_cast<VARIANT*>(&number.Get());
    EXPECT_EQ(km.Call(L"ToSI", {byReference}), RPC_E_DISCONNECTED);
    // A conversion that fails leaves the caller's variable as it was.
    EXPECT_EQ(number.Get().dblVal, 2.5);
}

TEST_F(UnitsAutomationTest, NullOutPointersAreRefused)
{
    IVxlQtys* quantities = m_quantities.Get();
    EXPECT_EQ(quantities->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(quantities->_NewEnum(nullptr), E_POINTER);
    // A null out pointer is refused even when the symbol is null as well.
    EXPECT_EQ(quantities->get_Item(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(quantities->get_Index(0, nullptr), E_POINTER);
    platform::ComPtr<IVxlQty> quantity;
    ASSERT_EQ(quantities->get_Index(1, &quantity), S_OK);
    EXPECT_EQ(quantity->get_Symbol(nullptr), E_POINTER);
    EXPECT_EQ(quantity->get_DisplayName(nullptr), E_POINTER);
    EXPECT_EQ(quantity->get_Units(nullptr), E_POINTER);
    platform::ComPtr<IVxlUnits> units;
    ASSERT_EQ(quantity->get_Units(&units), S_OK);
    EXPECT_EQ(units->get_Index(0, nullptr), E_POINTER);
    platform::ComPtr<IVxlUnit> unit;
    ASSERT_EQ(units->get_Index(0, &unit), S_OK);
    EXPECT_EQ(unit->get_Qty(nullptr), E_POINTER);
    EXPECT_EQ(unit->get_Symbol(nullptr), E_POINTER);
    EXPECT_EQ(unit->get_DisplaySymbol(nullptr), E_POINTER);
    EXPECT_EQ(unit->ToSI(nullptr), E_POINTER);
    EXPECT_EQ(unit->FromSI(nullptr), E_POINTER);

    // A count of 1 tells the caller that type information is offered; 0 would mean there is none.
    UINT count = 0;
    EXPECT_EQ(unit->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(unit->GetTypeInfoCount(nullptr), E_POINTER);
    EXPECT_EQ(unit->GetTypeInfo(0, 0, nullptr), E_POINTER);
}

TEST_F(UnitsAutomationTest, TypeInformationComesFromTheModulesTypeLibrary)
{
    platform::ComPtr<ITypeInfo> info;
    ASSERT_EQ(m_quantities->GetTypeInfo(0, 0x409, &info), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"IVxlQtys");
    // GetDocumentation allocates the name, and the caller has to free it.
    SysFreeString(name);

    platform::ComPtr<ITypeLib> library;
    UINT index = 0;
    ASSERT_EQ(info->GetContainingTypeLib(&library, &index), S_OK);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    // Clients find a registered type library by its id and version, so both are fixed: this GUID
    // with 1.0.
    const GUID libid = {0x9F0AE183, 0x2617, 0x4713, {0x97, 0x8C, 0xDB, 0x50, 0x4F, 0x29, 0xBA, 0x5F}};
    EXPECT_TRUE(IsEqualGUID(attributes->guid, libid));
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    // The attributes belong to the library and must go back through it, before the library pointer
    // is released.
    library->ReleaseTLibAttr(attributes);
    platform::ComPtr<ITypeInfo> other;
    // An object has one piece of type information, so 0 is the only valid index.
    EXPECT_EQ(m_quantities->GetTypeInfo(1, 0x409, &other), DISP_E_BADINDEX);

    // The dispatch ids the interfaces fix.
    struct Member { const wchar_t* name; DISPID id; } members[] = {
        {L"Count", 0x60020000}, {L"_NewEnum", DISPID_NEWENUM}, {L"Item", DISPID_VALUE}, {L"Index", 0x60030001},
    };
    // Early-bound clients store these numbers instead of looking up the names, so a changed id
    // breaks them even where the name remains.
    for (const Member& member : members) {
        DISPID id = 0;
        EXPECT_EQ(m_client.IdOf(member.name, &id), S_OK);
        EXPECT_EQ(id, member.id) << member.name;
    }
    DISPID id = 0;
    LateBound km = m_client.Object(L"Item", {L"m"}).Object(L"Units").Object(L"Index", {0});
    EXPECT_EQ(km.IdOf(L"FromSI", &id), S_OK);
    EXPECT_EQ(id, 0x60020005);
    EXPECT_EQ(km.IdOf(L"NoSuchMember", &id), DISP_E_UNKNOWNNAME);
}

TEST_F(UnitsAutomationTest, VBScriptWalksAndConvertsThroughTheObjects)
{
    std::unique_ptr<ScriptHost> script = ScriptHost::CreateVBScript();
    // A null host means the machine has no engine, which counts as skipped and not as failed.
    if (!script) GTEST_SKIP() << "no VBScript engine installed";
    ASSERT_EQ(script->AddObject(L"Quantities", m_client.Get()), S_OK);
    // Takes the paths of a real script: For Each over both kinds of collection, the default member
    // in all("m"), and Nothing for a miss. ToSI and FromSI are called as statements with a bare
    // argument, which passes the variable by reference; with the argument in parentheses VBScript
    // would pass a temporary, and value would stay 2.5.
    const HRESULT hr = script->Run(
        L"Dim listing, value, celsius, missing, all\n"
        L"For Each q In Quantities\n"
        L"  listing = listing & q.Symbol & \"(\" & q.Units.Count & \")\"\n"
        L"  For Each u In q.Units\n"
        L"    listing = listing & \" \" & u.Symbol & \"=\" & u.DisplayName\n"
        L"  Next\n"
        L"  listing = listing & \";\"\n"
        L"Next\n"
        L"value = 2.5\n"
        L"Set all = Quantities\n"
        L"all(\"m\").Units(\"km\").ToSI value\n"
        L"celsius = 300.0\n"
        L"Quantities.Item(\"K\").Units.Index(0).FromSI celsius\n"
        L"missing = Quantities.Item(\"nonesuch\") Is Nothing\n");
    ASSERT_EQ(hr, S_OK) << std::string(script->LastError().begin(), script->LastError().end());
    Variant listing, value, celsius, missing;
    ASSERT_EQ(script->Global(L"listing", listing), S_OK);
    EXPECT_EQ(listing.Text(), L"K(1) degC=Celsius;m(3) km=Kilometre m=Metre rkm=Road kilometre;s(1) s=Second;");
    ASSERT_EQ(script->Global(L"value", value), S_OK);
    EXPECT_EQ(value.Type(), VT_R8);
    EXPECT_EQ(value.Get().dblVal, 2500.0);
    ASSERT_EQ(script->Global(L"celsius", celsius), S_OK);
    EXPECT_EQ(celsius.Get().dblVal, static_cast<double>(26.8500061f));
    ASSERT_EQ(script->Global(L"missing", missing), S_OK);
    EXPECT_EQ(missing.Type(), VT_BOOL);
    EXPECT_EQ(missing.Get().boolVal, VARIANT_TRUE);
}

} // namespace
