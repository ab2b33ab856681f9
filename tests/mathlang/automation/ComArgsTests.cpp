// The objects an outside maths function receives: the arguments object over
// real operands of a ten-second log, its argument and result arrays, and
// late-bound calls through the type library.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../functions/LogCallFixture.h"
#include "LogFileTestSupport.h"
#include "core/AppContext.h"
#include "mathlang/automation/ComArgs.h"
#include "mathlang/functions/MathPluginFuncDesc.h"

using platform::ComPtr;

namespace {

// Times are in microseconds, so this span holds 200 samples at 20 per second.
constexpr double kTenSeconds = 10e6;

// A VARIANT that clears itself.
struct Variant : VARIANT {
    // VariantInit sets VT_EMPTY, so the destructor may run VariantClear even when nothing was
    // stored. Clearing frees a string or array and releases an object. Copying is deleted because
    // two copies would give up the same content twice.
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// A SAFEARRAY of the element type, lower bound and values, in a VARIANT.
template <class T>
void MakeArray(Variant& value, VARTYPE type, const std::vector<T>& values, LONG lowerBound = 0)
{
    SAFEARRAYBOUND bound{static_cast<ULONG>(values.size()), lowerBound};
    SAFEARRAY* array = SafeArrayCreate(type, 1, &bound);
    T* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    std::copy(values.begin(), values.end(), data);
    SafeArrayUnaccessData(array);
    // From here the variant owns the array and its VariantClear destroys it. Earlier content is
    // overwritten without being cleared, so the value passed in has to be empty.
    V_VT(&value) = static_cast<VARTYPE>(VT_ARRAY | type);
    V_ARRAY(&value) = array;
}

// Copies the elements out, so the result outlives the variant. T has to match the element type,
// since the data is only reinterpreted. A value that is not an array gives an empty vector, which
// makes a comparison fail instead of reading a wrong pointer.
template <class T>
std::vector<T> ArrayValues(const VARIANT& value)
{
    std::vector<T> values;
    if (!(V_VT(&value) & VT_ARRAY)) return values;
    T* data = nullptr;
    SafeArrayAccessData(V_ARRAY(&value), reinterpret_cast<void**>(&data));
    // Only the first bound is read, so this serves one-dimensional arrays.
    values.assign(data, data + V_ARRAY(&value)->rgsabound[0].cElements);
    SafeArrayUnaccessData(V_ARRAY(&value));
    return values;
}

// The result holds a reference of its own, so the array stays alive after the variant is cleared.
// A variant without an object, or an object without the maths face, gives null, which the tests
// check before they go on.
ComPtr<IVxlMathArray> MathArrayOf(const VARIANT& value)
{
    ComPtr<IVxlMathArray> array;
    if (V_VT(&value) == VT_DISPATCH && V_DISPATCH(&value))
        V_DISPATCH(&value)->QueryInterface(__uuidof(IVxlMathArray), reinterpret_cast<void**>(&array));
    return array;
}

// Sets up a lap from 2 s to 5 s inside a log of ten seconds. The lap is the span to calculate, the
// layer the span of the data; as the two differ, a test can tell which one an array reports.
class MathArgs : public ::testing::Test {
protected:
    MathArgs()
    {
        m_layer = AddLogLayer(m_source, kTenSeconds);
        CMarker* origin = m_layer->GetAllRange()->GetStartMarker();
        // The child markers lie 2 s and 5 s after the start of the log.
        m_lapStart = origin->CreateChild(2e6);
        m_lapEnd = origin->CreateChild(5e6);
        m_lapStart->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        m_lapEnd->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        m_lap = std::make_unique<CRange>(m_lapStart.get(), m_lapEnd.get(), L"Lap");
        m_log = platform::MakeComObject<TestLogMgr>();
        GetAppContext()->SetLogMgr(m_log.Get());
    }
    // The context holds only a bare pointer to the log manager. The destructor body runs before
    // the members are destroyed, so the pointer is cleared while m_log still keeps the object
    // alive.
    ~MathArgs() override { GetAppContext()->SetLogMgr(nullptr); }

    // A Real array of the samples at 10 per second from 1 s, over the lap.
    std::unique_ptr<CArrayOperand> Speed(std::vector<float> samples)
    {
        ArrayOperandSpec spec;
        spec.typeName = "Vexlo.Float";
        spec.rate = 10;
        spec.count = static_cast<int32_t>(samples.size());
        spec.dataStart = 1e6;
        // One sample at 10 per second takes 1e5 microseconds, so four samples end at 1e6 + 4 * 1e5
        // = 1.4e6. The data thus ends before the lap begins at 2e6.
        spec.dataEnd = 1e6 + samples.size() * 1e5;
        spec.rangeStart = m_lap->GetStartTime();
        spec.rangeEnd = m_lap->GetEndTime();
        auto operand = std::make_unique<CArrayOperand>(spec);
        mathkernels::TypedBuffer<mathkernels::FloatType> buffer(operand.get(), mathkernels::kValuesAndFlagsChanged);
        for (size_t i = 0; i < samples.size(); ++i) {
            buffer.Values()[i] = samples[i];
            buffer.Flags()[i] = 1;
        }
        return operand;
    }

    // An arguments object for a function of the arguments and result type,
    // called over the lap at 20 samples per second.
    ComPtr<IVxlArgs> Arguments(const MathArgumentList& arguments, const MathOperandList& operands,
                               const char* resultType = "Vexlo.Float", int resultDimension = 1)
    {
        m_function = std::make_unique<CMathPluginFuncDesc>("outside", 0, arguments,
                                                           MathValueType{resultType, resultDimension}, CLSID_NULL,
                                                           L"", L"");
        // Assigned before the call context is made, because that is built from it.
        m_evaluation = CMathEvalContext(nullptr, m_lap.get());
        m_context = std::make_unique<CMathCallContext>(m_evaluation, 20.0, &m_errors);
        ComPtr<IVxlArgs> args;
        EXPECT_EQ(CComArgs::Create(m_function.get(), operands, *m_context, &args), S_OK);
        return args;
    }

    // Members are destroyed from last to first: the lap goes before its two markers, and the
    // source, which owns the layer, goes last.
    CDataSource m_source;
    CDataLayer* m_layer = nullptr;
    std::unique_ptr<CMarker> m_lapStart, m_lapEnd;
    std::unique_ptr<CRange> m_lap;
    ComPtr<TestLogMgr> m_log;
    TestErrors m_errors;
    std::unique_ptr<CMathPluginFuncDesc> m_function;
    CMathEvalContext m_evaluation;
    std::unique_ptr<CMathCallContext> m_context;
};

const MathValueType kRealArray{"Vexlo.Float", 1};
const MathValueType kReal{"Vexlo.Float", 0};
const MathValueType kInteger{"Vexlo.Integer", 0};
const MathValueType kText{"Vexlo.String", 0};

}  // namespace

// Index counts from 0 and Item looks a name up. A bad index is an error, E_INVALIDARG, but an
// unknown name is only S_FALSE.
TEST_F(MathArgs, ValuesByPositionAndByName)
{
    std::unique_ptr<CArrayOperand> speed = Speed({1, 2, 3});
    CScalarOperand gain("Vexlo.Float", "2.5");
    CScalarOperand invalid("Vexlo.Float", "");
    CScalarOperand count("Vexlo.Integer", "7");
    CScalarOperand label("Vexlo.String", "front");
    // The name Gain is given twice, with different operands, so that the lookup by name has to
    // choose between positions 1 and 2.
    ComPtr<IVxlArgs> args = Arguments({{kRealArray, L"Speed"}, {kReal, L"Gain"}, {kReal, L"Gain"}, {kInteger, L"N"},
                                       {kText, L"Label"}},
                                      {speed.get(), &gain, &invalid, &count, &label});
    long n = 0;
    ASSERT_EQ(args->get_Count(&n), S_OK);
    EXPECT_EQ(n, 5);

    struct Case {
        long index;
        VARTYPE type;
    };
    // An array arrives as an object, and the single values as plain variants of their type. The
    // operand at position 2 has no valid value: it reads as VT_EMPTY, yet the call still succeeds.
    for (const Case& c : {Case{0, VT_DISPATCH}, Case{1, VT_R4}, Case{2, VT_EMPTY}, Case{3, VT_I4}, Case{4, VT_BSTR}}) {
        Variant value;
        EXPECT_EQ(args->Index(c.index, &value), S_OK) << c.index;
        EXPECT_EQ(V_VT(&value), c.type) << c.index;
    }
    // Out of range, or a name that differs in letter case: nothing written.
    for (long index : {-1L, 5L}) {
        Variant value;
        // The type is preset so that a write by the failing call would show. VT_I2 owns nothing,
        // so it needs no clearing.
        V_VT(&value) = VT_I2;
        EXPECT_EQ(args->Index(index, &value), E_INVALIDARG);
        EXPECT_EQ(V_VT(&value), VT_I2);
    }
    Variant missing;
    BSTR lower = SysAllocString(L"gain");
    EXPECT_EQ(args->Item(lower, &missing), S_FALSE);
    EXPECT_EQ(V_VT(&missing), VT_EMPTY);
    SysFreeString(lower);
    EXPECT_EQ(args->Item(nullptr, &missing), S_FALSE);

    // Two arguments of one name: the first.
    BSTR name = SysAllocString(L"Gain");
    Variant first;
    ASSERT_EQ(args->Item(name, &first), S_OK);
    EXPECT_EQ(V_VT(&first), VT_R4);
    EXPECT_EQ(V_R4(&first), 2.5f);
    SysFreeString(name);

    // Each copy of a string is the caller's own.
    Variant a, b;
    ASSERT_EQ(args->Index(4, &a), S_OK);
    ASSERT_EQ(args->Index(4, &b), S_OK);
    EXPECT_NE(V_BSTR(&a), V_BSTR(&b));
    VariantClear(&a);
    EXPECT_STREQ(V_BSTR(&b), L"front");
    Variant c;
    ASSERT_EQ(args->Index(4, &c), S_OK);
    EXPECT_STREQ(V_BSTR(&c), L"front");

    EXPECT_EQ(args->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(args->Index(0, nullptr), E_POINTER);
}

// The array reports two spans: start and end are those of its samples, 1 s to 1.4 s, while the
// maths times are those of the lap, 2 s to 5 s.
TEST_F(MathArgs, ArgumentArraysShowTheDataAndTheSpanCalculated)
{
    std::unique_ptr<CArrayOperand> speed = Speed({1, 2, 3, 4});
    ComPtr<IVxlArgs> args = Arguments({{kRealArray, L"Speed"}}, {speed.get()});
    Variant value;
    ASSERT_EQ(args->Index(0, &value), S_OK);
    // Reached through the dispatch face, the array answers the maths face.
    ComPtr<IVxlMathArray> array = MathArrayOf(value);
    ASSERT_NE(array, nullptr);
    double start = 0, end = 0, mathStart = 0, mathEnd = 0, rate = 0;
    long count = 0;
    EXPECT_EQ(array->get_StartTime(&start), S_OK);
    EXPECT_EQ(array->get_EndTime(&end), S_OK);
    EXPECT_EQ(array->get_MathStartTime(&mathStart), S_OK);
    EXPECT_EQ(array->get_MathEndTime(&mathEnd), S_OK);
    EXPECT_EQ(array->get_Rate(&rate), S_OK);
    EXPECT_EQ(array->get_Count(&count), S_OK);
    EXPECT_EQ(start, 1e6);
    EXPECT_EQ(end, 1.4e6);
    EXPECT_EQ(mathStart, 2e6);
    EXPECT_EQ(mathEnd, 5e6);
    EXPECT_EQ(rate, 10.0);
    EXPECT_EQ(count, 4);
    BSTR type = nullptr;
    EXPECT_EQ(array->get_Type(&type), S_OK);
    EXPECT_STREQ(type, L"Vexlo.Float");
    SysFreeString(type);
    double time = 0;
    long index = 0;
    // Sample 2 lies at 1e6 + 2 * 1e5 = 1.2e6. The time 1.25e6 lies halfway between samples 2 and 3
    // and gives 2.
    EXPECT_EQ(array->SampleTime(2, &time), S_OK);
    EXPECT_EQ(time, 1.2e6);
    EXPECT_EQ(array->SampleIndex(1.25e6, &index), S_OK);
    EXPECT_EQ(index, 2);

    // A maths array has no source to look unit names up in.
    BSTR unit = SysAllocString(L"km/h");
    EXPECT_EQ(array->put_Unit(unit), S_FALSE);
    SysFreeString(unit);
    // A pointer that is not null shows that get_Unit writes null even when it answers S_FALSE. It
    // is no real string and must never be freed.
    BSTR noUnit = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(array->get_Unit(&noUnit), S_FALSE);
    EXPECT_EQ(noUnit, nullptr);

    // The caller owns what it reads; the wrapper shows its own copy again.
    {
        // This copy is cleared at the end of the block, before the second read. If the wrapper
        // handed out its own array, that read would meet freed memory.
        Variant samples;
        ASSERT_EQ(array->get_Samples(&samples), S_OK);
        EXPECT_EQ(V_VT(&samples), VT_ARRAY | VT_R4);
        EXPECT_EQ(ArrayValues<float>(samples), (std::vector<float>{1, 2, 3, 4}));
    }
    Variant again;
    ASSERT_EQ(array->get_Samples(&again), S_OK);
    EXPECT_EQ(ArrayValues<float>(again), (std::vector<float>{1, 2, 3, 4}));

    // A write changes the function's copy, never the operand's data.
    Variant written;
    MakeArray<float>(written, VT_R4, {9, 9, 9, 9});
    EXPECT_EQ(array->put_Samples(written), S_OK);
    Variant shown;
    ASSERT_EQ(array->get_Samples(&shown), S_OK);
    EXPECT_EQ(ArrayValues<float>(shown), (std::vector<float>{9, 9, 9, 9}));
    float kept = 0;
    // Reads the operand's array directly, past the wrapper. As kept starts at 0, a result of 1 can
    // only come from the data.
    EXPECT_TRUE(mathkernels::Query<IFloatDataArray>(speed->GetArray())->GetValue(0, kept));
    EXPECT_EQ(kept, 1.0f);
}

// An array of one dimension with the wrong element type, length or lower bound is turned down with
// S_FALSE. A value that is no such array at all gets E_INVALIDARG. In both cases the samples shown
// afterwards are still the old ones.
TEST_F(MathArgs, WritesOfTheWrongFormAreRefused)
{
    std::unique_ptr<CArrayOperand> speed = Speed({1, 2, 3});
    ComPtr<IVxlArgs> args = Arguments({{kRealArray, L"Speed"}}, {speed.get()});
    Variant value;
    ASSERT_EQ(args->Index(0, &value), S_OK);
    ComPtr<IVxlMathArray> array = MathArrayOf(value);
    ASSERT_NE(array, nullptr);

    struct Case {
        const char* what;
        HRESULT expected;
        // The value is built in place, because a Variant cannot be copied into the table. Lambdas
        // without captures convert to this plain function pointer.
        void (*make)(Variant&);
    };
    const Case cases[] = {
        {"doubles", S_FALSE, [](Variant& v) { MakeArray<double>(v, VT_R8, {5, 5, 5}); }},
        {"too short", S_FALSE, [](Variant& v) { MakeArray<float>(v, VT_R4, {5, 5}); }},
        {"lower bound 1", S_FALSE, [](Variant& v) { MakeArray<float>(v, VT_R4, {5, 5, 5}, 1); }},
        {"not an array", E_INVALIDARG,
         [](Variant& v) {
             V_VT(&v) = VT_R4;
             V_R4(&v) = 5;
         }},
        {"two dimensions", E_INVALIDARG,
         [](Variant& v) {
             // Three by one makes three elements, the right total, so only the number of
             // dimensions is wrong.
             SAFEARRAYBOUND bounds[2] = {{3, 0}, {1, 0}};
             V_VT(&v) = VT_ARRAY | VT_R4;
             V_ARRAY(&v) = SafeArrayCreate(VT_R4, 2, bounds);
         }},
    };
    for (const Case& c : cases) {
        Variant given;
        c.make(given);
        EXPECT_EQ(array->put_Samples(given), c.expected) << c.what;
        Variant shown;
        ASSERT_EQ(array->get_Samples(&shown), S_OK);
        EXPECT_EQ(ArrayValues<float>(shown), (std::vector<float>{1, 2, 3})) << c.what;
    }
    Variant signedBytes;
    // Length and element size fit the flags, and only the signedness differs. Unlike samples of a
    // wrong type, which get S_FALSE, this is E_INVALIDARG.
    MakeArray<signed char>(signedBytes, VT_I1, {1, 1, 1});
    EXPECT_EQ(array->put_SampleFlags(signedBytes), E_INVALIDARG);
    Variant flags;
    MakeArray<BYTE>(flags, VT_UI1, {1, 0, 1});
    EXPECT_EQ(array->put_SampleFlags(flags), S_OK);
    Variant shownFlags;
    ASSERT_EQ(array->get_SampleFlags(&shownFlags), S_OK);
    EXPECT_EQ(V_VT(&shownFlags), VT_ARRAY | VT_UI1);
    EXPECT_EQ(ArrayValues<BYTE>(shownFlags), (std::vector<BYTE>{1, 0, 1}));
}

// The result covers the whole layer and not just the lap: ten seconds at the 20 samples per second
// of the call context make 200 samples, all with flag 0 at first. The lap appears only in the
// maths times.
TEST_F(MathArgs, TheResultArraySpansTheLayerAtTheOutputRate)
{
    ComPtr<IVxlArgs> args = Arguments({}, {});
    long n = -1;
    EXPECT_EQ(args->get_Count(&n), S_OK);
    EXPECT_EQ(n, 0);
    Variant none;
    EXPECT_EQ(args->Index(0, &none), E_INVALIDARG);

    ComPtr<IVxlMathArray> result, second;
    ASSERT_EQ(args->CreateResultArray(&result), S_OK);
    ASSERT_EQ(args->CreateResultArray(&second), S_OK);
    // COM promises one fixed pointer per object only for IUnknown, so identity is compared through
    // it. Equal pointers show that the second request returned the array made by the first.
    ComPtr<IUnknown> one, two;
    result->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&one));
    second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&two));
    EXPECT_EQ(one, two);
    double start = -1, end = 0, mathStart = 0, mathEnd = 0, rate = 0;
    long count = 0;
    result->get_StartTime(&start);
    result->get_EndTime(&end);
    result->get_MathStartTime(&mathStart);
    result->get_MathEndTime(&mathEnd);
    result->get_Rate(&rate);
    result->get_Count(&count);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, kTenSeconds);
    EXPECT_EQ(mathStart, 2e6);
    EXPECT_EQ(mathEnd, 5e6);
    EXPECT_EQ(rate, 20.0);
    EXPECT_EQ(count, 200);
    BSTR unit = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(result->get_Unit(&unit), S_FALSE);
    EXPECT_EQ(unit, nullptr);
    Variant flags;
    ASSERT_EQ(result->get_SampleFlags(&flags), S_OK);
    EXPECT_EQ(ArrayValues<BYTE>(flags), std::vector<BYTE>(200, 0));

    // Sample counts round to the nearest, ties to even.
    struct Case {
        double rate;
        long count;
    };
    // The span is one second, so the exact count equals the rate. 100.5 goes down to the even 100
    // and 101.5 up to the even 102; rounding halves up would give 101 for the first.
    for (const Case& c : {Case{100.5, 100}, Case{101.5, 102}, Case{100.4, 100}}) {
        ComPtr<CComMathArray> array = platform::MakeComObject<CComMathArray>();
        ASSERT_EQ(array->InitialiseResult("Vexlo.Float", 0, 1e6, 0, 1e6, c.rate), S_OK);
        long made = 0;
        array->GetMathFace()->get_Count(&made);
        EXPECT_EQ(made, c.count) << c.rate;
    }
    ComPtr<CComMathArray> unknown = platform::MakeComObject<CComMathArray>();
    EXPECT_EQ(unknown->InitialiseResult("Vexlo.Nothing", 0, 1e6, 0, 1e6, 10), E_FAIL);
    // 1e12 microseconds are 1e6 seconds, which at 1e6 samples per second would need 1e12 samples.
    EXPECT_EQ(unknown->InitialiseResult("Vexlo.Float", 0, 1e12, 0, 1e6, 1e6), E_FAIL);

    // Built with fewer operands than arguments: empty, and no result.
    CScalarOperand gain("Vexlo.Float", "1");
    // Creation itself still succeeds, as the helper checks, so a caller notices the mismatch only
    // by the count of 0 and the S_FALSE below.
    ComPtr<IVxlArgs> empty = Arguments({{kReal, L"A"}, {kReal, L"B"}}, {&gain});
    empty->get_Count(&n);
    EXPECT_EQ(n, 0);
    ComPtr<IVxlMathArray> nothing;
    EXPECT_EQ(empty->CreateResultArray(&nothing), S_FALSE);
    EXPECT_EQ(nothing, nullptr);
    // Without a range to calculate over no result array can be made.
    m_function = std::make_unique<CMathPluginFuncDesc>("outside", 0, MathArgumentList{}, kRealArray, CLSID_NULL, L"",
                                                       L"");
    const CMathEvalContext nowhere;
    CMathCallContext noRange(nowhere, 20.0, &m_errors);
    ComPtr<IVxlArgs> unranged;
    ASSERT_EQ(CComArgs::Create(m_function.get(), {}, noRange, &unranged), S_OK);
    EXPECT_EQ(unranged->CreateResultArray(&nothing), E_FAIL);
}

// The arguments object logs one warning for each of its arrays that is still referenced elsewhere
// when it is destroyed. The references in kept are declared outside the block so that they outlive
// it.
TEST_F(MathArgs, ArgumentArraysAFunctionKeepsAreReported)
{
    std::unique_ptr<CArrayOperand> speed = Speed({1, 2});
    std::unique_ptr<CArrayOperand> other = Speed({3, 4, 5});
    ComPtr<IVxlMathArray> kept[2];
    {
        ComPtr<IVxlArgs> args = Arguments({{kRealArray, L"A"}, {kRealArray, L"B"}}, {speed.get(), other.get()});
        for (long i = 0; i < 2; ++i) {
            Variant value;
            ASSERT_EQ(args->Index(i, &value), S_OK);
            // The variant gives up its reference at the end of each pass, so kept alone holds the
            // array from then on.
            kept[i] = MathArrayOf(value);
        }
        // Copies released in time cause no warning.
        Variant released;
        // Declared after args and so cleared before it, which is why this extra reference is gone
        // when the check runs.
        ASSERT_EQ(args->Index(0, &released), S_OK);
    }
    EXPECT_EQ(m_log->Count(L"IVxlDataArray argument not released"), 2);
    for (const LoggedMessage& message : m_log->messages) EXPECT_EQ(message.level, LogLevel::Warning);
    long count = 0;
    // An array that was kept stays usable after its arguments object is gone: three samples were
    // given for B.
    EXPECT_EQ(kept[1]->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);

    // Dropped so that the count below covers only the second object. The arrays still in kept
    // belong to the first and do not count against it.
    m_log->messages.clear();
    {
        ComPtr<IVxlArgs> args = Arguments({{kRealArray, L"A"}}, {speed.get()});
        Variant value;
        ASSERT_EQ(args->Index(0, &value), S_OK);
    }
    EXPECT_EQ(m_log->Count(L"not released"), 0);
}

// A script calls by name or by number through IDispatch instead of through the interface's own
// methods, so names, ids and the conversion of arguments have to work as well.
TEST_F(MathArgs, LateBoundCallsGoThroughTheTypeLibrary)
{
    std::unique_ptr<CArrayOperand> speed = Speed({1, 2});
    CScalarOperand gain("Vexlo.Float", "4");
    ComPtr<IVxlArgs> args = Arguments({{kRealArray, L"Speed"}, {kReal, L"Gain"}}, {speed.get(), &gain});
    // The default member is Index.
    VARIANTARG position;
    VariantInit(&position);
    V_VT(&position) = VT_I4;
    V_I4(&position) = 1;
    // One positional argument and no named ones. DISPID_VALUE then picks the default member, so
    // this is the same as Index(1).
    DISPPARAMS params = {&position, nullptr, 1, 0};
    Variant value;
    ASSERT_EQ(args->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &params, &value, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(&value), VT_R4);
    EXPECT_EQ(V_R4(&value), 4.0f);
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"CreateResultArray")};
    DISPID id = 0;
    ASSERT_EQ(args->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    // Callers may store a dispatch id, so the number itself is checked and not just that the name
    // is found.
    EXPECT_EQ(id, 0x60020003);

    // Through the argument's dispatch face only the data array members have
    // names; the maths face names its own two as well.
    Variant array;
    ASSERT_EQ(args->Index(0, &array), S_OK);
    LPOLESTR mathStart[] = {const_cast<LPOLESTR>(L"MathStartTime")};
    LPOLESTR rate[] = {const_cast<LPOLESTR>(L"Rate")};
    // The same object answers differently by face: the plain dispatch pointer does not know
    // MathStartTime until the maths interface is asked for.
    EXPECT_NE(V_DISPATCH(&array)->GetIDsOfNames(IID_NULL, mathStart, 1, 0, &id), S_OK);
    EXPECT_EQ(V_DISPATCH(&array)->GetIDsOfNames(IID_NULL, rate, 1, 0, &id), S_OK);
    ComPtr<IVxlMathArray> math = MathArrayOf(array);
    ASSERT_EQ(math->GetIDsOfNames(IID_NULL, mathStart, 1, 0, &id), S_OK);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    Variant start;
    // The id was just obtained from the maths face and is used on that face only. The value is the
    // lap's start, 2 s.
    ASSERT_EQ(math->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &start, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_R8(&start), 2e6);
}
