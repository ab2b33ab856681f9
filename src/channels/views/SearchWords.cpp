#include "channels/views/SearchWords.h"

#include <cwctype>

namespace {

// Whether the word begins a word of the text: an occurrence inside a word
// does not count, but a later one at a word start does.
bool BeginsAWord(const tstring& text, const tstring& word)
{
    for (size_t at = text.find(word); at != tstring::npos; at = text.find(word, at + 1)) {
        if (at == 0 || std::iswspace(text[at - 1])) return true;
    }
    return false;
}

} // namespace

CSearchWords::CSearchWords(const tstring& search)
{
    tstring word;
    for (wchar_t ch : search) {
        if (!std::iswspace(ch)) {
            word.push_back(ch);
        } else if (!word.empty()) {
            m_words.push_back(word.MakeLower());
            word.clear();
        }
    }
    if (!word.empty()) m_words.push_back(word.MakeLower());
}

bool CSearchWords::Matches(const tstring& title) const
{
    if (m_words.empty()) return true;
    tstring lower(title);
    lower.MakeLower();
    for (const tstring& word : m_words)
        if (!BeginsAWord(lower, word)) return false;
    return true;
}
