/*
 * Checks saving by replacement: Create opens a temporary file, GetFile().Write fills it, and
 * Commit puts it in the target's place. The tests work in a TempFolder and judge the outcome on
 * disk, by the target's bytes and by the number of files beside it. Failure cases also check the
 * error code, and one checks the step that failed, for both CReplacingFile and WriteFileSafely.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "core/SafeFile.h"
#include "core/files/FileHandle.h"
#include "core/files/ReplacingFile.h"

namespace {

// Counts the files directly in the folder, without subfolders. A result of 1 after a save means
// that only the target is there and no temporary was left.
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
        // The inner scope matters: the destructor at its end is what discards the uncommitted
        // temporary.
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
    // The same object is used again after a commit. Nothing is written this time, so the commit
    // must produce an empty file.
    ASSERT_TRUE(replacing.Create(nested));
    EXPECT_TRUE(replacing.Commit());
    EXPECT_EQ(ReadFileBytes(nested), "");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    // The refusal comes from Create already, before any data is written.
    EXPECT_FALSE(replacing.Create(target));
    EXPECT_EQ(replacing.GetError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(ReplacingFile, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary)
{
    TempFolder folder;
    const std::wstring target = folder.WriteFile(L"locked.ldx", "old");
    // Share mode 0 keeps others from opening, replacing or deleting the target while this handle
    // is open. Create still succeeds, as it works on the temporary, and the failure shows only in
    // Commit.
    HANDLE lock = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    CReplacingFile file;
    ASSERT_TRUE(file.Create(target));
    ASSERT_TRUE(file.GetFile().Write(std::string("new")));
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.GetError(), static_cast<DWORD>(ERROR_SUCCESS));
    // The lock must go first, or the target could not be opened for reading below.
    CloseHandle(lock);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(CountFiles(folder.Path()), 1);
}

TEST(ReplacingFile, AMissingFolderIsRefusedWhenItMustExist)
{
    TempFolder folder;
    const std::wstring target = folder.Path() + L"\\missing\\out.txt";
    CReplacingFile file;
    EXPECT_FALSE(file.Create(target, CReplacingFile::Folders::MustExist));
    EXPECT_EQ(file.GetError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(file.GetFailedStep(), CReplacingFile::Step::Open);
    // The refused call must not have made the folder either.
    EXPECT_EQ(GetFileAttributesW((folder.Path() + L"\\missing").c_str()), INVALID_FILE_ATTRIBUTES);

    // The whole-buffer writer says the same, and which step failed.
    unsigned long error = 0;
    // Starts at a different step than the one expected, so the check below proves that the call
    // set it.
    SafeWriteStep step = SafeWriteStep::Replace;
    EXPECT_FALSE(WriteFileSafely(target, "x", 1, error, &step));
    EXPECT_EQ(error, static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(step, SafeWriteStep::Open);
}

} // namespace
