#pragma once
// Start-up and shut-down of the display library: the caption font and the
// store of the last deleted component.
void DisplayInitialise();
void DisplayFinalise();
