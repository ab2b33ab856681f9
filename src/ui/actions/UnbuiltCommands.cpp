#include "ui/actions/UnbuiltCommands.h"

#include <array>

namespace {

// Command ids are the ids of their label strings, unique in the program.
// Every command of the program is built today.
constexpr std::array<UnbuiltCommand, 0> kUnbuilt{};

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
