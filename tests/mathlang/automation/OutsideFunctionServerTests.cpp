// Outside maths functions served by a real in-process COM server built with
// the tests (MathTestFunctions.dll beside the test executable), registered
// in the test prefix and called from expressions over a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Installation.h"
#include "../eval/ExpressionTestLog.h"
#include "core/AppContext.h"
#include "data/DataLayer.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "platform/RegKey.h"

using platform::RegKey;

namespace {

// The root of all that the tests write under HKEY_LOCAL_MACHINE. kFunctionsKey lies below it, so
// deleting this one tree also removes the function entries.
constexpr const wchar_t* kTestKey = L"SOFTWARE\\VexloTests";
constexpr const wchar_t* kFunctionsKey = L"SOFTWARE\\VexloTests\\MathServer\\Functions";

// One row drives both registration and removal. The order of the arguments matters, because their
// position becomes the name of their registry key.
struct ServerFunction {
    const wchar_t* progId;
    int classNumber;   // last byte of the server's class id
    const wchar_t* name;
    std::vector<std::pair<const wchar_t*, int>> arguments;   // name, dimension (all Real)
    int resultDimension;
};

// Dimension 1 stands for an array argument or result and 0 for a single number: test_gain takes a
// channel and a number and returns an array. The class numbers have to be distinct, since each
// makes its own class id.
const ServerFunction kFunctions[] = {
    {L"VexloTest.Gain", 1, L"test_gain", {{L"Channel", 1}, {L"Gain", 0}}, 1},
    {L"VexloTest.Scale", 2, L"test_scale", {{L"Value", 0}}, 0},
    {L"VexloTest.Keep", 3, L"test_keep", {{L"A", 1}, {L"B", 1}}, 1},
    {L"VexloTest.Wrong", 4, L"test_wrong", {{L"A", 1}}, 1},
    {L"VexloTest.ZeroRate", 5, L"test_zero_rate", {{L"A", 1}}, 1},
    {L"VexloTest.Huge", 6, L"test_huge", {{L"A", 1}}, 1},
    {L"VexloTest.Fail", 7, L"test_fail", {{L"A", 1}}, 1},
};

std::wstring ClassIdText(int number)
{
    // Only the last two hex digits vary: 1 gives an id that ends in 9A01. A number above 255 would
    // print more than two digits and the text would no longer be a class id.
    wchar_t text[64];
    swprintf(text, 64, L"{7A8C1E00-5D3B-4F2A-9C61-2B7E0F4D9A%02X}", number);
    return text;
}

std::wstring ServerPath()
{
    return TestProgramFolder() + L"\\MathTestFunctions.dll";
}

void SetValueType(RegKey& key, int dimension)
{
    key.SetString(L"DataType", L"Vexlo.Float");
    key.SetDWORD(L"Dimension", static_cast<DWORD>(dimension));
}

// The class of each function as its server's registration writes it, and
// the function under the installed maths functions.
void RegisterServer()
{
    // COM needs two entries per function: the class id, which leads to the DLL, and the program
    // id, which leads to the class id. The third entry describes the function to the maths
    // language. SetString with a null name writes a key's default value. ASSERT_EQ returns from
    // the function it stands in, so this has to return void.
    for (const ServerFunction& f : kFunctions) {
        const std::wstring classId = ClassIdText(f.classNumber);
        RegKey server;
        ASSERT_EQ(server.Create(HKEY_CLASSES_ROOT, (L"CLSID\\" + classId + L"\\InprocServer32").c_str()), ERROR_SUCCESS);
        server.SetString(nullptr, ServerPath().c_str());
        server.SetString(L"ThreadingModel", L"Apartment");
        RegKey progId;
        ASSERT_EQ(progId.Create(HKEY_CLASSES_ROOT, (std::wstring(f.progId) + L"\\CLSID").c_str()), ERROR_SUCCESS);
        progId.SetString(nullptr, classId.c_str());

        RegKey function;
        ASSERT_EQ(function.Create(HKEY_LOCAL_MACHINE, (std::wstring(kFunctionsKey) + L"\\" + f.progId).c_str()),
                  ERROR_SUCCESS);
        function.SetString(nullptr, f.name);
        RegKey returns;
        ASSERT_EQ(returns.Create(function.Handle(), L"Returns"), ERROR_SUCCESS);
        SetValueType(returns, f.resultDimension);
        for (size_t i = 0; i < f.arguments.size(); ++i) {
            RegKey argument;
            // Argument keys count from 1: for test_gain, "Arguments\1" is Channel and
            // "Arguments\2" is Gain.
            ASSERT_EQ(argument.Create(function.Handle(), (L"Arguments\\" + std::to_wstring(i + 1)).c_str()),
                      ERROR_SUCCESS);
            argument.SetString(nullptr, f.arguments[i].first);
            SetValueType(argument, f.arguments[i].second);
        }
    }
}

// Results are ignored on purpose of use: SetUp calls this before anything is registered, when the
// keys are normally absent. That call also clears entries left by a run that ended before its
// TearDown.
void UnregisterServer()
{
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kTestKey);
    for (const ServerFunction& f : kFunctions) {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + ClassIdText(f.classNumber)).c_str());
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, f.progId);
    }
}

class ServerPrefs : public TestPrefsMgr {
public:
    void STDMETHODCALLTYPE GetRegistryPath(const wchar_t* id, wchar_t* buffer, int size) override
    {
        // Only the id "Functions" is led to the test key. lstrcpynW cuts the path to the buffer
        // size, terminator included.
        lstrcpynW(buffer, std::wstring(id) == L"Functions" ? kFunctionsKey : L"", size);
    }
};

// Prepares the registry entries, points the preferences at them and then has the function registry
// rebuilt, in that order. A registry built earlier would not know the test functions.
class OutsideFunctionServer : public ExpressionLogTest {
protected:
    void SetUp() override
    {
        ExpressionLogTest::SetUp();
        UnregisterServer();
        RegisterServer();
        m_serverPrefs = platform::MakeComObject<ServerPrefs>();
        GetAppContext()->SetPrefsMgr(m_serverPrefs.Get());
        // The registry reads the installed functions when it is built.
        DestroyMathFunctionRegistry();
    }
    void TearDown() override
    {
        // Dropped here too, so that the next user of the registry builds a new one without the
        // test functions.
        DestroyMathFunctionRegistry();
        UnregisterServer();
        ExpressionLogTest::TearDown();
    }

    // Holds a reference for the whole test, while the application context uses the object.
    platform::ComPtr<ServerPrefs> m_serverPrefs;

    std::vector<float> Logged(const char* name) { return Samples(m_layer->FindChannel(CQualifiedName(name)), All()); }
};

}  // namespace

// Covers both kinds of result: test_gain returns an array as long as its channel argument,
// test_scale a single number that the expression spreads over a channel.
TEST_F(OutsideFunctionServer, ArrayAndScalarResultsLandInTheChannel)
{
    // Read before the maths are merged, so that the later comparison can show whether the server's
    // writing reached the logged channel.
    const std::vector<float> speed = Logged("Engine Speed");
    ASSERT_FALSE(speed.empty());
    AddExpression("Gained", "test_gain('Engine Speed', 2.0)");
    // Multiplying by 0 keeps the channel's length and drops its values, so what remains in each
    // sample is the function's result, 25 for an argument of 2.5.
    AddExpression("Scaled", "'Engine Speed' * 0 + test_scale(2.5)");
    m_source->MergeMaths();

    // Starts at a value other than the expected 0, so a call that leaves it unset cannot pass.
    int status = -5;
    const std::vector<float> gained = Samples(Output("Gained"), All(), &status);
    EXPECT_EQ(status, 0) << ToUtf8(Output("Gained")->GetStatusText());
    ASSERT_EQ(gained.size(), speed.size());
    for (size_t i = 0; i < speed.size(); ++i) {
        // The invalid marker has to pass through unchanged; doubled like a normal sample, it would
        // no longer be recognised.
        if (speed[i] == kInvalid)
            EXPECT_EQ(gained[i], kInvalid) << i;
        else
            EXPECT_FLOAT_EQ(gained[i], 2 * speed[i]) << i;
    }
    // The server wrote into its argument: only its own copy changed.
    EXPECT_EQ(Logged("Engine Speed"), speed);

    const std::vector<float> scaled = Samples(Output("Scaled"), All(), &status);
    EXPECT_EQ(status, 0) << ToUtf8(Output("Scaled")->GetStatusText());
    ASSERT_FALSE(scaled.empty());
    for (float value : scaled) EXPECT_EQ(value, 25.0f);
}

// A result the maths cannot use and a call that fails are told apart: 3037 with the dimension
// message, 3038 with the failure message. Both leave the channel without samples.
TEST_F(OutsideFunctionServer, MisbehavingFunctionsGetTheirMessages)
{
    struct Case {
        const char* output;
        const char* script;
        int status;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"Wrong", "test_wrong('Engine Speed')", 3037, L"Math Function 'test_wrong' returned incorrect dimension."},
        {"ZeroRate", "test_zero_rate('Engine Speed')", 3037,
         L"Math Function 'test_zero_rate' returned incorrect dimension."},
        {"Huge", "test_huge('Engine Speed')", 3037, L"Math Function 'test_huge' returned incorrect dimension."},
        {"Failing", "test_fail('Engine Speed')", 3038, L"Math Function 'test_fail' failed."},
    };
    // All outputs are added before the single merge, so each must get its own message although the
    // others go wrong in the same pass.
    for (const Case& c : cases) AddExpression(c.output, c.script);
    m_source->MergeMaths();
    for (const Case& c : cases) {
        CMathChannel* output = Output(c.output);
        ASSERT_NE(output, nullptr) << c.output;
        int status = 0;
        EXPECT_TRUE(Samples(output, All(), &status).empty()) << c.output;
        EXPECT_EQ(output->GetStatus(), c.status) << c.output;
        EXPECT_EQ(output->GetStatusText(), c.text) << c.output;
    }
}

// The server holds on to both argument arrays after the call returns. That must be logged, must
// not spoil the result and must leave the arrays readable.
TEST_F(OutsideFunctionServer, ArgumentArraysTheServerKeepsAreLoggedAndStayUsable)
{
    AddExpression("Kept", "test_keep('Engine Speed', 'Throttle Pos')");
    m_source->MergeMaths();
    int status = -5;
    const std::vector<float> kept = Samples(Output("Kept"), All(), &status);
    EXPECT_EQ(status, 0) << ToUtf8(Output("Kept")->GetStatusText());
    // Nothing written: every sample of the result is invalid.
    ASSERT_FALSE(kept.empty());
    for (float value : kept) EXPECT_EQ(value, kInvalid);
    // One entry for each of the two arguments of test_keep.
    EXPECT_EQ(m_log->Count(L"IVxlDataArray argument not released"), 2);

    // GetModuleHandleW finds a module only if it is loaded and adds no reference to it. It
    // succeeds here because evaluating the expression made COM load the server, so this has to
    // follow the read of "Kept".
    HMODULE server = GetModuleHandleW(L"MathTestFunctions.dll");
    ASSERT_NE(server, nullptr);
    // The cast has to match the exported function exactly: no arguments, a long result. The
    // compiler cannot check it.
    auto release = reinterpret_cast<long (*)()>(GetProcAddress(server, "ReleaseKeptArguments"));
    ASSERT_NE(release, nullptr);
    // Both arrays still answer: the two logged channels' sample counts.
    const long expected = static_cast<long>(Logged("Engine Speed").size() + Logged("Throttle Pos").size());
    EXPECT_EQ(release(), expected);
}
