#pragma once
// The open-log-file dialogs' texts: from the string table, or the English
// text when the module carries no such string.

#include "core/tstring.h"

inline tstring OpenFileText(unsigned id, const wchar_t* fallback)
{
    tstring text = LoadResourceString(id);
    return text.empty() ? tstring(fallback) : text;
}
