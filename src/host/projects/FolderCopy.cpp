/*
 * Copies a folder's contents into another folder, which it creates first if needed.
 */
#include "host/projects/FolderCopy.h"

void CopyFolder(const tpath& destination, const tpath& source)
{
    if (!source.IsFolder()) return;
    tpath folder = destination;
    if (!folder.IsFolder() && !folder.CreateFolder()) return;
    CopyFolderContents(destination, source);
}
