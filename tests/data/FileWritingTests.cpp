#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "data/files/FileHandle.h"
#include "data/files/ReplacingFile.h"
#include "data/files/XmlDocument.h"

namespace {

int CountFiles(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

TEST(ReplacingFile, TheTargetChangesOnlyOnCommit)
{
    TempFolder folder;
    const std::wstring target = folder.WriteFile(L"log.csv", "old");
    {
        CReplacingFile file;
        ASSERT_TRUE(file.Create(target));
        ASSERT_TRUE(file.GetFile().Write(std::string("half")));
        // Not committed: the target keeps its content, the temporary goes.
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(CountFiles(folder.Path()), 1);

    CReplacingFile replacing;
    ASSERT_TRUE(replacing.Create(target));
    ASSERT_TRUE(replacing.GetFile().Write(std::string("new")));
    EXPECT_TRUE(replacing.Commit());
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(CountFiles(folder.Path()), 1);

    // A missing folder is created; a read-only target is refused.
    const std::wstring nested = folder.Path() + L"\\a\\b\\out.txt";
    ASSERT_TRUE(replacing.Create(nested));
    EXPECT_TRUE(replacing.Commit());
    EXPECT_EQ(ReadFileBytes(nested), "");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(replacing.Create(target));
    EXPECT_EQ(replacing.GetError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(ReplacingFile, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary)
{
    TempFolder folder;
    const std::wstring target = folder.WriteFile(L"locked.ldx", "old");
    HANDLE lock = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    CReplacingFile file;
    ASSERT_TRUE(file.Create(target));
    ASSERT_TRUE(file.GetFile().Write(std::string("new")));
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.GetError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(lock);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(CountFiles(folder.Path()), 1);
}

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
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Child Name=\"\xCE\xA9\"/>\n</Root>\n");

    CXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_STREQ(reinterpret_cast<const char*>(loaded.GetRoot()->name), "Root");
    EXPECT_FALSE(loaded.Load(folder.File(L"missing.xml")));
    EXPECT_EQ(loaded.Get(), nullptr);
    EXPECT_FALSE(loaded.Load(folder.WriteFile(L"broken.xml", "<Root><A></Root>")));
    // External entities are never fetched.
    EXPECT_TRUE(loaded.Load(folder.WriteFile(
        L"entity.xml", "<!DOCTYPE r [<!ENTITY e SYSTEM \"http://example.invalid/x\">]><r>&e;</r>")));
}

}  // namespace
