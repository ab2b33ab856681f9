#pragma once
// A modal dialog shown on this thread and answered from a second one: the
// answer runs once a top-level dialog of the caption shows, and a dialog
// it leaves open is cancelled, so that a failing answer still ends.
#include <functional>

#include "ModalDialogs.h"

namespace modal {

// show() runs the dialog and gives its result.
inline int RunAnswered(const wchar_t* caption, const std::function<int()>& show,
                       const std::function<void(HWND)>& answer)
{
    Answerer answering([&] {
        HWND dialog = WaitForDialog(caption);
        if (!dialog) return;
        answer(dialog);
        CancelIfOpen(dialog);
    });
    const int result = show();
    answering.Finish();
    return result;
}

} // namespace modal
