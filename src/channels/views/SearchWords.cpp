/*
 * Decides whether a channel title matches a typed search. The constructor splits the search at
 * white space and lower-cases the words; a title matches when every search word begins some word
 * of the title, in whatever order. UTF-8 titles first take one pass over their bytes in
 * MatchesAscii, and only when that gives no answer are they converted for the wide test.
 */
#include "channels/views/SearchWords.h"

#include <cstdint>
#include <cwctype>

#include "channels/views/ChannelOrder.h"
#include "core/TextConversion.h"

CSearchWords::CSearchWords(const tstring& search)
{
    for (wchar_t ch = 0; ch < 0x80; ++ch) {
        m_lower[ch] = static_cast<wchar_t>(std::towlower(ch));
        m_space[ch] = std::iswspace(ch) != 0;
    }
    tstring word;
    for (wchar_t ch : search) {
        if (!std::iswspace(ch)) {
            word.push_back(ch);
        } else if (!word.empty()) {
            m_words.push_back(word.MakeLower());
            word.clear();
        }
    }
    // The loop stores a word only at the white space after it, so a last word with none behind it
    // is still pending here.
    if (!word.empty()) m_words.push_back(word.MakeLower());
}

bool CSearchWords::IsSpace(wchar_t ch) const
{
    return ch < 0x80 ? m_space[ch] : std::iswspace(ch) != 0;
}

// Whether the word begins a word of the text: an occurrence inside a word
// does not count, but a later one at a word start does.
template <class Char>
bool CSearchWords::BeginsAWord(const Char* text, size_t length, const tstring& word) const
{
    if (word.size() > length) return false;
    // Cannot wrap below zero after the length check, and it keeps text[at + i] inside the text.
    const size_t last = length - word.size();
    for (size_t at = 0; at <= last; ++at) {
        if (at != 0 && !IsSpace(static_cast<wchar_t>(text[at - 1]))) continue;
        size_t i = 0;
        while (i < word.size() && Folded(static_cast<wchar_t>(text[at + i])) == word[i]) ++i;
        if (i == word.size()) return true;
    }
    return false;
}

template <class Char>
bool CSearchWords::MatchesText(const Char* text, size_t length) const
{
    for (const tstring& word : m_words)
        if (!BeginsAWord(text, length, word)) return false;
    return true;
}

bool CSearchWords::Matches(const tstring& title) const
{
    return m_words.empty() || MatchesText(title.c_str(), title.size());
}

std::optional<bool> CSearchWords::MatchesAscii(const char* title) const
{
    const size_t count = m_words.size();
    if (count > 64) return std::nullopt;
    // Bit w stands for word w, so three words give binary 111. Shifting a 64-bit value by 64 is
    // undefined, hence the separate case.
    const std::uint64_t all = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    std::uint64_t found = 0;
    bool wordStart = true;
    // Runs to the end even once every word is found: a later byte outside
    // ASCII sends the title to the wide test.
    for (const char* at = title; *at; ++at) {
        const auto ch = static_cast<unsigned char>(*at);
        if (ch >= 0x80) return std::nullopt;
        if (wordStart && found != all) {
            for (size_t w = 0; w < count; ++w) {
                if (found & (std::uint64_t{1} << w)) continue;
                const tstring& word = m_words[w];
                // The title's closing zero ends the comparison. The mask only keeps a byte outside
                // ASCII within the table: a false match there does no harm, since the outer loop
                // later reaches that byte and returns no answer.
                size_t i = 0;
                while (i < word.size() && at[i] != 0 && m_lower[static_cast<unsigned char>(at[i]) & 0x7F] == word[i]) ++i;
                if (i == word.size()) found |= std::uint64_t{1} << w;
            }
        }
        wordStart = m_space[ch];
    }
    return found == all;
}

bool CSearchWords::MatchesUtf8(const char* title) const
{
    if (m_words.empty()) return true;
    // A false answer is final; only an empty optional leads to the conversion.
    if (const std::optional<bool> ascii = MatchesAscii(title)) return *ascii;
    return Matches(FromUtf8(title));
}

bool CSearchWords::MatchesTitleOf(CChannel* channel) const
{
    return MatchesUtf8(ChannelTitleUtf8(channel));
}
