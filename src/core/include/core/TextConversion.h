#pragma once
// Converters between wide text and narrow text (UTF-8 or the system's ANSI
// code page), qualified names, the case-insensitive name comparisons and the
// cleaning of fixed-width narrow fields of binary headers.

#include <windows.h>
#include <string>

#include "core/tstring.h"

// Holds one text in wide or narrow form and converts it to the other form on
// first request. At most one side is the source.
template <UINT CodePage>
class CWCharConv {
public:
    CWCharConv() = default;
    explicit CWCharConv(const char* narrow) { SetNarrow(narrow); }
    explicit CWCharConv(const wchar_t* wide) { SetWide(wide); }
    explicit CWCharConv(const tstring& wide) { SetWide(wide.c_str()); }
    explicit CWCharConv(const std::string& narrow) { SetNarrow(narrow.c_str()); }
    virtual ~CWCharConv() { Clear(); }
    CWCharConv(const CWCharConv&) = delete;
    CWCharConv& operator=(const CWCharConv&) = delete;

    void Clear();
    void SetNarrow(const char* narrow);
    void SetWide(const wchar_t* wide);

    // Never null: a failed or empty conversion gives the empty text.
    const wchar_t* GetWide();
    const char* GetNarrow();
    operator const wchar_t*() { return GetWide(); }

    // With a buffer: copies at most size - 1 characters, terminates, and
    // returns the buffer. Without: stores the needed size (length + 1) in size
    // and returns null.
    wchar_t* CopyWide(wchar_t* buffer, size_t& size);
    void CopyNarrow(char* buffer, size_t& size);
    size_t WideLength() { return wcslen(GetWide()); }

    tstring GetWideString() { return tstring(GetWide()); }
    std::string GetNarrowString() { return std::string(GetNarrow()); }

private:
    wchar_t* m_wide = nullptr;
    char* m_narrow = nullptr;
};

using CWCharUTF8Conv = CWCharConv<CP_UTF8>;
using CWCharANSIConv = CWCharConv<CP_ACP>;

extern template class CWCharConv<CP_UTF8>;
extern template class CWCharConv<CP_ACP>;

// Shorthands for the common one-shot conversions.
std::string ToUtf8(const std::wstring& wide);
tstring FromUtf8(const std::string& narrow);
tstring FromUtf8(const char* narrow);

// A narrow name with an optional qualifier before its last ':'.
class CQualifiedName {
public:
    CQualifiedName() = default;
    CQualifiedName(const char* text) { Set(text); }
    // Converts through UTF-8, as SetW and GetName do.
    explicit CQualifiedName(const wchar_t* text);

    bool Set(const char* text);
    bool SetW(const tstring& text);
    void Clear();
    bool IsValid() const { return !m_name.empty(); }

    const char* GetNameA() const { return m_name.c_str(); }
    const std::string& GetQualifier() const { return m_qualifier; }
    bool GetName(tstring& name) const;
    bool GetNameString(std::string& name) const;

    bool operator==(const CQualifiedName& other) const = default;

private:
    std::string m_name;
    std::string m_qualifier;
};

// Case-insensitive comparisons of narrow names (ASCII letters folded).
bool IsSameName(const std::string& a, const std::string& b);
bool IsDifferentName(const std::string& a, const std::string& b);
bool IsNameLess(const std::string& a, const std::string& b);

// Ordering for name-keyed tables.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const { return IsNameLess(a, b); }
};

inline bool IsNotQuote(char ch) { return ch != '\''; }
inline bool IsNotQuote(wchar_t ch) { return ch != L'\''; }

// Cleans a narrow field text: single quotes dropped, trailing blanks trimmed
// (never the first character). The result stays valid until the next call of
// any MakeFieldText on this thread.
const char* MakeFieldText(const char* field, size_t count);
const char* MakeFieldText(const std::string& field);
const char* MakeFieldText(const tstring& field);
