/*
 * Checks how ConfigFile reads, types, edits and saves INI text, by passing real files through a
 * temporary folder. The fixture's Load writes the text, installs a recording error handler and
 * reads it back; Save overwrites the same path and returns its bytes, so a test can compare the
 * layout byte for byte. Reported errors gather in one global list that outlives a test, so the
 * fixture empties it before each one and tests that count errors empty it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TelvaneTestSupport.h"
#include "telvane/config/ConfigFile.h"

using namespace config_file;

namespace {

// Code and detail of each report, in the order they came. It is global because RecordError is a
// free function with no fixture to write to.
std::vector<std::pair<int, std::string>> g_errors;

void RecordError(int* code, const std::string& detail)
{
    g_errors.push_back({*code, detail});
}

class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override { g_errors.clear(); }

    // Loads the text into a file object with the recording handler.
    bool Load(ConfigFile& file, const std::string& text)
    {
        WriteBytes(m_path, text);
        // Set before Load, so that errors raised while reading are recorded too.
        file.SetErrorHandler(RecordError);
        return file.Load(m_path, false);
    }
    std::string Save(ConfigFile& file)
    {
        EXPECT_TRUE(file.Save(m_path));
        return ReadBytes(m_path);
    }

    TempFolder m_folder;
    // Declared after m_folder because members are initialised in that order and this one uses the
    // folder.
    std::string m_path = Narrow(m_folder.File(L"test.ini"));
};

TEST_F(ConfigFileTest, ARewriteKeepsTheLayout)
{
    const std::string text =
        "; heading comment\r\n"
        "\r\n"
        "  [ First ]  ; after the header\r\n"
        "name   =   12   ; a comment\r\n"
        "\r\n"
        "; between the groups\r\n"
        "[Second]\r\n"
        "text = \"two\r\nlines\r\nhere\" ;c\r\n"
        "skipped =\r\n"
        "\r\n"
        "; a comment line\r\n"
        "5\r\n";
    ConfigFile file;
    ASSERT_TRUE(Load(file, text));
    EXPECT_TRUE(g_errors.empty());
    EXPECT_EQ(Save(file), text);
    VariableGroup* first = file.FindGroup("First");
    ASSERT_NE(first, ConfigFile::NullGroup());
    EXPECT_EQ(first->FindVariable("name")->GetInt(), 12);
    EXPECT_EQ(first->FindVariable("name")->GetComment(), " a comment");
    // Text after a group's last variable belongs to that group's trailer, up to the next header.
    // The getters give \n where the file has \r\n, and saving brings \r\n back.
    EXPECT_EQ(first->GetTrailer(), "\n; between the groups\n");
    EXPECT_EQ(first->GetBeforeHeader(), "; heading comment\n\n  ");
    VariableGroup* second = file.FindGroup("Second");
    EXPECT_EQ(second->FindVariable("text")->GetText(), "two\nlines\nhere");
    // The value is found past a blank line and a comment line, and saving still leaves it on its
    // own line.
    EXPECT_EQ(second->FindVariable("skipped")->GetInt(), 5);
    EXPECT_EQ(file.FindGroup("Missing"), ConfigFile::NullGroup());
    EXPECT_EQ(first->FindVariable("missing"), VariableGroup::NullVariable());
}

TEST_F(ConfigFileTest, ValuesAreTypedByTheirNotation)
{
    // GetInt rounds instead of cutting off: 1.5 gives 2 and -1.5 gives -2. An exponent counts only
    // after a decimal point, so 1e5 reads as 1 and is saved as 1. Quoted text stays a String and
    // converts from its leading decimal digits: "12 apples" gives 12, while "0x7A" gives 0, not
    // 122.
    struct Case {
        const char* written;
        ValueType type;
        int intValue;
        double doubleValue;
        const char* rewritten;
    } cases[] = {
        {"42", Decimal, 42, 42, "42"},
        {"-0x10", Hex, -16, -16, "-0x10"},
        {"0XFF", Hex, 255, 255, "0xff"},
        {"010", Octal, 8, 8, "010"},
        {"-0b10", Binary, -2, -2, "-0b10"},
        {"1.5", Fixed, 2, 1.5, "1.5000000000000000"},
        {"-1.5", Scientific, -2, -1.5, "-1.5000000000000000e+000"},
        {"2.5e3", Scientific, 2500, 2500, "2.5000000000000000e+003"},
        {"1e5", Decimal, 1, 1, "1"},
        {"yes", Decimal, 0, 0, "0"},
        {"\"0x7A\"", String, 0, 0, "\"0x7A\""},
        {"\"12 apples\"", String, 12, 12, "\"12 apples\""},
    };
    for (const Case& c : cases) {
        ConfigFile file;
        ASSERT_TRUE(Load(file, std::string("[G]\r\nv=") + c.written + "\r\n"));
        ConfigVariable* v = file.FindGroup("G")->FindVariable("v");
        EXPECT_EQ(v->GetType(), c.type) << c.written;
        EXPECT_EQ(v->GetInt(), c.intValue) << c.written;
        EXPECT_DOUBLE_EQ(v->GetDouble(), c.doubleValue) << c.written;
        EXPECT_EQ(Save(file), std::string("[G]\r\nv=") + c.rewritten + "\r\n") << c.written;
    }
    // The list is not emptied inside the loop, so this covers every notation above, even yes,
    // which reads as 0 without a report.
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(ConfigFileTest, ErrorsGoToTheHandlerAndReadingGoesOn)
{
    struct Case {
        const char* text;
        int code;
        const char* detail;
        bool groupRead;
    } cases[] = {
        {"stray=1\r\n[G]\r\nv=1\r\n", kGroupNameFormatError, "stray=1", false},
        {"[G]\r\nv=1\r\n[G]\r\nv=2\r\n", kDuplicateGroupName, "G", true},
        {"[G]\r\nv=0b11111111111111111111111111111111\r\n", kBinaryValueTooLarge, "11111111111111111111111111111111", true},
        {"[G]\r\nv=1\r\n  no equals here\r\n", kGroupNameFormatError, "no equals here", true},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        ConfigFile file;
        // Load returns true even when it has reported an error; only the handler tells the caller.
        EXPECT_TRUE(Load(file, c.text)) << c.text;
        ASSERT_FALSE(g_errors.empty()) << c.text;
        EXPECT_EQ(g_errors[0].first, c.code) << c.text;
        EXPECT_EQ(g_errors[0].second, c.detail) << c.text;
        EXPECT_EQ(file.FindGroup("G") != ConfigFile::NullGroup(), c.groupRead) << c.text;
    }
    // A duplicate group keeps the first one's values.
    ConfigFile file;
    Load(file, "[G]\r\nv=1\r\n[G]\r\nv=2\r\n");
    EXPECT_EQ(file.FindGroup("G")->FindVariable("v")->GetInt(), 1);

    // The duplicate group just loaded left a report, which would upset the count of four below.
    g_errors.clear();
    ConfigFile built;
    built.SetErrorHandler(RecordError);
    EXPECT_TRUE(built.AddGroup("A"));
    EXPECT_FALSE(built.AddGroup("A"));
    VariableGroup* a = built.FindGroup("A");
    a->SetErrorHandler(RecordError);
    EXPECT_TRUE(a->AddVariable("x", 1, ""));
    EXPECT_FALSE(a->AddVariable("x", std::string("y"), ""));
    EXPECT_FALSE(built.Load("", false));
    EXPECT_FALSE(built.Load(Narrow(m_folder.File(L"missing.ini")), false));
    ASSERT_EQ(g_errors.size(), 4u);
    EXPECT_EQ(g_errors[0], (std::pair<int, std::string>{kGroupAlreadyExists, "A"}));
    EXPECT_EQ(g_errors[1], (std::pair<int, std::string>{kVariableAlreadyExists, "A.x"}));
    EXPECT_EQ(g_errors[2].first, kEmptyFileName);
    EXPECT_EQ(g_errors[3].first, kErrorOpeningFile);
    EXPECT_STREQ(ErrorText(kBinaryValueTooLarge), "Binary Value Too Large");
    EXPECT_STREQ(ErrorText(999), "Bad Error Number");

    // The default handler reports and returns: the host process lives on.
    ConfigFile defaults;
    // The second call runs only if the first succeeds, and its duplicate name then reaches the
    // default handler.
    EXPECT_FALSE(defaults.AddGroup("A") && defaults.AddGroup("A"));
}

TEST_F(ConfigFileTest, NewGroupsAndVariablesHaveTheirOwnLayout)
{
    ConfigFile file;
    file.AddGroup("New");
    file.FindGroup("New")->AddVariable("Number", 7, " seven");
    file.FindGroup("New")->AddVariable("Text", std::string("say \"hi\""), "");
    // Quotes inside a text are dropped on saving. The tab after a value is written even when the
    // comment is empty, but the semicolon is not.
    EXPECT_EQ(Save(file), "[New]\r\nNumber=7\t; seven\r\nText=\"say hi\"\t\r\n\r\n");

    // Loading with merge keeps the variables the file lacks.
    ConfigFile merged;
    merged.AddGroup("New");
    merged.FindGroup("New")->AddVariable("Kept", 1, "");
    // Written directly because the fixture's Load never merges; both objects below read this same
    // file.
    WriteBytes(m_path, "[New]\r\nRead=2\r\n");
    ASSERT_TRUE(merged.Load(m_path, true));
    EXPECT_EQ(merged.FindGroup("New")->FindVariable("Kept")->GetInt(), 1);
    EXPECT_EQ(merged.FindGroup("New")->FindVariable("Read")->GetInt(), 2);
    ConfigFile replaced;
    replaced.AddGroup("New");
    replaced.FindGroup("New")->AddVariable("Kept", 1, "");
    ASSERT_TRUE(replaced.Load(m_path, false));
    EXPECT_EQ(replaced.FindGroup("New")->FindVariable("Kept"), VariableGroup::NullVariable());
}

}  // namespace
