#pragma once
// How a component on a worksheet is moved and resized, said in the host's
// status bar while the pointer is over it: moving needs Shift held, which
// nothing else on the screen tells.

namespace move_hint {

// The hint for the move mode (Shift held) or for the component at rest.
void Show(bool moveMode);
// Takes back a hint shown; text others wrote stays.
void Clear();

} // namespace move_hint
