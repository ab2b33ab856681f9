/*
 * Pins down the wide string class and its free helpers by their exact results: resource loading,
 * formatting, number scanning, trimming, replacing, splitting and lookup. The tests work on local
 * strings and share no fixture, so they can run in any order. The exception is the list behind
 * CResourceModules::Instance(), which resource loads search and which one test alters from a
 * second thread. That test has to leave the list as it found it, since later loads in the same
 * process use it too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/ResourceModules.h"
#include "core/tstring.h"

namespace {

TEST(TString, ResourceStringsLoadFromTheModule)
{
    EXPECT_EQ(LoadResourceString(0), L"");
    EXPECT_EQ(LoadResourceString(64999), L"");
    EXPECT_EQ(LoadResourceString(7012), L"Vexlo Workbook Files (*.vxlwkb)|*.vxlwkb|");
    // The string starts out non-empty so that a failed load handing back the earlier text would
    // show up.
    tstring s(L"old");
    EXPECT_EQ(s.LoadFromResource(0), L"");
}

// String loads walk the resource modules while another thread adds and
// removes satellites: every load still finds its text, and the list ends as
// it began.
TEST(TString, ResourceStringsLoadWhileTheModulesChange)
{
    std::vector<HINSTANCE> satellites;
    // GetModuleHandleW finds only modules already loaded and takes no reference, so absent ones
    // are skipped and nothing has to be freed afterwards.
    for (const wchar_t* name : {L"kernel32.dll", L"user32.dll", L"gdi32.dll", L"ole32.dll", L"oleaut32.dll",
                                L"advapi32.dll", L"shlwapi.dll", L"comctl32.dll", L"msvcrt.dll", L"ntdll.dll"}) {
        if (HINSTANCE module = ::GetModuleHandleW(name)) satellites.push_back(module);
    }
    ASSERT_GE(satellites.size(), 4u);
    CResourceModules& modules = CResourceModules::Instance();
    const std::vector<HINSTANCE> before = modules.Modules();

    std::atomic<bool> done{false};
    // The flag is read only between passes. A pass that has begun therefore removes everything it
    // added, which is what lets the final list equal the snapshot.
    std::thread changer([&] {
        while (!done) {
            for (HINSTANCE module : satellites) modules.Add(module);
            for (HINSTANCE module : satellites) modules.Remove(module);
        }
    });
    // Mismatches are counted, not asserted, inside the loop: a fatal assertion would return while
    // the thread is still joinable, and destroying such a std::thread ends the process.
    int wrong = 0;
    for (int i = 0; i < 3000; ++i) {
        if (LoadResourceString(7012) != L"Vexlo Workbook Files (*.vxlwkb)|*.vxlwkb|") ++wrong;
        if (LoadResourceString(64999) != L"") ++wrong;
    }
    done = true;
    changer.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(modules.Modules(), before);
    EXPECT_EQ(modules.Modules().front(), GetCodeModule());
}

TEST(TString, FormatFollowsTheMicrosoftRuntime)
{
    // In a wide format %s takes wide text and %hs narrow text. Exponents have at least three
    // digits, so 1e6 prints as 1e+006 where standard C gives 1e+06.
    EXPECT_EQ(FormatString(L"%s=%d", L"wide", 42), L"wide=42");
    EXPECT_EQ(FormatString(L"%hs", "narrow"), L"narrow");
    EXPECT_EQ(FormatString(L"%g", 1e6), L"1e+006");
    EXPECT_EQ(FormatString(L"%e", 1.5), L"1.500000e+000");
    tstring s;
    EXPECT_EQ(s.Format(L"%04x", 0xab), L"00ab");
}

TEST(TString, FormatIsCutAt1023Characters)
{
    const std::wstring exact(1023, L'x');
    EXPECT_EQ(FormatString(L"%s", exact.c_str()).size(), 1023u);
    const std::wstring longer(1500, L'y');
    const tstring cut = FormatString(L"%s", longer.c_str());
    EXPECT_EQ(cut, std::wstring(1023, L'y'));
    // The text alone fills all 1023 places, so the exclamation mark would be character 1024 and is
    // dropped.
    EXPECT_EQ(FormatString(L"%s!", exact.c_str()), exact);
}

TEST(TString, ToIntScansLikePercentI)
{
    // The prefix picks the base: 0x1F is 16 + 15 = 31 and 010 is octal 8. Leading blanks and a
    // sign are accepted, and scanning stops at the first character that does not fit, so " -12abc"
    // gives -12.
    struct Case { const wchar_t* text; int value; } cases[] = {
        {L"0x1F", 31}, {L"010", 8}, {L" -12abc", -12}, {L"+7", 7}, {L"0X10", 16},
    };
    for (const auto& c : cases) EXPECT_EQ(tstring(c.text).ToInt(), c.value) << c.text;
    for (const wchar_t* bad : {L"", L"abc", L"   "}) {
        EXPECT_THROW(tstring(bad).ToInt(), tstring::bad_format_exception) << bad;
    }
}

TEST(TString, ToFloatScansASingle)
{
    EXPECT_FLOAT_EQ(tstring(L"1.5e3").ToFloat(), 1500.0f);
    EXPECT_FLOAT_EQ(tstring(L" -0.25x").ToFloat(), -0.25f);
    // EXPECT_EQ demands the very float nearest to 0.1, whereas EXPECT_FLOAT_EQ above tolerates a
    // few units in the last place.
    EXPECT_EQ(tstring(L"0.1").ToFloat(), 0.1f);
    EXPECT_THROW(tstring(L"x1").ToFloat(), tstring::bad_format_exception);
}

TEST(TString, Trimming)
{
    EXPECT_EQ(tstring(L"   ").Trim(), L"");
    // TrimRight keeps the first character even when it matches, so three blanks leave one; Trim
    // without an argument empties the same text.
    EXPECT_EQ(tstring(L"   ").TrimRight(L' '), L" ");
    EXPECT_EQ(tstring(L"00100").Trim(L'0'), L"1");
    EXPECT_EQ(tstring(L"xxx").TrimRight(L'x'), L"x");
    EXPECT_EQ(tstring(L"  a b  ").Trim(), L"a b");
    EXPECT_EQ(tstring(L"").TrimRight(L' '), L"");
}

TEST(TString, CaseMappingTouchesAsciiOnly)
{
    EXPECT_EQ(tstring(L"a\u00e9").MakeUpper(), L"A\u00e9");
    EXPECT_EQ(tstring(L"AbC\u00c9").ToLower(), L"abc\u00c9");
    const tstring original(L"keep");
    EXPECT_EQ(original.ToUpper(), L"KEEP");
    EXPECT_EQ(original, L"keep");
}

TEST(TString, Replace)
{
    // Inserted text is not searched again: three letters become six, and the replacement
    // containing the search text does not loop. An empty search text changes nothing.
    EXPECT_EQ(tstring(L"aaa").Replace(L"a", L"aa"), L"aaaaaa");
    EXPECT_EQ(tstring(L"a\r\nb").Replace(L"\r\n", L"\n"), L"a\nb");
    EXPECT_EQ(tstring(L"abc").Replace(L"", L"x"), L"abc");
    // The string may hold embedded nulls, so the expected value needs its explicit length of 4;
    // without it the literal would end after the first letter.
    EXPECT_EQ(tstring(L"a|b|").ReplaceChar(L'|', L'\0'), std::wstring(L"a\0b\0", 4));
}

TEST(TString, Split)
{
    // Leading and doubled separators produce empty pieces, but a trailing one does not: "a,,b,"
    // gives three pieces, not four. Empty text gives none.
    struct Case { const wchar_t* text; std::vector<std::wstring> pieces; } cases[] = {
        {L"a,,b,", {L"a", L"", L"b"}},
        {L",a", {L"", L"a"}},
        {L"", {}},
        {L"one", {L"one"}},
        {L"x,y", {L"x", L"y"}},
    };
    for (const auto& c : cases) {
        // The stale entry shows that Split replaces the contents of the list instead of appending
        // to them.
        tstring_list pieces{L"stale"};
        EXPECT_EQ(tstring(c.text).Split(L",", pieces), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(std::vector<std::wstring>(pieces.begin(), pieces.end()), c.pieces) << c.text;
    }
}

TEST(TString, CharacterClasses)
{
    EXPECT_TRUE(tstring(L"").IsIntegerText());
    EXPECT_TRUE(tstring(L"0x1F").IsIntegerText());
    EXPECT_TRUE(tstring(L"-12").IsIntegerText());
    // The check looks at which characters occur, not at whether they form a number, so this
    // passes, as does empty text.
    EXPECT_TRUE(tstring(L"+-x").IsIntegerText());
    EXPECT_FALSE(tstring(L"1.5").IsIntegerText());
    EXPECT_TRUE(tstring(L"").IsDigits());
    EXPECT_TRUE(tstring(L"0123").IsDigits());
    EXPECT_FALSE(tstring(L"12a").IsDigits());
    EXPECT_TRUE(tstring(L"abcXYZ").IsAlpha());
    EXPECT_FALSE(tstring(L"ab1").IsAlpha());
}

TEST(TString, ListLookups)
{
    tstring_list list{L"Time", L"SPEED", L"Speed"};
    // The first match wins when case is ignored: SPEED at 1 comes before the exact spelling at 2.
    // A miss is -1 for the index forms and end() for the iterator forms.
    EXPECT_EQ(IndexOfStringNoCase(list, L"Speed"), 1);
    EXPECT_EQ(IndexOfString(list, L"Speed"), 2);
    EXPECT_EQ(IndexOfString(list, L"Gear"), -1);
    EXPECT_EQ(FindStringNoCase(list, L"time") - list.begin(), 0);
    EXPECT_EQ(FindString(list, L"time"), list.end());
}

TEST(TString, ConstructorForms)
{
    // After a pointer the number is a length, but after a tstring it is a start position: 3 keeps
    // "abc" here, while 2 below skips "ab" and yields "cdef".
    EXPECT_EQ(tstring(L"abcdef", 3), L"abc");
    EXPECT_EQ(tstring(tstring(L"abcdef"), 2, 2), L"cd");
    EXPECT_EQ(tstring(tstring(L"abcdef"), 2), L"cdef");
    EXPECT_EQ(tstring(3, L'z'), L"zzz");
    EXPECT_EQ(tstring(static_cast<const wchar_t*>(nullptr)), L"");
}

} // namespace
