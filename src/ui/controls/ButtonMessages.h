#pragma once
// What the text, check and radio buttons answer among the notifications
// their parent reflects to them: the default colours, and the click, which
// fires their click event with (the button, 0, 0).

#include <windows.h>

class CEvent;

// True when the message was one of those (result holds the answer). The
// button is passed to the handlers as sender; its parent window gives the
// colours.
bool HandleButtonReflections(HWND parent, INT_PTR sender, CEvent& clickEvent, UINT message, WPARAM wParam,
                             LPARAM lParam, LRESULT& result);
