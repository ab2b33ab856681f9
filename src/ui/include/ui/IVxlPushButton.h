#pragma once
// A push button as a dialog sees it: the dialog keeps one as its default
// button and may press it in place of the user.

#include <windows.h>

class IVxlPushButton {
public:
    virtual bool IsDefault() = 0;
    virtual void SetDefault(bool on) = 0;
    // The window's control id.
    virtual int GetId() = 0;
    virtual bool HasClickHandlers() = 0;
    // Fires the click event with (button, a, b) while the button is enabled;
    // the event's result, or 0 when disabled.
    virtual int Click(INT_PTR a, INT_PTR b) = 0;

protected:
    ~IVxlPushButton() = default;
};
