#pragma once
// The progress screen: a progress bar and a line of text ("Please Wait..."
// in its caption) on a UI thread of its own, so that it keeps painting while
// the owner thread works.

#include "ui/screens/VxlUIThread.h"

class IVxlProgressScreen {
public:
    // Stops the screen, gives the focus back to the main window and deletes
    // the screen object.
    virtual void Close() = 0;
    virtual void SetPos(int position) = 0;
    // Each end from 0 to 65535.
    virtual void SetRange(int low, int high) = 0;
    virtual void SetText(const wchar_t* text) = 0;

protected:
    ~IVxlProgressScreen() = default;
};

class CVxlProgressScreen : public IVxlProgressScreen, public CVxlUIThread {
public:
    explicit CVxlProgressScreen(HWND owner = nullptr);
    ~CVxlProgressScreen() override;

    void Close() override;
    void SetPos(int position) override;
    void SetRange(int low, int high) override;
    void SetText(const wchar_t* text) override;

    // The screen window and its progress bar, none before Start and after
    // Close.
    HWND GetScreenHwnd();
    HWND GetProgressHwnd();

    class CScreenWindow;

protected:
    void CreateScreenWindow() override;
    void DestroyScreenWindow() override;

private:
    CScreenWindow* m_window = nullptr;   // owned by the screen thread
};
