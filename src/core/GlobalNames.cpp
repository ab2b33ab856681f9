#include "core/GlobalNames.h"

namespace {

// The groups are deliberately never destroyed: code that runs while the
// process or library shuts down may still look names up.
template <class Group>
const Group& KeptGroup()
{
    static const Group* group = new Group;
    return *group;
}

} // namespace

const CChannelNames& ChannelNames()
{
    return KeptGroup<CChannelNames>();
}

const CChannelNameLists& ChannelNameLists()
{
    return KeptGroup<CChannelNameLists>();
}

const CDetailNames& DetailNames()
{
    return KeptGroup<CDetailNames>();
}

const CFixedTexts& FixedTexts()
{
    return KeptGroup<CFixedTexts>();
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
