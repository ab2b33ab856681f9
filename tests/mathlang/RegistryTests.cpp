// Function descriptors and the registry: lookups, the three match levels,
// call forms, and the outside functions read from registry entries the tests
// write themselves.
#include <gtest/gtest.h>

#include "TestErrors.h"

#include <windows.h>
#include <string>

#include "core/TextConversion.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/functions/MathPluginFuncDesc.h"
#include "mathlang/functions/PluginFunctionReader.h"
#include "mathlang/operands/Operand.h"
#include "platform/RegKey.h"

using platform::RegKey;

namespace {

// Checks how functions are described, found and matched, in two halves. The first fills a registry
// by hand and looks functions up by name, category, operator number and argument types, where a
// type is a name plus a dimension, 0 for a scalar and 1 for an array. The second writes registry
// entries under the current user's key, has them read into descriptors, and checks which are
// accepted, how they rank against built-ins and how their calls and results report errors.
// Positions in the registry follow the order of adding, and many expectations depend on that.
const MathValueType kIntScalar{"Vexlo.Integer", 0};
const MathValueType kRealScalar{"Vexlo.Float", 0};
const MathValueType kIntArray{"Vexlo.Integer", 1};
const MathValueType kRealArray{"Vexlo.Float", 1};
const MathValueType kStringScalar{"Vexlo.String", 0};

// Fills the callback slot of the descriptors. The tests here look descriptors up and compare them,
// and do not run it.
COperand* Marker(CMathCallContext&, const MathOperandList&)
{
    return nullptr;
}

// Returns a raw new object. Each caller either hands it to AddFunction or wraps it in a
// unique_ptr.
CMathInternalFuncDesc* Desc(const char* name, int flags, MathArgumentList arguments, MathValueType result,
                            const wchar_t* shortText = L"", const wchar_t* longText = L"")
{
    return new CMathInternalFuncDesc(name, flags, arguments, result, &Marker, shortText, longText);
}

// A registry shaped like the built-in one where it matters here: the
// conversions, a resampler, overloads of one name and an operator.
class MathRegistry : public ::testing::Test {
protected:
    // The order of these calls is part of the fixture, because the tests name functions by
    // position: to_float 0 and 1, to_int 2 and 3, to_array 4, linear 5, sgn 6 to 9, derivative 10
    // to 12, op_add 13 and 14, rand_val 15. A new function belongs at the end, or the later
    // numbers shift.
    void SetUp() override
    {
        // 513 is 0x201: category 0x200 for a conversion, plus the low bit that lets it be applied
        // implicitly. The to_int forms below have 512, without that bit, so they serve only where
        // explicit conversions are allowed.
        m_registry.AddFunction(Desc("to_float", 513, {{kIntScalar, L"x"}}, kRealScalar));
        m_registry.AddFunction(Desc("to_float", 513, {{kIntArray, L"x"}}, kRealArray));
        m_registry.AddFunction(Desc("to_int", 512, {{kRealScalar, L"x"}}, kIntScalar));
        m_registry.AddFunction(Desc("to_int", 512, {{kRealArray, L"x"}}, kIntArray));
        // 768 is 0x300, a category of its own, so this one is not listed among the 0x200
        // conversions.
        m_registry.AddFunction(Desc("to_array", 768, {{kRealScalar, L"x"}}, kRealArray));
        m_registry.AddFunction(Desc("linear", 0x400, {{kRealArray, L"x"}}, kRealArray));
        // Scalar comes before array and Integer before Real, which gives positions 6 to 9.
        for (const MathValueType& type : {kIntScalar, kIntArray, kRealScalar, kRealArray})
            m_registry.AddFunction(Desc("sgn", 0, {{type, L"x"}}, type, L"sign"));
        // Only this form carries texts; the two below leave them empty, so a description of the
        // name has to come from here.
        m_registry.AddFunction(Desc("derivative", 1, {{kRealArray, L"x"}}, kRealArray, L"slope", L"Rate of change"));
        m_registry.AddFunction(Desc("derivative", 1, {{kRealArray, L"x"}, {kRealScalar, L"time_interval_secs"}}, kRealArray));
        m_registry.AddFunction(Desc("derivative", 1, {{kRealArray, L"x"}, {kIntScalar, L"sample_points"}}, kRealArray));
        // The category is 0x100 and the low byte 4 is the operator number that FindOperators(4)
        // looks for.
        m_registry.AddFunction(Desc("op_add", 0x104, {{kIntScalar, L"x"}, {kIntScalar, L"y"}}, kIntScalar));
        m_registry.AddFunction(Desc("op_add", 0x104, {{kRealScalar, L"x"}, {kRealScalar, L"y"}}, kRealScalar));
        m_registry.AddFunction(Desc("rand_val", 0, {}, kRealScalar, L"random"));
    }

    CMathFunctionDesc* At(int position) { return m_registry.GetFunction(position); }

    CMathFunctionRegistry m_registry;
};

TEST_F(MathRegistry, FindsConversionsByDirectionAndImplicitness)
{
    // The first argument is the dimension, so 1 selects the array form at position 1 and 0 the
    // scalar form at position 0.
    EXPECT_EQ(m_registry.FindConversion(1, "Vexlo.Integer", "Vexlo.Float", true), At(1));
    // Type names are compared without regard to case.
    EXPECT_EQ(m_registry.FindConversion(0, "vexlo.integer", "VEXLO.FLOAT", true), At(0));
    // to_int lacks the implicit bit, so asking for an implicit conversion finds nothing, while the
    // next line, which does not ask for one, gets position 3.
    EXPECT_EQ(m_registry.FindConversion(1, "Vexlo.Float", "Vexlo.Integer", true), nullptr);
    EXPECT_EQ(m_registry.FindConversion(1, "Vexlo.Float", "Vexlo.Integer", false), At(3));
    EXPECT_EQ(m_registry.FindConversion(0, "Vexlo.String", "Vexlo.Float", false), nullptr);
    EXPECT_TRUE(m_registry.CanConvert(0, "Vexlo.Float", "Vexlo.Integer", false));
    EXPECT_FALSE(m_registry.CanConvert(0, "Vexlo.Float", "Vexlo.Integer", true));
}

TEST_F(MathRegistry, MatchesArgumentsAtThreeLevels)
{
    // The three expected values are indexed by match level: 0 exact, 1 with implicit conversions,
    // 2 with any conversion.
    struct MatchCase {
        MathValueTypeList types;
        MathValueType parameter;
        bool expected[3];
    };
    // Integer against Real fails at level 0 and passes from level 1 on, through to_float. Real
    // against Integer passes only at level 2, because to_int is explicit. A differing dimension
    // fails at every level, even though to_array is registered, and so does a differing number of
    // arguments.
    const MatchCase cases[] = {
        {{kRealScalar}, kRealScalar, {true, true, true}},
        {{kIntScalar}, kRealScalar, {false, true, true}},
        {{kRealScalar}, kIntScalar, {false, false, true}},
        {{kIntArray}, kRealArray, {false, true, true}},
        {{kRealScalar}, kRealArray, {false, false, false}},
        {{kRealArray}, kRealScalar, {false, false, false}},
        {{kStringScalar}, kRealScalar, {false, false, false}},
        {{{"vexlo.float", 0}}, kRealScalar, {true, true, true}},
        {{kRealScalar, kRealScalar}, kRealScalar, {false, false, false}},
    };
    for (const MatchCase& test : cases) {
        // The probe is never added to the registry, which supplies only the conversions, so the
        // positions stay as they were.
        std::unique_ptr<CMathFunctionDesc> function(Desc("f", 0, {{test.parameter, L"x"}}, kRealScalar));
        for (int level = 0; level < 3; ++level) {
            // The trace reads types[0], so each case must list at least one type.
            SCOPED_TRACE(testing::Message() << test.types[0].typeName << "/" << test.types[0].dimension << " against "
                                            << test.parameter.typeName << "/" << test.parameter.dimension << " level "
                                            << level);
            EXPECT_EQ(m_registry.MatchArguments(test.types, function.get(), level), test.expected[level]);
        }
    }
}

TEST_F(MathRegistry, SelectsTheFirstFittingOverloadInOrder)
{
    // Names are found without regard to case, and the positions come back in the order of adding.
    const MathPositionList sgn = m_registry.FindByName("SGN");
    // The later selections rely on these positions, so a mismatch ends the test here.
    ASSERT_EQ(sgn, (MathPositionList{6, 7, 8, 9}));
    EXPECT_EQ(m_registry.SelectOverload(sgn, {kRealArray}, kMatchExact), At(9));
    // Level 2 reaches an Integer form through to_int; level 1 does not.
    EXPECT_EQ(m_registry.SelectOverload(sgn, {kIntArray}, kMatchImplicit), At(7));
    // Only the Integer forms are offered. A Real scalar would need to_int, which the exact and
    // implicit levels both refuse.
    EXPECT_EQ(m_registry.SelectOverload({6, 7}, {kRealScalar}, kMatchExact), nullptr);
    EXPECT_EQ(m_registry.SelectOverload({6, 7}, {kRealScalar}, kMatchImplicit), nullptr);
    // Position 6 fits through the scalar to_int. Position 7 takes an array, and no level changes
    // the dimension.
    EXPECT_EQ(m_registry.SelectOverload({6, 7}, {kRealScalar}, kMatchAnyConversion), At(6));
    EXPECT_EQ(m_registry.SelectOverload(sgn, {kRealScalar, kRealScalar}, kMatchAnyConversion), nullptr);

    EXPECT_EQ(m_registry.FindOperators(4), (MathPositionList{13, 14}));
    EXPECT_EQ(m_registry.FindOperatorOverload(4, {kIntScalar, kRealScalar}, kMatchExact), nullptr);
    // Position 13 would need the Real y turned into an Integer, which is not implicit. Position 14
    // needs only the Integer x turned into a Real, which is.
    EXPECT_EQ(m_registry.FindOperatorOverload(4, {kIntScalar, kRealScalar}, kMatchImplicit), At(14));
    // Position 14 would fit as well through to_float, but the first fitting one in order wins.
    // That is why the narrower overload has to be added first.
    EXPECT_EQ(m_registry.FindOperatorOverload(4, {kIntScalar, kIntScalar}, kMatchImplicit), At(13));
    EXPECT_EQ(m_registry.FindCategoryOverload(0x300, {kRealScalar}, kMatchExact), At(4));
    // The category is compared as a whole and not bit by bit: 0x300 contains the bit 0x200, yet
    // position 4 is not in the list.
    EXPECT_EQ(m_registry.FindByCategory(0x200), (MathPositionList{0, 1, 2, 3}));
    EXPECT_EQ(m_registry.FindResamplingFunction("Linear", {kRealArray}), At(5));
    // Resamplers are matched exactly. An Integer array is refused although an implicit to_float
    // for arrays exists.
    EXPECT_EQ(m_registry.FindResamplingFunction("linear", {kIntArray}), nullptr);
    // sgn has a form for a Real array, at position 9, but its category is 0 and not 0x400.
    EXPECT_EQ(m_registry.FindResamplingFunction("sgn", {kRealArray}), nullptr);
}

TEST_F(MathRegistry, ListsCallFormsAndDescriptions)
{
    tstring text;
    // Four overloads of sgn share the text sgn(x), and equal forms are listed once.
    m_registry.GetCallForms("sgn", text);
    EXPECT_EQ(text, tstring(L"sgn(x)"));
    // GetCallForms adds to the text it is given, so the text must be emptied between lookups.
    text.clear();
    m_registry.GetCallForms("derivative", text);
    EXPECT_EQ(text, tstring(L"derivative(x)\nderivative(x, time_interval_secs)\nderivative(x, sample_points)"));
    text = L"kept";
    // An unknown name leaves the text as it was.
    m_registry.GetCallForms("nosuch", text);
    EXPECT_EQ(text, tstring(L"kept"));
    // A line break is put in front only because the text already holds something; the first lookup
    // above began without one.
    m_registry.GetCallForms("rand_val", text);
    EXPECT_EQ(text, tstring(L"kept\nrand_val()"));

    // Unlike the call forms, a description replaces the text. The long text is preferred.
    m_registry.GetDescription("derivative", text);
    EXPECT_EQ(text, tstring(L"Rate of change"));
    // The sgn forms have no long text, so the short one is given.
    m_registry.GetDescription("sgn", text);
    EXPECT_EQ(text, tstring(L"sign"));
    m_registry.GetDescription("nosuch", text);
    EXPECT_EQ(text, tstring(L"sign"));
}

TEST_F(MathRegistry, AnswersPositionsNamesAndRemovals)
{
    EXPECT_TRUE(m_registry.HasFunction("SGN"));
    // A name must match in full; a leading part is not enough.
    EXPECT_FALSE(m_registry.HasFunction("sg"));
    // Positions outside 0 to count - 1 give null, or an empty name from GetFunctionName, and do
    // not fail.
    EXPECT_EQ(m_registry.GetFunction(-1), nullptr);
    EXPECT_EQ(m_registry.GetFunction(m_registry.GetCount()), nullptr);
    EXPECT_EQ(m_registry.GetFunctionName(5), "linear");
    EXPECT_EQ(m_registry.GetFunctionName(99), "");
    const int count = m_registry.GetCount();
    // Later functions move down one place after a removal, so positions noted earlier no longer
    // hold.
    m_registry.RemoveFunction(At(5));
    EXPECT_EQ(m_registry.GetCount(), count - 1);
    EXPECT_EQ(m_registry.FindResamplingFunction("linear", {kRealArray}), nullptr);
}

TEST(MathFunctionDesc, DescribesItself)
{
    // 275 is 0x113, which splits into category 0x100 and low part 0x13, that is 19. The long text
    // is empty, so the description falls back to the short one.
    std::unique_ptr<CMathFunctionDesc> plain(
        Desc("op_power", 275, {{kRealArray, L"x"}, {kIntScalar, L"y"}}, kRealArray, L"power", L""));
    EXPECT_EQ(plain->GetSignature(), tstring(L"op_power(x, y)"));
    EXPECT_EQ(plain->GetCategory(), 0x100);
    EXPECT_EQ(plain->GetLowFlags(), 19);
    EXPECT_EQ(plain->GetDescription(), tstring(L"power"));
    EXPECT_EQ(plain->GetArgumentType(1), kIntScalar);
    EXPECT_EQ(plain->GetArgumentName(0), tstring(L"x"));
    std::unique_ptr<CMathFunctionDesc> none(Desc("rand_val", 0, {}, kRealScalar, L"short", L"long"));
    EXPECT_EQ(none->GetSignature(), tstring(L"rand_val()"));
    EXPECT_EQ(none->GetDescription(), tstring(L"long"));
    EXPECT_EQ(none->GetShortDescription(), tstring(L"short"));

    // The array text is the scalar text with Channel added. Building the expected value from the
    // scalar text keeps the wording for Real out of this test.
    EXPECT_EQ(GetValueTypeText(kRealArray), tstring(L"") + GetValueTypeText(kRealScalar) + L"Channel");
    EXPECT_EQ(GetValueTypeText({"No.Such", 0}), tstring(L"Unknown"));
    EXPECT_EQ(GetValueTypeText({"No.Such", 1}), tstring(L"UnknownChannel"));
}

// Registry entries of outside functions, written under the current user's
// key, with class ids for their ProgIDs.
class OutsideFunctions : public ::testing::Test {
protected:
    static constexpr const wchar_t* kRoot = L"Software\\VexloTests\\MathFunctions";

    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VexloTests");
        // Leftovers of an interrupted run are deleted first, since one test counts all the entries
        // it reads back.
        ASSERT_EQ(m_root.Create(HKEY_CURRENT_USER, kRoot), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // The handle is given up before the tree is deleted, because Windows keeps a deleted key
        // until its last handle is closed.
        m_root.Reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VexloTests");
        // The class keys lie outside the test root, so each one written by RegisterClass has to be
        // removed by its own name.
        for (const std::wstring& progId : m_progIds)
            ::RegDeleteTreeW(HKEY_CLASSES_ROOT, progId.c_str());
    }

    // A ProgID that names a class id, so that the function can register.
    void RegisterClass(const std::wstring& progId)
    {
        RegKey key;
        ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, (progId + L"\\CLSID").c_str()), ERROR_SUCCESS);
        // The remainder keeps the number to one digit, so the last group of the class id stays at
        // twelve digits. The size is read before the push, so the first class gets 0, and an
        // eleventh would get 0 again.
        key.SetString(nullptr, L"{6B0E4F6A-1D22-4C36-9B7E-0C5D2E7A1F0" + std::to_wstring(m_progIds.size() % 10) + L"}");
        m_progIds.push_back(progId);
    }
    RegKey Key(const std::wstring& path)
    {
        // The path is relative to the test root. Missing levels are created and an existing key is
        // opened with its values kept, so the helpers can be called on the same entry again.
        RegKey key;
        key.Create(m_root.Handle(), path.c_str());
        return key;
    }
    // Writes the pair that the reader needs for a result and for every argument: the type name as
    // text and the dimension as a number.
    void SetType(const std::wstring& path, const wchar_t* typeName, DWORD dimension)
    {
        RegKey key = Key(path);
        key.SetString(L"DataType", typeName);
        key.SetDWORD(L"Dimension", dimension);
    }
    // A function of one Real scalar argument x returning a Real scalar.
    void AddFunction(const std::wstring& progId, const wchar_t* name, DWORD flags)
    {
        RegisterClass(progId);
        RegKey key = Key(progId);
        // Without a name the default value stays unset, and the reader then uses the ProgID as the
        // name.
        if (name) key.SetString(nullptr, name);
        key.SetString(L"Description", L"from outside");
        key.SetDWORD(L"Flags", flags);
        SetType(progId + L"\\Arguments\\0", L"Vexlo.Float", 0);
        // The default value of an argument's key is the argument's name.
        Key(progId + L"\\Arguments\\0").SetString(nullptr, L"x");
        SetType(progId + L"\\Returns", L"Vexlo.Float", 0);
    }
    std::vector<std::unique_ptr<CMathPluginFuncDesc>> Read()
    {
        return ReadPluginFunctions(HKEY_CURRENT_USER, (std::wstring(kRoot)).c_str());
    }
    // The pointer belongs to the vector and is valid only as long as the vector lives. Null means
    // that no entry of that name was accepted.
    static const CMathPluginFuncDesc* Named(const std::vector<std::unique_ptr<CMathPluginFuncDesc>>& functions,
                                            const char* name)
    {
        for (const auto& function : functions) {
            if (function->GetName() == name) return function.get();
        }
        return nullptr;
    }

    RegKey m_root;
    std::vector<std::wstring> m_progIds;
};

TEST_F(OutsideFunctions, ReadsWellFormedEntries)
{
    AddFunction(L"VexloTest.Sine", L"sin", 0);
    AddFunction(L"VexloTest.Unnamed", nullptr, 2);
    // This entry has no Arguments key at all, which makes a function without arguments and not an
    // incomplete entry.
    RegisterClass(L"VexloTest.NoArguments");
    Key(L"VexloTest.NoArguments").SetString(nullptr, L"noargs");
    SetType(L"VexloTest.NoArguments\\Returns", L"Vexlo.Integer", 1);
    RegisterClass(L"VexloTest.Two");
    Key(L"VexloTest.Two").SetString(nullptr, L"two");
    SetType(L"VexloTest.Two\\Arguments\\a", L"Vexlo.Float", 1);
    Key(L"VexloTest.Two\\Arguments\\a").SetString(nullptr, L"signal");
    // No default value is written for b, so the second argument ends up with an empty name and the
    // function is still accepted.
    SetType(L"VexloTest.Two\\Arguments\\b", L"Vexlo.Integer", 0);
    SetType(L"VexloTest.Two\\Returns", L"Vexlo.Float", 1);

    const auto functions = Read();
    const CMathPluginFuncDesc* sine = Named(functions, "sin");
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(sine->GetArgumentCount(), 1);
    EXPECT_EQ(sine->GetArgumentType(0), kRealScalar);
    EXPECT_EQ(sine->GetArgumentName(0), tstring(L"x"));
    EXPECT_EQ(sine->GetResultType(), kRealScalar);
    // An outside function has one Description value, and it serves as both the short and the long
    // text.
    EXPECT_EQ(sine->GetShortDescription(), tstring(L"from outside"));
    EXPECT_EQ(sine->GetDescription(), tstring(L"from outside"));
    CLSID expected;
    ASSERT_EQ(CLSIDFromProgID(L"VexloTest.Sine", &expected), S_OK);
    EXPECT_TRUE(IsEqualCLSID(sine->GetClassId(), expected));

    const CMathPluginFuncDesc* unnamed = Named(functions, "VexloTest.Unnamed");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetFlags(), 2);

    const CMathPluginFuncDesc* noArguments = Named(functions, "noargs");
    ASSERT_NE(noArguments, nullptr);
    EXPECT_EQ(noArguments->GetArgumentCount(), 0);
    EXPECT_EQ(noArguments->GetResultType(), kIntArray);

    const CMathPluginFuncDesc* two = Named(functions, "two");
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->GetArgumentCount(), 2);
    EXPECT_EQ(two->GetArgumentType(0), kRealArray);
    EXPECT_EQ(two->GetArgumentName(0), tstring(L"signal"));
    EXPECT_EQ(two->GetArgumentType(1), kIntScalar);
    EXPECT_EQ(two->GetArgumentName(1), tstring());
    // Four entries were written, so the total shows that none was read twice and nothing else came
    // in.
    EXPECT_EQ(functions.size(), 4u);
}

TEST_F(OutsideFunctions, PassesOverIncompleteOrMistypedEntries)
{
    // The control entry. The others start out equally complete and are then spoiled in one point,
    // so a missing function can be put down to that point.
    AddFunction(L"VexloTest.Good", L"good", 0);
    // No "Returns".
    AddFunction(L"VexloTest.NoReturns", L"noreturns", 0);
    ::RegDeleteTreeW(m_root.Handle(), L"VexloTest.NoReturns\\Returns");
    // An argument without its dimension.
    AddFunction(L"VexloTest.NoDimension", L"nodimension", 0);
    Key(L"VexloTest.NoDimension\\Arguments\\0").DeleteValue(L"Dimension");
    // A dimension stored as text, a type name stored as bytes.
    AddFunction(L"VexloTest.TextDimension", L"textdimension", 0);
    // The new value replaces the number with its type, so even the text 0, which could be read as
    // a number, is refused.
    Key(L"VexloTest.TextDimension\\Returns").SetString(L"Dimension", L"0");
    AddFunction(L"VexloTest.BinaryType", L"binarytype", 0);
    {
        RegKey key = Key(L"VexloTest.BinaryType\\Arguments\\0");
        // The data type is stored with a binary type, and the entry is refused for that alone.
        const BYTE bytes[] = {'V', 'e', 'x', 'l', 'o'};
        ::RegSetValueExW(key.Handle(), L"DataType", 0, REG_BINARY, bytes, sizeof(bytes));
    }
    // Flags stored as text.
    AddFunction(L"VexloTest.TextFlags", L"textflags", 0);
    // Flags are optional, so unlike the dimension a wrong type here does not cost the function its
    // place.
    Key(L"VexloTest.TextFlags").SetString(L"Flags", L"1");
    // No class behind the ProgID.
    AddFunction(L"VexloTest.NoClass", L"noclass", 0);
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"VexloTest.NoClass");
    // A name and a description longer than the value buffer.
    AddFunction(L"VexloTest.Long", L"long", 0);
    // A text of 200 characters is dropped, and the function stays with an empty description.
    Key(L"VexloTest.Long").SetString(L"Description", std::wstring(200, L'd'));

    const auto functions = Read();
    EXPECT_NE(Named(functions, "good"), nullptr);
    EXPECT_EQ(Named(functions, "noreturns"), nullptr);
    EXPECT_EQ(Named(functions, "nodimension"), nullptr);
    EXPECT_EQ(Named(functions, "textdimension"), nullptr);
    EXPECT_EQ(Named(functions, "binarytype"), nullptr);
    EXPECT_EQ(Named(functions, "noclass"), nullptr);
    // Flags that are not a number count as absent.
    ASSERT_NE(Named(functions, "textflags"), nullptr);
    EXPECT_EQ(Named(functions, "textflags")->GetFlags(), 0);
    ASSERT_NE(Named(functions, "long"), nullptr);
    EXPECT_EQ(Named(functions, "long")->GetShortDescription(), tstring());
}

TEST_F(OutsideFunctions, CanNeverClaimOperatorsConversionsOrResamplers)
{
    // One entry to write, and whether the reader is to accept it.
    struct FlagCase {
        const wchar_t* progId;
        const char* name;
        DWORD flags;
        bool registered;
    };
    // Accepted are flags without a category and with nothing beyond the two lowest bits. 0x04 is
    // refused even without a category, and 0x10000 shows that bits above the category are checked
    // and not masked away.
    const FlagCase cases[] = {
        {L"VexloTest.Plain", "plain", 0, true},
        {L"VexloTest.Listed", "listed", 1, true},
        {L"VexloTest.Ranged", "ranged", 3, true},
        {L"VexloTest.Adder", "op_add", 0x104, false},
        {L"VexloTest.Power", "op_power", 0x113, false},
        {L"VexloTest.ToFloat", "to_float", 0x201, false},
        {L"VexloTest.ToArray", "to_array", 0x300, false},
        {L"VexloTest.Resampler", "linear", 0x400, false},
        {L"VexloTest.HighBits", "high", 0x10000, false},
        {L"VexloTest.OtherLow", "otherlow", 0x04, false},
    };
    // All entries are written before the one read, so a refused entry must not stop the accepted
    // ones from being found.
    for (const FlagCase& test : cases) AddFunction(test.progId, FromUtf8(test.name).c_str(), test.flags);
    const auto functions = Read();
    for (const FlagCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Named(functions, test.name) != nullptr, test.registered);
    }
}

TEST_F(OutsideFunctions, ComeBeforeTheBuiltInsOfTheSameSignature)
{
    AddFunction(L"VexloTest.Sine", L"sin", 0);
    CMathFunctionRegistry registry;
    // The outside functions must be loaded before the built-ins are added, because among equal
    // signatures the first in order is selected.
    registry.LoadPluginFunctions(HKEY_CURRENT_USER, kRoot);
    auto scalar = Desc("sin", 0, {{kRealScalar, L"x"}}, kRealScalar);
    auto array = Desc("sin", 0, {{kRealArray, L"x"}}, kRealArray);
    registry.AddFunction(scalar);
    registry.AddFunction(array);
    const MathPositionList sin = registry.FindByName("sin");
    ASSERT_EQ(sin.size(), 3u);
    // Both this function and the built-in scalar form fit exactly; the cast shows that the outside
    // one was taken.
    EXPECT_NE(dynamic_cast<CMathPluginFuncDesc*>(registry.SelectOverload(sin, {kRealScalar}, kMatchExact)), nullptr);
    // The outside sin takes a scalar only, so arrays still reach the built-in.
    EXPECT_EQ(registry.SelectOverload(sin, {kRealArray}, kMatchExact), array);
}

TEST(OutsideFunctionsMissing, LeaveTheRegistryEmpty)
{
    EXPECT_TRUE(ReadPluginFunctions(HKEY_CURRENT_USER, L"Software\\VexloTests\\NoSuchKey").empty());
    // A null path gives an empty list, just as a missing key does.
    EXPECT_TRUE(ReadPluginFunctions(HKEY_CURRENT_USER, nullptr).empty());
}

TEST(OutsideFunctionCalls, ReportAClassThatIsNotInstalled)
{
    // No test registers this class id, so creating the object has to fail.
    const CLSID missing = {0x6b0e4f6a, 0x1d22, 0x4c36, {0x9b, 0x7e, 0x0c, 0x5d, 0x2e, 0x7a, 0x1f, 0xff}};
    CMathPluginFuncDesc function("outside", 0, {}, kRealScalar, missing, L"", L"");
    TestErrors errors;
    // Text from before the call must be replaced by the message and not added to.
    errors.text = L"earlier";
    CMathEvalContext evaluation;
    CMathCallContext context(evaluation, 10.0, &errors);
    // The second round shows that a failed attempt leaves nothing behind that would let a later
    // call go through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(function.Call(context, {}, &errors), nullptr);
        EXPECT_EQ(errors.code, 3036);
        EXPECT_EQ(errors.text, tstring(L"Math Function 'outside' registered, but not installed."));
    }
}

TEST(OutsideFunctionCalls, TakeResultsOfTheDeclaredDimension)
{
    TestErrors errors;
    // MakeResult only turns a value into an operand, so no installed class is needed.
    CMathPluginFuncDesc scalar("scalar", 0, {}, kIntScalar, CLSID_NULL, L"", L"");
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_R8;
    // 41.6 has to come out as 42: a Real returned for a declared Integer is rounded, not cut off.
    V_R8(&value) = 41.6;
    std::unique_ptr<COperand> result(scalar.MakeResult(&errors, value));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetTypeName(), "Vexlo.Integer");
    platform::ComPtr<IIntDataItem> item;
    ASSERT_EQ(result->GetItem()->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&item)), S_OK);
    int32_t number = 0;
    EXPECT_TRUE(item->GetValue(number));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(errors.code, 0);

    // A number where an array was declared, an object where a number was.
    CMathPluginFuncDesc array("arrayfn", 0, {}, kRealArray, CLSID_NULL, L"", L"");
    EXPECT_EQ(array.MakeResult(&errors, value), nullptr);
    EXPECT_EQ(errors.code, 3037);
    EXPECT_EQ(errors.text, tstring(L"Math Function 'arrayfn' returned incorrect dimension."));
    // Cleared, so that the code checked below can only come from the next call.
    errors = TestErrors();
    VARIANT object;
    VariantInit(&object);
    V_VT(&object) = VT_DISPATCH;
    // The pointer is null, so the test has no reference to release.
    V_DISPATCH(&object) = nullptr;
    EXPECT_EQ(scalar.MakeResult(&errors, object), nullptr);
    EXPECT_EQ(errors.code, 3037);
}

}  // namespace
