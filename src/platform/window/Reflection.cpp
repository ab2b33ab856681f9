/*
 * Sends a control's notification from its parent back to the control itself, so that the control
 * can handle its own events. ReflectNotifications finds the control through ReflectionTarget and
 * sends it the message raised by kReflectedBase; a control that has no use for it passes it to
 * DefaultReflectionHandler, which takes the base off again. IsReflectable is the one list both
 * directions share.
 */
#include "platform/window/Reflection.h"

namespace platform {
namespace {

bool IsReflectable(UINT message)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

} // namespace

HWND ReflectionTarget(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(lParam);   // none for menus and accelerators
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    // This structure holds a control ID but no window handle, so the control is looked up among
    // the parent's children.
    case WM_MEASUREITEM: {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(parent, static_cast<int>(item->CtlID));
    }
    case WM_COMPAREITEM:
        return reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    case WM_DELETEITEM:
        return reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
    // Of the parent notifications just the creation and destruction of a child carry its handle in
    // lParam; a button press carries coordinates there.
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY) return reinterpret_cast<HWND>(lParam);
        return nullptr;
    default:
        // The scroll bars, the WM_CTLCOLOR messages and WM_VKEYTOITEM /
        // WM_CHARTOITEM carry the control in lParam.
        return IsReflectable(message) ? reinterpret_cast<HWND>(lParam) : nullptr;
    }
}

bool ReflectNotifications(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!IsReflectable(message)) return false;
    HWND child = ReflectionTarget(parent, message, wParam, lParam);
    if (!child || !::IsWindow(child)) return false;
    result = ::SendMessageW(child, kReflectedBase + message, wParam, lParam);
    return true;
}

bool DefaultReflectionHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // message.
    if (message < kReflectedBase || !IsReflectable(message - kReflectedBase)) return false;
    result = ::DefWindowProcW(hwnd, message - kReflectedBase, wParam, lParam);
    return true;
}

} // namespace platform
