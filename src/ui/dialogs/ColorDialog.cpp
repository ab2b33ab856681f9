/*
 * Shows the system colour picker for one colour, with sixteen custom colours shared by all calls.
 */
#include "ui/dialogs/ColorDialog.h"

#include <commdlg.h>

COLORREF* SharedCustomColors()
{
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    // Static, since ChooseColorW writes the user's custom colours back here.
    static COLORREF colors[16] = {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,
                                  kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    return colors;
}

bool ChooseColorFor(HWND owner, COLORREF& color)
{
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.rgbResult = color;
    choose.lpCustColors = SharedCustomColors();
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Cancelling or a failure leaves color as it was.
    if (!::ChooseColorW(&choose)) return false;
    color = choose.rgbResult;
    return true;
}
