#pragma once
// A file or folder path in one tstring, over the shell's path functions, with
// the folder operations the system needs: create with parents, remove a
// tree, list entries and copy a tree's contents.

#include <windows.h>
#include <vector>

#include "core/tstring.h"

class tpath;
using tpath_list = std::vector<tpath>;

class tpath {
public:
    // Entries that FindFiles leaves out: folders, system and temporary entries.
    static constexpr DWORD kFileExclusionMask = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

    tpath() = default;
    tpath(const tstring& text) : m_text(text) {}
    tpath(const tstring& folder, const tstring& name);

    const tstring& GetString() const { return m_text; }
    void Clear() { m_text.clear(); }

    // False (text unchanged) when the canonical form cannot be made.
    bool Canonicalize();
    // Joins the name with a separator; an absolute name replaces the path.
    tpath& Append(const tstring& name);
    tpath GetFolder() const;
    tstring GetFileName() const;

    // The extension is given with its point (".ld").
    bool AddExtension(const tstring& extension);
    bool RemoveExtension();
    bool ChangeExtension(const tstring& extension);

    bool IsRoot() const;
    bool Exists() const;
    bool IsFolder() const;

    bool CreateFolder();
    bool CreateParentFolder();
    bool CreateFolderChain() const;
    bool Delete() const;
    // Links inside the tree (junctions, symbolic links) are removed
    // themselves; what they point to is left alone.
    bool RemoveFolder(bool recursive);

    void FindFiles(const tstring& pattern, tpath_list& found, bool namesOnly) const;
    void FindEntries(const tstring& pattern, tpath_list& found, bool namesOnly, DWORD exclusionMask) const;

private:
    tstring m_text;
};

// True when the text is one plain file name: no folder separator, drive,
// "." or "..", wildcard, control character or device name (CON, COM1 and so
// on, with or without an extension). Names that come from files and logs
// are checked with it so that they never reach outside their folder.
bool IsSingleFileName(const wchar_t* name);

// Copies every file of the source tree into the destination tree, replacing
// files of the same name and creating missing folders; links inside the
// source are not followed.
void CopyFolderContents(const tpath& destination, const tpath& source);
