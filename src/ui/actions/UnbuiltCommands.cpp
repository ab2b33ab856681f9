#include "ui/actions/UnbuiltCommands.h"

namespace {

// Command ids are the ids of their label strings, unique in the program.
const UnbuiltCommand kUnbuilt[] = {
    // The analysis profile: devices and the tools' dialogs.
    {13590, "Get Logged Data... (device programs)"},
    {13571, "View Device Config..."},
    {13566, "Units..."},
    // The Add menu's components other than the time/distance graph.
    {13671, "Mixture Map"},
    {13684, "Suspension Histogram"},
    // The data-select control: the device dialogs.
    {13903, "View Device Config... (data-select)"},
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
