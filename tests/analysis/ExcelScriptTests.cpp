/*
 * Runs CExcelScript on real script files in a temporary folder and checks what RunMerge returns,
 * which bytes end up in the cache and which messages are kept. Small scripts built in the tests
 * cover writing, failing and looking names up, while the installed SetupSheet.vbs is run over
 * tab-separated sheets. The fixture ties the paths together: a merge of Car1.xls must leave its
 * result in Cache\Car1.vss of the same folder, where the tests compare it byte for byte or decode
 * it. The last test registers a spreadsheet program, launches a sheet in it and unregisters it
 * again, so it needs a desktop to show windows on.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "SetupSheetCacheTable.h"
#include "SetupSheetTestSupport.h"
#include "ShownMoments.h"
#include "Installation.h"
#include "LogFileTestSupport.h"
#include "core/AppContext.h"
#include "TempFolder.h"
#include "analysis/setupsheet/ExcelScript.h"
#include "core/TextConversion.h"
#include "core/tpath.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "platform/com/ScopedOle.h"

namespace {

// Hands back nothing but the bytes, so a caller judges the read by comparing or decoding them.
std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    setupsheet::ReadCacheFile(path, bytes);
    return bytes;
}

std::vector<std::wstring> Texts(const std::vector<CExcelScript::Message>& lines)
{
    std::vector<std::wstring> texts;
    for (const CExcelScript::Message& line : lines) texts.emplace_back(line.text.c_str());
    return texts;
}

// "Merge" of a script that adds one date with A = 1.5 "mm" (2 places) and
// B = "soft", then writes as often as asked.
std::string MergeScript(int writes)
{
    // A date is a day count whose fraction is the time of day: 45000.5 is noon on day 45000.
    std::string script =
        "Sub Merge\r\n"
        "  Set d = SetupSheetFile.Add(45000.5)\r\n"
        "  d.Add(\"A\").SetNumericValue 1.5, \"mm\", 2\r\n"
        "  d.Add(\"B\").SetStringValue \"soft\"\r\n";
    // With 0 writes the script still builds its date but never saves it, which gives a run without
    // error and without a cache.
    for (int i = 0; i < writes; ++i) script += "  SetupSheetFile.Write\r\n";
    return script + "End Sub\r\n";
}

class ExcelScriptTest : public testing::Test {
protected:
    // Makes a new script object for each call, so TakeErrors reports on the latest script alone.
    // The folder stays the same, so a cache written by an earlier call is still there for the next
    // one.
    bool Merge(const std::string& script)
    {
        folder.WriteFile(L"SetupSheet.vbs", script);
        merger = platform::MakeComObject<CExcelScript>();
        merger->SetScriptFile(folder.File(L"SetupSheet.vbs"));
        return merger->RunMerge(Workbook());
    }
    // What the last merge kept to be logged.
    std::vector<std::wstring> TakeErrors() { return Texts(merger->TakeMessages()); }
    std::wstring Workbook() const { return folder.File(L"Car1.xls"); }
    std::wstring Cache() const { return folder.File(L"Cache\\Car1.vss"); }

    // Declared before merger and so destroyed after it: the script object is released while OLE is
    // still initialised.
    platform::ScopedOleInit ole;
    TempFolder folder;
    // Empty until Merge has run, so TakeErrors may only be called after it.
    platform::ComPtr<CExcelScript> merger;
};

}  // namespace

TEST_F(ExcelScriptTest, MergeWritesTheCacheTheScriptBuilt)
{
    // The script writes twice, yet the expected bytes hold one date: the second Write replaces the
    // first result instead of adding to it.
    EXPECT_TRUE(Merge(MergeScript(2)));
    EXPECT_EQ(FromHex(kOneDateCache), FileBytes(Cache()));
}

TEST_F(ExcelScriptTest, MergeIsFalseWhenNothingWasWrittenAndKeepsTheOldCache)
{
    ASSERT_TRUE(Merge(MergeScript(1)));
    // Kept for the comparison at the end, which shows that none of the failing merges in between
    // touched the file.
    const std::vector<uint8_t> old = FileBytes(Cache());
    EXPECT_FALSE(Merge(MergeScript(0)));
    EXPECT_TRUE(TakeErrors().empty());
    // Each failure ends the run and is said once: the engine's own error with
    // its line, or the step that could not be taken.
    const struct {
        // The error is only the start of the message, up to the point where the engine's own
        // wording or the error code begins. Err.Raise stands on the script's second line, so its
        // message must contain "SetupSheet.vbs(2): ", and the Write after it is not reached.
        const char* script;
        const wchar_t* error;
    } failures[] = {
        {"Sub Launch\r\nEnd Sub\r\n", L"SetupSheet.vbs: finding \"Merge\" failed (0x"},
        {"Sub Merge(\r\n", L"SetupSheet.vbs(1): "},
        {"Sub Merge\r\n  Err.Raise 5\r\n  SetupSheetFile.Write\r\nEnd Sub\r\n", L"SetupSheet.vbs(2): "},
    };
    for (const auto& failure : failures) {
        EXPECT_FALSE(Merge(failure.script)) << failure.script;
        const std::vector<std::wstring> errors = TakeErrors();
        ASSERT_EQ(1u, errors.size()) << failure.script;
        EXPECT_NE(std::wstring::npos, errors[0].find(failure.error)) << ToUtf8(errors[0]);
    }
    // The cache file cannot be replaced.
    SetFileAttributesW(Cache().c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Merge(MergeScript(1)));
    // Made writable again, as Windows refuses to delete a read-only file and the temporary folder
    // has to go.
    SetFileAttributesW(Cache().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, FileBytes(Cache()));

    platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
    host->SetScriptFile(folder.File(L"missing.vbs"));
    EXPECT_FALSE(host->RunMerge(Workbook()));
    const std::vector<std::wstring> errors = Texts(host->TakeMessages());
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::wstring::npos, errors[0].find(L"missing.vbs: the script is missing")) << ToUtf8(errors[0]);
}

// The script spells the object's name in two ways, both unlike the one in MergeScript. The end of
// the test calls GetItemInfo directly, as a script engine does for a named item.
TEST_F(ExcelScriptTest, TheScriptSeesTheObjectByAnyCaseAndItsUtf8Text)
{
    // "Ölwechsel" in UTF-8 inside the script's own text.
    EXPECT_TRUE(Merge("Sub Merge\r\n"
                      "  Set d = SETUPSHEETFILE.Add(1)\r\n"
                      "  d.Add(\"Note\").SetStringValue \"\xC3\x96lwechsel\"\r\n"
                      "  setupsheetfile.Write\r\n"
                      "End Sub\r\n"));
    std::vector<uint8_t> bytes = FileBytes(Cache());
    setupsheet::CacheContent content;
    ASSERT_TRUE(setupsheet::DecodeCache(bytes.data(), bytes.size(), content));
    ASSERT_EQ(1u, content.dates.size());
    ASSERT_EQ(1u, content.dates[0].channels.size());
    EXPECT_EQ("\xC3\x96lwechsel", content.dates[0].channels[0].value->text);

    platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
    // Deliberately not null, so the checks below prove that GetItemInfo clears both results for a
    // name it does not know. The pointers are only compared, not followed.
    IUnknown* item = reinterpret_cast<IUnknown*>(1);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(S_OK, host->GetItemInfo(L"Other", SCRIPTINFO_IUNKNOWN | SCRIPTINFO_ITYPEINFO, &item, &info));
    EXPECT_EQ(nullptr, item);
    EXPECT_EQ(nullptr, info);
}

namespace {

// A sheet in the form the shipped script reads: UTF-16 text with its
// byte-order mark, tab-separated.
void WriteSheet(const TempFolder& folder, const std::wstring& name, const std::wstring& text)
{
    // FF FE marks little-endian UTF-16, which is how wchar_t text lies in memory on Windows, so
    // the characters can be appended as raw bytes.
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    folder.WriteFile(name, bytes);
}

}  // namespace

TEST_F(ExcelScriptTest, TheShippedScriptMergesASheetIntoItsCacheOnceUntilTheSheetChanges)
{
    const std::wstring script = InstalledFile(L"Profiles\\Circuit\\en\\Analysis\\SetupSheet.vbs");
    ASSERT_TRUE(tpath(InstalledFile(L"Profiles\\Circuit\\en\\Analysis\\SetupSheet.xls")).Exists());
    // A heading holds name, unit and places, split by "|". The second data row fills only Wing,
    // and the third has no valid date, so two dates with three channels and one are expected.
    WriteSheet(folder, L"Car1.xls",
               L"Date\tTime\tRide|mm|1\tWing|deg\tCompound\r\n"
               L"2023-03-15\t12:00\t31.5\t-2.25\tSoft \u00d6l\r\n"
               L"2023-03-16\t06:30:36\t\t4\t\r\n"
               L"not a date\t10:00\t1\t1\t1\r\n");
    platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
    host->SetScriptFile(script);
    ASSERT_TRUE(host->RunMerge(Workbook()));

    std::vector<uint8_t> bytes = FileBytes(Cache());
    setupsheet::CacheContent content;
    ASSERT_TRUE(setupsheet::DecodeCache(bytes.data(), bytes.size(), content));
    ASSERT_EQ(2u, content.dates.size());
    // 15 March 2023 is day 45000; 06:30:36 is 23436 s.
    EXPECT_DOUBLE_EQ(45000.5, content.dates[0].moment);
    EXPECT_DOUBLE_EQ(45001 + 23436.0 / 86400, content.dates[1].moment);
    const auto& first = content.dates[0].channels;
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ("Ride", first[0].name);
    // 31.5 and -2.25 have exact binary forms, so plain equality is enough.
    EXPECT_EQ(31.5, first[0].value->number);
    EXPECT_EQ("mm", first[0].value->unit);
    EXPECT_EQ(1, first[0].value->places);
    EXPECT_EQ(-2.25, first[1].value->number);
    EXPECT_EQ(2, first[1].value->places);
    EXPECT_EQ("Soft \xC3\x96l", first[2].value->text);
    ASSERT_EQ(1u, content.dates[1].channels.size());
    EXPECT_EQ("Wing", content.dates[1].channels[0].name);

    // Unchanged, the sheet is not merged again; changed, it is.
    EXPECT_FALSE(host->RunMerge(Workbook()));
    WriteSheet(folder, L"Car1.xls", L"Date\tTime\tRide|mm|1\r\n2023-03-15\t12:00\t30\r\n");
    EXPECT_TRUE(host->RunMerge(Workbook()));
}

TEST_F(ExcelScriptTest, TheShippedScriptTakesDatesAsTheProgramShowsThemAndSaysWhatItLeavesOut)
{
    WriteSheet(folder, L"Car1.xls",
               L"Date\tTime\tRide|mm|1\r\n" +
                   ShownDate(2023, 3, 15) + L"\t" + ShownTime(14, 30) + L"\t30\r\n"
                   L"2023-03-16\t06:30\t31\r\n"
                   L"tbd\t10:00\t1\r\n"
                   L"2023-03-17\t25:00\t1\r\n"
                   L"\t\t\r\n"
                   L"2023-03-18\t08:00\tsoft\r\n");
    platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
    host->SetScriptFile(InstalledFile(L"Profiles\\Circuit\\en\\Analysis\\SetupSheet.vbs"));
    ASSERT_TRUE(host->RunMerge(Workbook()));

    std::vector<uint8_t> bytes = FileBytes(Cache());
    setupsheet::CacheContent content;
    ASSERT_TRUE(setupsheet::DecodeCache(bytes.data(), bytes.size(), content));
    // 15 March 2023 is day 45000; a day has 1440 minutes.
    const double kMinute = 1.0 / 1440;
    // Minutes of the day: 14:30 is 870, 06:30 is 390 and 08:00 is 480. The last date stays
    // although its only value is dropped, hence no channels.
    const struct {
        double moment;
        size_t values;
    } dates[] = {{45000 + 870 * kMinute, 1}, {45001 + 390 * kMinute, 1}, {45003 + 480 * kMinute, 0}};
    ASSERT_EQ(content.dates.size(), std::size(dates));
    for (size_t i = 0; i < std::size(dates); ++i) {
        // A billionth of a day is less than a tenth of a millisecond.
        EXPECT_NEAR(content.dates[i].moment, dates[i].moment, 1e-9) << i;
        EXPECT_EQ(content.dates[i].channels.size(), dates[i].values) << i;
    }
    EXPECT_EQ(content.dates[0].channels[0].value->number, 30.0);

    // Rows count as the sheet shows them, the headings being row 1.
    const std::wstring sheet = Workbook();
    // The blank row 6 brings no message but is still counted, which puts "soft" in row 7.
    const std::vector<std::wstring> said = {
        sheet + L", row 4: the date \"tbd\" is not a date as " + ShownDate(2023, 5, 14) +
            L" or 2023-05-14; the row is left out.",
        sheet + L", row 5: the time \"25:00\" is not a time of day; the row is left out.",
        sheet + L", row 7: \"soft\" under \"Ride\" is not a number; the value is left out.",
    };
    const std::vector<CExcelScript::Message> messages = host->TakeMessages();
    EXPECT_EQ(Texts(messages), said);
    for (const CExcelScript::Message& message : messages)
        EXPECT_EQ(message.level, LogLevel::Warning) << ToUtf8(message.text);
}

namespace {

// Looks every 50 ms, up to 200 times, so it gives up after about 10 s and returns null. The window
// belongs to another process and appears some time after RunLaunch.
HWND WaitForSheetWindow(const wchar_t* title)
{
    for (int wait = 0; wait < 200; ++wait) {
        if (HWND window = FindWindowW(L"XLMAIN", title)) return window;
        Sleep(50);
    }
    return nullptr;
}

}  // namespace

TEST_F(ExcelScriptTest, LaunchOpensTheSheetInTheRegisteredSpreadsheetProgram)
{
    const RegisteredSheetProgram sheetProgram(InstalledFile(L"Vexlo.Sheet.exe"));
    ASSERT_TRUE(sheetProgram.registered);
    EXPECT_TRUE(CExcelScript::IsExcelInstalled());
    WriteSheet(folder, L"Car1.xls", L"Date\tTime\tWing|deg\r\n2023-03-15\t12:00\t4\r\n");

    platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
    host->SetScriptFile(InstalledFile(L"Profiles\\Circuit\\en\\Analysis\\SetupSheet.vbs"));
    host->RunLaunch(Workbook());
    const HWND sheet = WaitForSheetWindow(L"Car1.xls - Vexlo Sheet");
    ASSERT_NE(nullptr, sheet);
    EXPECT_TRUE(IsWindowVisible(sheet));

    // A second launch signals the running window first; it stays responsive.
    DWORD_PTR answer = 1;
    // The answer starts at 1, so the 0 expected next must come from the window. The call itself
    // returns 0 if the window hangs or takes longer than 5 s.
    EXPECT_NE(0, SendMessageTimeoutW(sheet, 0x412, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(0u, answer);

    PostMessageW(sheet, WM_CLOSE, 0, 0);   // unchanged: closes without asking
    // The close was only posted to another process, so the test waits up to 5 s for the window to
    // go before it unregisters the program.
    for (int wait = 0; wait < 100 && IsWindow(sheet); ++wait) Sleep(50);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(0u, RunProgram(sheetProgram.program, L"/UnregServer"));
    EXPECT_FALSE(CExcelScript::IsExcelInstalled());
}
