#pragma once
// Start-up and shut-down of the display library: the caption font, the
// store of the last deleted component, and the range key's shared fonts and
// default item.
void DisplayInitialise();
void DisplayFinalise();
