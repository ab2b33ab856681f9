#pragma once
// The walks over a folder tree behind tpath::RemoveFolder and
// CopyFolderContents. They never go through a folder link (a junction or a
// symbolic link): deleting or copying a tree touches nothing outside it.
// The listing is a parameter, so that a walk can be shown an entry the
// platform cannot make (a link where links cannot be created).

#include <windows.h>

#include <functional>
#include <vector>

#include "core/tstring.h"

// What a walk sees of a folder entry.
struct FolderEntry {
    tstring name;
    DWORD attributes = 0;
    DWORD reparseTag = 0;   // the reparse tag when the entry is a reparse point
};

// The entries matching a search text ("folder\*"), without "." and ".."
// and without entries having any of the excluded attribute bits.
using FolderListing = std::function<std::vector<FolderEntry>(const tstring& search, DWORD exclusionMask)>;

// The file system's own listing.
std::vector<FolderEntry> ListFolderEntries(const tstring& search, DWORD exclusionMask);

// Junctions and symbolic links name another place; other reparse points
// (cloud placeholders, deduplicated files) hold the entry's own data. A
// reparse point without a tag is taken for a link.
bool IsFolderLinkEntry(DWORD attributes, DWORD reparseTag);

// Empties and removes the folder; a link inside is removed itself, never
// what it names. False at the first entry that could not be removed.
bool RemoveFolderTree(const tstring& folder, const FolderListing& list);

// Copies the source's files and folders into the destination, leaving out
// links.
void CopyFolderTree(const tstring& destination, const tstring& source, const FolderListing& list);
