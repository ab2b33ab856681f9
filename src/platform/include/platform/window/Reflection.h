#pragma once
// Reflected notifications: a parent sends the messages its child controls
// send it (WM_COMMAND, WM_NOTIFY, the owner-draw and scroll messages, the
// WM_CTLCOLOR messages, WM_PARENTNOTIFY of a child's creation or
// destruction) back to the child that concerns them, with the message number
// raised by kReflectedBase (OCM_COMMAND, OCM_NOTIFY, ... of <olectl.h>), so
// that the control's own map handles them.

#include <windows.h>
#include <olectl.h>

namespace platform {

constexpr UINT kReflectedBase = OCM__BASE;

// In a parent's map: sends a child's message back to the child. True (the
// child's answer in result) when the message concerns a child window.
bool ReflectNotifications(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The child window a parent's message concerns, or none.
HWND ReflectionTarget(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);

// At the end of a control's map: a reflected message nobody handled goes to
// DefWindowProc as the message that was reflected. True for reflected
// messages.
bool DefaultReflectionHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace platform
