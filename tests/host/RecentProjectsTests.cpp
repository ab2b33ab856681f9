// The recent-projects list and its registry key.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/RecentProjects.h"

namespace {

// Checks how CRecentProjects keeps its list under one per-user registry key: numbered subkeys,
// newest at 0, each with a Path, a Name and a binary LastOpened. The tests stand on both sides of
// the class, saving through it and reading the raw values, or writing raw entries and loading them
// through it. Both sides use this key, so the first test ties it to the path the program derives
// from its preferences.
const wchar_t kKey[] = L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Recent Files";

class RecentProjectsTest : public testing::Test {
protected:
    // Gives the same path each time for the same number, so a test can add a project again by
    // calling it twice. The second CreateDirectoryW then fails harmlessly, because the folder is
    // already there.
    std::wstring Project(int i) const
    {
        const std::wstring name = L"P" + std::to_wstring(i);
        CreateDirectoryW(folder.File(name).c_str(), nullptr);
        return folder.WriteFile(name + L"\\Project.vxlprj", "<Project/>");
    }
    static std::wstring ReadValue(const std::wstring& subkey, const wchar_t* name)
    {
        wchar_t text[600] = {};
        DWORD size = sizeof text;
        const std::wstring key = std::wstring(kKey) + L"\\" + subkey;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
            return L"<none>";
        return text;
    }
    static bool SubkeyExists(const std::wstring& subkey)
    {
        HKEY key = nullptr;
        const std::wstring path = std::wstring(kKey) + L"\\" + subkey;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    // A null path or name leaves that value out, while an empty string is written as an empty
    // value. The time's size is passed apart so that a test can store one of the wrong length.
    static void WriteEntry(const std::wstring& subkey, const std::wstring* path, const wchar_t* name,
                           const void* time, DWORD timeSize)
    {
        HKEY key = nullptr;
        const std::wstring keyPath = std::wstring(kKey) + L"\\" + subkey;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &key, nullptr));
        if (path)
            RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()),
                           static_cast<DWORD>((path->size() + 1) * 2));
        // The registry counts bytes and wants the terminator included: "Dated" is (5 + 1) * 2 =
        // 12.
        if (name)
            RegSetValueExW(key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                           static_cast<DWORD>((wcslen(name) + 1) * 2));
        if (time) RegSetValueExW(key, L"LastOpened", 0, REG_BINARY, static_cast<const BYTE*>(time), timeSize);
        RegCloseKey(key);
    }

    CleanPreferenceKeys clean;
    TempFolder folder;
};

TEST_F(RecentProjectsTest, TheKeyComesFromTheRecentFilesPreference)
{
    platform::ComPtr<IPrefsMgr> prefs;
    ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
    prefs->LoadAll();
    GetAppContext()->SetPrefsMgr(prefs.Get());
    EXPECT_EQ(kKey, RecentProjectsKeyPath());
    GetAppContext()->SetPrefsMgr(nullptr);
}

TEST_F(RecentProjectsTest, KeepsTheTenNewestNewestFirst)
{
    CRecentProjects recent(kKey);
    // Eleven entries with times 1000 to 1010 go into a list of ten. P0 is the oldest and drops
    // out, so subkey i holds P(10 - i): P10 at 0 and P1 at 9.
    for (int i = 0; i < 11; ++i) recent.Add(Project(i), L"Name" + std::to_wstring(i), 1000 + i);
    ASSERT_TRUE(recent.Save());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(folder.File(L"P" + std::to_wstring(10 - i) + L"\\Project.vxlprj"),
                  ReadValue(std::to_wstring(i), L"Path"));
        EXPECT_EQ(L"Name" + std::to_wstring(10 - i), ReadValue(std::to_wstring(i), L"Name"));
    }
    EXPECT_FALSE(SubkeyExists(L"10"));

    recent.Add(Project(3), L"Again", 2000);  // moves to the head
    ASSERT_TRUE(recent.Save());
    EXPECT_EQ(folder.File(L"P3\\Project.vxlprj"), ReadValue(L"0", L"Path"));
    EXPECT_EQ(L"Again", ReadValue(L"0", L"Name"));
    EXPECT_EQ(folder.File(L"P10\\Project.vxlprj"), ReadValue(L"1", L"Path"));

    CRecentProjects loaded(kKey);
    loaded.Load();
    ASSERT_EQ(10u, loaded.Entries().size());
    EXPECT_EQ(2000, loaded.Entries()[0].lastOpened);
    EXPECT_EQ(L"Again", loaded.Entries()[0].name);
}

TEST_F(RecentProjectsTest, LoadingSkipsWhatItCannotUse)
{
    const unsigned char late[8] = {0x10, 0x27, 0, 0, 0, 0, 0, 0};  // 10000
    const unsigned char early[8] = {0xE8, 0x03, 0, 0, 0, 0, 0, 0};  // 1000
    // Taken as a number this would be 65535 and put its entry at the head, so the entry's last
    // place shows that the value was refused.
    const unsigned char shortTime[4] = {0xFF, 0xFF, 0, 0};
    const std::wstring dated = Project(1), undated = Project(2), nameless = Project(3);
    const std::wstring deleted = folder.File(L"Deleted\\Project.vxlprj");
    const std::wstring tooLong = folder.Path() + L"\\" + std::wstring(500, L'x');
    const std::wstring empty;
    WriteEntry(L"0", &undated, L"Undated", shortTime, sizeof shortTime);
    WriteEntry(L"1", &dated, L"Dated", early, sizeof early);
    WriteEntry(L"2", &nameless, nullptr, late, sizeof late);
    WriteEntry(L"3", &deleted, L"Deleted", late, sizeof late);
    WriteEntry(L"4", &tooLong, L"Long", late, sizeof late);
    WriteEntry(L"5", &empty, L"Empty", late, sizeof late);
    WriteEntry(L"6", nullptr, L"No path", late, sizeof late);

    CRecentProjects recent(kKey);
    recent.Load();
    // Seven entries were written and three remain, sorted by time and not by subkey: 10000, 1000,
    // 0. The four skipped ones all carry the late time, so a wrongly accepted one would not hide
    // at the end.
    ASSERT_EQ(3u, recent.Entries().size());
    EXPECT_EQ(nameless, recent.Entries()[0].path.GetString());
    EXPECT_EQ(L"", recent.Entries()[0].name);
    EXPECT_EQ(10000, recent.Entries()[0].lastOpened);
    EXPECT_EQ(dated, recent.Entries()[1].path.GetString());
    EXPECT_EQ(1000, recent.Entries()[1].lastOpened);
    EXPECT_EQ(undated, recent.Entries()[2].path.GetString());
    EXPECT_EQ(0, recent.Entries()[2].lastOpened);  // a 4-byte time is not a time

    ASSERT_TRUE(recent.Save());
    EXPECT_EQ(L"", ReadValue(L"0", L"Name"));  // written back with an empty Name
    EXPECT_EQ(L"Undated", ReadValue(L"2", L"Name"));
    // Saving renumbers the three entries from 0, so Undated moves from subkey 0 to 2, and the
    // subkeys beyond the list are removed.
    EXPECT_FALSE(SubkeyExists(L"3"));
}

} // namespace
