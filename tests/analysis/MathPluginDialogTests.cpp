// The maths plug-in dialog over a test plug-in key: the listing, the
// installation of a self-registering DLL, and the .NET route through a
// stand-in registration tool found by the framework's registry values.
#include <gtest/gtest.h>
#include <windows.h>

#include "AnalysisTestSupport.h"
#include "DialogTestWindows.h"
#include "ModalDialogs.h"
#include "PrefsMgrStub.h"
#include "analysis/maths/MathPluginDialog.h"
#include "analysis/maths/MathPluginInstaller.h"
#include "core/AppContext.h"
#include "platform/RegKey.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListView.h"

namespace {

using PluginDialog = Scripted<CMathPluginDialog>;

// SetUp hands this path to the code under test in two ways, through the preferences stub and
// through VEXLO_PLUGIN_KEY. Both test keys lie below Software\VexloTests, so that Clean removes
// them with the one parent tree.
constexpr wchar_t kPluginKey[] = L"Software\\VexloTests\\MathPlugins";
constexpr wchar_t kDotNet[] = L"Software\\VexloTests\\NETFramework";

class PluginPrefs : public PrefsMgrStub {
public:
    void STDMETHODCALLTYPE GetRegistryPath(const wchar_t* name, wchar_t* buffer, int size) override
    {
        // lstrcpynW copies at most size - 1 characters and ends the text with a null, so it needs
        // a buffer and a size above 0. A name other than "Plugins" gets an empty path.
        if (buffer && size > 0) lstrcpynW(buffer, std::wstring(name) == L"Plugins" ? kPluginKey : L"", size);
    }
};

// A null default value leaves the new key without one, which is the case where the list falls back
// to the key's name. A failed ASSERT here leaves this helper only; the calling test runs on,
// marked as failed.
void AddSubkey(HKEY root, const std::wstring& path, const wchar_t* defaultValue = nullptr)
{
    platform::RegKey key;
    ASSERT_EQ(key.Create(root, path.c_str()), ERROR_SUCCESS) << path;
    if (defaultValue) key.SetString(nullptr, defaultValue);
}

class MathPluginDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A run that was broken off before TearDown can leave keys behind, and these would show up
        // as extra rows.
        Clean();
        // Fetched before the stub takes its place, because TearDown puts this manager back for the
        // tests that follow.
        previous = GetAppContext()->GetPrefsMgr();
        GetAppContext()->SetPrefsMgr(platform::MakeComObject<PluginPrefs>().Get());
        ::SetEnvironmentVariableW(L"VEXLO_PLUGIN_KEY", kPluginKey);
    }
    void TearDown() override
    {
        GetAppContext()->SetPrefsMgr(previous.Get());
        ::SetEnvironmentVariableW(L"VEXLO_PLUGIN_KEY", nullptr);
        ::SetEnvironmentVariableW(L"VEXLO_REGASM_EXIT", nullptr);
        Clean();
    }
    // The results are ignored on purpose: a tree that does not exist is as good as one just
    // deleted.
    static void Clean()
    {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\VexloTests");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VexloTests");
    }
    // Reads the first column from the list's window, so it can be called only while the dialog is
    // open, that is from a script.
    std::vector<std::wstring> Rows(CMathPluginDialog& dialog)
    {
        std::vector<std::wstring> rows;
        for (int row = 0; row < dialog.GetList()->GetItemCount(); ++row)
            rows.push_back(modal::ListText(dialog.GetList()->GetHwnd(), row, 0));
        return rows;
    }

    platform::ComPtr<IPrefsMgr> previous;
};

} // namespace

TEST_F(MathPluginDialogTest, WithoutThePluginKeyTheListIsEmptyAndOkIsOff)
{
    PluginDialog dialog;
    // The start values are the opposite of what is expected, so the test also fails if the script
    // does not run.
    bool okEnabled = true, focusOnInstall = false;
    int rows = -1;
    dialog.script = [&](PluginDialog& running) {
        rows = running.GetList()->GetItemCount();
        okEnabled = ::IsWindowEnabled(running.GetOkButton()->GetHwnd()) != FALSE;
        focusOnInstall = ::GetFocus() == running.GetInstallButton()->GetHwnd();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(focusOnInstall);
}

// Subkeys are listed by their default value, else by name; OK hands back
// the key name. A DLL that registers itself joins the list; one that
// cannot be registered reports the failure.
TEST_F(MathPluginDialogTest, TheKeysAreListedAndASelfRegisteringDllJoinsThem)
{
    AddSubkey(HKEY_LOCAL_MACHINE, std::wstring(kPluginKey) + L"\\Vexlo.Test.Named", L"Named Plugin");
    AddSubkey(HKEY_LOCAL_MACHINE, std::wstring(kPluginKey) + L"\\Vexlo.Test.Unnamed");
    PluginDialog dialog;
    std::vector<std::wstring> before, after;
    std::wstring failure;
    bool installed = false;
    dialog.script = [&](PluginDialog& running) {
        before = Rows(running);
        // The rows are read again in the same open dialog, so Install itself has to refresh the
        // list.
        installed = running.Install(TestProgramFolder() + L"\\SelfRegisteringPlugin.dll");
        after = Rows(running);
        {
            // Started before Install, because the message box holds that call until somebody
            // answers it.
            modal::Answerer answer([&] { failure = modal::AnswerMessageBox(L"Install Plugin Failed", IDOK); });
            running.Install(TestProgramFolder() + L"\\NoSuchPlugin.dll");
        }
        // Rows count from 0. After the installation row 1 is "Self Registered Plugin", so the key
        // expected at the end is that of the new plug-in, not of one listed from the start.
        running.GetList()->SelectItem(1);
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(before, (std::vector<std::wstring>{L"Named Plugin", L"Vexlo.Test.Unnamed"}));
    EXPECT_TRUE(installed);
    EXPECT_EQ(after, (std::vector<std::wstring>{L"Named Plugin", L"Self Registered Plugin", L"Vexlo.Test.Unnamed"}));
    EXPECT_EQ(failure, L"The plugin failed to register.\nPlease check with the plugin author for details.");
    EXPECT_EQ(dialog.GetPluginKey(), "Vexlo.Test.SelfRegistered");
}

// The newest version listed under "Policy" wins, 2.0 and later included;
// value names that are no numbers are skipped.
TEST_F(MathPluginDialogTest, TheNewestFrameworkVersionIsFound)
{
    // In the first case v1.1 with 20 beats v1.0 with 10, and "beta" is passed over. In the last
    // case "beta" is the only value, so no version is left and the folder is empty.
    const struct {
        std::vector<std::pair<const wchar_t*, const wchar_t*>> values;   // version key, value name
        const wchar_t* folder;
    } cases[] = {
        {{{L"v1.0", L"10"}, {L"v1.1", L"20"}, {L"v1.1", L"beta"}}, L"C:\\windows\\Microsoft.NET\\Framework\\v1.1.20"},
        {{{L"v1.1", L"4322"}, {L"v2.0", L"50727"}, {L"v4.0", L"30319"}}, L"C:\\windows\\Microsoft.NET\\Framework\\v4.0.30319"},
        {{{L"v1.0", L"beta"}}, L""},
    };
    for (const auto& c : cases) {
        // Without this the v4.0 key of the second case would still be there in the third and give
        // it a folder.
        Clean();
        platform::RegKey root;
        ASSERT_EQ(root.Create(HKEY_CURRENT_USER, kDotNet), ERROR_SUCCESS);
        root.SetString(L"InstallRoot", L"C:\\windows\\Microsoft.NET\\Framework\\");
        for (const auto& [version, build] : c.values) {
            platform::RegKey key;
            ASSERT_EQ(key.Create(root, (std::wstring(L"Policy\\") + version).c_str()), ERROR_SUCCESS);
            // The build number is the name of the value; its data stays empty. Version key and
            // name are joined with a dot: v1.1 and 20 give v1.1.20.
            key.SetString(build, L"");
        }
        EXPECT_EQ(math_plugins::FindDotNetFrameworkFolder(HKEY_CURRENT_USER, kDotNet), c.folder);
    }
}

// A DLL without its own registration goes to the registration tool of the
// framework folder, whose exit code decides; an over-long command line is
// refused, not cut.
TEST_F(MathPluginDialogTest, AnAssemblyIsRegisteredByTheFrameworksToolAndItsExitCodeDecides)
{
    TempFolder framework;
    // The folder's name has to match the registry values written below: "v4.0" and "30319" joined
    // by a dot.
    const std::wstring folder = framework.File(L"v4.0.30319");
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(::CopyFileW((TestProgramFolder() + L"\\StandInRegAsm.exe").c_str(), (folder + L"\\RegAsm.exe").c_str(), FALSE));
    platform::RegKey root;
    ASSERT_EQ(root.Create(HKEY_CURRENT_USER, kDotNet), ERROR_SUCCESS);
    root.SetString(L"InstallRoot", framework.File(L""));
    platform::RegKey version;
    ASSERT_EQ(version.Create(root, L"Policy\\v4.0"), ERROR_SUCCESS);
    version.SetString(L"30319", L"");

    // No file is written under this name, so there is no DLL that could register itself and
    // success has to come from the tool.
    const std::wstring assembly = framework.File(L"Assembly.dll");
    EXPECT_TRUE(math_plugins::InstallPlugin(assembly, HKEY_CURRENT_USER, kDotNet));
    platform::RegKey listed;
    EXPECT_EQ(listed.Open(HKEY_LOCAL_MACHINE, (std::wstring(kPluginKey) + L"\\Vexlo.Test.Assembly").c_str()), ERROR_SUCCESS);
    ::SetEnvironmentVariableW(L"VEXLO_REGASM_EXIT", L"1");
    // The key from the first call still exists, so the result here can follow only from the exit
    // code 1 set above.
    EXPECT_FALSE(math_plugins::InstallPlugin(assembly, HKEY_CURRENT_USER, kDotNet));

    EXPECT_EQ(math_plugins::RegAsmCommandLine(L"C:\\RegAsm.exe", L"C:\\a.dll"), L"\"C:\\RegAsm.exe\" \"C:\\a.dll\" /codebase");
    // The DLL path has 3 + 250 + 4 = 257 characters, and the whole line with quotes, tool and
    // switch would have 285. The answer is an empty string, not a shortened path.
    EXPECT_EQ(math_plugins::RegAsmCommandLine(L"C:\\RegAsm.exe", L"C:\\" + std::wstring(250, L'x') + L".dll"), L"");
}
