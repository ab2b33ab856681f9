/*
 * Judges whether a text can serve as a file name on Windows, compares two names without regard to
 * case, and takes the bare name out of a path.
 */
#include "analysis/session/SafeNames.h"

#include <windows.h>

#include <cwctype>

#include "core/tpath.h"

namespace {

constexpr size_t kMaxNameLength = 200;

bool IsReservedDeviceName(const tstring& name)
{
    // The device names are reserved whatever extension follows them.
    tstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    // The names below are in capitals and the comparisons mind case.
    stem.MakeUpper();
    static const wchar_t* const kPlain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* reserved : kPlain) {
        if (stem == reserved) return true;
    }
    // "com1.txt" has the stem COM1 and is refused; COM0 and COM10 pass.
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0))
        return stem[3] >= L'1' && stem[3] <= L'9';
    return false;
}

} // namespace

bool IsSafeFileName(const tstring& name)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    if (name == L"." || name == L"..") return false;
    for (wchar_t c : name) {
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c)) return false;
    }
    // Windows drops dots and spaces at the end of a name, so the file would end up under another
    // name than the one asked for.
    if (name.back() == L'.' || name.back() == L' ' || name.front() == L' ') return false;
    return !IsReservedDeviceName(name);
}

bool IsSameFileName(const tstring& a, const tstring& b)
{
    // Ordinal, so the answer does not change with the user's locale.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

tstring NameOfFile(const tstring& path)
{
    tpath name(tpath(path).GetFileName());
    name.RemoveExtension();
    return name.GetString();
}
