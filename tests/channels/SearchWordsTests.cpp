// The channel search: each word must begin a word of the title.
#include <gtest/gtest.h>

#include "channels/views/SearchWords.h"
#include "core/TextConversion.h"

namespace {

struct Case {
    const wchar_t* search;
    const wchar_t* title;
    bool matches;
};

} // namespace

TEST(SearchWords, EachWordMustBeginAWordOfTheTitle)
{
    const Case cases[] = {
        {L"eng spe", L"Engine Speed", true},
        {L"eng spe", L"Gear Speed", false},
        {L"sp", L"Ground Speed", true},
        {L"sp", L"Speed", true},
        {L"sp", L"Wspeed", false},
        {L"oil pr", L"Oil Pressure", true},
        {L"oil pr", L"Engine Oil Pressure", true},
        {L"oil pr", L"Boil Probe", false},
        // An inner occurrence first, then one at a word start.
        {L"oil", L"Boil Oil Temp", true},
        {L"OIL PR", L"oil pressure", true},
        // Only ASCII letters fold.
        {L"\u00e9t", L"\u00c9tage", false},
        {L"", L"Anything", true},
        {L" \t ", L"Anything", true},
        {L"spe  eng", L"Engine Speed", true},
        {L"x", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSearchWords(c.search).Matches(c.title), c.matches) << "'" << c.search << "' in '" << c.title << "'";
}

// Channel names are UTF-8: the test on them gives the same answers, with
// names outside ASCII among them.
TEST(SearchWords, NamesInUtf8MatchAsTheirWideTitles)
{
    const Case cases[] = {
        {L"eng spe", L"Engine Speed", true},
        {L"eng spe", L"Gear Speed", false},
        {L"spe eng", L"Engine Speed", true},
        {L"oil", L"Boil Oil Temp", true},
        {L"sp", L"Engine\tSpeed", true},
        {L"eng eng", L"Engine", true},
        {L"engine speed", L"Engine", false},
        {L"\u00e9t", L"\u00c9tage", false},
        {L"\u00e9t", L"Caf\u00e9 \u00e9t\u00e9", true},
        {L"caf", L"Caf\u00e9 \u00e9t\u00e9", true},
        {L"af", L"Caf\u00e9", false},
        {L"x", L"", false},
        {L"", L"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSearchWords(c.search).MatchesUtf8(ToUtf8(c.title).c_str()), c.matches)
            << "'" << c.search << "' in '" << c.title << "'";
}
