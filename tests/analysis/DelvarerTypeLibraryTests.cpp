// The installed analysis plug-in's type library: its name, and each of its
// 29 dual interfaces with its base and its own members in virtual-table
// order, at the dispatch ids scripts compiled against it use.
#include <gtest/gtest.h>

#include <oaidl.h>

#include <string>
#include <vector>

#include "Installation.h"
#include "TypeInfoMembers.h"
#include "core/TextConversion.h"
#include "platform/com/ComPtr.h"

namespace {

using Member = TypeInfoMember;

// One row of the expected table. A row holds only what the interface itself declares, so inherited
// members are left to the row of the base: IVxlMathArray lists two members, although its base
// IVxlDataArray brings thirteen more.
struct Interface {
    const wchar_t* name;
    // The direct base, either IDispatch or another interface of the table. It goes together with
    // the dispatch ids: the automatic ids are 0x6002xxxx directly under IDispatch and 0x6003xxxx
    // one level further down, so changing a base also moves the ids of the members.
    const wchar_t* base;
    // The order is part of the expectation, because the test compares position by position. A
    // property that can be read and written takes two entries, the get before the put.
    std::vector<Member> members;
};

// Short names for the three invocation kinds, so that a member fits in one short row of name,
// dispatch id, kind and parameter count.
constexpr INVOKEKIND get = INVOKE_PROPERTYGET, put = INVOKE_PROPERTYPUT, call = INVOKE_FUNC;

// The members each interface declares, in their order.
const std::vector<Interface>& Expected()
{
    // In an automatic id the low word is the member's position, and every entry uses up a position
    // even when its own id differs. In IVxlDataArray the get of Unit is at 3 and its put at 4;
    // both carry 0x60020003, so StartTime follows with 0x60020005. Item has the explicit id 0, the
    // default member, yet Index after it is 0x60030001. The id -4 is the one Automation reserves
    // for enumerators. Parameter counts include the returned value: a plain get has 1, and an Item
    // that takes an index has 2.
    static const std::vector<Interface>* table = new std::vector<Interface>{
        {L"IVxlCollection", L"IDispatch", {{L"Count", 0x60020000, get, 1}, {L"_NewEnum", -4, call, 1}}},
        {L"IVxlQtys", L"IVxlCollection", {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}}},
        {L"IVxlQty", L"IDispatch",
         {{L"Symbol", 0x60020000, get, 1}, {L"DisplayName", 0x60020001, get, 1}, {L"Units", 0x60020002, get, 1}}},
        {L"IVxlUnits", L"IVxlCollection", {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}}},
        {L"IVxlUnit", L"IDispatch",
         {{L"Qty", 0x60020000, get, 1},
          {L"Symbol", 0x60020001, get, 1},
          {L"DisplayName", 0x60020002, get, 1},
          {L"DisplaySymbol", 0x60020003, get, 1},
          {L"ToSI", 0x60020004, call, 1},
          {L"FromSI", 0x60020005, call, 1}}},
        {L"IVxlDataArray", L"IDispatch",
         {{L"Type", 0x60020000, get, 1},
          {L"Rate", 0x60020001, get, 1},
          {L"Count", 0x60020002, get, 1},
          {L"Unit", 0x60020003, get, 1},
          {L"Unit", 0x60020003, put, 1},
          {L"StartTime", 0x60020005, get, 1},
          {L"EndTime", 0x60020006, get, 1},
          {L"Samples", 0x60020007, get, 1},
          {L"Samples", 0x60020007, put, 1},
          {L"SampleFlags", 0x60020009, get, 1},
          {L"SampleFlags", 0x60020009, put, 1},
          {L"SampleTime", 0x6002000b, call, 2},
          {L"SampleIndex", 0x6002000c, call, 2}}},
        {L"IVxlChannel", L"IDispatch",
         {{L"Id", 0x60020000, get, 1},
          {L"DataArray", 0x60020001, get, 1},
          {L"DataArray", 0x60020001, put, 1},
          {L"Status", 0x60020003, get, 1},
          {L"Status", 0x60020003, put, 1},
          {L"StatusText", 0x60020005, get, 1},
          {L"StatusText", 0x60020005, put, 1},
          {L"SetData", 0x60020007, call, 3}}},
        {L"IVxlChannels", L"IVxlCollection", {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}}},
        {L"IVxlDataLayer", L"IDispatch",
         {{L"Name", 0x60020000, get, 1},
          {L"Channels", 0x60020001, get, 1},
          {L"MarkerGroups", 0x60020002, get, 1},
          {L"RangeGroups", 0x60020003, get, 1}}},
        {L"IVxlDataLayers", L"IVxlCollection", {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}}},
        {L"IVxlDataSource", L"IDispatch",
         {{L"Name", 0x60020000, get, 1},
          {L"Descriptors", 0x60020001, get, 1},
          {L"Details", 0x60020002, get, 1},
          {L"SetupSheet", 0x60020003, get, 1},
          {L"Quantities", 0x60020004, get, 1},
          {L"Units", 0x60020005, get, 1},
          {L"Layers", 0x60020006, get, 1},
          {L"CreateDataArray", 0x60020007, call, 5},
          {L"Date", 0x60020008, get, 1},
          {L"Time", 0x60020009, get, 1}}},
        {L"IVxlMarkerGroups", L"IVxlCollection", {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}}},
        {L"IVxlMarkerGroup", L"IVxlCollection",
         {{L"Name", 0x60030000, get, 1}, {L"Item", 0, get, 2}, {L"Index", 0x60030002, get, 2}}},
        {L"IVxlMarker", L"IDispatch",
         {{L"Name", 0x60020000, get, 1},
          {L"Comment", 0x60020001, get, 1},
          {L"Time", 0x60020002, get, 1},
          {L"Parent", 0x60020003, get, 1},
          {L"MarkerGroup", 0x60020004, get, 1}}},
        {L"IVxlRangeGroups", L"IVxlCollection", {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}}},
        {L"IVxlRangeGroup", L"IVxlCollection",
         {{L"Name", 0x60030000, get, 1}, {L"Item", 0, get, 2}, {L"Index", 0x60030002, get, 2}}},
        {L"IVxlRange", L"IDispatch",
         {{L"Name", 0x60020000, get, 1},
          {L"Start", 0x60020001, get, 1},
          {L"End", 0x60020002, get, 1},
          {L"RangeGroup", 0x60020003, get, 1}}},
        {L"IVxlChannelDescriptors", L"IVxlCollection",
         {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}, {L"Add", 0x60030002, call, 4},
          {L"Remove", 0x60030003, call, 1}}},
        {L"IVxlChannelDescriptor", L"IDispatch",
         {{L"Id", 0x60020000, get, 1},
          {L"Color", 0x60020001, get, 1},
          {L"ColorIndex", 0x60020002, get, 1},
          {L"ColorIndex", 0x60020002, put, 1},
          {L"DPS", 0x60020004, get, 1},
          {L"DPS", 0x60020004, put, 1},
          {L"Interpolate", 0x60020006, get, 1},
          {L"Interpolate", 0x60020006, put, 1},
          {L"ScaleMin", 0x60020008, get, 1},
          {L"ScaleMin", 0x60020008, put, 1},
          {L"ScaleMax", 0x6002000a, get, 1},
          {L"ScaleMax", 0x6002000a, put, 1},
          {L"Unit", 0x6002000c, get, 1},
          {L"Unit", 0x6002000c, put, 1}}},
        {L"IVxlDetails", L"IVxlCollection",
         {{L"Item", 0, get, 2}, {L"Index", 0x60030001, get, 2}, {L"AddNumeric", 0x60030002, call, 4},
          {L"AddString", 0x60030003, call, 2}}},
        {L"IVxlDetail", L"IDispatch",
         {{L"Id", 0x60020000, get, 1},
          {L"Value", 0x60020001, get, 1},
          {L"Unit", 0x60020002, get, 1},
          {L"ToString", 0x60020003, call, 1},
          {L"IsNumeric", 0x60020004, call, 1}}},
        {L"IVxlSetupSheet", L"IDispatch", {{L"FileName", 0x60020000, get, 1}, {L"Details", 0x60020001, get, 1}}},
        {L"IVxlMathPlugin", L"IDispatch",
         {{L"Register", 0x60020000, call, 1},
          {L"Unregister", 0x60020001, call, 1},
          {L"InputChannels", 0x60020002, get, 1},
          {L"OutputChannels", 0x60020003, get, 1},
          {L"Summary", 0x60020004, get, 1},
          {L"Execute", 0x60020005, call, 1},
          {L"ShowSettings", 0x60020006, call, 0},
          {L"Settings", 0x60020007, get, 1},
          {L"Settings", 0x60020007, put, 1}}},
        {L"IVxlArgs", L"IDispatch",
         {{L"Count", 0x60020000, get, 1},
          {L"Index", 0, call, 2},
          {L"Item", 0x60020002, call, 2},
          {L"CreateResultArray", 0x60020003, call, 1}}},
        {L"IVxlMathArray", L"IVxlDataArray",
         {{L"MathStartTime", 0x60030000, get, 1}, {L"MathEndTime", 0x60030001, get, 1}}},
        {L"IVxlMathFunction", L"IDispatch", {{L"Evaluate", 0x60020000, call, 2}}},
        {L"IVxlSetupSheetFileChannel", L"IDispatch",
         {{L"SetStringValue", 0x60020000, call, 1}, {L"SetNumericValue", 0x60020001, call, 3}}},
        {L"IVxlSetupSheetFileDateTime", L"IDispatch", {{L"Add", 0x60020000, call, 2}}},
        {L"IVxlSetupSheetFile", L"IDispatch",
         {{L"ExcelFileName", 0x60020000, get, 1},
          {L"ExcelFileMD5", 0x60020001, get, 1},
          {L"MD5", 0x60020002, get, 1},
          {L"SendToFront", 0x60020003, call, 1},
          {L"Add", 0x60020004, call, 2},
          {L"Write", 0x60020005, call, 0},
          {L"Skip", 0x60020006, call, 2}}},
    };
    // The table is built on the first call and deliberately never deleted, so references to it
    // stay valid until the process ends and no destructor runs at exit.
    return *table;
}

} // namespace

// Checks the library in two directions: the count of dispatch interfaces catches one that was
// added, and the lookup by name catches one that was removed or renamed. An ASSERT that fails
// inside the loop ends the whole test, so the interfaces after it go unchecked in that run.
TEST(DelvarerTypeLibrary, HoldsTheTwentyNineInterfacesAtTheirDispatchIds)
{
    platform::ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the type library without registering it, so the test leaves the machine's
    // registry as it was.
    ASSERT_EQ(S_OK, LoadTypeLibEx(InstalledFile(L"Plugins\\Vexlo.Delvarer.dll").c_str(), REGKIND_NONE, &library));
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    // Both strings belong to the caller; the comparisons are EXPECTs, so a mismatch still reaches
    // the two SysFreeString calls.
    ASSERT_EQ(S_OK, library->GetDocumentation(-1, &name, &help, nullptr, nullptr));
    EXPECT_STREQ(L"Delvarer", name);
    EXPECT_STREQ(L"Vexlo Delvarer Type Library", help);
    SysFreeString(name);
    SysFreeString(help);

    size_t dispatchInterfaces = 0;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        // A dual interface is listed in a type library as TKIND_DISPATCH, which keeps modules and
        // enumerations out of this count.
        if (SUCCEEDED(library->GetTypeInfoType(i, &kind)) && kind == TKIND_DISPATCH) ++dispatchInterfaces;
    }
    EXPECT_EQ(Expected().size(), dispatchInterfaces);
    // Pins the table itself. Without this, dropping an interface from both the library and the
    // table would still pass the comparison above.
    EXPECT_EQ(29u, Expected().size());

    for (const Interface& expected : Expected()) {
        // The messages below name at most a member, and names such as Item and Index recur in many
        // interfaces, so the trace adds the interface to each failure.
        SCOPED_TRACE(ToUtf8(expected.name));
        platform::ComPtr<ITypeInfo> dispatch;
        MEMBERID id = 0;
        // Goes in as the room in infos and comes back as the number of matches, so it has to be
        // set to 1 again for each lookup and must not exceed the size of the array.
        USHORT found = 1;
        LPOLESTR wanted = const_cast<LPOLESTR>(expected.name);
        ITypeInfo* infos[1] = {};
        ASSERT_EQ(S_OK, library->FindName(wanted, 0, infos, &id, &found));
        ASSERT_EQ(1, found);
        // FindName hands over a reference that the caller must release; attaching passes that duty
        // to the smart pointer.
        dispatch.Attach(infos[0]);
        TYPEATTR* type = nullptr;
        ASSERT_EQ(S_OK, dispatch->GetTypeAttr(&type));
        // The kind is copied out because the attributes may not be read after their release, and
        // the release comes before the ASSERT, which would leave the test without it.
        const TYPEKIND kind = type->typekind;
        dispatch->ReleaseTypeAttr(type);
        ASSERT_EQ(TKIND_DISPATCH, kind);
        DualInterfaceSide side;
        ASSERT_TRUE(ReadDualInterface(dispatch.Get(), side));
        // The mask limits the comparison to the two flags that matter here, so other flags on the
        // interface don't affect the result.
        EXPECT_EQ(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, side.flags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION));
        EXPECT_EQ(expected.base, side.base);
        const std::vector<Member>& members = side.members;
        // Has to be an ASSERT: the loop below indexes both lists with the same number.
        ASSERT_EQ(expected.members.size(), members.size());
        for (size_t m = 0; m < members.size(); ++m) {
            // Reports the position, since the name is what is in doubt here; the checks after it
            // report the name found.
            EXPECT_EQ(expected.members[m].name, members[m].name) << "member " << m;
            EXPECT_EQ(expected.members[m].id, members[m].id) << ToUtf8(members[m].name);
            EXPECT_EQ(expected.members[m].kind, members[m].kind) << ToUtf8(members[m].name);
            EXPECT_EQ(expected.members[m].parameters, members[m].parameters) << ToUtf8(members[m].name);
        }
    }
}

namespace {

// One constant in a form that serves both modules and enumerations. Whichever of text and number
// doesn't apply stays empty or 0, so the defaulted comparison can cover all the fields at once.
struct Value {
    std::wstring name;
    VARTYPE type;
    std::wstring text;   // a text constant
    LONG number;         // an enumeration's value
    bool operator==(const Value&) const = default;
};

// The constants of a module or the values of an enumeration, in order.
std::vector<Value> ValuesOf(ITypeLib* library, const wchar_t* name, TYPEKIND expectedKind)
{
    // Lookup failures return this list empty instead of asserting, since gtest's ASSERT macros
    // can't be used in a function that returns a value. The callers expect at least two entries,
    // so an empty list fails there.
    std::vector<Value> values;
    MEMBERID id = 0;
    USHORT found = 1;
    ITypeInfo* infos[1] = {};
    if (FAILED(library->FindName(const_cast<LPOLESTR>(name), 0, infos, &id, &found)) || found != 1) return values;
    platform::ComPtr<ITypeInfo> info;
    info.Attach(infos[0]);
    TYPEATTR* type = nullptr;
    if (FAILED(info->GetTypeAttr(&type))) return values;
    // A wrong kind is recorded as a failure, but the values are still read, so the caller's
    // comparison also shows what was found.
    EXPECT_EQ(expectedKind, type->typekind) << ToUtf8(name);
    for (UINT v = 0; v < type->cVars; ++v) {
        VARDESC* var = nullptr;
        // A constant that can't be read is left out, which makes the list too short and so fails
        // the caller's check.
        if (FAILED(info->GetVarDesc(v, &var))) continue;
        EXPECT_EQ(VAR_CONST, var->varkind);
        const VARIANT& value = *var->lpvarValue;
        // Everything is copied before ReleaseVarDesc, which frees the name's and value's source. A
        // null BSTR stands for an empty string in Automation and can't be used to build a wstring,
        // hence the test. The constant Integer becomes {Integer, VT_BSTR, Vexlo.Integer, 0}, while
        // the status Invalid gets an empty text and -1.
        values.push_back({TypeInfoName(info.Get(), var->memid), value.vt,
                          value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L"",
                          value.vt == VT_I4 || value.vt == VT_INT ? value.lVal : 0});
        info->ReleaseVarDesc(var);
    }
    info->ReleaseTypeAttr(type);
    return values;
}

} // namespace

// Module constants are compared as whole lists, with name, type, text and order; the enumerations
// are compared by name and number only, so their variant type is left open.
TEST(DelvarerTypeLibrary, NamesTheDataTypesLayersStatusesAndDimensions)
{
    platform::ComPtr<ITypeLib> library;
    ASSERT_EQ(S_OK, LoadTypeLibEx(InstalledFile(L"Plugins\\Vexlo.Delvarer.dll").c_str(), REGKIND_NONE, &library));
    const std::vector<Value> dataTypes = {{L"Integer", VT_BSTR, L"Vexlo.Integer", 0},
                                          {L"Real", VT_BSTR, L"Vexlo.Float", 0},
                                          {L"String", VT_BSTR, L"Vexlo.String", 0}};
    EXPECT_EQ(dataTypes, ValuesOf(library.Get(), L"DataType", TKIND_MODULE));
    const std::vector<Value> layers = {{L"Normal", VT_BSTR, L"", 0},          {L"Details", VT_BSTR, L"Details", 0},
                                       {L"SetupSheet", VT_BSTR, L"SetupSheet", 0}, {L"Burst0", VT_BSTR, L"Burst0", 0},
                                       {L"Burst1", VT_BSTR, L"Burst1", 0},     {L"Fastest", VT_BSTR, L"Fastest", 0}};
    EXPECT_EQ(layers, ValuesOf(library.Get(), L"Layer", TKIND_MODULE));
    std::vector<Value> statuses = ValuesOf(library.Get(), L"ChannelStatus", TKIND_ENUM);
    // Stops the test before the indexing below when the enumeration is missing or has a different
    // number of values.
    ASSERT_EQ(2u, statuses.size());
    EXPECT_EQ(L"Valid", statuses[0].name);
    EXPECT_EQ(0, statuses[0].number);
    EXPECT_EQ(L"Invalid", statuses[1].name);
    EXPECT_EQ(-1, statuses[1].number);
    std::vector<Value> dimensions = ValuesOf(library.Get(), L"Dimension", TKIND_ENUM);
    ASSERT_EQ(2u, dimensions.size());
    EXPECT_EQ(L"Scalar", dimensions[0].name);
    EXPECT_EQ(0, dimensions[0].number);
    EXPECT_EQ(L"Array", dimensions[1].name);
    EXPECT_EQ(1, dimensions[1].number);
}
