#pragma once
// A hidden window that only receives messages: how a worker thread, a timer
// or deferred work reaches the thread that made the window. Its handler runs
// on that thread for every message sent or posted to the window; Post may be
// called from any thread. Messages still queued when the window goes are
// dropped with it.
//
//   platform::MessageWindow sink;
//   sink.Create([this](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
//       if (message != kMsgSomething) return false;
//       ...
//       return true;
//   });
//   sink.Post(kMsgSomething, 0, 0);   // from the worker

#include <windows.h>

#include <functional>

#include "platform/window/WindowImpl.h"

namespace platform {

class MessageWindow : private WindowImpl<MessageWindow> {
public:
    // True when it handled the message (result is then the answer); what it
    // leaves gets the default processing.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    static WindowClassInfo GetWndClassInfo();

    MessageWindow() = default;
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Makes the window on the calling thread: a message-only window, or a
    // hidden disabled child of the parent, which then destroys it with
    // itself. False when it exists already or cannot be made.
    bool Create(Handler handler, HWND parent = nullptr);
    void Destroy();

    HWND Hwnd() const noexcept { return m_window; }
    // From any thread; false when there is no window or the queue is full.
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return m_window && ::PostMessageW(m_window, message, wParam, lParam) != FALSE;
    }

private:
    friend class WindowImpl<MessageWindow>;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    Handler m_handler;
    // A copy of the handle that other threads read: it is written only on the
    // window's thread, before any Post can see the window and after the
    // window is gone.
    HWND m_window = nullptr;
};

} // namespace platform
