#pragma once
// The hidden window, one per module, that carries the notifiers' deferred
// deliveries through the UI thread's message loop. Made on first use and
// destroyed by DestroyNotifierWindow (the core library's finalisation).

#include <windows.h>

#include <unordered_map>
#include <utility>

#include "interfaces/window/AppMessages.h"
#include "platform/Lock.h"
#include "platform/window/WindowImpl.h"

class CNotifier;

class CNotifierWin final : public platform::WindowImpl<CNotifierWin> {
public:
    static constexpr UINT kDeliverMessage = kMsgDeliverNotifications;

    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"VxlNotifier";
        info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        return info;
    }

    // The module's window, null when none was made yet.
    static CNotifierWin* Get();
    // The module's window, made when needed; null when it cannot be made.
    static CNotifierWin* GetOrCreate();
    static void Destroy();

    // Posts a delivery message for the notifier, from any thread. Returns its
    // ticket, 0 when nothing could be posted.
    ULONG_PTR Post(CNotifier* notifier);
    // Forgets the message of a notifier that goes away; a message still in
    // the queue then finds nothing to deliver.
    void Cancel(ULONG_PTR ticket);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    CNotifierWin() = default;
    ~CNotifierWin();
    CNotifierWin(const CNotifierWin&) = delete;
    CNotifierWin& operator=(const CNotifierWin&) = delete;

    bool CreateHwnd();
    void DropWaiting();
    void OnDeliver(ULONG_PTR ticket);

    // Guards the tickets: other threads post while this one delivers.
    platform::Lock m_lock;
    ULONG_PTR m_lastTicket = 0;
    std::unordered_map<ULONG_PTR, CNotifier*> m_waiting;
};
