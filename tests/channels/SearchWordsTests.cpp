// The channel search: each word must begin a word of the title.
#include <gtest/gtest.h>

#include "channels/views/SearchWords.h"

TEST(SearchWords, EachWordMustBeginAWordOfTheTitle)
{
    struct Case {
        const wchar_t* search;
        const wchar_t* title;
        bool matches;
    };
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
