/*
 * Saves a small XML document and loads it again through CXmlDocument, using a path that needs wide
 * characters, then tries missing, malformed and entity-bearing files.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "data/files/XmlDocument.h"

namespace {

TEST(XmlDocument, SavesFormattedUtf8AndLoadsThroughWidePaths)
{
    TempFolder folder;
    // Characters outside any single ANSI code page in the folder name.
    const std::wstring unusual = folder.Path() + L"\\Caf\u00e9 \u03a9\u4e2d";
    ASSERT_TRUE(CreateDirectoryW(unusual.c_str(), nullptr));
    const std::wstring path = unusual + L"\\doc.xml";
    CXmlDocument document;
    ASSERT_TRUE(document.CreateNew());
    xmlNodePtr root = document.CreateRoot("Root");
    xmlSetProp(AddXmlChild(root, "Child"), BAD_CAST "Name", BAD_CAST "\xCE\xA9");
    ASSERT_TRUE(document.Save(path));
    // Compares the whole file, which fixes the two-space indent, the bare line feeds and the lack
    // of a byte order mark. The bytes CE A9 are one character, U+03A9, in UTF-8.
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Child Name=\"\xCE\xA9\"/>\n</Root>\n");

    CXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_STREQ(reinterpret_cast<const char*>(loaded.GetRoot()->name), "Root");
    EXPECT_FALSE(loaded.Load(folder.File(L"missing.xml")));
    // A failed load also drops the document held before.
    EXPECT_EQ(loaded.Get(), nullptr);
    EXPECT_FALSE(loaded.Load(folder.WriteFile(L"broken.xml", "<Root><A></Root>")));
    // External entities are never fetched.
    EXPECT_TRUE(loaded.Load(folder.WriteFile(
        L"entity.xml", "<!DOCTYPE r [<!ENTITY e SYSTEM \"http://example.invalid/x\">]><r>&e;</r>")));
}

}  // namespace
