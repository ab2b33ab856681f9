#include "platform/window/DialogImpl.h"

namespace platform {

INT_PTR CALLBACK DialogStartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG) return FALSE;
    auto* router = reinterpret_cast<WindowRouter*>(lParam);
    // Once taken over, the message comes through the object's map again.
    if (!router || !router->SubclassWindow(hwnd)) return FALSE;
    return static_cast<INT_PTR>(::SendMessageW(hwnd, WM_INITDIALOG, wParam, lParam));
}

} // namespace platform
