#pragma once
// Finding the importer or exporter of a path by its extension: the text after
// the last '.', compared without regard to letter case.

#include <cwchar>
#include <memory>
#include <vector>

#include "core/tstring.h"

// "xml" for a path or name ending in .xml and for ".xml"; empty for a text
// without a '.'.
inline tstring GetExtensionOf(const wchar_t* text)
{
    const wchar_t* dot = text ? wcsrchr(text, L'.') : nullptr;
    return dot ? tstring(dot + 1) : tstring();
}

// The first entry for the path's extension; the first of all for a null
// path; null when none handles it.
template <class Entry>
Entry* FindForPath(const std::vector<std::unique_ptr<Entry>>& entries, const wchar_t* path)
{
    if (entries.empty()) return nullptr;
    if (!path) return entries.front().get();
    const tstring extension = GetExtensionOf(path);
    for (const auto& entry : entries) {
        if (_wcsicmp(entry->GetExtension(), extension.c_str()) == 0) return entry.get();
    }
    return nullptr;
}
