// Plug-in items over a real outside plug-in: the DLL built beside the test
// executable, registered by ProgId and created by COM.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Installation.h"
#include "ExpressionTestLog.h"
#include "FileBytes.h"
#include "Mutations.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/tables/MathTable.h"
#include "data/DataBlock.h"
#include "data/IDataArray.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/sources/MathSource.h"
#include "VxlData.h"
#include "data/files/DataBlockMathsXml.h"
#include "mathlang/eval/MathEngine.h"

namespace {

constexpr char kProgId[] = "Vexlo.TestMathPlugin";
// Registered in the classes root: Wine looks nowhere else for ProgIds.
constexpr wchar_t kClassKey[] = L"CLSID\\{5D0E3B7A-1C42-4F6E-9A31-6B27D48015C9}";
constexpr wchar_t kProgIdKey[] = L"Vexlo.TestMathPlugin";
// The machine's list of installed maths plug-ins, as the preferences name it.
constexpr wchar_t kInstalledKey[] = L"SOFTWARE\\Vexlo Tests\\Maths\\Plugins";

class InstalledPluginsPrefs : public TestPrefsMgr {
public:
    void STDMETHODCALLTYPE GetRegistryPath(const wchar_t* id, wchar_t* buffer, int size) override
    {
        lstrcpynW(buffer, std::wstring(id) == L"Plugins" ? kInstalledKey : L"", size);
    }
};

bool Install(const wchar_t* progId)
{
    HKEY handle = nullptr;
    const std::wstring key = std::wstring(kInstalledKey) + L"\\" + progId;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

tstring PluginPath()
{
    return TestProgramFolder() + L"\\mathplugin\\Vexlo.TestMathPlugin.dll";
}

bool SetKeyText(const wchar_t* key, const wchar_t* name, const tstring& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

std::vector<std::string> Names(CMathPlugin* plugin)
{
    std::vector<CQualifiedName> names;
    plugin->GetOutputNames(names);
    std::vector<std::string> texts;
    for (const CQualifiedName& name : names) texts.push_back(name.GetNameA());
    return texts;
}

class MathPluginTest : public ExpressionLogTest {
protected:
    void SetUp() override
    {
        ExpressionLogTest::SetUp();
        GetAppContext()->SetPrefsMgr(m_installed.Get());
        ASSERT_TRUE(Install(kProgIdKey));
        m_comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ASSERT_TRUE(SetKeyText(kProgIdKey, nullptr, L"Test maths plug-in"));
        ASSERT_TRUE(SetKeyText((tstring(kProgIdKey) + L"\\CLSID").c_str(), nullptr,
                               L"{5D0E3B7A-1C42-4F6E-9A31-6B27D48015C9}"));
        const tstring server = tstring(kClassKey) + L"\\InprocServer32";
        ASSERT_TRUE(SetKeyText(server.c_str(), nullptr, PluginPath()));
        ASSERT_TRUE(SetKeyText(server.c_str(), L"ThreadingModel", L"Both"));
    }
    void TearDown() override
    {
        if (m_mathsFiles) SetDataBlockMathsXml(nullptr);
        ExpressionLogTest::TearDown();
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgIdKey);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kInstalledKey);
        if (m_comInitialised) CoUninitialize();
    }

    // The DLL's own counts of its objects; -1 before it was loaded.
    static LONG PluginCount(const char* function)
    {
        HMODULE module = GetModuleHandleW(PluginPath().c_str());
        auto count = module ? reinterpret_cast<LONG(WINAPI*)()>(GetProcAddress(module, function)) : nullptr;
        return count ? count() : -1;
    }
    static LONG LiveObjects() { return PluginCount("TestPluginLiveObjects"); }
    static LONG ObjectsCreated() { return PluginCount("TestPluginObjectsCreated"); }

    CMathPlugin* AddPlugin(const char* progId, const wchar_t* params)
    {
        CMathBlock* maths = m_source->GetMathBlock();
        std::unique_ptr<CMathPlugin> plugin = maths->CreatePlugin(progId);
        plugin->SetParams(params);
        return maths->GetPlugins().AddItem(std::move(plugin));
    }

    // Starts the maths library, which reads and writes the maths part of
    // data-block files, and writes a maths source's file of what fill puts
    // in its block.
    tstring WriteMathsFile(const wchar_t* name, const std::function<void(CMathBlock*)>& fill)
    {
        InitialiseMaths();
        m_mathsFiles = true;
        const tstring path = m_folder.File(name);
        CMathSource written;
        written.SetProfile(m_profile.get());
        fill(written.GetMathBlock());
        EXPECT_TRUE(written.Export(path));
        return path;
    }

    bool m_comInitialised = false;
    bool m_mathsFiles = false;
    platform::ComPtr<InstalledPluginsPrefs> m_installed = platform::MakeComObject<InstalledPluginsPrefs>();
};

TEST_F(MathPluginTest, OutsidePluginNamesRegistersComputesAndKeepsItsSettings)
{
    CMathBlock* maths = m_source->GetMathBlock();
    std::unique_ptr<CMathPlugin> loose = maths->CreatePlugin(kProgId);
    ASSERT_NE(loose, nullptr);
    loose->SetParams(L"Plug A,Plug B,");
    // The trailing empty entry names no channel.
    EXPECT_EQ(Names(loose.get()), (std::vector<std::string>{"Plug A", "Plug B"}));
    EXPECT_TRUE(loose->IsLoaded());
    EXPECT_EQ(LiveObjects(), 1);

    // Placing a loaded item in a list makes a new object that gets the
    // settings of the old one.
    const LONG created = ObjectsCreated();
    CMathPlugin* plugin = maths->GetPlugins().AddItem(std::move(loose));
    EXPECT_EQ(ObjectsCreated(), created + 1);
    EXPECT_EQ(LiveObjects(), 1);
    EXPECT_EQ(plugin->GetParams(), L"Plug A,Plug B,");
    EXPECT_EQ(maths->FindPlugin("vexlo.testmathplugin"), plugin);
    EXPECT_EQ(maths->FindPlugin("Vexlo.Other"), nullptr);

    // Registering hands the object the data source's automation object and
    // gives the reference back.
    maths->ReloadPlugins();
    EXPECT_EQ(m_source->automation.calls, 1);
    EXPECT_EQ(m_source->automation.references, 0u);
    EXPECT_TRUE(plugin->IsActive());
    EXPECT_EQ(plugin->GetDisplayText(), L"Outputs Plug A,Plug B,; registered 1; executed 0");

    // Channels for the outputs that have descriptors; asking one for data
    // executes the plug-in on the calling thread.
    AddDescriptor("Plug A");
    m_source->MergeMaths();
    CMathChannel* output = Output("Plug A");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetItem(), plugin);
    EXPECT_EQ(Output("Plug B"), nullptr);
    Samples(output, All());
    EXPECT_EQ(plugin->GetDisplayText(), L"Outputs Plug A,Plug B,; registered 1; executed 1");
    EXPECT_EQ(m_source->automation.references, 0u);

    // The plug-in's own settings dialog changes its settings text.
    EXPECT_TRUE(plugin->Edit(nullptr, nullptr));
    EXPECT_EQ(plugin->GetParams(), L"Plug A,Plug B,,Edited");
    EXPECT_EQ(Names(plugin), (std::vector<std::string>{"Plug A", "Plug B", "Edited"}));

    maths->GetPlugins().RemoveItem(plugin).reset();
    EXPECT_EQ(LiveObjects(), 0);
}

TEST_F(MathPluginTest, RefusedRegistrationAndMissingClassesLeaveTheItemHarmless)
{
    CMathPlugin* refusing = AddPlugin(kProgId, L"!Plug C");
    m_source->GetMathBlock()->ReloadPlugins();
    EXPECT_TRUE(refusing->HasFailed());
    EXPECT_FALSE(refusing->IsActive());
    // Channels are still built while the item's own active flag is set.
    AddDescriptor("Plug C");
    m_source->MergeMaths();
    EXPECT_NE(Output("Plug C"), nullptr);

    struct Case {
        const char* progId;
    } cases[] = {{"Vexlo.NoSuchPlugin"}, {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        CMathPlugin* missing = AddPlugin(c.progId, L"Plug D");
        EXPECT_FALSE(missing->IsLoaded());
        EXPECT_TRUE(Names(missing).empty());
        EXPECT_EQ(missing->GetDisplayText(), L"Error");
        EXPECT_FALSE(missing->Calculate(CMathEvalContext(nullptr, All())));
        EXPECT_EQ(missing->GetParams(), L"Plug D");
        m_source->GetMathBlock()->ReloadPlugins();
        EXPECT_TRUE(missing->IsActive());
    }
}

// A plug-in item names its class in a file: only a class installed as a
// maths plug-in is made, and only kept when it is one.
TEST_F(MathPluginTest, OnlyClassesInstalledAsMathsPluginsAreMade)
{
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(kInstalledKey) + L"\\" + kProgIdKey).c_str()),
              ERROR_SUCCESS);
    const LONG created = ObjectsCreated();
    CMathPlugin* notInstalled = AddPlugin(kProgId, L"Plug E");
    m_source->GetMathBlock()->ReloadPlugins();
    EXPECT_FALSE(notInstalled->IsLoaded());
    EXPECT_EQ(ObjectsCreated(), created);
    EXPECT_TRUE(Names(notInstalled).empty());

    // Another class, listed or not, is no maths plug-in: nothing is called.
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        if (listed) {
            ASSERT_TRUE(Install(L"Scripting.Dictionary"));
        }
        CMathPlugin* other = AddPlugin("Scripting.Dictionary", L"Plug F");
        m_source->GetMathBlock()->ReloadPlugins();
        EXPECT_FALSE(other->IsLoaded());
        EXPECT_TRUE(Names(other).empty());
        EXPECT_EQ(other->GetDisplayText(), L"Error");
        EXPECT_FALSE(other->Calculate(CMathEvalContext(nullptr, All())));
    }
}

// The data source's own automation object, asked for its log date or time.
HRESULT ReadSourceDate(CDataBlock* block, bool time, DATE* value)
{
    platform::ComPtr<IDispatch> object;
    object.Attach(block->GetAutomationObject());
    platform::ComPtr<IVxlDataSource> source;
    if (!object || FAILED(object->QueryInterface(__uuidof(IVxlDataSource), reinterpret_cast<void**>(&source))))
        return E_NOINTERFACE;
    return time ? source->get_Time(value) : source->get_Date(value);
}

TEST_F(MathPluginTest, OverARealLogThePluginGetsTheSourcesOwnAutomationObject)
{
    m_source->productObject = true;
    CMathPlugin* plugin = AddPlugin(kProgId, L"Plug A");
    m_source->GetMathBlock()->ReloadPlugins();
    EXPECT_TRUE(plugin->IsActive());
    // The plug-in read the source's name by late binding: the log's path.
    const tstring registered = L"Outputs Plug A; registered 1; executed 0; source " + m_source->GetPath();
    EXPECT_EQ(plugin->GetDisplayText(), registered);

    AddDescriptor("Plug A");
    m_source->MergeMaths();
    CMathChannel* output = Output("Plug A");
    ASSERT_NE(output, nullptr);
    Samples(output, All());
    EXPECT_EQ(plugin->GetDisplayText(), L"Outputs Plug A; registered 1; executed 1; source " + m_source->GetPath());
    EXPECT_EQ(m_source->automation.calls, 0);

    // A new wrapper on every request.
    platform::ComPtr<IDispatch> first, second;
    first.Attach(m_source->GetAutomationObject());
    second.Attach(m_source->GetAutomationObject());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
}

TEST_F(MathPluginTest, TheLoggedSourceObjectReadsTheLogDateAndTime)
{
    m_source->productObject = true;
    // The log holds 23/07/2006 14:05:59; its "Log Time" detail is written
    // to the minute. As OLE dates: days since 30/12/1899, and the fraction
    // of a day.
    struct Case {
        bool time;
        double expected;
    } cases[] = {{false, 38921.0}, {true, (14 * 3600 + 5 * 60) / 86400.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time ? "time" : "date");
        DATE value = -1;
        EXPECT_EQ(ReadSourceDate(m_source.get(), c.time, &value), S_OK);
        EXPECT_NEAR(value, c.expected, 1e-9);
        // A source without the detail has neither.
        CMathsDataSource unopened;
        value = -1;
        EXPECT_EQ(ReadSourceDate(&unopened, c.time, &value), S_FALSE);
        EXPECT_EQ(value, 0.0);
    }
}

TEST_F(MathPluginTest, AMathsFileBlockRegistersItsPluginsWithItsOwnAutomationObject)
{
    const tstring path = WriteMathsFile(L"Engine.xml", [](CMathBlock* maths) {
        std::unique_ptr<CMathPlugin> plugin = maths->CreatePlugin(kProgId);
        plugin->SetParams(L"Plug M");
        maths->GetPlugins().AddItem(std::move(plugin));
    });
    auto owned = std::make_unique<CMathSource>();
    CMathSource& read = *owned;
    read.SetProfile(m_profile.get());
    ASSERT_TRUE(read.Import(path));
    CMathPlugin* plugin = read.GetMathBlock()->FindPlugin(kProgId);
    ASSERT_NE(plugin, nullptr);
    // Importing registered the plug-in with a maths source object named by
    // the file's path.
    EXPECT_TRUE(plugin->IsActive());
    EXPECT_EQ(plugin->GetDisplayText(), L"Outputs Plug M; registered 1; executed 0; source " + path);

    platform::ComPtr<IDispatch> first, second;
    first.Attach(read.GetAutomationObject());
    second.Attach(read.GetAutomationObject());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // A maths source has no log date.
    DATE value = -1;
    EXPECT_EQ(ReadSourceDate(&read, false, &value), S_FALSE);
    EXPECT_EQ(value, 0.0);

    // A source destroyed while its block is attached to the global maths
    // takes the block back instead of leaving it to be deleted twice.
    CMathBlock* global = m_profile->GetMaths();
    ASSERT_TRUE(global->AddChildBlock(read.GetMathBlock()));
    owned.reset();
    EXPECT_TRUE(global->GetChildren().empty());
}

// Damaged maths files, read into a maths source as the channel profile reads
// them: the plug-in items among them name classes that must not be made.
TEST_F(MathPluginTest, DamagedMathsFilesAreReadCleanly)
{
    const tstring path = WriteMathsFile(L"Engine.xml", [](CMathBlock* maths) {
        maths->GetConstants().AddConstant(std::make_unique<CMathConstant>("Ratio", "3.5", "Vexlo.Float", ""));
        auto power = std::make_unique<CMathExpression>(CQualifiedName("Engine:Power"), "'Engine Speed' * 'Ratio' / 60");
        power->SetUnit("rps");
        maths->GetExpressions().AddItem(std::move(power));
        auto table = std::make_unique<CMathTable3D>();
        table->SetName("Map");
        table->GetAxis(0) = {{0, 5000, 10000}, CQualifiedName("Engine Speed"), "rpm"};
        table->GetAxis(1) = {{0, 100}, CQualifiedName("Throttle Pos"), "%"};
        const float values[] = {0, 1, 2, 3, 4, 5};
        table->SetValues(values, 6);
        maths->GetTables().AddItem(std::move(table));
        std::unique_ptr<CMathPlugin> plugin = maths->CreatePlugin(kProgId);
        plugin->SetParams(L"Plug M");
        maths->GetPlugins().AddItem(std::move(plugin));
    });
    mutation::Format format;
    format.maxSize = 1 << 14;
    format.tokens = {"<", ">", "/>", "</", "\"", "=", "&amp;", " ProgId=\"Scripting.Dictionary\"",
                     " ProgId=\"Vexlo.TestMathPlugin\"", " Count=\"2147483647\"", " Rate=\"-1\"", "<MathItems>",
                     "<MathConstant Name=\"K\" Value=\"1\"/>", "\xF0\x9F\x98"};
    mutation::Run("maths-files", {ReadFileBytes(path)}, format, 300, mutation::FixtureFolder(L"maths-files"),
                  [&](const std::string& bytes) {
                      CMathSource read;
                      read.SetProfile(m_profile.get());
                      read.Import(m_folder.WriteFile(L"Damaged.xml", bytes));
                  });
}

// A maths file of expressions saved with their flag set reads as fast as
// one of the same expressions without: reading sets flags on items that
// have no calculation to cancel.
TEST_F(MathPluginTest, FlaggedExpressionsReadAsFastAsOthers)
{
    auto file = [this](const wchar_t* name, unsigned char flags) {
        const tstring path = WriteMathsFile(name, [flags](CMathBlock* maths) {
            for (int i = 0; i < 3000; ++i) {
                auto item = std::make_unique<CMathExpression>(CQualifiedName(("E" + std::to_string(i)).c_str()), "'Speed' * 2");
                item->SetFlags(flags);
                maths->GetExpressions().AddItem(std::move(item));
            }
        });
        return ReadFileBytes(path);
    };
    const std::string plain = file(L"Plain.xml", 0);
    const std::string flagged = file(L"Flagged.xml", 1);
    ASSERT_EQ(plain.size(), flagged.size());
    auto read = [&](const std::string& bytes) {
        CMathSource source;
        source.SetProfile(m_profile.get());
        ASSERT_TRUE(source.Import(m_folder.WriteFile(L"Read.xml", bytes)));
        ASSERT_EQ(source.GetMathBlock()->GetExpressions().GetCount(), 3000);
    };
    // By turns, so that a busy spell of the machine does not fall on one file.
    double without = 0, with = 0;
    for (int run = 0; run < 3; ++run) {
        const double a = mutation::Measure(plain, read, 1).ms, b = mutation::Measure(flagged, read, 1).ms;
        without = run ? std::min(without, a) : a;
        with = run ? std::min(with, b) : b;
    }
    printf("[cost] maths files: 3000 expressions in %.1f ms, flagged in %.1f ms\n", without, with);
    EXPECT_LE(with, 2 * without + 5);
}

// A built-in plug-in as the data block's factory makes it.
class BuiltInPlugin : public CDefaultMathsPlugin {
public:
    BuiltInPlugin() : CDefaultMathsPlugin("Vexlo.BuiltIn") {}
    void GetOutputNames(std::vector<CQualifiedName>& names) override { names = {CQualifiedName("Built")}; }
    tstring GetDisplayText() override { return L"Built in"; }
    bool Calculate(const CMathEvalContext&) override { return true; }
};

class BuiltInFactory : public IMathPluginFactory {
public:
    std::unique_ptr<CMathPlugin> CreatePlugin(const char* progId) override
    {
        return _stricmp(progId, "Vexlo.BuiltIn") == 0 ? std::make_unique<BuiltInPlugin>() : nullptr;
    }
};

TEST_F(MathPluginTest, TheDataBlockFactoryMakesBuiltInPlugins)
{
    BuiltInFactory factory;
    CDataBlock owner(&factory);
    CMathBlock maths(&owner, L"Maths");
    std::unique_ptr<CMathPlugin> builtIn = maths.CreatePlugin("vexlo.builtin");
    EXPECT_NE(dynamic_cast<BuiltInPlugin*>(builtIn.get()), nullptr);
    EXPECT_TRUE(builtIn->IsLoaded());
    builtIn->SetProgId("Vexlo.Other");
    EXPECT_EQ(builtIn->GetProgId(), "Vexlo.BuiltIn");
    std::unique_ptr<CMathPlugin> outside = maths.CreatePlugin(kProgId);
    EXPECT_EQ(dynamic_cast<CDefaultMathsPlugin*>(outside.get()), nullptr);
    EXPECT_EQ(outside->GetProgId(), kProgId);
}

TEST_F(MathPluginTest, BuiltInHelpersSplitFieldsMakeArraysAndReadInputs)
{
    const wchar_t* cursor = L"a,b,,c";
    std::vector<tstring> fields;
    for (int i = 0; i < 6; ++i) fields.push_back(CDefaultMathsPlugin::NextField(cursor));
    EXPECT_EQ(fields, (std::vector<tstring>{L"a", L"b", L"", L"c", L"", L""}));

    platform::ComPtr<IFloatDataArray> made;
    ASSERT_TRUE(CDefaultMathsPlugin::CreateFloatArray(10.0, 0.0, 2000000.0, &made));
    EXPECT_EQ(made->GetCount(), 20u);
    platform::ComPtr<IFloatDataArray> counted;
    ASSERT_TRUE(CDefaultMathsPlugin::CreateFloatArray(10.0, 0.0, 2000000.0, 7, &counted));
    EXPECT_EQ(counted->GetCount(), 7u);
    platform::ComPtr<IFloatDataArray> like;
    ASSERT_TRUE(CDefaultMathsPlugin::CreateFloatArray(counted.Get(), &like));
    EXPECT_EQ(like->GetCount(), 7u);
    EXPECT_DOUBLE_EQ(like->GetEndTime(), 2000000.0);

    BuiltInPlugin plugin;
    tstring error;
    platform::ComPtr<IFloatDataArray> kmh;
    platform::ComPtr<IFloatDataArray> ms;
    ASSERT_TRUE(plugin.GetInputArray(Lap(1), CQualifiedName("Wheel Speed"), "km/h", &kmh, error));
    ASSERT_TRUE(plugin.GetInputArray(Lap(1), CQualifiedName("Wheel Speed"), "m/s", &ms, error));
    ASSERT_EQ(kmh->GetCount(), ms->GetCount());
    ASSERT_GT(kmh->GetCount(), 0u);
    for (uint32_t i = 0; i < kmh->GetCount(); ++i) {
        float fast = 0, slow = 0;
        ASSERT_TRUE(kmh->GetValue(i, fast));
        ASSERT_TRUE(ms->GetValue(i, slow));
        EXPECT_NEAR(slow, fast / 3.6f, 1e-4f) << i;
    }
    platform::ComPtr<IFloatDataArray> none;
    EXPECT_FALSE(plugin.GetInputArray(Lap(1), CQualifiedName("Nope"), "", &none, error));
    EXPECT_EQ(error, L"The channel 'Nope' could not be found");
}

}  // namespace
