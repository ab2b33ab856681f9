#pragma once
// The words of a channel search. A channel title matches when every word
// begins a word of the title (at its start or after white space), ignoring
// the case of ASCII letters: "eng spe" matches "Engine Speed" but not
// "Gear Speed". No words (an empty or blank search) match every title.

#include <vector>

#include "core/tstring.h"

class CSearchWords {
public:
    explicit CSearchWords(const tstring& search);

    bool IsEmpty() const { return m_words.empty(); }
    bool Matches(const tstring& title) const;

private:
    std::vector<tstring> m_words;   // lower-cased
};
