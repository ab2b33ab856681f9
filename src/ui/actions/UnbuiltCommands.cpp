#include "ui/actions/UnbuiltCommands.h"

namespace {

// Command ids are the ids of their label strings, unique in the program.
const UnbuiltCommand kUnbuilt[] = {
    // The analysis profile: the tools' dialogs.
    {13566, "Units..."},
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
