/*
 * Saves a small libxml document with and without a declared encoding, compares the exact bytes,
 * and loads both files back to the same text. A second test checks that system error texts fit on
 * one line.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <libxml/tree.h>

#include <string>

#include "ChunkTestSupport.h"
#include "TempFolder.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlFile.h"

namespace {

TEST(XmlFile, SavesWithAndWithoutAnEncodingDeclaration)
{
    TempFolder folder;
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr units = xmlNewDocNode(doc, nullptr, BAD_CAST "Units", nullptr);
    xmlDocSetRootElement(doc, units);
    SetXmlAttribute(units, "Name", tstring(L"\u00b0C"));
    xmlNewChild(units, nullptr, BAD_CAST "Quantity", nullptr);

    // The indentation switch is a libxml global shared by all users of the library, so a save that
    // changes it has to put the old value back.
    const int indentation = xmlIndentTreeOutput;
    const std::wstring declared = folder.File(L"units.xml");
    tstring error;
    ASSERT_TRUE(SaveXmlFile(doc, declared, "utf-8", &error)) << error.c_str();
    EXPECT_EQ(ReadFileBytes(declared),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Units Name=\"\xC2\xB0" "C\">\n  <Quantity/>\n</Units>\n");
    const std::wstring plain = folder.File(L"plain.xml");
    // Without an encoding the degree sign is written as the reference &#xB0;, which keeps the file
    // plain ASCII.
    ASSERT_TRUE(SaveXmlFile(doc, plain, nullptr, &error)) << error.c_str();
    EXPECT_EQ(ReadFileBytes(plain), "<?xml version=\"1.0\"?>\n<Units Name=\"&#xB0;C\">\n  <Quantity/>\n</Units>\n");
    EXPECT_EQ(xmlIndentTreeOutput, indentation);   // restored after each save
    xmlFreeDoc(doc);

    // Both spellings of the degree sign must load as the same character.
    for (const std::wstring& path : {declared, plain}) {
        xmlDocPtr back = LoadXmlFile(path, &error);
        ASSERT_NE(back, nullptr) << error.c_str();
        EXPECT_EQ(CXmlAttribute(xmlDocGetRootElement(back), "Name").GetText(), L"\u00b0C");
        xmlFreeDoc(back);
    }
}

TEST(XmlFile, SystemErrorTextsHaveNoLineBreak)
{
    const tstring text = SystemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of(L"\r\n"), tstring::npos);
}

} // namespace
