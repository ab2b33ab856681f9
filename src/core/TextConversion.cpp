/*
 * Converts text between wide and narrow encodings, splits qualified names, compares names without
 * regard to case and cleans up field text. CWCharConv holds one text in up to two forms: a setter
 * replaces both, and a getter makes the missing form on first use and keeps it. The pointers its
 * getters return belong to the object and last until the next setter call or Clear. The UTF-8
 * helpers and CQualifiedName build on this class.
 */
#include "core/TextConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// The length excludes the terminator, which is added here. The caller owns the array and must free
// it with delete[].
wchar_t* NewWide(const wchar_t* text, size_t length)
{
    auto* buffer = new wchar_t[length + 1];
    std::memcpy(buffer, text, length * sizeof(wchar_t));
    buffer[length] = L'\0';
    return buffer;
}

char* NewNarrow(const char* text, size_t length)
{
    auto* buffer = new char[length + 1];
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

} // namespace

template <UINT CodePage>
void CWCharConv<CodePage>::Clear()
{
    delete[] m_wide;
    delete[] m_narrow;
    // The pointers are reset because the getters take a non-null pointer for a finished
    // conversion, and a later Clear would delete the arrays again.
    m_wide = nullptr;
    m_narrow = nullptr;
}

template <UINT CodePage>
void CWCharConv<CodePage>::SetNarrow(const char* narrow)
{
    // Copied before the old buffers go: the text may be one of them.
    char* copy = narrow ? NewNarrow(narrow, std::strlen(narrow)) : nullptr;
    Clear();
    m_narrow = copy;
}

template <UINT CodePage>
void CWCharConv<CodePage>::SetWide(const wchar_t* wide)
{
    // Copied first for the same reason as in SetNarrow: wide may be the pointer that GetWide
    // returned.
    wchar_t* copy = wide ? NewWide(wide, wcslen(wide)) : nullptr;
    Clear();
    m_wide = copy;
}

// Both directions convert with the explicit length and terminate the result
// themselves: with a length of -1 the platform converter can report a size
// with no room for the terminator when the text ends in an incomplete
// sequence, and the text would then run on past the buffer.
template <UINT CodePage>
const wchar_t* CWCharConv<CodePage>::GetWide()
{
    if (!m_wide && m_narrow) {
        const int length = static_cast<int>(std::strlen(m_narrow));
        // The first call just measures. Empty text skips it, because the converter treats a length
        // of 0 as an error.
        const int needed = length > 0 ? MultiByteToWideChar(CodePage, 0, m_narrow, length, nullptr, 0) : 0;
        if (needed > 0) {
            // The extra element is for the terminator: two UTF-8 bytes that form one "é" give
            // needed = 1 and an array of 2.
            m_wide = new wchar_t[needed + 1];
            const int written = MultiByteToWideChar(CodePage, 0, m_narrow, length, m_wide, needed);
            if (written > 0) {
                m_wide[written] = L'\0';
            } else {
                delete[] m_wide;
                m_wide = nullptr;
            }
        }
    }
    // Unset text, empty text and a failed conversion all end here as an empty string, so callers
    // never get null.
    if (!m_wide) m_wide = NewWide(L"", 0);
    return m_wide;
}

template <UINT CodePage>
const char* CWCharConv<CodePage>::GetNarrow()
{
    if (!m_narrow && m_wide) {
        const int length = static_cast<int>(wcslen(m_wide));
        // The last two arguments must stay null, since the converter rejects them for CP_UTF8.
        const int needed = length > 0
            ? WideCharToMultiByte(CodePage, 0, m_wide, length, nullptr, 0, nullptr, nullptr) : 0;
        if (needed > 0) {
            m_narrow = new char[needed + 1];
            const int written = WideCharToMultiByte(CodePage, 0, m_wide, length, m_narrow, needed, nullptr, nullptr);
            if (written > 0) {
                m_narrow[written] = '\0';
            } else {
                delete[] m_narrow;
                m_narrow = nullptr;
            }
        }
    }
    if (!m_narrow) m_narrow = NewNarrow("", 0);
    return m_narrow;
}

template <UINT CodePage>
wchar_t* CWCharConv<CodePage>::CopyWide(wchar_t* buffer, size_t& size)
{
    const wchar_t* wide = GetWide();
    const size_t length = wcslen(wide);
    // A null buffer asks for the size: size receives the length with the terminator, so "abc"
    // gives 4.
    if (!buffer) {
        size = length + 1;
        return nullptr;
    }
    if (size == 0) return buffer;
    // Text that does not fit is cut to leave room for the terminator: "hello" with size 4 is
    // copied as "hel". The size is not updated, so the caller cannot tell from it that text was
    // cut.
    const size_t count = std::min(length, size - 1);
    std::memcpy(buffer, wide, count * sizeof(wchar_t));
    buffer[count] = L'\0';
    return buffer;
}

template <UINT CodePage>
void CWCharConv<CodePage>::CopyNarrow(char* buffer, size_t& size)
{
    const char* narrow = GetNarrow();
    const size_t length = std::strlen(narrow);
    if (!buffer) {
        size = length + 1;
        return;
    }
    if (size == 0) return;
    // Here size counts bytes, not characters.
    const size_t count = std::min(length, size - 1);
    std::memcpy(buffer, narrow, count);
    buffer[count] = '\0';
}

// The member templates are defined in this source file, so another code page needs its own
// instantiation here or its users will not link.
template class CWCharConv<CP_UTF8>;
template class CWCharConv<CP_ACP>;

std::string ToUtf8(const std::wstring& wide)
{
    // The text is passed as a C string and so ends at the first embedded zero character.
    return CWCharUTF8Conv(wide.c_str()).GetNarrowString();
}

tstring FromUtf8(const std::string& narrow)
{
    return CWCharUTF8Conv(narrow.c_str()).GetWideString();
}

tstring FromUtf8(const char* narrow)
{
    return CWCharUTF8Conv(narrow).GetWideString();
}

CQualifiedName::CQualifiedName(const wchar_t* text)
{
    if (text) SetW(text);
}

bool CQualifiedName::Set(const char* text)
{
    if (!text) {
        Clear();
        return true;
    }
    // Copied before the members are assigned, since text may point into one of them.
    const std::string whole(text);
    // The last colon separates, so "a:b:c" gives the qualifier "a:b" and the name "c". Without a
    // colon the whole text is the name and an old qualifier is cleared.
    const size_t colon = whole.rfind(':');
    if (colon == std::string::npos) {
        m_qualifier.clear();
        m_name = whole;
    } else {
        m_qualifier = whole.substr(0, colon);
        m_name = whole.substr(colon + 1);
    }
    return true;
}

bool CQualifiedName::SetW(const tstring& text)
{
    return Set(ToUtf8(text).c_str());
}

void CQualifiedName::Clear()
{
    m_name.clear();
    m_qualifier.clear();
}

bool CQualifiedName::GetName(tstring& name) const
{
    // Gives the part after the last colon; the qualifier is left out.
    name = FromUtf8(m_name);
    return true;
}

bool CQualifiedName::GetNameString(std::string& name) const
{
    name = m_name;
    return true;
}

bool IsSameName(const std::string& a, const std::string& b)
{
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

bool IsDifferentName(const std::string& a, const std::string& b)
{
    return _stricmp(a.c_str(), b.c_str()) != 0;
}

bool IsNameLess(const std::string& a, const std::string& b)
{
    // Same comparison as IsSameName, so names that differ just in case are neither less nor
    // greater and count as one key in a container sorted this way.
    return _stricmp(a.c_str(), b.c_str()) < 0;
}

namespace {

// One buffer per thread, so header readers on different threads cannot
// overwrite each other's text.
thread_local std::string t_fieldText;

} // namespace

// Returns a pointer into the thread's buffer: the next call of any MakeFieldText overload on the
// same thread overwrites it, so a caller that needs the text longer must copy it.
const char* MakeFieldText(const char* field, size_t count)
{
    t_fieldText.clear();
    if (!field) count = 0;
    for (size_t i = 0; i < count; ++i) {
        // Characters that IsNotQuote rejects are dropped wherever they stand, not just at the
        // ends.
        if (IsNotQuote(field[i])) t_fieldText.push_back(field[i]);
    }
    if (!t_fieldText.empty()) {
        size_t pos = t_fieldText.size() - 1;
        while (pos > 0 && t_fieldText[pos] == ' ') --pos;
        // For "RPM  " pos goes from 4 down to 2 and the erase starts at 3, which leaves "RPM".
        t_fieldText.erase(pos + 1);
    }
    return t_fieldText.c_str();
}

const char* MakeFieldText(const std::string& field)
{
    return MakeFieldText(field.data(), field.size());
}

const char* MakeFieldText(const tstring& field)
{
    const std::string narrow = ToUtf8(field);
    // The local string may go at return, because the result points into the thread's buffer and
    // not into it.
    return MakeFieldText(narrow.data(), narrow.size());
}
