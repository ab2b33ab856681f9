/*
 * Combines and takes apart Windows paths, and lists, creates, copies and removes folders. A path
 * object holds one text; changes to it mostly go through MAX_PATH buffers, while finding its
 * folder or file name uses GetFullPathNameW with a buffer of the needed size. A folder listing is
 * read completely into a vector before its entries are acted on, and the tree functions take the
 * listing function as a parameter. Links are recognised by their reparse data, so that removal
 * takes only the link and copying passes it by.
 */
#include "core/tpath.h"

#include "core/FolderTree.h"

#include <shlwapi.h>

#include <memory>
#include <string>
#include <string_view>
#include <cwctype>

namespace {

bool IsFolderAttribute(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Matches exactly "." and "..", so a name such as ".git" stays in the listing. The tests stop at
// the terminator and never read past it.
bool IsDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

struct FindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

// Keeps at least one character: "\" stays as it is, while "a\b\\" becomes "a\b".
tstring WithoutTrailingSeparators(const tstring& text)
{
    size_t end = text.size();
    while (end > 1 && (text[end - 1] == L'\\' || text[end - 1] == L'/')) --end;
    return tstring(text, 0, end);
}

bool IsLinkPath(const tstring& text)
{
    // FindFirstFileW fails on a path that ends in a separator, so separators are cut first.
    const tstring path = WithoutTrailingSeparators(text);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    WIN32_FIND_DATAW data;
    HANDLE first = FindFirstFileW(path.c_str(), &data);
    // The tag could not be read. Passing 0 makes the reparse point count as a link, so
    // RemoveFolder does not empty what may be the link's target.
    if (first == INVALID_HANDLE_VALUE) return IsFolderLinkEntry(attributes, 0);
    FindClose(first);
    return IsFolderLinkEntry(data.dwFileAttributes, data.dwReserved0);
}

// Works through a local buffer, so text and canonical may be the same object, as in Canonicalize.
// On failure canonical keeps its value.
bool CanonicalText(const tstring& text, tstring& canonical)
{
    // The shell's canonicaliser turns an empty text into a root, and writes
    // at most the platform's path limit.
    if (text.empty() || text.size() >= MAX_PATH) return false;
    wchar_t buffer[MAX_PATH];
    if (!PathCanonicalizeW(buffer, text.c_str())) return false;
    canonical = buffer;
    return true;
}

// The full form of the text and the position of its file-name part (npos
// when it has none). Works for texts of any length.
bool FullPath(const tstring& text, tstring& full, size_t& fileNamePos)
{
    if (text.empty()) return false;
    // Without a buffer the call returns the size including the terminator; with a large enough one
    // it returns the length without it. For C:\a\b that is 7, then 6.
    const DWORD needed = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    std::wstring buffer(needed, L'\0');
    wchar_t* fileName = nullptr;
    const DWORD length = GetFullPathNameW(text.c_str(), needed, buffer.data(), &fileName);
    // A length of needed or more means the buffer was too small after all, as when the current
    // directory changed between the two calls.
    if (length == 0 || length >= needed) return false;
    full.assign(buffer.data(), length);
    fileNamePos = fileName ? static_cast<size_t>(fileName - buffer.data()) : tstring::npos;
    return true;
}

} // namespace

tpath::tpath(const tstring& folder, const tstring& name) : m_text(folder)
{
    Append(name);
}

bool tpath::Canonicalize()
{
    return CanonicalText(m_text, m_text);
}

// PathCombineW also resolves "." and "..", and a fully qualified name replaces the folder: C:\a
// with ..\b gives C:\b.
tpath& tpath::Append(const tstring& name)
{
    if (m_text.size() < MAX_PATH && name.size() < MAX_PATH) {
        wchar_t buffer[MAX_PATH];
        if (PathCombineW(buffer, m_text.c_str(), name.c_str())) {
            m_text = buffer;
            return *this;
        }
    }
    // Beyond the platform's limit the combination cannot be formed: join the
    // texts as they are, so the result still names the entry and never its
    // folder.
    if (!name.empty() && !PathIsRelativeW(name.c_str())) {
        m_text = name;
    } else if (!name.empty()) {
        m_text = WithoutTrailingSeparators(m_text);
        // The cut keeps a lone backslash, which must not be doubled.
        if (!m_text.empty() && m_text.back() != L'\\') m_text += L'\\';
        m_text += name;
    }
    return *this;
}

tpath tpath::GetFolder() const
{
    tstring full;
    size_t fileNamePos = tstring::npos;
    if (!FullPath(m_text, full, fileNamePos)) return *this;
    if (fileNamePos == tstring::npos || fileNamePos < 2) return tpath(full);
    // A file directly in a drive root keeps the root's separator (C:\).
    if (full[fileNamePos - 2] == L':') return tpath(tstring(full, 0, fileNamePos));
    // In C:\a\b.txt the name starts at 5; taking 4 characters drops the separator as well and
    // leaves C:\a.
    return tpath(tstring(full, 0, fileNamePos - 1));
}

tstring tpath::GetFileName() const
{
    tstring full;
    size_t fileNamePos = tstring::npos;
    if (!FullPath(m_text, full, fileNamePos) || fileNamePos == tstring::npos) return tstring();
    return tstring(full, fileNamePos);
}

bool tpath::AddExtension(const tstring& extension)
{
    tstring canonical;
    if (!CanonicalText(m_text, canonical)) return false;
    // The shell adds ".exe" for an empty extension.
    if (extension.empty()) {
        m_text = canonical;
        return true;
    }
    wchar_t buffer[MAX_PATH];
    wcscpy_s(buffer, canonical.c_str());
    // PathAddExtensionW adds nothing when an extension is already there, which counts as success:
    // a.txt with .bak stays a.txt. It is a failure only when the path still has no extension.
    if (!PathAddExtensionW(buffer, extension.c_str()) && !*PathFindExtensionW(buffer)) return false;
    m_text = buffer;
    return true;
}

bool tpath::RemoveExtension()
{
    tstring canonical;
    if (!CanonicalText(m_text, canonical)) return false;
    wchar_t buffer[MAX_PATH];
    wcscpy_s(buffer, canonical.c_str());
    // Only the last extension goes: a.tar.gz becomes a.tar.
    PathRemoveExtensionW(buffer);
    m_text = buffer;
    return true;
}

bool tpath::ChangeExtension(const tstring& extension)
{
    // Removal comes first because AddExtension keeps an extension it finds.
    return RemoveExtension() && AddExtension(extension);
}

bool tpath::IsRoot() const
{
    return !m_text.empty() && PathIsRootW(m_text.c_str());
}

bool tpath::Exists() const
{
    return !m_text.empty() && PathFileExistsW(m_text.c_str());
}

bool tpath::IsFolder() const
{
    return !m_text.empty() && PathIsDirectoryW(m_text.c_str());
}

bool tpath::CreateFolder()
{
    // The result is ignored because a failed Canonicalize leaves the text unchanged: a path too
    // long for it is still tried as written.
    Canonicalize();
    return CreateFolderChain();
}

bool tpath::CreateParentFolder()
{
    Canonicalize();
    return GetFolder().CreateFolderChain();
}

// Climbs to the nearest existing ancestor or a root, then creates folders on the way back. With
// only C:\a present, C:\a\b\c recurses up to C:\a, then makes b and after it c.
bool tpath::CreateFolderChain() const
{
    // The root of a missing drive passes here too; creating the first folder below it then fails
    // and the whole chain returns false.
    if (Exists() || IsRoot()) return true;
    // A trailing separator would make the folder its own parent.
    const tpath folder(WithoutTrailingSeparators(m_text));
    if (folder.m_text.empty()) return false;
    if (folder.m_text != m_text && folder.Exists()) return true;
    const tpath parent = folder.GetFolder();
    tstring full;
    size_t fileNamePos = tstring::npos;
    const tstring& self = FullPath(folder.m_text, full, fileNamePos) ? full : folder.m_text;
    // GetFolder gives a full path, so it is compared with the full form of this one. When they are
    // equal there is nothing further up, and the recursion would not end without this test.
    if (parent.m_text == self) return false;
    if (!parent.CreateFolderChain()) return false;
    return CreateDirectoryW(folder.m_text.c_str(), nullptr) != FALSE;
}

bool tpath::Delete() const
{
    if (!Exists()) return false;
    return DeleteFileW(m_text.c_str()) != FALSE;
}

bool tpath::RemoveFolder(bool recursive)
{
    Canonicalize();
    if (!Exists()) return false;
    // A root can never be removed: refuse before emptying a whole drive.
    if (IsRoot()) return false;
    // A link goes to RemoveDirectoryW instead, which removes the link and leaves the contents of
    // its target alone.
    if (recursive && !IsLinkPath(m_text)) return RemoveFolderTree(m_text, &ListFolderEntries);
    return RemoveDirectoryW(m_text.c_str()) != FALSE;
}

void tpath::FindFiles(const tstring& pattern, tpath_list& found, bool namesOnly) const
{
    FindEntries(pattern, found, namesOnly, kFileExclusionMask);
}

// Adds to found without clearing it, so several patterns can be gathered in one list.
void tpath::FindEntries(const tstring& pattern, tpath_list& found, bool namesOnly, DWORD exclusionMask) const
{
    const tpath search(m_text, pattern);
    for (const FolderEntry& entry : ListFolderEntries(search.m_text, exclusionMask)) {
        found.push_back(namesOnly ? tpath(entry.name) : tpath(m_text, entry.name));
    }
}

void CopyFolderContents(const tpath& destination, const tpath& source)
{
    CopyFolderTree(destination.GetString(), source.GetString(), &ListFolderEntries);
}

// A failed search and a folder with no matches both give an empty list. An entry is left out when
// it has any one of the mask's attributes.
std::vector<FolderEntry> ListFolderEntries(const tstring& search, DWORD exclusionMask)
{
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW data;
    HANDLE first = FindFirstFileW(search.c_str(), &data);
    if (first == INVALID_HANDLE_VALUE) return entries;
    // The unique_ptr takes only null as empty, so INVALID_HANDLE_VALUE has to be turned away
    // before the handle is wrapped.
    FindHandle find(first);
    do {
        if (data.dwFileAttributes & exclusionMask) continue;
        if (IsDotEntry(data.cFileName)) continue;
        // dwReserved0 holds a tag only for reparse points and is undefined for other entries.
        const DWORD tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
        entries.push_back({data.cFileName, data.dwFileAttributes, tag});
    } while (FindNextFileW(find.get(), &data));
    return entries;
}

// Tag 0 stands for an unknown tag and counts as a link, so the tree functions do not descend into
// it. Name-surrogate tags, such as those of symbolic links and junctions, stand for another place;
// entries with other tags are handled as ordinary files and folders.
bool IsFolderLinkEntry(DWORD attributes, DWORD reparseTag)
{
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag);
}

// Works depth first, since RemoveDirectoryW takes only an empty folder. The first failure ends the
// walk, and what was removed by then stays removed.
bool RemoveFolderTree(const tstring& folder, const FolderListing& list)
{
    const tstring search = tpath(folder, L"*.*").GetString();
    // ListFolderEntries leaves out entries with either attribute, so a folder holding one is not
    // empty at the end and the result is false.
    for (const FolderEntry& entry : list(search, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY)) {
        const tpath path(folder, entry.name);
        bool removed = false;
        if (IsFolderLinkEntry(entry.attributes, entry.reparseTag)) {
            // The link itself goes, not what it names.
            removed = IsFolderAttribute(entry.attributes) ? RemoveDirectoryW(path.GetString().c_str()) != FALSE
                                                          : DeleteFileW(path.GetString().c_str()) != FALSE;
        } else if (IsFolderAttribute(entry.attributes)) {
            removed = RemoveFolderTree(path.GetString(), list);
        } else {
            removed = path.Delete();
        }
        if (!removed) return false;
    }
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

// Each level lists its entries before it descends, so nothing is shared
// between levels or between calls.
void CopyFolderTree(const tstring& destination, const tstring& source, const FolderListing& list)
{
    for (const FolderEntry& entry : list(source + L"\\*", 0)) {
        // Following a link could lead out of the source, or back into it without end.
        if (IsFolderLinkEntry(entry.attributes, entry.reparseTag)) continue;
        tpath from(source, entry.name);
        tpath to(destination, entry.name);
        if (IsFolderAttribute(entry.attributes)) {
            to.CreateFolder();
            CopyFolderTree(to.GetString(), from.GetString(), list);
        } else {
            // FALSE lets the copy overwrite an existing file. Files directly in the source need
            // the destination to exist already, as only subfolders are created here.
            CopyFileW(from.GetString().c_str(), to.GetString().c_str(), FALSE);
        }
    }
}

bool IsSingleFileName(const wchar_t* name)
{
    if (!name || !*name) return false;
    const std::wstring_view text(name);
    // A separator or colon would make the name reach beyond a single entry of its folder;
    // wildcards could match several.
    if (text.find_first_of(L"\\/:*?\"<>|") != std::wstring_view::npos) return false;
    for (wchar_t c : text) {
        if (c < 32) return false;
    }
    if (text == L"." || text == L"..") return false;
    // Device names stay devices whatever extension follows them.
    std::wstring stem(text.substr(0, text.find(L'.')));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    // Device names match in any case. "con .txt" is cut to "con ", loses its space and becomes
    // "CON", so it is refused.
    for (wchar_t& c : stem) c = static_cast<wchar_t>(towupper(c));
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : kDevices) {
        if (stem == device) return false;
    }
    // COM1 to COM9 and LPT1 to LPT9 are refused; COM10 passes by its length and COMX by its last
    // character.
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) && stem[3] >= L'1' && stem[3] <= L'9')
        return false;
    return true;
}
