#pragma once
// The words of a channel search. A channel title matches when every word
// begins a word of the title (at its start or after white space), ignoring
// the case of ASCII letters: "eng spe" matches "Engine Speed" but not
// "Gear Speed". No words (an empty or blank search) match every title.

#include <optional>
#include <vector>

#include "core/tstring.h"

class CChannel;

class CSearchWords {
public:
    explicit CSearchWords(const tstring& search);

    bool IsEmpty() const { return m_words.empty(); }
    bool Matches(const tstring& title) const;
    // The same test on a title held in UTF-8, as channel names are. A search
    // keystroke tests every channel: a plain ASCII name is read in place.
    bool MatchesUtf8(const char* title) const;
    // A channel's title without its unit: its descriptor's name, else its
    // own.
    bool MatchesTitleOf(CChannel* channel) const;

private:
    // One pass over a title of ASCII bytes; none when it holds another
    // byte.
    std::optional<bool> MatchesAscii(const char* title) const;
    template <class Char>
    bool MatchesText(const Char* text, size_t length) const;
    template <class Char>
    bool BeginsAWord(const Char* text, size_t length, const tstring& word) const;
    wchar_t Folded(wchar_t ch) const { return ch < 0x80 ? m_lower[ch] : ch; }
    bool IsSpace(wchar_t ch) const;

    std::vector<tstring> m_words;   // lower-cased
    // The C library's answers for ASCII, asked once per search.
    wchar_t m_lower[0x80];
    bool m_space[0x80];
};
