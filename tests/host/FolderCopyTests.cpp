// Copying a folder's whole content into another folder.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "host/projects/FolderCopy.h"

TEST(FolderCopy, CopiesTheTreeIntoAFolderItMakesAndOverwritesOnTheNextCopy)
{
    TempFolder temp;
    CreateDirectoryW(temp.File(L"from").c_str(), nullptr);
    CreateDirectoryW(temp.File(L"from\\Sub").c_str(), nullptr);
    // A folder without files shows that folders are copied for themselves and not just as parents
    // of files.
    CreateDirectoryW(temp.File(L"from\\Empty").c_str(), nullptr);
    temp.WriteFile(L"from\\a.txt", "a");
    temp.WriteFile(L"from\\Sub\\b.txt", "b");
    const tpath source(temp.File(L"from"));
    // Neither "to" nor "deeper" exists yet, so the copy has to make both levels.
    const tpath destination(temp.File(L"to\\deeper"));

    CopyFolder(destination, source);
    EXPECT_EQ("a", ReadFileBytes(temp.File(L"to\\deeper\\a.txt")));   // top-level files too
    EXPECT_EQ("b", ReadFileBytes(temp.File(L"to\\deeper\\Sub\\b.txt")));
    EXPECT_TRUE(tpath(temp.File(L"to\\deeper\\Empty")).IsFolder());
    // Both paths must come back unchanged, since the same two objects are used for the second
    // copy.
    EXPECT_EQ(temp.File(L"from"), source.GetString());
    EXPECT_EQ(temp.File(L"to\\deeper"), destination.GetString());

    temp.WriteFile(L"from\\a.txt", "a again");
    temp.WriteFile(L"from\\Sub\\b.txt", "b again");
    // The destination comes first in the call. This time the folders and files are already there,
    // and the old contents must be replaced.
    CopyFolder(destination, source);
    EXPECT_EQ("a again", ReadFileBytes(temp.File(L"to\\deeper\\a.txt")));
    EXPECT_EQ("b again", ReadFileBytes(temp.File(L"to\\deeper\\Sub\\b.txt")));
}

TEST(FolderCopy, AMissingSourceCopiesNothingAndMakesNothing)
{
    TempFolder temp;
    CopyFolder(tpath(temp.File(L"to")), tpath(temp.File(L"missing")));
    // The destination must not be created before the source is known to exist.
    EXPECT_FALSE(tpath(temp.File(L"to")).Exists());
}
