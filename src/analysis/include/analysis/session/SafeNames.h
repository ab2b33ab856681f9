#pragma once
// Names of sessions and workbooks become file and folder names, and the
// names of containers become parts of component paths joined with ":".
// A name is taken only when it is safe in both roles.

#include "core/tstring.h"

// True when the name can be a file name of its own: not empty, at most 200
// characters, no control or path characters (\ / : * ? " < > |), not "." or
// "..", no trailing dot or space, and not a reserved device name (CON, PRN,
// AUX, NUL, COM1-9, LPT1-9, with or without an extension).
bool IsSafeFileName(const tstring& name);

// Names that the file system would take for one file: equal ignoring case.
bool IsSameFileName(const tstring& a, const tstring& b);

// The name a file stands for (a workbook's, a scheme's, a maths file's): its
// file name without the extension.
tstring NameOfFile(const tstring& path);
