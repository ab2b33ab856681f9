#pragma once
// A modal dialog shown on this thread and answered from a second one: the
// answer runs once a top-level dialog of the caption shows, and a dialog
// it leaves open is cancelled, so that a failing answer still ends.
#include <functional>
#include <thread>

#include "ModalDialogs.h"

namespace modal {

// show() runs the dialog and gives its result.
inline int RunAnswered(const wchar_t* caption, const std::function<int()>& show,
                       const std::function<void(HWND)>& answer)
{
    auto cancel = [](HWND dialog) {
        if (dialog && ::IsWindow(dialog) && ::IsWindowVisible(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    std::thread answering([&] {
        HWND dialog = WaitForDialog(caption);
        if (!dialog) return cancel(FindWindowOf(nullptr, L"#32770"));
        answer(dialog);
        cancel(dialog);
    });
    const int result = show();
    answering.join();
    return result;
}

} // namespace modal
