/*
 * Follows a setup-sheet cache from bytes to script: encoded and decoded in memory, written to a
 * temporary folder and read into a data source's channels, and finally built by a VBScript through
 * CComSetupSheetFile. The encoder and the script are held to the same expected bytes,
 * kOneDateCache, so a change of format shows in both. In the reading tests the log's date and time
 * are set before the cache is read, because they decide which dated record supplies the values.
 * Those tests share one data source, whose setup-sheet channels are cleared before each cache the
 * fixture writes and reads.
 */
#include "ModelTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "SetupSheetCacheTable.h"
#include "TestUnits.h"
#include "core/TextConversion.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataMessageCapture.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/ldfile/LdTextFields.h"
#include "ScriptHost.h"
#include "platform/com/Automation.h"
#include "data/automation/ComSetupSheetFile.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "data/setupsheet/SetupSheetCacheReader.h"

using namespace setupsheet;

namespace {

// The kind is not set, so a number relies on CachedValue's default kind; Text below has to set its
// own.
CachedValue Numeric(double number, const char* unit, int places)
{
    CachedValue value;
    value.number = number;
    value.unit = unit;
    value.places = places;
    return value;
}

CachedValue Text(const char* text)
{
    CachedValue value;
    value.kind = CachedValue::Kind::Text;
    value.text = text;
    return value;
}

CacheContent OneDate()
{
    CacheContent content;
    content.dates.push_back({45000.5, {{"A", Numeric(1.5, "mm", 2)}, {"B", Text("soft")}}});
    return content;
}

}  // namespace

TEST(SetupSheetCache, OneDateWithANumberAndATextIsTheExpectedFile)
{
    const std::vector<uint8_t> bytes = EncodeCache(OneDate());
    // The length is checked before the bytes, so a changed layout shows as a plain number first.
    // The damage test below writes at fixed offsets into this same file, and these move if the
    // content or the layout changes.
    EXPECT_EQ(425u, bytes.size());
    EXPECT_EQ(FromHex(kOneDateCache), bytes);

    CacheContent back;
    ASSERT_TRUE(DecodeCache(bytes.data(), bytes.size(), back));
    ASSERT_EQ(1u, back.dates.size());
    ASSERT_EQ(2u, back.dates[0].channels.size());
    EXPECT_EQ("A", back.dates[0].channels[0].name);
    EXPECT_EQ(1.5, back.dates[0].channels[0].value->number);
    EXPECT_EQ("mm", back.dates[0].channels[0].value->unit);
    EXPECT_EQ("soft", back.dates[0].channels[1].value->text);
}

// The name is 130 bytes long and comes back cut to kNameWidth; the unit has 19 characters and
// keeps 16. The text is 47 + 2 = 49 bytes: a cut at 48 would leave half a character, so only the
// 47 bytes before it remain.
TEST(SetupSheetCache, EmptyCacheIsItsHeadAndFieldsAreCutAtTheirWidth)
{
    EXPECT_EQ(kHeadSize, EncodeCache(CacheContent{}).size());

    CacheContent content;
    const std::string name(130, 'n');
    // "é" straddles the 48-byte boundary: the cut keeps whole characters.
    const std::string text = std::string(47, 't') + "\xc3\xa9";
    content.dates.push_back({1.0, {{name, Numeric(1, "0123456789abcdefXYZ", 1)}, {"T", Text(text.c_str())}, {"none", {}}}});
    const std::vector<uint8_t> bytes = EncodeCache(content);
    CacheContent back;
    ASSERT_TRUE(DecodeCache(bytes.data(), bytes.size(), back));
    ASSERT_EQ(2u, back.dates[0].channels.size());   // the channel without a value is skipped
    EXPECT_EQ(name.substr(0, kNameWidth), back.dates[0].channels[0].name);
    EXPECT_EQ("0123456789abcdef", back.dates[0].channels[0].value->unit);
    EXPECT_EQ(std::string(47, 't'), back.dates[0].channels[1].value->text);
}

TEST(SetupSheetCache, DamagedFilesEndTheWalkWithoutLoopingOrOverReading)
{
    std::vector<uint8_t> bytes = EncodeCache(OneDate());
    CacheContent back;
    // Wrong magic, wrong version, short head.
    for (size_t at : {0u, 4u}) {
        // One flipped bit in the first byte of the magic or of the version is enough for the whole
        // file to be refused.
        std::vector<uint8_t> wrong = bytes;
        wrong[at] ^= 1;
        EXPECT_FALSE(DecodeCache(wrong.data(), wrong.size(), back));
    }
    EXPECT_FALSE(DecodeCache(bytes.data(), 31, back));
    // Cut inside the date record: no dates.
    ASSERT_TRUE(DecodeCache(bytes.data(), bytes.size() - 1, back));
    // The decode still returns true: an intact head makes a readable cache, and a record that does
    // not fit in the bytes ends the walk instead of failing it.
    EXPECT_TRUE(back.dates.empty());
    // A date record pointing at itself, and channel A pointing at itself.
    std::vector<uint8_t> cyclic = bytes;
    // Offsets in the 425-byte file. Each record begins with the 8-byte position of the next one,
    // so writing a record's own offset there makes it follow itself.
    const uint64_t date = 401, channelA = 257;
    std::memcpy(cyclic.data() + date, &date, 8);
    std::memcpy(cyclic.data() + channelA, &channelA, 8);
    ASSERT_TRUE(DecodeCache(cyclic.data(), cyclic.size(), back));
    ASSERT_EQ(1u, back.dates.size());
    // Channel A is taken once and the walk then stops. B is lost, as the link that led to it was
    // the one overwritten.
    EXPECT_EQ(1u, back.dates[0].channels.size());
    // An unknown value kind skips that channel only.
    std::vector<uint8_t> kind = bytes;
    // The first value follows the 32-byte head directly and begins with its kind; this one belongs
    // to channel A.
    kind[32] = 7;
    ASSERT_TRUE(DecodeCache(kind.data(), kind.size(), back));
    ASSERT_EQ(1u, back.dates[0].channels.size());
    EXPECT_EQ("B", back.dates[0].channels[0].name);
}

// Only the last extension is replaced: "Car.2.xls" keeps its ".2" and becomes "Car.2.vss".
TEST(SetupSheetCache, CachePathIsTheCacheFolderBesideTheWorkbook)
{
    EXPECT_EQ(L"C:\\Sheets\\Cache\\Car1.vss", CachePathFor(L"C:\\Sheets\\Car1.xls"));
    EXPECT_EQ(L"C:\\Cache\\Car.2.vss", CachePathFor(L"C:\\Car.2.xls"));
}

class SetupSheetCacheReading : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        profile.SetQuantityMgr(units.Release());
        source.SetProfile(&profile);
        // No log is opened from this path; it names the log in messages, and the test of the
        // unknown unit looks for it there.
        source.SetPath(L"C:\\Logs\\run.ld");
    }

    // Log at day 45000 (15 March 2023) plus the hour, written as the log
    // reader writes it.
    void LogAt(int hour, int minute)
    {
        CDataLayer* details = source.GetDetailsLayer();
        details->SetStringDetail(L"Log Date", FormatLogDate("15/03/2023"), false);
        // The parts are not padded: noon is passed as "12:0:00".
        details->SetStringDetail(L"Log Time", FormatLogTime(std::to_string(hour) + ":" + std::to_string(minute) + ":00"), false);
    }

    // The setup-sheet channel's value text, or "<none>".
    tstring Value(const char* name)
    {
        CChannel* channel = nullptr;
        if (!source.GetSetupSheetChannelBlock()->FindChannel(CQualifiedName(name), &channel)) return L"<none>";
        tstring text;
        dynamic_cast<CDetailChannel*>(channel)->FormatValue(text);
        return text;
    }

    void Read(const CacheContent& content)
    {
        source.GetSetupSheetChannelBlock()->RemoveAllChannels();
        const tstring path = folder.File(L"Car.vss");
        ASSERT_TRUE(WriteCacheFile(path, EncodeCache(content)));
        CSetupSheetCacheReader(path).ReadSetupSheetCache(&source);
    }

    TestUnits units;
    // The source is given a pointer to the profile. Members are destroyed in reverse order, so the
    // profile has to stand before the source to outlive it.
    CChannelProfile profile;
    CDataSource source;
    TempFolder folder;
};

TEST_F(SetupSheetCacheReading, TheLatestDateNotAfterTheLogGivesTheValues)
{
    // The moments are 10:00, 12:00 and 15:00 on day 45000.
    const double d1 = 45000 + 10 / 24.0, d2 = 45000 + 12 / 24.0, d3 = 45000 + 15 / 24.0;
    // Each date gives the same channel, "Wing", its own hour as text, so the value read back tells
    // which date was chosen.
    auto dated = [](std::initializer_list<double> moments) {
        CacheContent content;
        for (double moment : moments) {
            // Scaling back to hours can land just below the whole number, say 9.9999999 for ten
            // o'clock; adding a half before the cut gives 10 and not 9.
            const std::string text = std::to_string(static_cast<int>((moment - 45000) * 24 + 0.5));
            content.dates.push_back({moment, {{"Wing", Text(text.c_str())}}});
        }
        return content;
    };
    const struct {
        std::initializer_list<double> dates;
        int hour, minute;
        const wchar_t* expected;
    } cases[] = {
        {{d1, d2, d3}, 12, 0, L"12"},     // exactly at D2
        {{d1, d2, d3}, 9, 59, L"<none>"}, // before D1
        {{d1, d2, d3}, 16, 0, L"15"},     // after D3
        {{d2, d1, d3}, 11, 0, L"10"},     // added out of order
        {{d3, d2, d1}, 13, 0, L"12"},
        {{}, 13, 0, L"<none>"},
    };
    for (const auto& c : cases) {
        LogAt(c.hour, c.minute);
        // The log's moment is set above because the reader compares the dates with it during this
        // call; a later change would not alter the values already read.
        Read(dated(c.dates));
        EXPECT_EQ(c.expected, Value("Wing")) << c.hour << ":" << c.minute;
    }
}

TEST_F(SetupSheetCacheReading, NumbersTakeTheirUnitAndPlacesAndTextsComeBackAsUtf8)
{
    LogAt(12, 0);
    CacheContent content;
    // Midnight of the log's day, before the log's 12:00, so this date applies. "mm" is a unit the
    // profile knows and "furlong" is not, which leads to the message and the empty unit checked
    // below.
    content.dates.push_back({45000.0, {{"Ride:Front", Numeric(31.25, "mm", 1)},
                                       {"Spring", Numeric(2.5, "furlong", 3)},
                                       {"Note", Text("\xc3\x96lwechsel")}}});
    // Set up before the read, as the message about the unit is sent while the cache is being read.
    CDataMessageCapture capture;
    Read(content);

    CChannel* channel = nullptr;
    ASSERT_TRUE(source.GetSetupSheetChannelBlock()->FindChannel(CQualifiedName("Ride:Front"), &channel));
    auto* ride = dynamic_cast<CNumericDetailChannel*>(channel);
    ASSERT_NE(nullptr, ride);
    // 31.25 has an exact float form, so the double from the cache can be compared with == after it
    // is narrowed.
    EXPECT_EQ(31.25f, ride->GetValue());
    EXPECT_EQ("mm", ride->GetUnitName());
    EXPECT_EQ(1, ride->GetDescriptor()->GetDisplayDPS());
    EXPECT_EQ(kFloatTypeName, ride->GetDescriptor()->GetDataTypeName());

    ASSERT_TRUE(source.GetSetupSheetChannelBlock()->FindChannel(CQualifiedName("Spring"), &channel));
    EXPECT_EQ("", dynamic_cast<CNumericDetailChannel*>(channel)->GetUnitName());
    EXPECT_NE(tstring::npos, capture.GetText().find(L"C:\\Logs\\run.ld: Unknown unit 'furlong' for 'Spring' channel. Assuming unitless."))
        << ToUtf8(capture.GetText());
    EXPECT_EQ(L"\u00d6lwechsel", Value("Note"));

    // A second read reuses the descriptors.
    CChannelDescriptor* first = ride->GetDescriptor();
    Read(content);
    ASSERT_TRUE(source.GetSetupSheetChannelBlock()->FindChannel(CQualifiedName("Ride:Front"), &channel));
    EXPECT_EQ(first, channel->GetDescriptor());
}

TEST_F(SetupSheetCacheReading, AnUnreadableOrMissingLogMomentMatchesNoLaterDate)
{
    CacheContent content;
    content.dates.push_back({0.0, {{"At0", Text("zero")}}});
    content.dates.push_back({45000.0, {{"Later", Text("later")}}});
    // No "Log Date" or "Log Time": the moment is 30 December 1899.
    Read(content);
    // Moment 0 is not after the log's own moment of 0, so the first date applies, while day 45000
    // lies after it.
    EXPECT_EQ(L"zero", Value("At0"));
    EXPECT_EQ(L"<none>", Value("Later"));
    // A date that does not parse gives no values at all.
    source.GetDetailsLayer()->SetStringDetail(L"Log Date", L"not a date", false);
    Read(content);
    // An unreadable date is not treated like a missing one: taken as moment 0 it would have
    // matched the first date and given "zero".
    EXPECT_EQ(L"<none>", Value("At0"));
    // A missing or foreign file adds nothing.
    CSetupSheetCacheReader(folder.File(L"absent.vss")).ReadSetupSheetCache(&source);
    EXPECT_EQ(L"<none>", Value("At0"));
}

namespace {

// EXPECT_TRUE and not ASSERT_TRUE, which works only in functions that return nothing. If the read
// fails, the failure is recorded and the test goes on with the bytes it has.
std::vector<uint8_t> FileBytes(const tstring& path)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadCacheFile(path, bytes));
    return bytes;
}

platform::ComPtr<CComSetupSheetFile> SheetFile(const tstring& workbook)
{
    platform::ComPtr<CComSetupSheetFile> file = platform::MakeComObject<CComSetupSheetFile>();
    file->SetExcelFileName(workbook);
    return file;
}

// A script builds one date, A = 1.5 "mm" with 2 places (after a first value
// it replaces), B = "soft", and writes the cache.
const wchar_t* const kOneDateScript =
    L"Set d = SetupSheetFile.Add(45000.5)\n"
    L"Set a = d.Add(\"A\")\n"
    L"Set b = d.Add(\"B\")\n"
    L"a.SetNumericValue 7, \"m\", 0\n"
    L"a.SetNumericValue 1.5, \"mm\", 2\n"
    L"b.SetStringValue \"soft\"\n"
    L"SetupSheetFile.Write\n";

// Runs the code with the file object under the name the scripts use, "SetupSheetFile". Where no
// VBScript host can be made it returns E_NOTIMPL, so callers that expect S_OK fail there instead
// of passing unseen.
HRESULT RunScript(CComSetupSheetFile* file, const wchar_t* code)
{
    std::unique_ptr<ScriptHost> host = ScriptHost::CreateVBScript();
    if (!host) return E_NOTIMPL;
    host->AddObject(L"SetupSheetFile", file);
    return host->Run(code);
}

// Calls one of the text properties through a member pointer. The BSTR it returns belongs to the
// caller, so it is copied and then freed here.
std::wstring Text(HRESULT (CComSetupSheetFile::*member)(BSTR*), CComSetupSheetFile* file)
{
    BSTR text = nullptr;
    EXPECT_EQ(S_OK, (file->*member)(&text));
    std::wstring result = platform::FromBstr(text);
    SysFreeString(text);
    return result;
}

}  // namespace

TEST(SetupSheetFileObject, WritesTheCacheBesideTheWorkbookOnlyWhenItCan)
{
    TempFolder folder;
    const tstring workbook = folder.File(L"Car1.xls");
    platform::ComPtr<CComSetupSheetFile> file = SheetFile(workbook);
    EXPECT_EQ(folder.File(L"Cache\\Car1.vss"), file->GetCachePath());
    // The folder is there before anything is written: naming the workbook is enough to make it.
    EXPECT_TRUE(tpath(folder.File(L"Cache")).IsFolder());

    EXPECT_EQ(L"", Text(&CComSetupSheetFile::get_MD5, file.Get()));   // no cache yet
    EXPECT_FALSE(file->IsWritten());
    ASSERT_EQ(S_OK, RunScript(file.Get(), kOneDateScript));
    EXPECT_TRUE(file->IsWritten());
    // The workbook itself has not been created at this point; the cache is written without it.
    EXPECT_EQ(FromHex(kOneDateCache), FileBytes(file->GetCachePath()));
    EXPECT_EQ(std::wstring(32, L'0'), Text(&CComSetupSheetFile::get_MD5, file.Get()));

    // The digest of the workbook goes into the next write's head.
    folder.WriteFile(L"Car1.xls", "abc");
    EXPECT_EQ(L"900150983cd24fb0d6963f7d28e17f72", Text(&CComSetupSheetFile::get_ExcelFileMD5, file.Get()));
    // The object still holds the date the script added, so it can write again without a new
    // script. Only after this write does the digest stored in the cache agree with the workbook's.
    EXPECT_EQ(S_OK, file->Write());
    EXPECT_EQ(L"900150983cd24fb0d6963f7d28e17f72", Text(&CComSetupSheetFile::get_MD5, file.Get()));

    // A cache that cannot be replaced stays as it was and is not written.
    const std::vector<uint8_t> before = FileBytes(file->GetCachePath());
    // A second object for the same workbook starts with IsWritten false and holds other content,
    // so a write that went through would show both in the flag and in the bytes.
    platform::ComPtr<CComSetupSheetFile> blocked = SheetFile(workbook);
    SetFileAttributesW(blocked->GetCachePath().c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(S_OK, RunScript(blocked.Get(), L"Set d = SetupSheetFile.Add(1)\n"));
    // S_FALSE is a success code in COM, so a script that calls Write sees no error; IsWritten
    // tells whether the cache was replaced.
    EXPECT_EQ(S_FALSE, blocked->Write());
    EXPECT_FALSE(blocked->IsWritten());
    // Windows does not delete a read-only file, so the attribute is cleared before the temporary
    // folder goes.
    SetFileAttributesW(blocked->GetCachePath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(before, FileBytes(blocked->GetCachePath()));
}

// The ids run on from 0x60020000 in the order of the table. Clients that bind by number rely on
// them, so a member put in between would shift those after it and make such a client call the
// wrong one.
TEST(SetupSheetFileObject, ScriptsReachTheMembersByTheirDispatchIds)
{
    TempFolder folder;
    platform::ComPtr<CComSetupSheetFile> file = SheetFile(folder.File(L"Car.xls"));
    platform::ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, file->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    const struct {
        const wchar_t* name;
        DISPID id;
    } members[] = {{L"ExcelFileName", 0x60020000}, {L"ExcelFileMD5", 0x60020001}, {L"MD5", 0x60020002},
                   {L"SendToFront", 0x60020003},   {L"Add", 0x60020004},          {L"Write", 0x60020005},
                   {L"Skip", 0x60020006}};
    for (const auto& member : members) {
        // GetIDsOfNames takes its names as pointers to non-const text, though it only reads them.
        LPOLESTR name = const_cast<LPOLESTR>(member.name);
        DISPID id = 0;
        EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id)) << ToUtf8(member.name);
        EXPECT_EQ(member.id, id) << ToUtf8(member.name);
    }
    // A window that is not the spreadsheet program's is not brought forward.
    EXPECT_EQ(S_FALSE, file->SendToFront(static_cast<long>(reinterpret_cast<INT_PTR>(GetDesktopWindow()))));
}
