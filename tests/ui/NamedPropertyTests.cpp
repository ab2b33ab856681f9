/*
 * Exercises the named property types through their public calls: lookup by name in a map, change
 * notification, and conversion from and to text and int. Every test builds its own objects on the
 * stack, so no state passes from one to the next. A map is declared before the properties that
 * register with it and so outlives them. Setting from text or int changes the value silently,
 * while Assign, operator= and the bit calls reach the callback that a ChangeCounter counts.
 */
#include <gtest/gtest.h>

#include "ChangeCounter.h"

#include <cmath>
#include <limits>

#include "ui/properties/NamedProperties.h"

namespace {

TEST(NamedProperties, MapFindsByExactNameAndFirstRegistrationWins)
{
    CNamedPropertyMap map;
    CBoolProperty visible("Visible", true, &map);
    CIntProperty first("X", 1, &map);
    // A duplicate key does not replace the entry: Find("X") goes on returning first.
    CIntProperty second("X", 2, &map);
    CIntProperty unmapped("Y", 3);
    EXPECT_EQ(map.Find("Visible"), &visible);
    EXPECT_EQ(map.Find("visible"), nullptr);
    EXPECT_EQ(map.Find(std::string("X")), &first);
    EXPECT_EQ(map.Find("Y"), nullptr);

    // The map keeps the name it was given; the key text is compared, not the pointer.
    char name[] = "X";
    EXPECT_EQ(map.Find(name), &first);
    first.SetName("Other");
    EXPECT_STREQ(first.GetName(), "Other");
    EXPECT_EQ(map.Find("X"), &first);
    EXPECT_EQ(map.Find("Other"), nullptr);
    EXPECT_EQ(first.GetNamedProperty(), &first);
}

TEST(NamedProperties, CallbacksFireOnlyOnChangesThroughAssign)
{
    ChangeCounter counter;
    CNamedPropertyMap map;
    CIntProperty x("X", 0, &map);
    counter.Watch(x);
    x.SetFromInt(5);
    x.SetFromString("6");
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(x.GetValue(), 6);
    x.Assign(6);
    EXPECT_EQ(counter.calls, 0);
    x.Assign(7);
    EXPECT_EQ(counter.calls, 1);
    x = 8;
    EXPECT_EQ(counter.calls, 2);
    CIntProperty other("X", 9);
    x = other;
    EXPECT_EQ(counter.calls, 3);
    EXPECT_EQ(x.GetValue(), 9);
    EXPECT_STREQ(x.GetName(), "X");   // assignment copies the value only
    // Always-notify lifts the equality test in Assign, so 9 over 9 counts as the fourth call.
    x.SetAlwaysNotify(true);
    x.Assign(9);
    EXPECT_EQ(counter.calls, 4);
    x.SetFromInt(1);                  // never, even when always-notify is on
    EXPECT_EQ(counter.calls, 4);

    ChangeCounter floats;
    CFloatProperty f("F", 1.5f);
    floats.Watch(f);
    f.Assign(std::numeric_limits<float>::quiet_NaN());
    // NaN compares unequal to itself, so the second NaN still counts as a change.
    f.Assign(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(floats.calls, 2);
    f.Assign(0.0f);
    // 0.0f equals -0.0f, so only the step from NaN to 0.0f adds a call.
    f.Assign(-0.0f);
    EXPECT_EQ(floats.calls, 3);

    ChangeCounter bits;
    CDWORDProperty mode("Mode", 0x30);
    bits.Watch(mode);
    mode.SetBits(0x01);
    EXPECT_EQ(mode.GetValue(), 0x31u);
    mode.ClearBits(0x10);
    EXPECT_EQ(mode.GetValue(), 0x21u);
    // Bit 0x10 is already clear, so no call is made. The three that count are 0x30 to 0x31, 0x31
    // to 0x21, and 0x21 to 0.
    mode.ClearBits(0x10);
    mode.Reset();
    EXPECT_EQ(mode.GetValue(), 0u);
    EXPECT_EQ(bits.calls, 3);
}

TEST(NamedProperties, IntegerTextsFollowTheLibraryRulesAndWrap)
{
    // Parsing skips leading white space, takes one sign and stops at the first non-digit, so
    // "0x1F" gives 0. Larger numbers keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {" -7", -7}, {"\t+42", 42}, {"0x1F", 0}, {"", 0}, {"- 5", 0},
        {"2147483647", 2147483647}, {"2147483648", -2147483647 - 1}, {"4294967297", 1}, {"-4294967295", 1},
    };
    for (const Case& c : cases) {
        CIntProperty i("I", 99);
        i.SetFromString(c.text);
        EXPECT_EQ(i.GetValue(), c.value) << c.text;
        // long has 32 bits on Windows, so the same table holds for both types.
        CLongProperty l("L", 99);
        l.SetFromString(c.text);
        EXPECT_EQ(l.GetValue(), c.value) << c.text;
    }
    CIntProperty i("I", -12);
    EXPECT_EQ(i.ToString(), "-12");
    CLongProperty l("L", 0);
    l.SetFromInt(-3);
    EXPECT_EQ(l.ToString(), "-3");
}

TEST(NamedProperties, UnsignedTexts)
{
    CUINTProperty u("U", 0);
    u.SetFromString("-1");
    EXPECT_EQ(u.GetValue(), 4294967295u);
    EXPECT_EQ(u.ToString(), "4294967295");
    u.SetFromInt(-2);
    EXPECT_EQ(u.GetValue(), 4294967294u);

    CDWORDProperty d("D", 4294967295ul);
    // Unlike the UINT property, this one prints as signed, yet it reads both "-1" and "4294967295"
    // back to the same value.
    EXPECT_EQ(d.ToString(), "-1");
    d.SetFromString("0");
    d.SetFromString("-1");
    EXPECT_EQ(d.GetValue(), 4294967295ul);
    d.SetFromString("0");
    d.SetFromString("4294967295");
    EXPECT_EQ(d.GetValue(), 4294967295ul);
    d.SetFromInt(0x30);
    EXPECT_EQ(d.ToString(), "48");
}

TEST(NamedProperties, FloatBoolAndStringTexts)
{
    CFloatProperty f("F", 1.5f);
    EXPECT_EQ(f.ToString(), "1.500000");
    f.SetFromString("2.25xyz");
    EXPECT_EQ(f.GetValue(), 2.25f);
    f.SetFromString("0.1");
    EXPECT_EQ(f.GetValue(), 0.1f);   // rounded to single precision
    f.SetFromInt(-3);
    EXPECT_EQ(f.GetValue(), -3.0f);

    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"yes", true}, {"On", true}, {"t", true}, {"1", true}, {"TRUE", true}, {"Y", true},
                 {"no", false}, {"2", false}, {" TRUE", false}, {"", false}, {"true ", false}, {"off", false}};
    for (const Case& c : cases) {
        // Starting from the opposite value proves that the parse wrote the result.
        CBoolProperty b("B", !c.value);
        b.SetFromString(c.text);
        EXPECT_EQ(b.GetValue(), c.value) << c.text;
    }
    CBoolProperty b("B", true);
    EXPECT_EQ(b.ToString(), "True");
    b.SetFromInt(0);
    EXPECT_EQ(b.ToString(), "False");
    b.SetFromInt(-5);
    EXPECT_TRUE(b.GetValue());

    CStringProperty s("S", L"");
    // Narrow text is UTF-8 in both directions: C3 A9 is U+00E9 and E2 82 AC is U+20AC.
    s.SetFromString("caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(s.GetValue(), L"caf\u00e9 \u20ac");
    EXPECT_EQ(s.ToString(), "caf\xC3\xA9 \xE2\x82\xAC");
    s.SetFromInt(-17);
    EXPECT_EQ(s.GetValue(), L"-17");

    CAsciiStringProperty a("A", "");
    a.SetFromString("Group1");
    EXPECT_EQ(a.ToString(), "Group1");
    a.SetFromInt(42);
    EXPECT_EQ(a.GetValue(), "42");
}

} // namespace
