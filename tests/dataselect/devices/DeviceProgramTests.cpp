// The device programs driven for real: a stand-in program (it records how
// it was started and writes the status file it is given) copied to where
// the registry or a manager says the program lies, and the program
// families' keys written under HKEY_LOCAL_MACHINE of the test's prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "Installation.h"
#include "ModalDialogs.h"
#include "ScopedPrefs.h"
#include "TempFolder.h"
#include "core/prefs/PrefAccess.h"
#include "core/SafeFile.h"
#include "core/TextConversion.h"
#include "dataselect/devices/DeviceManagers.h"
#include "dataselect/devices/SelectDeviceDialog.h"
#include "platform/RegKey.h"

namespace {

constexpr wchar_t kFamilies[] = L"SOFTWARE\\Vexlo";

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    unsigned long error = 0;
    EXPECT_TRUE(WriteFileSafely(path, bytes.data(), bytes.size(), error)) << error;
}

class DevicePrograms : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.IsReady());
        prefs->SetString(L"LoggedDataFolder", logs.Path().c_str());
        ::SetEnvironmentVariableW(L"VEXLO_FAKE_STATUS", (logs.Path() + L"\\LASTLOG.TMP").c_str());
        wchar_t current[MAX_PATH * 4] = {};
        ::GetCurrentDirectoryW(static_cast<DWORD>(std::size(current)), current);
        before = current;
    }
    void TearDown() override
    {
        for (const wchar_t* family : {L"Vexlo Corvane", L"Lumo Corvane", L"Vexlo Zorvik"})
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(kFamilies) + L"\\" + family).c_str());
        ::SetEnvironmentVariableW(L"VEXLO_FAKE_STATUS", nullptr);
    }

    // The stand-in under the name in a folder of the programs' folder, with
    // the status it leaves; its full path.
    std::wstring Install(const std::wstring& folder, const std::wstring& name, const std::string& status)
    {
        const std::wstring at = programs.Path() + L"\\" + folder;
        ::CreateDirectoryW(at.c_str(), nullptr);
        EXPECT_TRUE(::CopyFileW((TestProgramFolder() + L"\\FakeDeviceProgram.exe").c_str(), (at + L"\\" + name).c_str(),
                                FALSE));
        WriteBytes(at + L"\\status.txt", status);
        return at + L"\\" + name;
    }
    // What the stand-in in that folder recorded: its command line and the
    // folder it started in.
    std::pair<std::wstring, std::wstring> Ran(const std::wstring& folder)
    {
        std::string bytes;
        unsigned long error = 0;
        ReadFileWhole(programs.Path() + L"\\" + folder + L"\\ran.txt", bytes, error, 1 << 16);
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        const size_t line = text.find(L'\n');
        if (line == std::wstring::npos) return {text, L""};
        return {text.substr(0, line), text.substr(line + 1)};
    }
    std::wstring CurrentFolder()
    {
        wchar_t current[MAX_PATH * 4] = {};
        ::GetCurrentDirectoryW(static_cast<DWORD>(std::size(current)), current);
        return current;
    }
    // A version of a family with its folder value.
    void Register(const wchar_t* family, const wchar_t* version, const wchar_t* valueName, const std::wstring& folder)
    {
        platform::RegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, (std::wstring(kFamilies) + L"\\" + family + L"\\" + version +
                                                  L"\\Directories").c_str()),
                  ERROR_SUCCESS);
        ASSERT_TRUE(key.SetString(valueName, folder));
    }

    ScopedPrefs prefs;
    TempFolder logs;
    TempFolder programs;
    std::wstring before;
};

} // namespace

TEST_F(DevicePrograms, ADashDownloadRunsTheProgramInItsFolderAndGivesTheLoggedPath)
{
    const std::wstring program = Install(L"C341", L"Corvane.exe", "0,C:\\Logs\\a.ld\r\n");
    CDashManager manager(L"Kesh", L"3.41", program);
    EXPECT_EQ(manager.GetLoggedData(), L"C:\\Logs\\a.ld");
    const auto [line, folder] = Ran(L"C341");
    EXPECT_EQ(line, L"\"" + program + L"\" /l /x");
    EXPECT_EQ(folder, programs.Path() + L"\\C341");
    EXPECT_EQ(CurrentFolder(), before) << "the current folder comes back";

    // A status left by an earlier download is not read as this one's.
    ::DeleteFileW((programs.Path() + L"\\C341\\status.txt").c_str());
    logs.WriteFile(L"LASTLOG.TMP", "0,C:\\Logs\\old.ld");
    EXPECT_EQ(manager.GetLoggedData(), L"");
    // A failed download, or no program at all, gives nothing.
    WriteBytes(programs.Path() + L"\\C341\\status.txt", "3,C:\\Logs\\a.ld");
    EXPECT_EQ(manager.GetLoggedData(), L"");
    EXPECT_EQ(CDashManager(L"Kesh", L"3.41", programs.Path() + L"\\none\\Corvane.exe").GetLoggedData(), L"");
}

TEST_F(DevicePrograms, AnEngineUnitAskingForAnotherVersionHandsTheDownloadToThatProgramOnce)
{
    // The program of the log's version is told by the unit to use 1.2,
    // which the registry knows; that one downloads.
    const std::wstring first = Install(L"Z20", L"WinBexa.exe", "");
    Install(L"Z20", L"UVOUNLOAD.EXE", "4,Zorvik,V1.2\r\n");
    Install(L"Z12", L"WinBexa.exe", "");
    Install(L"Z12", L"UVOUNLOAD.EXE", "0,C:\\Logs\\b,1.ld");
    Register(L"Vexlo Zorvik", L"1.2", L"Program Files", programs.Path() + L"\\Z12");
    CECUManager manager(L"Zorvik", L"2.0", first);
    EXPECT_EQ(manager.GetLoggedData(), L"C:\\Logs\\b,1.ld") << "commas after the first stay in the path";
    EXPECT_EQ(Ran(L"Z12").first, L"\"" + programs.Path() + L"\\Z12\\UVOUNLOAD.EXE\" -s");
    EXPECT_EQ(Ran(L"Z12").second, programs.Path() + L"\\Z12");

    // A program that hands over again is not followed round in circles.
    WriteBytes(programs.Path() + L"\\Z12\\status.txt", "4,Zorvik,V2.0");
    EXPECT_EQ(manager.GetLoggedData(), L"");
}

TEST_F(DevicePrograms, TheSelectDeviceListShowsEachDeviceOnceLatestFirstAndKeepsTheChoice)
{
    const std::wstring templates341 = programs.Path() + L"\\C341\\Templates";
    Register(L"Vexlo Corvane", L"3.41", L"Configuration Templates", templates341);
    Register(L"Vexlo Corvane", L"4.00", L"Configuration Templates", programs.Path() + L"\\C400\\Templates");
    Register(L"Vexlo Zorvik", L"1.5", L"Program Files", programs.Path() + L"\\Z15");
    Register(L"Vexlo Zorvik", L"2.5", L"Program Files", programs.Path() + L"\\Z25");
    // A version without its folder value is left out.
    platform::RegKey bare;
    bare.Create(HKEY_LOCAL_MACHINE, (std::wstring(kFamilies) + L"\\Lumo Corvane\\1.0").c_str());
    prefs->SetString(L"LastUnloadDevice", L"Pell");   // no longer installed

    std::vector<std::wstring> rows;
    int selected = -2;
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Get Logged Data");
        modal::CancelLeftOver leftOver(L"Get Logged Data");
        if (!dialog) return;
        HWND list = modal::FindWindowOf(dialog, L"VxlListView");
        modal::WaitUntil([&] { return list && ListView_GetItemCount(list) > 0; });
        for (int row = 0; row < ListView_GetItemCount(list); ++row) rows.push_back(modal::ListText(list, row, 0));
        selected = modal::SelectedRow(list);
        modal::ClickRow(list, 2, true);   // "Kesh", twice: chosen
        modal::WaitGone(dialog);
    });
    std::unique_ptr<CDeviceManager> manager = SelectDevice();
    user.join();
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Quazel/Selk/Zorvik", L"Kesh2", L"Kesh"}));
    EXPECT_EQ(selected, 0);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetProgramPath(), programs.Path() + L"\\C341\\Corvane.exe");
    EXPECT_EQ(ReadPrefText(L"LastUnloadDevice"), L"Kesh");

    // A dash log of 3.30 uses the 3.41 program; one of 3.50 none, as the
    // next newer version starts another generation.
    EXPECT_EQ(CDashManager(L"Kesh", L"3.30").GetProgramPath(), programs.Path() + L"\\C341\\Corvane.exe");
    EXPECT_EQ(CDashManager(L"Kesh", L"3.50").GetProgramPath(), L"");
    // Types by their first letter; an unknown one has no program.
    EXPECT_NE(dynamic_cast<CDashManager*>(CreateDeviceManager(L"Pell", L"1.0").get()), nullptr);
    EXPECT_NE(dynamic_cast<CECUManager*>(CreateDeviceManager(L"Selk", L"1.0").get()), nullptr);
    EXPECT_EQ(CreateDeviceManager(L"Ruvo", L"1.0"), nullptr);
    EXPECT_EQ(CreateDeviceManager(L"kesh", L"1.0"), nullptr) << "the letter is compared as written";
}

TEST_F(DevicePrograms, ViewingAConfigurationWritesItWhereTheProgramReadsItAndStartsIt)
{
    const std::wstring program = Install(L"Z20", L"WinBexa.exe", "");
    const unsigned char open[] = {0, 0, 7, 8, 9};
    CECUManager(L"Zorvik", L"2.0", program).ViewConfiguration(open, sizeof(open));
    std::string written;
    unsigned long error = 0;
    EXPECT_TRUE(modal::WaitUntil([&] {
        return ReadFileWhole(programs.Path() + L"\\Z20\\ran.txt", written, error, 1 << 16) && !written.empty();
    }));
    EXPECT_EQ(Ran(L"Z20").first, L"\"" + program + L"\" x");
    std::string config;
    ASSERT_TRUE(ReadFileWhole(programs.Path() + L"\\Z20\\EE.EE", config, error, 1 << 16));
    EXPECT_EQ(config, std::string(reinterpret_cast<const char*>(open), sizeof(open)));
    EXPECT_TRUE(CECUManager::CanViewConfiguration(open, sizeof(open)));
    const unsigned char locked[] = {1, 0, 7};
    EXPECT_FALSE(CECUManager::CanViewConfiguration(locked, sizeof(locked)));
    EXPECT_FALSE(CECUManager::CanViewConfiguration(nullptr, 0));
}
