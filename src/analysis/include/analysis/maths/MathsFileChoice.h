#pragma once
// The file dialogs of the maths dialogs: one kind of file (filter label,
// pattern and default extension), read-only box hidden, starting in a
// folder. Empty when cancelled.

#include <windows.h>

#include "core/tstring.h"

struct MathsFileKind {
    unsigned filterLabel;       // string id
    const wchar_t* pattern;     // "*.xml"
    const wchar_t* extension;   // "xml"
};

tstring ChooseMathsFile(HWND owner, const MathsFileKind& kind, const tstring& startFolder, bool save);
