/*
 * Checks tpath and the folder functions around it: first the operations on path text, then
 * creating, removing, moving, listing and copying on disk. The disk tests build a small tree in a
 * TempFolder, run one operation and look at what is left. Two tests cover folder links, which a
 * copy or removal must not follow. One of them feeds the walks a faked listing and so runs
 * everywhere, while the other needs a real link from MakeFolderLink and is skipped where none can
 * be made.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <string>

#include "TempFolder.h"
#include "core/FolderTree.h"
#include "core/files/MovePath.h"
#include "core/tpath.h"

namespace {

// The expected folder for a bare file name is asked of the system, as it depends on where the test
// program was started.
std::wstring CurrentFolder()
{
    wchar_t buffer[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, buffer);
    return buffer;
}

// Returns at most the first 256 bytes, which is enough for the short texts used here. A file that
// cannot be opened gives "<missing>", so a comparison fails with a readable text instead of
// matching an empty file.
std::string ReadFileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

// Sorted, because the order in which a folder is listed depends on the file system. Expected lists
// must therefore be written in sorted order too.
std::vector<std::wstring> Texts(const tpath_list& paths)
{
    std::vector<std::wstring> texts;
    for (const tpath& path : paths) texts.push_back(path.GetString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A folder link (symbolic link or junction) at link naming target; false when
// the platform cannot make one.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target)
{
    using CreateLinkFn = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
    // Looked up at run time, so the test program still starts where kernel32 has no such function.
    // The pointer is then null and the junction below is tried instead.
    auto createLink = reinterpret_cast<CreateLinkFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
    // Reads the result back from the disk, so a call that reports success without making a reparse
    // point does not count as a link.
    const auto isLink = [&] {
        const DWORD attributes = GetFileAttributesW(link.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    };
    if (createLink && createLink(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2) && isLink())
        return true;
    // Clears whatever the first attempt left under this name, since CreateDirectoryW fails when
    // the name exists.
    RemoveDirectoryW(link.c_str());

    // A junction: a folder with a mount-point reparse record.
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    // Backup semantics are required to open a folder at all, and the reparse flag opens the folder
    // itself rather than what it may point to.
    HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    // A mount point stores its target as an NT object path, which needs this prefix. The target
    // must be an absolute path.
    const std::wstring substitute = L"\\??\\" + target;
    // Laid out as the system expects a mount-point record: an 8-byte header of tag, dataLength and
    // reserved, four 2-byte offsets and lengths, then the names. Offsets count bytes from the
    // start of names. The zero initialisation supplies the terminators and leaves the print name
    // empty.
    struct {
        DWORD tag;
        WORD dataLength, reserved, substituteOffset, substituteLength, printOffset, printLength;
        wchar_t names[MAX_PATH * 2];
    } record{};
    const WORD bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    record.tag = IO_REPARSE_TAG_MOUNT_POINT;
    record.substituteLength = bytes;
    record.printOffset = static_cast<WORD>(bytes + sizeof(wchar_t));
    // Counts what follows the 8-byte header: 8 bytes of offsets and lengths, the substitute name
    // and two terminators. For the target C:\t the substitute has 8 characters, so bytes is 16,
    // printOffset 18 and dataLength 28, and 36 bytes are sent below.
    record.dataLength = static_cast<WORD>(8 + bytes + 2 * sizeof(wchar_t));
    std::copy(substitute.begin(), substitute.end(), record.names);
    DWORD returned = 0;
    const BOOL set = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &record, record.dataLength + 8, nullptr, 0,
                                     &returned, nullptr);
    CloseHandle(folder);
    if (set && isLink()) return true;
    // Without this an ordinary empty folder would stay in the caller's tree in place of the link.
    RemoveDirectoryW(link.c_str());
    return false;
}

TEST(TPath, TextOperations)
{
    EXPECT_EQ(tpath(L"C:\\Data\\run1.ld").GetFolder().GetString(), L"C:\\Data");
    EXPECT_EQ(tpath(L"C:\\run1.ld").GetFolder().GetString(), L"C:\\");
    // A path that ends in a backslash is taken as a folder already: GetFolder returns it unchanged
    // and GetFileName is empty.
    EXPECT_EQ(tpath(L"C:\\Data\\").GetFolder().GetString(), L"C:\\Data\\");
    EXPECT_EQ(tpath(L"run1.ld").GetFolder().GetString(), CurrentFolder());
    EXPECT_EQ(tpath(L"C:\\Data\\").GetFileName(), L"");
    EXPECT_EQ(tpath(L"C:\\Data\\run1.ld").GetFileName(), L"run1.ld");

    // Append resolves the name against the path rather than just joining text: ".." goes up one
    // level, and a name with its own drive replaces the path.
    struct Case { const wchar_t* path; const wchar_t* name; const wchar_t* joined; } appends[] = {
        {L"C:\\a\\b", L"..", L"C:\\a"},
        {L"C:\\a", L"x.ld", L"C:\\a\\x.ld"},
        {L"C:\\a\\", L"x", L"C:\\a\\x"},
        {L"C:\\a", L"D:\\y", L"D:\\y"},
    };
    for (const auto& c : appends) {
        tpath path(c.path);
        EXPECT_EQ(path.Append(c.name).GetString(), c.joined) << c.path << " + " << c.name;
        // The two-part constructor must agree with Append.
        EXPECT_EQ(tpath(c.path, c.name).GetString(), c.joined);
    }

    tpath canonical(L"C:\\a\\.\\b\\..\\c");
    EXPECT_TRUE(canonical.Canonicalize());
    EXPECT_EQ(canonical.GetString(), L"C:\\a\\c");

    tpath run(L"C:\\Data\\run1");
    EXPECT_TRUE(run.AddExtension(L".ld"));
    EXPECT_EQ(run.GetString(), L"C:\\Data\\run1.ld");
    // An extension that is already there is kept, and the call still counts as a success.
    tpath csv(L"C:\\Data\\run1.csv");
    EXPECT_TRUE(csv.AddExtension(L".ld"));
    EXPECT_EQ(csv.GetString(), L"C:\\Data\\run1.csv");
    EXPECT_TRUE(run.ChangeExtension(L".ldx"));
    EXPECT_EQ(run.GetString(), L"C:\\Data\\run1.ldx");
    EXPECT_TRUE(run.RemoveExtension());
    EXPECT_EQ(run.GetString(), L"C:\\Data\\run1");

    EXPECT_TRUE(tpath(L"C:\\").IsRoot());
    // A lone backslash is a root without a drive, while the empty path below is not a root.
    EXPECT_TRUE(tpath(L"\\").IsRoot());
    EXPECT_FALSE(tpath(L"C:\\a").IsRoot());
    EXPECT_FALSE(tpath().IsRoot());
}

TEST(TPath, LongPathsGiveDefinedText)
{
    // The folder has 253 characters and still fits in MAX_PATH (260). With a backslash and the 23
    // characters of the name the joined path has 277, so joining and splitting must work beyond
    // that limit.
    const std::wstring folder = L"C:\\" + std::wstring(250, L'f');
    const std::wstring name = L"run-with-a-long-name.ld";
    const tpath joined(folder, name);
    EXPECT_EQ(joined.GetString(), folder + L"\\" + name);
    EXPECT_EQ(joined.GetFolder().GetString(), folder);
    EXPECT_EQ(joined.GetFileName(), name);
    EXPECT_EQ(tpath(folder + L"\\").Append(L"D:\\x").GetString(), L"D:\\x");

    tpath unchanged(joined);
    // These two refuse the long path and must leave its text alone. The path already ends in .ld,
    // which on a short path makes AddExtension return true, so the false here comes from the
    // length.
    EXPECT_FALSE(unchanged.Canonicalize());
    EXPECT_FALSE(unchanged.AddExtension(L".ldx"));
    EXPECT_EQ(unchanged.GetString(), joined.GetString());
}

TEST(TPath, CreateFolderMakesEveryMissingParent)
{
    TempFolder temp;
    tpath deep(temp.File(L"a\\b\\c"));
    EXPECT_TRUE(deep.CreateFolder());
    EXPECT_TRUE(tpath(temp.File(L"a\\b\\c")).IsFolder());
    // A folder that exists already is a success, not an error.
    EXPECT_TRUE(deep.CreateFolder());

    // The trailing backslash must not be read as one more, nameless folder.
    tpath trailing(temp.File(L"x\\y\\"));
    EXPECT_TRUE(trailing.CreateFolder());
    EXPECT_TRUE(tpath(temp.File(L"x\\y")).IsFolder());

    // Only the part before the last name is created; file.txt itself must not appear, neither as a
    // file nor as a folder.
    tpath parentOnly(temp.File(L"p\\q\\file.txt"));
    EXPECT_TRUE(parentOnly.CreateParentFolder());
    EXPECT_TRUE(tpath(temp.File(L"p\\q")).IsFolder());
    EXPECT_FALSE(tpath(temp.File(L"p\\q\\file.txt")).Exists());

    // An empty path names nothing to create, and that is reported as a failure.
    EXPECT_FALSE(tpath().CreateFolderChain());
}

TEST(TPath, RemoveFolder)
{
    TempFolder temp;
    tpath(temp.File(L"tree\\sub")).CreateFolder();
    temp.WriteFile(L"tree\\a.txt", "a");
    temp.WriteFile(L"tree\\sub\\b.txt", "b");
    const std::wstring hidden = temp.WriteFile(L"tree\\sub\\hidden.txt", "h");
    // A removal that listed only ordinary files would miss this one and then fail on a folder that
    // is not empty.
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);

    tpath tree(temp.File(L"tree"));
    // Without the recursive flag a folder with content is refused, and nothing in it may be
    // deleted.
    EXPECT_FALSE(tree.RemoveFolder(false));
    EXPECT_TRUE(tpath(temp.File(L"tree\\a.txt")).Exists());

    const std::wstring locked = temp.WriteFile(L"tree\\sub\\locked.txt", "r");
    // Windows does not delete a read-only file, so the recursive removal must report failure and
    // the tree must remain. What happened to the other files by then is left open.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(tree.RemoveFolder(true));
    EXPECT_TRUE(tree.Exists());

    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    // With the attribute cleared, a second try must finish the job, whatever the failed one
    // already removed.
    EXPECT_TRUE(tree.RemoveFolder(true));
    EXPECT_FALSE(tree.Exists());
    // Removing what is no longer there is a failure, unlike creating what already exists.
    EXPECT_FALSE(tree.RemoveFolder(true));

    tpath file(temp.WriteFile(L"single.txt", "s"));
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.Delete());
}

// Renames move files and folders; what is already at the target stays.
TEST(TPath, MovePathMovesFilesAndFoldersButReplacesNothing)
{
    TempFolder temp;
    const tpath file(temp.WriteFile(L"old.xml", "old"));
    temp.WriteFile(L"taken.xml", "taken");
    DWORD error = 0;
    EXPECT_FALSE(MovePath(file.GetString(), temp.File(L"taken.xml"), &error));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), error);
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(5u, GetCompressedFileSizeW(temp.File(L"taken.xml").c_str(), nullptr));   // "taken" untouched

    // The error argument may be left out.
    EXPECT_TRUE(MovePath(file.GetString(), temp.File(L"new.xml")));
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(tpath(temp.File(L"new.xml")).Exists());

    tpath(temp.File(L"folder")).CreateFolder();
    temp.WriteFile(L"folder\\inside.txt", "i");
    EXPECT_TRUE(MovePath(temp.File(L"folder"), temp.File(L"moved")));
    EXPECT_TRUE(tpath(temp.File(L"moved\\inside.txt")).Exists());
    // error still holds ERROR_ALREADY_EXISTS from the first move, so the check below shows that
    // this call set it anew.
    EXPECT_FALSE(MovePath(temp.File(L"gone"), temp.File(L"anywhere"), &error));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), error);
}

TEST(TPath, FindFilesAndEntries)
{
    TempFolder temp;
    temp.WriteFile(L"run1.ld", "1");
    temp.WriteFile(L"run2.ld", "2");
    temp.WriteFile(L"run1.ldx", "x");
    // A folder whose name fits the pattern *.ld. FindFiles must leave it out, as it must the
    // system file below.
    tpath(temp.File(L"x.ld")).CreateFolder();
    const std::wstring system = temp.WriteFile(L"sys.ld", "s");
    SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_SYSTEM);

    const tpath folder(temp.Path());
    // The list starts with an entry to show that results are added to it and do not replace what
    // it held.
    tpath_list names{tpath(L"kept")};
    folder.FindFiles(L"*.ld", names, true);
    EXPECT_EQ(Texts(names), (std::vector<std::wstring>{L"kept", L"run1.ld", L"run2.ld"}));

    tpath_list paths;
    // With false as the last argument the full paths are returned, with true the bare names.
    folder.FindFiles(L"run1.*", paths, false);
    EXPECT_EQ(Texts(paths), (std::vector<std::wstring>{temp.File(L"run1.ld"), temp.File(L"run1.ldx")}));

    tpath_list all;
    // An exclusion mask of 0 filters nothing, so the folder x.ld and the system file appear here
    // as well.
    folder.FindEntries(L"*", all, true, 0);
    EXPECT_EQ(Texts(all), (std::vector<std::wstring>{L"run1.ld", L"run1.ldx", L"run2.ld", L"sys.ld", L"x.ld"}));
    SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(TPath, CopyFolderContentsCopiesTheWholeTree)
{
    TempFolder temp;
    tpath(temp.File(L"src\\sub\\deeper")).CreateFolder();
    temp.WriteFile(L"src\\top.txt", "top");
    temp.WriteFile(L"src\\sub\\mid.txt", "mid");
    temp.WriteFile(L"src\\sub\\deeper\\low.txt", "low");
    const std::wstring hidden = temp.WriteFile(L"src\\sub\\hidden.txt", "hid");
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    tpath(temp.File(L"dst")).CreateFolder();
    // top.txt exists on both sides and must be overwritten; own.txt exists only in the destination
    // and must survive, since the copy merges and does not mirror.
    temp.WriteFile(L"dst\\top.txt", "old");
    temp.WriteFile(L"dst\\own.txt", "own");

    const tpath destination(temp.File(L"dst"));
    const tpath source(temp.File(L"src"));
    // The destination comes first, the source second.
    CopyFolderContents(destination, source);

    // The walk goes down into subfolders, but the two paths passed in must read the same
    // afterwards.
    EXPECT_EQ(destination.GetString(), temp.File(L"dst"));
    EXPECT_EQ(source.GetString(), temp.File(L"src"));
    struct Case { const wchar_t* name; const char* bytes; } cases[] = {
        {L"dst\\top.txt", "top"}, {L"dst\\sub\\mid.txt", "mid"}, {L"dst\\sub\\deeper\\low.txt", "low"},
        {L"dst\\sub\\hidden.txt", "hid"}, {L"dst\\own.txt", "own"}, {L"src\\top.txt", "top"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadFileBytes(temp.File(c.name)), c.bytes) << c.name;
}

// Where the platform makes no folder links, the walks are shown one: the
// file system's own listing, with the folder "link" reported as a reparse
// point of the given tag. Its content stands for the place it names.
TEST(TPath, TreeWalksLeaveFakedFolderLinksAlone)
{
    struct Case {
        DWORD tag;
        bool link;
    };
    const Case cases[] = {
        {IO_REPARSE_TAG_SYMLINK, true},
        {IO_REPARSE_TAG_MOUNT_POINT, true},
        {0, true},                        // no tag given: taken for a link
        {IO_REPARSE_TAG_DEDUP, false},    // holds the folder's own data
    };
    for (const Case& c : cases) {
        TempFolder temp;
        tpath(temp.File(L"tree")).CreateFolder();
        tpath(temp.File(L"tree\\link")).CreateFolder();
        temp.WriteFile(L"tree\\link\\precious.txt", "keep");
        temp.WriteFile(L"tree\\own.txt", "own");
        // Takes the real listing and changes only the entry named "link". On disk it stays an
        // ordinary folder, so a walk that entered it would find precious.txt. The lambda refers to
        // c and is valid only within this turn of the loop.
        const FolderListing faked = [&](const tstring& search, DWORD exclusionMask) {
            std::vector<FolderEntry> entries = ListFolderEntries(search, exclusionMask);
            for (FolderEntry& entry : entries) {
                if (entry.name != L"link") continue;
                entry.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
                entry.reparseTag = c.tag;
            }
            return entries;
        };
        EXPECT_EQ(IsFolderLinkEntry(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, c.tag), c.link) << c.tag;

        tpath(temp.File(L"copy")).CreateFolder();
        CopyFolderTree(temp.File(L"copy"), temp.File(L"tree"), faked);
        EXPECT_EQ(ReadFileBytes(temp.File(L"copy\\own.txt")), "own") << c.tag;
        // For the three link cases the file must not be copied. For the dedup tag the folder is a
        // real one, so its content must arrive.
        EXPECT_EQ(tpath(temp.File(L"copy\\link\\precious.txt")).Exists(), !c.link) << c.tag;

        // A real link would go by itself; the stand-in folder, still full,
        // stops the removal, with what it holds untouched.
        const bool removed = RemoveFolderTree(temp.File(L"tree"), faked);
        // With the dedup tag the walk enters the folder, deletes precious.txt and can then remove
        // the whole tree.
        EXPECT_EQ(removed, !c.link) << c.tag;
        EXPECT_EQ(tpath(temp.File(L"tree\\link\\precious.txt")).Exists(), c.link) << c.tag;
    }
    // The tag counts only together with the reparse attribute; without it even a symlink tag makes
    // no link.
    EXPECT_FALSE(IsFolderLinkEntry(FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK));
}

TEST(TPath, TreeOperationsDoNotFollowFolderLinks)
{
    TempFolder temp;
    // Lies beside the tree and not in it, so its file can be harmed only through the link.
    tpath(temp.File(L"outside")).CreateFolder();
    temp.WriteFile(L"outside\\precious.txt", "keep");
    tpath(temp.File(L"tree")).CreateFolder();
    temp.WriteFile(L"tree\\own.txt", "own");
    if (!MakeFolderLink(temp.File(L"tree\\link"), temp.File(L"outside")))
        GTEST_SKIP() << "no folder links on this platform";

    tpath(temp.File(L"copy")).CreateFolder();
    CopyFolderContents(tpath(temp.File(L"copy")), tpath(temp.File(L"tree")));
    EXPECT_EQ(ReadFileBytes(temp.File(L"copy\\own.txt")), "own");
    // Checks the path through the copy: had the walk followed the link, the file would be found
    // here.
    EXPECT_FALSE(tpath(temp.File(L"copy\\link\\precious.txt")).Exists());

    tpath tree(temp.File(L"tree"));
    // Success requires that the link itself is removed, since a tree still holding it could not be
    // deleted.
    EXPECT_TRUE(tree.RemoveFolder(true));
    EXPECT_FALSE(tree.Exists());
    // The content behind the link must outlive the removal of the link.
    EXPECT_EQ(ReadFileBytes(temp.File(L"outside\\precious.txt")), "keep");
}

} // namespace
