#pragma once
// Guards for window trees built from outside input: a window never becomes
// its own ancestor, and nesting stays within what the recursive creation,
// layout and destruction of a tree can take on the stack.

#include "interfaces/window/WindowInterfaces.h"

// Far deeper than any real dialog (the shipped layouts nest five levels).
constexpr int kMaxWindowNesting = 32;

// Steps from the window up to the top of its tree; a chain longer than
// kMaxWindowNesting (which includes one that loops) gives kMaxWindowNesting + 1.
inline int NestingLevel(IVxlWindow* window)
{
    int level = 0;
    for (IVxlWindow* up = window ? window->GetParent() : nullptr; up; up = up->GetParent()) {
        if (++level > kMaxWindowNesting) break;
    }
    return level;
}

// Whether placing the child under the parent would close a loop: the child
// is the parent or one of its ancestors, or the parent's chain is already
// too long to be a tree.
inline bool WouldLoop(IVxlWindow* parent, IVxlWindow* child)
{
    int level = 0;
    for (IVxlWindow* up = parent; up; up = up->GetParent()) {
        if (up == child || ++level > kMaxWindowNesting + 1) return true;
    }
    return false;
}
