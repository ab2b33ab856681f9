#pragma once
// The system colour dialog as every colour choice of the program runs it:
// fully open on the starting colour, with one table of 16 custom colours
// shared by the whole process, so that colours the user keeps there stay
// at hand from one choice to the next.

#include <windows.h>

// True, with the colour chosen, when the user confirmed the dialog; the
// colour is left as it was otherwise.
bool ChooseColorFor(HWND owner, COLORREF& color);

// The shared custom colours (white until the user sets them).
COLORREF* SharedCustomColors();
