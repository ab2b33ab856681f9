/*
 * Moves a path, copying a file across volumes if needed; an existing target makes it fail.
 */
#include "core/files/MovePath.h"

bool MovePath(const tstring& from, const tstring& to, DWORD* error)
{
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) return true;
    if (error) *error = GetLastError();
    return false;
}
