#pragma once
// A push button as its dialog sees it: the dialog keeps one as its default
// button and can click it.

#include <windows.h>

class IVxlPushButton {
public:
    virtual bool IsDefault() = 0;
    // Whether the button is now its dialog's default button.
    virtual void SetDefault(bool on) = 0;
    // The window's control id.
    virtual int GetId() = 0;
    virtual bool HasClickHandlers() = 0;
    // Fires the click event with (the button, a, b) and returns its result;
    // a disabled button fires nothing and returns 0.
    virtual int Click(INT_PTR a, INT_PTR b) = 0;

protected:
    ~IVxlPushButton() = default;
};
