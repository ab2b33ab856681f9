#include "display/DisplayLibrary.h"

#include "display/window/ControlClipboard.h"
#include "display/window/CustomControl.h"

void DisplayInitialise()
{
    RegisterCaptionFont();
}

void DisplayFinalise()
{
    FreeDeletedControlBlob();
    UnregisterCaptionFont();
}
