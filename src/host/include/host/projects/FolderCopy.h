#pragma once
// Copies a folder's whole content into another folder.

#include "core/tpath.h"

// Every file and sub-folder of the source, recursively, into the
// destination, which is created first (with its parents) when missing, so
// that files at the top of the source are copied too. Files of the same
// name are replaced; a file that cannot be copied is skipped. Links inside
// the source are not followed. The two paths are left as they were given.
void CopyFolder(const tpath& destination, const tpath& source);
