#include "core/GlobalNames.h"

// The groups are deliberately never destroyed: code that runs while the
// process or library shuts down may still look names up.

const CChannelNames& ChannelNames()
{
    static const CChannelNames* names = new CChannelNames;
    return *names;
}

const CChannelNameLists& ChannelNameLists()
{
    static const CChannelNameLists* lists = new CChannelNameLists;
    return *lists;
}

const CDetailNames& DetailNames()
{
    static const CDetailNames* names = new CDetailNames;
    return *names;
}

const CFixedTexts& FixedTexts()
{
    static const CFixedTexts* texts = new CFixedTexts;
    return *texts;
}

const CSharedCursors& SharedCursors()
{
    static const CSharedCursors cursors{
        LoadCursorW(nullptr, IDC_ARROW),  LoadCursorW(nullptr, IDC_SIZEALL), LoadCursorW(nullptr, IDC_SIZENS),
        LoadCursorW(nullptr, IDC_SIZEWE), LoadCursorW(nullptr, IDC_HAND),
    };
    return cursors;
}

HCURSOR DataAxisCursor(int hitTest)
{
    switch (hitTest) {
    case 1:
    case 2:
        return SharedCursors().SizeWE;
    case 3:
        return SharedCursors().Hand;
    default:
        return SharedCursors().Arrow;
    }
}
