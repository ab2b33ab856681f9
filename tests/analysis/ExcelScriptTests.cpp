#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SetupSheetCacheTable.h"
#include "TempFolder.h"
#include "analysis/setupsheet/ExcelScript.h"
#include "core/TextConversion.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "platform/com/ScopedOle.h"

namespace {

std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    setupsheet::ReadCacheFile(path, bytes);
    return bytes;
}

// "Merge" of a script that adds one date with A = 1.5 "mm" (2 places) and
// B = "soft", then writes as often as asked.
std::string MergeScript(int writes)
{
    std::string script =
        "Sub Merge\r\n"
        "  Set d = SetupSheetFile.Add(45000.5)\r\n"
        "  d.Add(\"A\").SetNumericValue 1.5, \"mm\", 2\r\n"
        "  d.Add(\"B\").SetStringValue \"soft\"\r\n";
    for (int i = 0; i < writes; ++i) script += "  SetupSheetFile.Write\r\n";
    return script + "End Sub\r\n";
}

class ExcelScriptTest : public testing::Test {
protected:
    bool Merge(const std::string& script)
    {
        folder.WriteFile(L"SetupSheet.vbs", script);
        platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
        host->SetScriptFile(folder.File(L"SetupSheet.vbs"));
        return host->RunMerge(Workbook());
    }
    std::wstring Workbook() const { return folder.File(L"Car1.xls"); }
    std::wstring Cache() const { return folder.File(L"Cache\\Car1.vss"); }

    platform::ScopedOleInit ole;
    TempFolder folder;
};

}  // namespace

TEST_F(ExcelScriptTest, MergeWritesTheCacheTheScriptBuilt)
{
    EXPECT_TRUE(Merge(MergeScript(2)));
    EXPECT_EQ(FromHex(kOneDateCache), FileBytes(Cache()));
}

TEST_F(ExcelScriptTest, MergeIsFalseWhenNothingWasWrittenAndKeepsTheOldCache)
{
    ASSERT_TRUE(Merge(MergeScript(1)));
    const std::vector<uint8_t> old = FileBytes(Cache());
    EXPECT_FALSE(Merge(MergeScript(0)));
    EXPECT_FALSE(Merge("Sub Launch\r\nEnd Sub\r\n"));   // no "Merge"
    EXPECT_FALSE(Merge("Sub Merge(\r\n"));               // does not parse
    EXPECT_FALSE(Merge("Sub Merge\r\n  Err.Raise 5\r\n  SetupSheetFile.Write\r\nEnd Sub\r\n"));
    // The cache file cannot be replaced.
    SetFileAttributesW(Cache().c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Merge(MergeScript(1)));
    SetFileAttributesW(Cache().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, FileBytes(Cache()));

    platform::ComPtr<CExcelScript> host = platform::MakeComObject<CExcelScript>();
    host->SetScriptFile(folder.File(L"missing.vbs"));
    EXPECT_FALSE(host->RunMerge(Workbook()));
}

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
    IUnknown* item = reinterpret_cast<IUnknown*>(1);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(S_OK, host->GetItemInfo(L"Other", SCRIPTINFO_IUNKNOWN | SCRIPTINFO_ITYPEINFO, &item, &info));
    EXPECT_EQ(nullptr, item);
    EXPECT_EQ(nullptr, info);
}
