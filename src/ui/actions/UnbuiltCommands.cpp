#include "ui/actions/UnbuiltCommands.h"

namespace {

// Command ids are the ids of their label strings, unique in the program.
const UnbuiltCommand kUnbuilt[] = {
    // The analysis profile: the tools' dialogs.
    {13574, "Video... (video sources)"},
    {13566, "Units..."},
    // The Add menu's components other than the time/distance graph.
    {13677, "Video (component)"},
    // The data-select control: the video sources.
    {13904, "Video... (data-select)"},
};

} // namespace

std::span<const UnbuiltCommand> UnbuiltCommands()
{
    return kUnbuilt;
}

bool IsUnbuiltCommand(int id)
{
    for (const UnbuiltCommand& command : kUnbuilt)
        if (command.id == id) return true;
    return false;
}
