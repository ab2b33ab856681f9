/*
 * Checks a CPropertyBag through its public calls: typed setters and getters, removal, copying and
 * conversion to and from text. A RecordingSink handed to the bag's constructor collects the name
 * sent with each notification, so a test can check when the bag speaks as well as what it holds;
 * it is declared before the bag and so outlives it. TextVisitor goes through Accept and turns each
 * property into one line of text, which lets a whole bag be compared with a single list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/PropertyBag.h"

namespace {

struct RecordingSink : CPropertyBag::IEvents {
    std::vector<std::string> changes;
    void OnPropertyChanged(const char* name) override { changes.push_back(name); }
};

// Writes every property as "type:name=text", in visiting order.
struct TextVisitor : CPropertyBag::IVisitor {
    std::vector<std::string> lines;
    void Add(const char* type, CPropertyBag::CProperty& property)
    {
        std::string text;
        property.ToText(text);
        lines.push_back(std::string(type) + ":" + property.GetName() + "=" + text);
    }
    void VisitString(CPropertyBag::CStringProperty& p) override { Add("s", p); }
    void VisitAscii(CPropertyBag::CAsciiProperty& p) override { Add("a", p); }
    void VisitInt(CPropertyBag::CIntProperty& p) override { Add("i", p); }
    void VisitFloat(CPropertyBag::CFloatProperty& p) override { Add("f", p); }
    void VisitColor(CPropertyBag::CColorProperty& p) override { Add("c", p); }
};

} // namespace

TEST(PropertyBag, SettersTellTheSinkOnlyOfNewOrChangedValues)
{
    RecordingSink sink;
    CPropertyBag bag(&sink);
    ASSERT_NE(bag.SetInt("DisplayDPS", 2), nullptr);
    // Repeating the same value still returns the property but must add no name: after three calls
    // the list below holds one.
    EXPECT_NE(bag.SetInt("DisplayDPS", 2), nullptr);
    EXPECT_EQ(bag.SetFloat("DisplayDPS", 2.0f), nullptr);   // another type: refused
    EXPECT_EQ(sink.changes, std::vector<std::string>{"DisplayDPS"});
    int dps = 0;
    EXPECT_TRUE(bag.GetInt("DisplayDPS", dps));
    EXPECT_EQ(dps, 2);
    // The odd starting value shows that a refused lookup leaves the caller's variable as it was.
    float asFloat = 7.0f;
    EXPECT_FALSE(bag.GetFloat("DisplayDPS", asFloat));
    EXPECT_EQ(asFloat, 7.0f);

    bag.SetInt("DisplayDPS", 3);
    EXPECT_EQ(sink.changes.size(), 2u);
    EXPECT_TRUE(bag.RemoveProperty("DisplayDPS"));
    EXPECT_FALSE(bag.RemoveProperty("DisplayDPS"));
    EXPECT_EQ(sink.changes.size(), 2u);   // removal tells nobody
    EXPECT_TRUE(bag.IsEmpty());
}

TEST(PropertyBag, TypedLookupsAnswerOnlyTheirOwnType)
{
    CPropertyBag bag;
    bag.SetString("DisplayName", L"Engine Speed");
    bag.SetAscii("DisplayUnit", "rpm");
    std::string ascii = "unchanged";
    EXPECT_FALSE(bag.GetAscii("DisplayName", ascii));
    EXPECT_EQ(ascii, "unchanged");
    EXPECT_EQ(bag.FindAsciiProperty("DisplayName"), nullptr);
    EXPECT_NE(bag.FindStringProperty("DisplayName"), nullptr);
    EXPECT_TRUE(bag.HasProperty("DisplayUnit"));
    EXPECT_FALSE(bag.HasProperty("displayunit"));   // names are exact
}

TEST(PropertyBag, CopyClonesEveryPropertyWithoutTheSink)
{
    RecordingSink sink;
    CPropertyBag bag(&sink);
    bag.SetColor("TraceColor", RGB(10, 20, 30));
    bag.SetFloat("DisplayMax", 8.5f);
    // Forget the two names the setters sent, so a later entry could come only from the copy.
    sink.changes.clear();

    CPropertyBag copy(bag);
    EXPECT_EQ(copy.GetEvents(), nullptr);
    copy.SetFloat("DisplayMax", 9.0f);
    EXPECT_TRUE(sink.changes.empty());
    float original = 0.0f;
    bag.GetFloat("DisplayMax", original);
    EXPECT_EQ(original, 8.5f);
    COLORREF color = 0;
    EXPECT_TRUE(copy.GetColor("TraceColor", color));
    EXPECT_EQ(color, RGB(10, 20, 30));
}

TEST(PropertyBag, PropertiesConvertToAndFromText)
{
    CPropertyBag bag;
    bag.SetString("s", L"\u00e9t\u00e9");
    bag.SetAscii("a", "kPa");
    bag.SetInt("i", -12);
    bag.SetFloat("f", 1.25f);
    bag.SetColor("c", RGB(1, 2, 3));
    TextVisitor visitor;
    bag.Accept(visitor);
    // Sorting keeps the test free of the order in which the bag visits its properties.
    std::sort(visitor.lines.begin(), visitor.lines.end());
    const std::vector<std::string> expected{"a:a=kPa", "c:c=197121", "f:f=1.250000", "i:i=-12",
                                            "s:s=\xc3\xa9t\xc3\xa9"};
    EXPECT_EQ(visitor.lines, expected);

    // The prefix picks the base: 0x1F is 16 + 15 = 31, and the leading zero makes 017 octal, 8 + 7
    // = 15.
    struct Case {
        const char* text;
        bool read;
        int value;
    } cases[] = {{"0x1F", true, 31}, {"017", true, 15}, {"-5", true, -5}, {"abc", false, 0}};
    for (const Case& c : cases) {
        CPropertyBag::CIntProperty property("i", 0);
        EXPECT_EQ(property.FromText(c.text), c.read) << c.text;
        EXPECT_EQ(property.GetValue(), c.value) << c.text;
    }
    CPropertyBag::CFloatProperty number("f", 0.0f);
    EXPECT_TRUE(number.FromText("2.5"));
    // 2.5 has an exact binary form, so comparing floats with == is sound here.
    EXPECT_EQ(number.GetValue(), 2.5f);
    EXPECT_FALSE(number.FromText("x"));
    CPropertyBag::CStringProperty text("s", L"");
    EXPECT_TRUE(text.FromText("\xc3\xa9"));
    EXPECT_EQ(text.GetValue(), L"\u00e9");
}
