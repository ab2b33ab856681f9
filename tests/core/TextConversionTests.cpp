/*
 * Converts text between wide and narrow forms, splits qualified names and cleans fixed-width
 * fields, comparing exact bytes throughout. A converter is given either side and produces the
 * other on request, while setting a side discards what it held before. CQualifiedName builds on
 * the same idea: it stores UTF-8 whichever form it was given and cuts at the last colon. Non-ASCII
 * text is written as escapes, so the expected bytes do not depend on the encoding of the source.
 */
#include <gtest/gtest.h>

#include "core/TextConversion.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

TEST(TextConversion, Utf8AndAnsi)
{
    CWCharUTF8Conv utf8(L"\u00e9");
    EXPECT_STREQ(utf8.GetNarrow(), "\xC3\xA9");
    CWCharANSIConv ansi(L"\u00e9");
    EXPECT_EQ(std::string(ansi.GetNarrow()).size(), 1u);   // one byte in a Western code page
    CWCharUTF8Conv back("\xC3\xA9t\xC3\xA9");
    EXPECT_STREQ(back.GetWide(), L"\u00e9t\u00e9");
    EXPECT_EQ(back.GetWideString(), L"\u00e9t\u00e9");
    // The literal is split because a hex escape takes every hex digit that follows, so the 1 would
    // otherwise become part of \xAC.
    EXPECT_EQ(ToUtf8(L"\u20ac1"), "\xE2\x82\xAC" "1");
    EXPECT_EQ(FromUtf8(std::string("\xE2\x82\xAC")), L"\u20ac");
}

TEST(TextConversion, EmptyAndNullGiveEmptyText)
{
    CWCharUTF8Conv none;
    EXPECT_STREQ(none.GetWide(), L"");
    EXPECT_STREQ(none.GetNarrow(), "");
    CWCharUTF8Conv conv;
    conv.SetNarrow(nullptr);
    EXPECT_STREQ(conv.GetWide(), L"");
    conv.SetWide(L"x");
    conv.SetNarrow("y");            // setting either side drops both
    EXPECT_STREQ(conv.GetWide(), L"y");
    // Only a usable pointer is required for these invalid bytes; the resulting text is not fixed
    // here.
    CWCharUTF8Conv invalid("\xFF\xFE");
    EXPECT_NE(invalid.GetWide(), nullptr);
}

// The converter's own text handed back to it must survive the freeing of
// its old buffers.
TEST(TextConversion, SettingItsOwnTextKeepsIt)
{
    const std::wstring text = L"Damper Vel FL \u00e9 and a text long enough to span several heap words";
    CWCharUTF8Conv wide(text.c_str());
    wide.SetWide(wide.GetWide());
    EXPECT_EQ(wide.GetWideString(), text);
    EXPECT_EQ(wide.GetNarrowString(), ToUtf8(text));
    // The narrow text was produced from the wide text by the call above. Passing it back makes the
    // derived buffer the source, from which the wide side has to be rebuilt.
    wide.SetNarrow(wide.GetNarrow());
    EXPECT_EQ(wide.GetWideString(), text);

    CWCharANSIConv ansi("Venue Comment with some length to it, well past a heap block header");
    ansi.SetNarrow(ansi.GetNarrow());
    EXPECT_STREQ(ansi.GetWide(), L"Venue Comment with some length to it, well past a heap block header");
}

// Text ending in an incomplete or broken sequence ends at the replacement
// character: nothing from past the converted bytes follows it. Logged channel
// names are raw bytes and reach titles this way.
TEST(TextConversion, BrokenTailsEndWithTheReplacementCharacter)
{
    // In UTF-8, E9 opens a three-byte sequence and E2 82 are the first two bytes of one. Each
    // unfinished tail must give exactly one U+FFFD, however many of its bytes are present.
    struct NarrowCase { const char* narrow; const wchar_t* wide; } narrowCases[] = {
        {"Caf\xE9", L"Caf\uFFFD"},
        {"Temp\xE9", L"Temp\uFFFD"},
        {"\xE9", L"\uFFFD"},
        {"Oil \xE2\x82", L"Oil \uFFFD"},
    };
    for (const auto& c : narrowCases) {
        // Leave the heap blocks the converter may reuse full of non-zero bytes.
        std::vector<std::unique_ptr<wchar_t[]>> noise;
        for (int i = 0; i < 16; ++i) {
            noise.emplace_back(new wchar_t[16]);
            std::fill_n(noise.back().get(), 16, L'\x0158');
        }
        // The blocks are freed just before the converter allocates. A result lacking its own
        // terminator could then run on into U+0158 characters instead of ending at a chance zero.
        noise.clear();
        CWCharUTF8Conv conv(c.narrow);
        EXPECT_EQ(conv.GetWideString(), c.wide) << c.narrow;
        EXPECT_EQ(FromUtf8(c.narrow), c.wide) << c.narrow;
    }
    // A high surrogate without its partner is no character, so it becomes U+FFFD, which is EF BF
    // BD in UTF-8.
    CWCharUTF8Conv lone(L"A\xD800");
    EXPECT_STREQ(lone.GetNarrow(), "A\xEF\xBF\xBD");
}

TEST(TextConversion, CopyWideAndNarrow)
{
    CWCharUTF8Conv conv(L"0123456789");
    size_t size = 0;
    // With no buffer the call only reports the size needed, counted in characters with the
    // terminator: 10 + 1 = 11.
    EXPECT_EQ(conv.CopyWide(nullptr, size), nullptr);
    EXPECT_EQ(size, 11u);
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // On input the size is the room in the buffer. Four places hold three characters and the
    // terminator, so the text is cut to "012" and still ends properly.
    size = 4;
    EXPECT_EQ(conv.CopyWide(buffer, size), buffer);
    EXPECT_STREQ(buffer, L"012");
    // Left uninitialised, so the terminator the comparison relies on has to come from CopyNarrow.
    char narrow[4];
    size = 4;
    conv.CopyNarrow(narrow, size);
    EXPECT_STREQ(narrow, "012");
    size = 0;
    conv.CopyNarrow(nullptr, size);
    EXPECT_EQ(size, 11u);
}

TEST(QualifiedName, SplitsAtTheLastColon)
{
    // Validity depends on the name alone: "Speed:" has a qualifier but no name and is invalid,
    // while ":x" has an empty qualifier and is valid.
    struct Case { const char* text; const char* qualifier; const char* name; bool valid; } cases[] = {
        {"Corr Speed", "", "Corr Speed", true},
        {"Maths:Corr Speed", "Maths", "Corr Speed", true},
        {"a:b:c", "a:b", "c", true},
        {"Speed:", "Speed", "", false},
        {":x", "", "x", true},
    };
    for (const auto& c : cases) {
        CQualifiedName name(c.text);
        EXPECT_EQ(name.GetQualifier(), c.qualifier) << c.text;
        EXPECT_STREQ(name.GetNameA(), c.name) << c.text;
        EXPECT_EQ(name.IsValid(), c.valid) << c.text;
    }
    CQualifiedName cleared("a:b");
    // Setting null clears both parts, so nothing of "a:b" lingers.
    cleared.Set(nullptr);
    EXPECT_FALSE(cleared.IsValid());
    EXPECT_TRUE(cleared.GetQualifier().empty());
}

TEST(QualifiedName, WideForms)
{
    CQualifiedName name;
    name.SetW(L"Maths:Vitesse \u00e9");
    tstring wide;
    EXPECT_TRUE(name.GetName(wide));
    EXPECT_EQ(wide, L"Vitesse \u00e9");
    EXPECT_EQ(name.GetQualifier(), "Maths");
    CQualifiedName plain(L"Group:Engine RPM");
    EXPECT_STREQ(plain.GetNameA(), "Engine RPM");
    std::string copy;
    EXPECT_TRUE(plain.GetNameString(copy));
    EXPECT_EQ(copy, "Engine RPM");

    // Wide text is stored as UTF-8, like SetW, and reads back unchanged.
    CQualifiedName accented(L"Maths:Caf\u00e9");
    EXPECT_STREQ(accented.GetNameA(), "Caf\xC3\xA9");
    EXPECT_EQ(accented.GetQualifier(), "Maths");
    EXPECT_TRUE(accented.GetName(wide));
    EXPECT_EQ(wide, L"Caf\u00e9");
    CQualifiedName set;
    set.SetW(L"Maths:Caf\u00e9");
    // The constructor and SetW must store the same bytes, or one name would compare unequal
    // depending on how it was entered.
    EXPECT_EQ(accented, set);
    // The trait covers implicit conversion only, so the direct initialisations above still
    // compile.
    static_assert(!std::is_convertible_v<const wchar_t*, CQualifiedName>, "wide text converts only when asked");
}

TEST(QualifiedName, Comparisons)
{
    EXPECT_TRUE(IsNameLess("Corr Dist", "corr speed"));
    EXPECT_FALSE(IsNameLess("corr speed", "Corr Dist"));
    // Letter case is ignored, but length counts: "Lap" is a different name from "Laps", although
    // it begins it.
    EXPECT_TRUE(IsSameName("Lap Distance", "LAP DISTANCE"));
    EXPECT_FALSE(IsDifferentName("Lap Distance", "LAP DISTANCE"));
    EXPECT_TRUE(IsDifferentName("Lap", "Laps"));
}

TEST(FieldText, CleansFixedWidthFields)
{
    // 5 + 27 = 32 characters fill the field with no terminator inside it, so the given length has
    // to bound the reading.
    const std::string venue = "Venue" + std::string(27, ' ');
    EXPECT_STREQ(MakeFieldText(venue.data(), 32), "Venue");
    // Blanks are kept when null padding follows them: 7 + 25 = 32, and the two blanks after the
    // word survive.
    const std::string padded = std::string("Venue  ") + std::string(25, '\0');
    EXPECT_STREQ(MakeFieldText(padded.data(), 32), "Venue  ");
    // A field of blanks alone shrinks to one blank, not to empty text.
    const std::string blanks(32, ' ');
    EXPECT_STREQ(MakeFieldText(blanks.data(), 32), " ");
    // Apostrophes are removed from within the text; the wide form below comes out as UTF-8.
    EXPECT_STREQ(MakeFieldText(std::string("O'Brien")), "OBrien");
    EXPECT_STREQ(MakeFieldText(tstring(L"caf\u00e9 ")), "caf\xC3\xA9");
    EXPECT_STREQ(MakeFieldText(std::string()), "");
    EXPECT_STREQ(MakeFieldText(nullptr, 32), "");
}

} // namespace
