// How the preferences manager reads, overrides, refuses, converts, saves and
// deletes values.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "core/AppContext.h"
#include "host/log/LogMgr.h"
#include "host/prefs/PrefsMgr.h"

namespace {

// Drives a preferences manager through registry values written beforehand and through its setters,
// then looks at what it returns, logs and stores. The fixture creates the manager but leaves
// loading to each test, because values have to be in the registry before LoadAll to be seen.
// Warnings go through the log manager in the context to a recording sink, which Logged searches.
// The last test needs no manager and calls ParsePrefNumber directly.
constexpr const wchar_t* kConsoleKey = L"SOFTWARE\\Vexlo\\Orrel\\1.0";
constexpr const wchar_t* kPreferencesKey = L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Preferences";
constexpr const wchar_t* kRootKey = L"SOFTWARE\\Vexlo";

// A fresh manager over a clean registry, with a log manager in the context
// whose one sink keeps the lines.
class Preferences : public testing::Test {
protected:
    // The log manager enters the context before the preferences manager is created, so warnings
    // from then on can reach the sink.
    void SetUp() override
    {
        ASSERT_TRUE(CreateLogMgr(log.ReleaseAndGetAddressOf()));
        sink = platform::MakeComObject<RecordingLogger>(L"record");
        log->AddLogger(sink.Get());
        GetAppContext()->SetLogMgr(log.Get());
        ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
    }
    // Clears the context's log manager while the fixture's log member still holds its reference.
    void TearDown() override { GetAppContext()->SetLogMgr(nullptr); }

    // Looks for part inside the recorded warnings and ignores other levels. As a substring match,
    // "Autosave" would also be found in a line about AutosavePeriod.
    bool Logged(const std::wstring& part) const
    {
        for (const auto& [level, text] : sink->lines) {
            if (level == LogLevel::Warning && text.find(part) != std::wstring::npos) return true;
        }
        return false;
    }

    CleanPreferenceKeys clean;
    platform::ComPtr<ILogMgr> log;
    platform::ComPtr<RecordingLogger> sink;
    platform::ComPtr<IPrefsMgr> prefs;
};

TEST_F(Preferences, UserValuesOverrideMachineValues)
{
    WriteRegDword(HKEY_LOCAL_MACHINE, kPreferencesKey, L"AutosavePeriod", 300);
    WriteRegDword(HKEY_CURRENT_USER, kPreferencesKey, L"AutosavePeriod", 60);
    // Set for the machine alone: the 0 must win over the built-in default of 1, although no user
    // value exists.
    WriteRegDword(HKEY_LOCAL_MACHINE, kConsoleKey, L"ShowWelcome", 0);
    WriteRegString(HKEY_LOCAL_MACHINE, kRootKey, L"Locale", L"de");
    WriteRegString(HKEY_CURRENT_USER, kRootKey, L"Locale", L"fr");
    prefs->LoadAll();
    EXPECT_EQ(60, prefs->GetIntOr(L"AutosavePeriod", 0));
    EXPECT_EQ(0, prefs->GetIntOr(L"ShowWelcome", 1));
    EXPECT_EQ(L"fr", TextOf(prefs->GetStringOr(L"Locale", L"")));
}

TEST_F(Preferences, StoredTextsAreTakenAsTheyAreAndOnlyDefaultsExpand)
{
    WriteRegString(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Directories", L"Plugin Files",
                   L"%VEXLOORRELINSTALL%\\Mine");
    // Even the REG_EXPAND_SZ type does not lead to expansion: the text comes back with %TEMP% in
    // it.
    WriteRegString(HKEY_CURRENT_USER, kRootKey, L"LogFile", L"%TEMP%\\mine.log", REG_EXPAND_SZ);
    prefs->LoadAll();
    EXPECT_EQ(L"%VEXLOORRELINSTALL%\\Mine", TextOf(prefs->GetStringOr(L"DirectoriesPluginsFolder", L"")));
    EXPECT_EQ(L"%TEMP%\\mine.log", TextOf(prefs->GetStringOr(L"LogFile", L"")));
    EXPECT_EQ(TestProgramFolder() + L"\\Profiles", TextOf(prefs->GetStringOr(L"DirectoriesProfileFolder", L"")));
}

// Values of the wrong type, size or range fall back (to the default, or to
// the machine's value read before) and say so in the log.
TEST_F(Preferences, MalformedValuesFallBackWithALogLine)
{
    // One malformed or borderline value in the registry and the result after loading. The type
    // decides whether number or text is written; expected is a text for integers too, as the
    // result is read with GetString.
    struct Case {
        const char* what;
        HKEY hive;
        const wchar_t* key;
        const wchar_t* name;
        DWORD type;
        std::wstring text;  // REG_SZ and friends
        DWORD number;       // REG_DWORD
        const wchar_t* id;
        std::wstring expected;
    };
    // One character more than the longest text accepted, which the next test sets at 259.
    const std::wstring longText(260, L'x');
    const Case cases[] = {
        {"integer stored as text", HKEY_CURRENT_USER, kPreferencesKey, L"AutosavePeriod", REG_SZ, L"60", 0,
         L"AutosavePeriod", L"120"},
        {"-1 seconds", HKEY_CURRENT_USER, kPreferencesKey, L"Autosave", REG_DWORD, L"", 0xFFFFFFFFu, L"Autosave",
         L"-1"},
        {"period of -1 seconds", HKEY_CURRENT_USER, kPreferencesKey, L"AutosavePeriod", REG_DWORD, L"", 0xFFFFFFFFu,
         L"AutosavePeriod", L"120"},
        {"period of 0 seconds", HKEY_LOCAL_MACHINE, kPreferencesKey, L"AutosavePeriod", REG_DWORD, L"", 0,
         L"AutosavePeriod", L"120"},
        {"orientation 3", HKEY_CURRENT_USER, kConsoleKey, L"PrintOrientation", REG_DWORD, L"", 3,
         L"PrintOrientation", L"2"},
        {"show state 99", HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Layout\\MainFrame", L"ShowCmd",
         REG_DWORD, L"", 99, L"LayoutMainFrameShowCmd", L"1"},
        {"text stored as DWORD", HKEY_CURRENT_USER, kRootKey, L"Locale", REG_DWORD, L"", 5, L"Locale", L"en"},
        {"text of 260 characters", HKEY_CURRENT_USER, kRootKey, L"Locale", REG_SZ, longText, 0, L"Locale", L"en"},
        {"binary text", HKEY_CURRENT_USER, kRootKey, L"Locale", REG_BINARY, L"de", 0, L"Locale", L"en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values of the previous case would otherwise still be in the registry, and the cleared
        // sink makes Logged answer for this case alone.
        CleanPreferenceKeys::Remove();
        sink->lines.clear();
        if (c.type == REG_DWORD) WriteRegDword(c.hive, c.key, c.name, c.number);
        else WriteRegString(c.hive, c.key, c.name, c.text, c.type);
        // A new manager per case, because a group that is already loaded is not read again.
        platform::ComPtr<IPrefsMgr> fresh;
        ASSERT_TRUE(CreatePrefsMgr(L"", fresh.ReleaseAndGetAddressOf()));
        fresh->LoadAll();
        IVxlString* text = nullptr;
        ASSERT_TRUE(fresh->GetString(c.id, &text));
        EXPECT_EQ(c.expected, TextOf(text));
        // Autosave has no range: -1 is a value it keeps, without complaint.
        if (c.expected != L"-1") {
            EXPECT_TRUE(Logged(c.id)) << "no log line";
        } else {
            EXPECT_FALSE(Logged(c.id));
        }
    }
}

TEST_F(Preferences, TextsUpToTheLimitAndUnterminatedTexts)
{
    const std::wstring longest(259, L'y');
    WriteRegString(HKEY_CURRENT_USER, kRootKey, L"Locale", longest);
    // Two characters without a closing null, and sizeof passes exactly those bytes on, so the
    // stored REG_SZ really is unterminated.
    const wchar_t unterminated[] = {L'd', L'e'};
    WriteRegBytes(HKEY_CURRENT_USER, kRootKey, L"Latest Corvane", REG_SZ, unterminated, sizeof(unterminated));
    WriteRegString(HKEY_LOCAL_MACHINE, kPreferencesKey, L"AutosavePeriod", L"60");
    // Replaces the text written under the same name a line earlier, so the machine's hive ends up
    // with a proper 90.
    WriteRegDword(HKEY_LOCAL_MACHINE, kPreferencesKey, L"AutosavePeriod", 90);
    WriteRegString(HKEY_CURRENT_USER, kPreferencesKey, L"AutosavePeriod", L"60");
    prefs->LoadAll();
    EXPECT_EQ(longest, TextOf(prefs->GetStringOr(L"Locale", L"")));
    EXPECT_EQ(L"", TextOf(prefs->GetStringOr(L"LatestCorvane", L"")));
    EXPECT_TRUE(Logged(L"LatestCorvane"));
    // The user's malformed value leaves the machine's in place.
    EXPECT_EQ(90, prefs->GetIntOr(L"AutosavePeriod", 0));
}

TEST_F(Preferences, NumbersAndTextsConvertBetweenKinds)
{
    prefs->LoadAll();
    struct Case {
        const wchar_t* id;
        const wchar_t* text;
        int expected;
    };
    // A leading 0x means hexadecimal, so "0x10" is 16, but a leading zero alone does not mean
    // octal and "010" is 10. Leading blanks and trailing text are skipped, text without a number
    // or beyond an int becomes 0, and a result outside the id's range, such as -1 for
    // AutosavePeriod, leaves 120.
    const Case toInteger[] = {
        {L"TimePadding", L"0x10", 16},  {L"TimePadding", L"010", 10},  {L"TimePadding", L"abc", 0},
        {L"TimePadding", L" -25 ms", -25}, {L"TimePadding", L"99999999999", 0},
        {L"AutosavePeriod", L"-1", 120}, {L"AutosavePeriod", L"600", 600},
    };
    for (const Case& c : toInteger) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        // Puts a known number back before each text, so that a 0 can only come from the conversion
        // and not from the row before. The std::wstring makes this a comparison of characters, not
        // of pointers.
        prefs->SetInt(c.id, c.id == std::wstring(L"TimePadding") ? 1000 : 120);
        prefs->SetString(c.id, c.text);
        EXPECT_EQ(c.expected, prefs->GetIntOr(c.id, -9));
    }
    const Case fromText[] = {{L"Locale", L"120 s", 120}, {L"Locale", L"abc", 0}, {L"Locale", L"-7", -7}};
    for (const Case& c : fromText) {
        prefs->SetString(c.id, c.text);
        int value = -9;
        // Here the text is stored as it is and converted on reading. "abc" gives 0 and still
        // returns true, because false is kept for ids that do not exist.
        EXPECT_TRUE(prefs->GetInt(c.id, &value));
        EXPECT_EQ(c.expected, value);
    }
    prefs->SetInt(L"Locale", 42);
    EXPECT_EQ(L"42", TextOf(prefs->GetStringOr(L"Locale", L"")));
}

TEST_F(Preferences, UnknownIdsAnswerTheCallersDefaults)
{
    prefs->LoadAll();
    EXPECT_EQ(17, prefs->GetIntOr(L"NoSuchPreference", 17));
    EXPECT_EQ(L"given", TextOf(prefs->GetStringOr(L"NoSuchPreference", L"given")));
    int value = 5;
    EXPECT_FALSE(prefs->GetInt(L"NoSuchPreference", &value));
    // A failed lookup leaves the caller's variable as it was, so a default placed there beforehand
    // survives.
    EXPECT_EQ(5, value);
    IVxlString* text = nullptr;
    EXPECT_FALSE(prefs->GetString(L"NoSuchPreference", &text));
    EXPECT_EQ(nullptr, text);
    EXPECT_FALSE(prefs->SavePref(L"NoSuchPreference", 1));
    EXPECT_FALSE(prefs->DeletePref(L"NoSuchPreference", 1));
    EXPECT_FALSE(prefs->SavePref(L"Locale", 0));
    // Ids compare with case.
    EXPECT_EQ(-1, prefs->GetIntOr(L"autosaveperiod", -1));
    // Starts with "x" so that the empty result proves the call wrote to the buffer.
    wchar_t path[8] = L"x";
    prefs->GetRegistryPath(L"NoSuchPreference", path, 8);
    EXPECT_STREQ(L"", path);
}

TEST_F(Preferences, RectanglesAndPointsAsTexts)
{
    prefs->LoadAll();
    struct Case {
        const wchar_t* stored;
        RECT expected;
    };
    const Case cases[] = {
        {L"10,20,300,400", {10, 20, 300, 400}},
        {L"-5,-6,7,8", {-5, -6, 7, 8}},
        {L"10,20", {1, 2, 3, 4}},
        {L"", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        prefs->SetString(L"LayoutMainFrameWindowPos", c.stored);
        // Holds values that no valid case uses. "10,20" must leave 1,2,3,4 whole and not give a
        // half-filled 10,20,3,4.
        RECT rect{1, 2, 3, 4};
        prefs->GetRect(L"LayoutMainFrameWindowPos", &rect);
        EXPECT_TRUE(EqualRect(&c.expected, &rect)) << rect.left << "," << rect.top << "," << rect.right;
    }
    RECT rect{1, 2, 3, 4};
    prefs->GetRect(L"AutosavePeriod", &rect);  // an integer never matches
    EXPECT_EQ(1, rect.left);

    const POINT point{-3, 44};
    prefs->SetPoint(L"LayoutMainFrameMinPoint", &point);
    // The stored form is plain numbers with a comma and no blanks, and negative coordinates
    // survive the way out and back.
    EXPECT_EQ(L"-3,44", TextOf(prefs->GetStringOr(L"LayoutMainFrameMinPoint", L"")));
    POINT read{0, 0};
    prefs->GetPoint(L"LayoutMainFrameMinPoint", &read);
    EXPECT_EQ(-3, read.x);
    EXPECT_EQ(44, read.y);
    const RECT saved{5, 6, 70, 80};
    prefs->SetRect(L"LayoutMainFrameWindowPos", &saved);
    EXPECT_EQ(L"5,6,70,80", TextOf(prefs->GetStringOr(L"LayoutMainFrameWindowPos", L"")));
}

TEST_F(Preferences, DeletingRemovesEmptiedSubkeysOnly)
{
    prefs->LoadAll();
    const RECT rect{1, 2, 3, 4};
    prefs->SetRect(L"LayoutMainFrameWindowPos", &rect);
    ASSERT_TRUE(prefs->SavePref(L"LayoutMainFrameWindowPos", 1));
    // Gives Layout a second subkey, PrintPreview, so that removing MainFrame does not empty Layout
    // as well.
    ASSERT_TRUE(prefs->SavePref(L"LayoutPrintPrviewShowCmd", 1));
    const wchar_t* mainFrame = L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Layout\\MainFrame";
    const wchar_t* layout = L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Layout";
    ASSERT_TRUE(RegValueExists(HKEY_CURRENT_USER, mainFrame, L"WindowPos"));

    EXPECT_TRUE(prefs->DeletePref(L"LayoutMainFrameWindowPos", 1));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, mainFrame));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, layout));  // PrintPreview is still in it

    // Takes the last value out of PrintPreview. That subkey and then the emptied Layout above it
    // disappear, and the climb stops at the group's key.
    EXPECT_TRUE(prefs->DeletePref(L"LayoutPrintPrviewShowCmd", 1));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, layout));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kConsoleKey));  // the group key stays
    // The value is already gone, so a second deletion reports false.
    EXPECT_FALSE(prefs->DeletePref(L"LayoutPrintPrviewShowCmd", 1));
}

TEST_F(Preferences, LoadingAGroupAgainOnlyAfterUnloading)
{
    prefs->LoadAll();
    // Written after loading, so the manager still holds the default of 120 until the group is
    // unloaded and read again.
    WriteRegDword(HKEY_CURRENT_USER, kPreferencesKey, L"AutosavePeriod", 30);
    prefs->SetInt(L"SaveOnExit", 0);
    prefs->LoadGroup(L"Console");
    EXPECT_EQ(120, prefs->GetIntOr(L"AutosavePeriod", 0));
    // Drops the values in memory without saving them, which is why the 0 set for SaveOnExit is
    // lost.
    prefs->UnloadGroup(L"Console");
    prefs->LoadGroup(L"Console");
    EXPECT_EQ(30, prefs->GetIntOr(L"AutosavePeriod", 0));
    EXPECT_EQ(1, prefs->GetIntOr(L"SaveOnExit", 0));  // never saved: back to the default
    prefs->LoadGroup(L"NoSuchGroup");
}

TEST_F(Preferences, RegistryPathsAreCutToTheBuffer)
{
    // Left uninitialised, so the terminator must come from the call. SOFTWARE and its backslash
    // are nine characters, and the null fills the tenth place.
    wchar_t path[10];
    prefs->GetRegistryPath(L"RecentFiles", path, 10);
    EXPECT_STREQ(L"SOFTWARE\\", path);
    wchar_t full[100];
    prefs->GetRegistryPath(L"RecentFiles", full, 100);
    EXPECT_STREQ(L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Recent Files", full);
}

TEST(PreferenceNumbers, DecimalOrHexadecimalWithinAnInt)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    };
    // The limits are those of an int: 2147483647 passes, while 2147483648 and the equal 0x80000000
    // are refused and do not wrap to a negative number. "0x" without digits counts as the number
    // 0, but a lone "-" is no number.
    const Case cases[] = {
        {L"0", true, 0},       {L"010", true, 10},           {L"-1", true, -1},
        {L"+7", true, 7},      {L"0x1F", true, 31},          {L"0XfF", true, 255},
        {L"  12abc", true, 12}, {L"2147483647", true, 2147483647}, {L"-2147483648", true, INT_MIN},
        {L"2147483648", false, 0}, {L"0x80000000", false, 0}, {L"", false, 0},
        {L"abc", false, 0},    {L"-", false, 0},            {L"0x", true, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(c.ok, ParsePrefNumber(c.text, value)) << std::string(c.text, c.text + wcslen(c.text));
        // After a refusal the content of value is left open, so callers should rely on the result
        // first.
        if (c.ok) {
            EXPECT_EQ(c.value, value);
        }
    }
}

} // namespace
