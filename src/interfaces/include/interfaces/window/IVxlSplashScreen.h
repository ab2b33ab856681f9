#pragma once
// A splash screen as the code that keeps working under it sees it: a picture
// and a line of text on a UI thread of its own. A session hands its screen
// to the code it calls.

#include <windows.h>

class IVxlSplashScreen {
public:
    // Stops the screen, gives the focus back to the main window and deletes
    // the screen object.
    virtual void Close() = 0;
    virtual void SetText(const wchar_t* text) = 0;
    virtual void Show(bool show) = 0;
    // The screen takes the bitmap.
    virtual void SetBitmap(HBITMAP bitmap) = 0;

protected:
    ~IVxlSplashScreen() = default;
};
