#pragma once
// A multicast event: an ordered list of handlers, all called when the owner
// fires it. A handler handed over as a unique_ptr is owned by the event and
// deleted with it; one passed as a raw pointer is borrowed: it stays its
// holder's, who must keep it alive while it is attached and free it.

#include <memory>
#include <vector>

#include "ui/window/Callbacks.h"

class CEvent {
public:
    CEvent() = default;
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Makes the handler the only one, owned by the event.
    void SetHandler(std::unique_ptr<CEventHandler> handler);
    void SetHandlers(const std::vector<CEventHandler*>& handlers);
    // A handler already attached stays where it is; handed over, it is owned.
    void AppendHandler(std::unique_ptr<CEventHandler> handler);
    void AppendHandler(CEventHandler* handler);
    void AppendHandlers(const std::vector<CEventHandler*>& handlers);
    // Hands an owned handler back to the caller (null for a borrowed one):
    // dropping the result deletes it.
    std::unique_ptr<CEventHandler> RemoveHandler(CEventHandler* handler);
    std::vector<std::unique_ptr<CEventHandler>> RemoveHandlers(const std::vector<CEventHandler*>& handlers);
    void InsertHandler(std::unique_ptr<CEventHandler> handler);
    void InsertHandler(CEventHandler* handler);
    void Clear();

    // Calls every handler in order; the result is the last one's.
    int Fire(INT_PTR a, INT_PTR b, INT_PTR c);

    bool HasHandlers() const { return !m_handlers.empty(); }
    int GetHandlerCount() const { return static_cast<int>(m_handlers.size()); }
    CEventHandler* GetHandler(int index) const;
    int IndexOf(CEventHandler* handler) const;

    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enable) { m_enabled = enable; }

    // Invoked after a handler was inserted or removed; owned by the event.
    void SetChangeListener(std::unique_ptr<CNotifyEvent> listener);
    CNotifyEvent* GetChangeListener() const { return m_listener.get(); }

private:
    struct FireFrame;

    void NotifyListener();
    bool IsOwned(const CEventHandler* handler) const;
    // Takes ownership of an attached handler, unless the event owns it already.
    void Adopt(std::unique_ptr<CEventHandler> handler);

    std::unique_ptr<CNotifyEvent> m_listener;
    // Every owned handler is also in m_handlers, which keeps the firing order
    // of owned and borrowed handlers alike.
    std::vector<std::unique_ptr<CEventHandler>> m_owned;
    std::vector<CEventHandler*> m_handlers;
    bool m_enabled = true;
    // Innermost Fire running on this event, so that a handler may remove
    // handlers or delete the event's owner while it is being fired.
    FireFrame* m_firing = nullptr;
};
