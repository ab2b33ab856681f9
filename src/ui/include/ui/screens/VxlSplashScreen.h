#pragma once
// The splash screen: a picture and a line of text ("Loading ..." in its
// caption) on a UI thread of its own.

#include "interfaces/window/IVxlSplashScreen.h"
#include "ui/screens/VxlUIThread.h"

class CVxlSplashScreen : public IVxlSplashScreen, public CVxlUIThread {
public:
    explicit CVxlSplashScreen(HWND owner = nullptr);
    ~CVxlSplashScreen() override;

    void Close() override;
    void SetText(const wchar_t* text) override;
    void Show(bool show) override;
    void SetBitmap(HBITMAP bitmap) override;

    // The screen window, none before Start and after Close.
    HWND GetScreenHwnd();

    class CScreenWindow;

protected:
    void CreateScreenWindow() override;
    void DestroyScreenWindow() override;

private:
    CScreenWindow* m_window = nullptr;   // owned by the screen thread
};
