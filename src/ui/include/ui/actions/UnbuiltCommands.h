#pragma once
// The commands a user can reach whose feature is not in the program yet:
// each stays disabled (its menu item grayed, its button off, its key left
// to the window with the focus) whatever its owner's update code says, so
// that no command silently does nothing. A feature that lands deletes its
// command's line from the table.

#include <span>

struct UnbuiltCommand {
    int id;
    const char* what;   // for readers of the table and of test output
};

std::span<const UnbuiltCommand> UnbuiltCommands();
bool IsUnbuiltCommand(int id);
