// The alphabetic order of channel titles: ordinal over the wide text, as a
// title outside ASCII shows where bytes and wide text would disagree.
#include <gtest/gtest.h>

#include "channels/views/ChannelOrder.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

TEST(ChannelOrder, TitlesSortOrdinallyAsWideText)
{
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        int order;
    };
    const Case cases[] = {
        {L"Abc", L"abc", -1},
        {L"Zeta", L"alpha", -1},
        {L"Speed", L"Speed 2", -1},
        {L"Oil", L"Oil", 0},
        {L"Cafe", L"Caf\u00e9", -1},
        {L"Caf\u00e9", L"Cafz", 1},
        // UTF-16 puts a surrogate pair before U+FF21; UTF-8 bytes would not.
        {L"\U0001F600 Lap", L"\uFF21", -1},
    };
    for (const Case& c : cases) {
        CNumericChannelDescriptor firstDescriptor(CQualifiedName(c.first));
        CNumericChannelDescriptor secondDescriptor(CQualifiedName(c.second));
        CChannel first(&firstDescriptor);
        CChannel second(&secondDescriptor);
        EXPECT_EQ(Sign(CompareChannels(&first, &second, 0)), c.order) << "'" << c.first << "' and '" << c.second << "'";
        EXPECT_EQ(Sign(CompareChannels(&second, &first, 0)), -c.order) << "'" << c.second << "' and '" << c.first << "'";
    }
}
