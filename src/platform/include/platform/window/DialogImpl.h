#pragma once
// Dialog objects: a dialog box made from a dialog template of the module's
// resources, taken over by the object when it receives WM_INITDIALOG (the
// object's map sees that message and everything after it, before the
// dialog manager's default handling).

#include <windows.h>

#include "platform/window/WindowImpl.h"

namespace platform {

// The dialog procedure the dialogs are created with: it hands the dialog to
// the object passed as creation parameter.
INT_PTR CALLBACK DialogStartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

template <class TBase = Window>
class DialogImpl : public WindowImplBase<TBase> {
public:
    // Creates the dialog modeless; none when it cannot be made.
    HWND CreateFromTemplate(HINSTANCE module, UINT templateId, HWND parent)
    {
        return ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), parent, &DialogStartProc,
                                    reinterpret_cast<LPARAM>(static_cast<WindowRouter*>(this)));
    }
};

} // namespace platform
