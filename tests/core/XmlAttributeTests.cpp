/*
 * Checks how typed values are read from and written to XML attributes, using libxml2 elements
 * built in memory without touching a file. Each fixture test gets a fresh document with one
 * element; attribute text is put there by libxml or by SetXmlAttribute, and a CXmlAttribute made
 * afterwards converts it. The readers take a default and hand it back when the text gives no
 * value, so the checks mostly pass a default that differs from the expected result. The last test
 * runs MakeXmlText by itself, since it needs no element.
 */
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <memory>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlFile.h"

namespace {

// A libxml document must be released with xmlFreeDoc, which frees the whole tree; the plain delete
// of unique_ptr would not do that.
struct DocDeleter {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// One element with the given attributes in a document of its own.
class XmlAttributeTest : public testing::Test {
protected:
    XmlAttributeTest() : m_doc(xmlNewDoc(BAD_CAST "1.0"))
    {
        m_element = xmlNewNode(nullptr, BAD_CAST "Item");
        // From here the document owns the element, so m_element is never freed separately.
        xmlDocSetRootElement(m_doc.get(), m_element);
    }

    // xmlSetProp replaces an attribute of the same name, which lets the loops below reuse one name
    // for every case.
    void Set(const char* name, const char* text) { xmlSetProp(m_element, BAD_CAST name, BAD_CAST text); }
    // The text is copied into a std::string before the temporary CXmlAttribute goes away. An
    // absent attribute also reads as empty here, so Has is needed to tell the two apart.
    std::string Text(const char* name) { return CXmlAttribute(m_element, name).GetTextA(); }
    bool Has(const char* name) { return xmlHasProp(m_element, BAD_CAST name) != nullptr; }

    std::unique_ptr<xmlDoc, DocDeleter> m_doc;
    xmlNodePtr m_element;
};

TEST_F(XmlAttributeTest, AbsentAttributesGiveTheDefaults)
{
    CXmlAttribute absent(m_element, "None");
    EXPECT_FALSE(absent.IsPresent());
    EXPECT_EQ(absent.GetText(), L"");
    EXPECT_STREQ(absent.GetTextA(), "");
    EXPECT_EQ(absent.GetInt(7), 7);
    EXPECT_EQ(absent.GetDouble(2.5), 2.5);
    EXPECT_TRUE(absent.GetBool(true));
    EXPECT_EQ(absent.GetColor(0x123456), 0x123456u);
    const RECT rect = absent.GetRect(1, 2, 3, 4);
    // Gives each side its own decimal digit: 1 + 20 + 300 + 4000 = 4321, so two swapped sides
    // would change the sum.
    EXPECT_EQ(rect.left + rect.top * 10 + rect.right * 100 + rect.bottom * 1000, 4321);
    const POINT point = absent.GetPoint(5, 6);
    EXPECT_EQ(point.x * 10 + point.y, 56);
    // A null element is accepted and reads like an element without the attribute.
    CXmlAttribute nullElement(nullptr, "None");
    EXPECT_EQ(nullElement.GetInt(3), 3);
}

TEST_F(XmlAttributeTest, ReadsTypedValues)
{
    struct BoolCase { const char* text; bool value; } bools[] = {
        {"true", true}, {"True", true}, {"1", true}, {"false", false}, {"no", false}, {"0", false}, {"yes", false},
    };
    for (const BoolCase& c : bools) {
        Set("B", c.text);
        // The default is the opposite of the expected value, so a reader that fell back to it
        // would fail. This shows that "no" and "yes" really convert to false.
        EXPECT_EQ(CXmlAttribute(m_element, "B").GetBool(!c.value), c.value) << c.text;
    }
    // Empty text differs from an unknown word: it gives the default, not false.
    Set("B", "");
    EXPECT_TRUE(CXmlAttribute(m_element, "B").GetBool(true));

    // The prefix decides the base: "010" is octal 8 and "0x1F" is 16 + 15 = 31. Reading stops at
    // the first character that does not fit, so "12abc" gives 12, while text with no leading
    // number gives the default -1.
    struct IntCase { const char* text; int value; } ints[] = {
        {"12abc", 12}, {"abc", -1}, {"010", 8}, {"0x1F", 31}, {"-5", -5}, {"", -1},
    };
    for (const IntCase& c : ints) {
        Set("I", c.text);
        EXPECT_EQ(CXmlAttribute(m_element, "I").GetInt(-1), c.value) << c.text;
    }

    struct DoubleCase { const char* text; double value; } doubles[] = {
        {"0.100000", 0.1}, {"1e-007", 1e-7}, {"123.456789012345", 123.456789012345}, {"x", -1.0},
    };
    for (const DoubleCase& c : doubles) {
        Set("D", c.text);
        // Compared without a tolerance, so the text must convert to the very same double as the
        // literal.
        EXPECT_EQ(CXmlAttribute(m_element, "D").GetDouble(-1.0), c.value) << c.text;
    }

    Set("C", "255,0,0");
    // COLORREF keeps red in its lowest byte, so 255,0,0 becomes 0x0000FF.
    EXPECT_EQ(CXmlAttribute(m_element, "C").GetColor(7), 0x0000FFu);
    Set("C", "255,0");
    EXPECT_EQ(CXmlAttribute(m_element, "C").GetColor(7), 7u);
    Set("C", "256,0,0");   // kept to its low byte as the chunk reader does
    EXPECT_EQ(CXmlAttribute(m_element, "C").GetColor(7), 0u);

    Set("R", "1,-2,3,4");
    RECT rect = CXmlAttribute(m_element, "R").GetRect(0, 0, 0, 0);
    EXPECT_TRUE(rect.left == 1 && rect.top == -2 && rect.right == 3 && rect.bottom == 4);
    // A list that is too short gives the whole default; the three numbers found are not mixed with
    // it.
    Set("R", "1,2,3");
    rect = CXmlAttribute(m_element, "R").GetRect(9, 9, 9, 9);
    EXPECT_TRUE(rect.left == 9 && rect.top == 9 && rect.right == 9 && rect.bottom == 9);
    Set("P", "10,20");
    POINT point = CXmlAttribute(m_element, "P").GetPoint(0, 0);
    EXPECT_TRUE(point.x == 10 && point.y == 20);
    Set("P", "10");
    point = CXmlAttribute(m_element, "P").GetPoint(1, 2);
    EXPECT_TRUE(point.x == 1 && point.y == 2);

    Set("T", "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(CXmlAttribute(m_element, BAD_CAST "T").GetText(), L"\u00e9t\u00e9");
    // Built from a text instead of an element and a name, the object converts that text directly.
    CXmlAttribute direct("42");
    EXPECT_EQ(direct.GetInt(0), 42);
}

TEST_F(XmlAttributeTest, WritesTextForms)
{
    SetXmlAttribute(m_element, "D", 0.1);
    EXPECT_EQ(Text("D"), "0.1");
    SetXmlAttribute(m_element, "D", 1e-7);   // a tiny scale keeps its value
    EXPECT_EQ(Text("D"), "1e-007");
    // Floats need their own formatting: 0.1f widened to double is about 0.10000000149, and writing
    // it with double precision would show those digits.
    SetXmlAttribute(m_element, "F", 0.1f);
    EXPECT_EQ(Text("F"), "0.1");
    SetXmlAttribute(m_element, "F", 1e-7f);
    EXPECT_EQ(Text("F"), "1e-007");
    SetXmlAttribute(m_element, "I", -12);
    EXPECT_EQ(Text("I"), "-12");
    // The colour is written as red, green and blue, not as the packed number 0x030201, which would
    // be 197121.
    SetXmlAttribute(m_element, "C", static_cast<COLORREF>(RGB(1, 2, 3)));
    EXPECT_EQ(Text("C"), "1,2,3");
    SetXmlAttribute(m_element, "R", RECT{1, 2, 3, 4});
    EXPECT_EQ(Text("R"), "1,2,3,4");
    SetXmlAttribute(m_element, "P", POINT{-5, 6});
    EXPECT_EQ(Text("P"), "-5,6");
    SetXmlAttribute(m_element, "W", tstring(L"\u00e9\u20ac"));
    // Wide text is stored as UTF-8: two bytes for U+00E9 and three for U+20AC.
    EXPECT_EQ(Text("W"), "\xC3\xA9\xE2\x82\xAC");
    SetXmlAttribute(m_element, "N", std::string("narrow"));
    EXPECT_EQ(Text("N"), "narrow");
    SetXmlAttribute(m_element, "Z", "zero-terminated");
    EXPECT_EQ(Text("Z"), "zero-terminated");
}

TEST_F(XmlAttributeTest, EmptyTextsWriteNothing)
{
    // Starting from a value shows that empty and null texts do not clear it. A caller cannot blank
    // an attribute this way.
    Set("Name", "old");
    SetXmlAttribute(m_element, "Name", tstring());
    SetXmlAttribute(m_element, "Name", std::string());
    SetXmlAttribute(m_element, "Name", static_cast<const char*>(nullptr));
    EXPECT_EQ(Text("Name"), "old");
    SetXmlAttribute(m_element, "Other", tstring());
    EXPECT_FALSE(Has("Other"));
}

TEST_F(XmlAttributeTest, NumbersSurviveAWriteAndRead)
{
    // These values need many digits or an extreme exponent; -4.9e-324 is the negative double
    // closest to zero. The equality is exact, so losing one digit in the text fails.
    const double doubles[] = {1e-7, 123456.789012345, 3.141592653589793, 1.0 / 3.0, -4.9e-324, 86399.999999};
    for (double value : doubles) {
        SetXmlAttribute(m_element, "D", value);
        EXPECT_EQ(CXmlAttribute(m_element, "D").GetDouble(0), value) << Text("D");
    }
    const float floats[] = {1e-7f, 1.0f / 3.0f, 65504.125f};
    for (float value : floats) {
        SetXmlAttribute(m_element, "F", value);
        // The text is read as a double and then narrowed. Only the float has to match, because the
        // short float text need not give the same double.
        EXPECT_EQ(static_cast<float>(CXmlAttribute(m_element, "F").GetDouble(0)), value) << Text("F");
    }
}

TEST(MakeXmlText, KeepsWhatXmlCanHold)
{
    // Control characters other than tab, line feed and carriage return are dropped, as are U+FFFE
    // and U+FFFF. Each byte that is not part of valid UTF-8 turns into EF BF BD, the replacement
    // character, so the two bytes of "cut\xE2\x82" give two of them. Markup stays as it is, so
    // escaping is left to the step that writes the XML.
    struct Case { const char* text; std::string expected; } cases[] = {
        {"plain <&> \"text\"", "plain <&> \"text\""},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {"a\x01\x08\x0B\x0C\x1F" "b", "ab"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"caf\xE9", "caf\xEF\xBF\xBD"},                       // a Latin-1 byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                // an overlong form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},   // a surrogate
        {"x\xEF\xBF\xBEy\xEF\xBF\xBF", "xy"},                     // the non-characters
        {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeXmlText(c.text), c.expected) << c.text;
    EXPECT_EQ(MakeXmlText(nullptr), "");
}

} // namespace
