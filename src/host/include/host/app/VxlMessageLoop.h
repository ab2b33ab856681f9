#pragma once
// The user-interface thread's message loop: message filters, idle
// processing forwarded to the main window, and the WM_QUIT exit code.

#include <windows.h>

#include <vector>

class CMessageFilter {
public:
    // Non-zero consumes the message.
    virtual BOOL PreTranslateMessage(MSG* message) = 0;

protected:
    ~CMessageFilter() = default;
};

class CIdleHandler {
public:
    // Non-zero asks for more idle calls.
    virtual BOOL OnIdle() = 0;

protected:
    ~CIdleHandler() = default;
};

// The main window's part in idle processing: the idle count goes to the
// active session of the open project.
class CIdleForwarder {
public:
    virtual BOOL ForwardIdle(int idleCount) = 0;

protected:
    ~CIdleForwarder() = default;
};

class CVxlMessageLoop {
public:
    explicit CVxlMessageLoop(CIdleForwarder* frame) : m_frame(frame) {}
    virtual ~CVxlMessageLoop() = default;

    void AddMessageFilter(CMessageFilter* filter) { m_filters.push_back(filter); }
    void RemoveMessageFilter(CMessageFilter* filter);
    void AddIdleHandler(CIdleHandler* handler) { m_idleHandlers.push_back(handler); }
    void RemoveIdleHandler(CIdleHandler* handler);

    // Runs until WM_QUIT and answers its wParam.
    int Run();

    // The most recently added filter first; true when one consumed it.
    virtual BOOL PreTranslateMessage(MSG* message);
    // Non-zero while the frame or an idle handler wants more.
    virtual BOOL OnIdle(int idleCount);

    // Messages that do not restart idle processing.
    static bool IsIdleMessage(const MSG& message);

private:
    CIdleForwarder* m_frame;                      // not owned
    std::vector<CMessageFilter*> m_filters;       // not owned
    std::vector<CIdleHandler*> m_idleHandlers;    // not owned
    MSG m_message{};
};
