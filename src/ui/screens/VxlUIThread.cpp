#include "ui/screens/VxlUIThread.h"

#include "core/AppContext.h"

CVxlUIThread::CVxlUIThread(HWND owner) : m_stopEvent(TRUE, FALSE), m_readyEvent(TRUE, FALSE), m_owner(owner)
{
    if (!m_owner) {
        if (IAppContext* context = GetAppContext()) m_owner = context->GetMainWindow();
    }
}

CVxlUIThread::~CVxlUIThread()
{
    Stop();
}

bool CVxlUIThread::Start()
{
    if (m_thread) return true;
    m_readyEvent.Reset();
    m_stopEvent.Reset();
    m_thread.Attach(CreateThread(nullptr, 0, &CVxlUIThread::ThreadProc, this, 0, nullptr));
    if (!m_thread) return false;

    // Waits for the window, but also for the thread's end: a thread that
    // failed early never signals ready. Meanwhile this thread answers what
    // the screen thread sends it (making a window owned by one of ours asks
    // its owner) and repaints, but leaves input and posted commands queued:
    // run here, they would run in the middle of the work that shows the
    // screen, on a state half made.
    const HANDLE handles[] = {m_readyEvent.Get(), m_thread};
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE | QS_PAINT);
        if (result == WAIT_OBJECT_0) return true;
        if (result != WAIT_OBJECT_0 + 2) break;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        while (WaitForSingleObject(m_readyEvent.Get(), 0) != WAIT_OBJECT_0 &&
               PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageW(&message);
    }
    Stop();
    return false;
}

bool CVxlUIThread::Stop()
{
    if (!m_thread) return true;
    m_stopEvent.Set();
    if (WaitForSingleObject(m_thread, kStopTimeout) != WAIT_OBJECT_0) {
        // The thread still uses this object: it is kept.
        return false;
    }
    m_thread.Reset();
    return true;
}

void CVxlUIThread::CloseAndDelete()
{
    if (!Stop()) return;
    IAppContext* context = GetAppContext();
    if (HWND main = context ? context->GetMainWindow() : nullptr) SetFocus(main);
    delete this;
}

DWORD WINAPI CVxlUIThread::ThreadProc(void* parameter)
{
    try {
        static_cast<CVxlUIThread*>(parameter)->Run();
    } catch (...) {
        return 1;
    }
    return 0;
}

void CVxlUIThread::Run()
{
    m_done = 0;
    {
        CScreenLock lock(*this);
        CreateScreenWindow();
    }
    m_readyEvent.Set();
    const HANDLE stop = m_stopEvent.Get();
    while (!m_done) {
        const DWORD result = MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) {
            m_done = 1;
            m_stopEvent.Reset();
        } else if (result == WAIT_OBJECT_0 + 1) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    m_done = 1;
                    break;
                }
                DispatchMessageW(&message);
            }
        } else {
            m_done = 1;
        }
    }
    CScreenLock lock(*this);
    DestroyScreenWindow();
}
