#pragma once
// A multicast event: an ordered list of handlers, some owned by the event,
// all called when the owner fires it.

#include <vector>

#include "ui/window/Callbacks.h"

class CEvent {
public:
    CEvent() = default;
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Makes the handler the only one, owned by the event.
    void SetHandler(CEventHandler* handler);
    void SetHandlers(const std::vector<CEventHandler*>& handlers);
    void AppendHandler(CEventHandler* handler, bool owned = true);
    void AppendHandlers(const std::vector<CEventHandler*>& handlers);
    // The handler is not deleted: it belongs to the caller again.
    void RemoveHandler(CEventHandler* handler);
    void RemoveHandlers(const std::vector<CEventHandler*>& handlers);
    void InsertHandler(CEventHandler* handler, bool owned);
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
    void SetChangeListener(CNotifyEvent* listener);
    CNotifyEvent* GetChangeListener() const { return m_listener; }

private:
    struct FireFrame;

    void NotifyListener();
    bool IsOwned(CEventHandler* handler) const;

    CNotifyEvent* m_listener = nullptr;
    std::vector<CEventHandler*> m_owned;
    std::vector<CEventHandler*> m_handlers;
    bool m_enabled = true;
    // Innermost Fire running on this event, so that a handler may remove
    // handlers or delete the event's owner while it is being fired.
    FireFrame* m_firing = nullptr;
};
