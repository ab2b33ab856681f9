#include "ui/window/Event.h"

#include <algorithm>

// One Fire in progress. It unlinks itself however Fire ends, a handler's
// exception included, so the event never points at a dead frame.
struct CEvent::FireFrame {
    CEvent* event;
    FireFrame* outer;
    bool eventGone = false;

    FireFrame(CEvent* firing, FireFrame* enclosing) : event(firing), outer(enclosing) { event->m_firing = this; }
    ~FireFrame()
    {
        if (!eventGone) event->m_firing = outer;
    }
    FireFrame(const FireFrame&) = delete;
    FireFrame& operator=(const FireFrame&) = delete;
};

CEvent::~CEvent()
{
    for (FireFrame* frame = m_firing; frame; frame = frame->outer) frame->eventGone = true;
    Clear();
    delete m_listener;
}

void CEvent::SetChangeListener(CNotifyEvent* listener)
{
    if (listener == m_listener) return;
    delete m_listener;
    m_listener = listener;
}

void CEvent::NotifyListener()
{
    if (m_listener) m_listener->Invoke();
}

bool CEvent::IsOwned(CEventHandler* handler) const
{
    return std::find(m_owned.begin(), m_owned.end(), handler) != m_owned.end();
}

void CEvent::SetHandler(CEventHandler* handler)
{
    if (m_handlers.size() == 1 && m_handlers.front() == handler) return;
    // A handler already held among several must survive the clearing.
    if (handler) m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), handler), m_owned.end());
    Clear();
    InsertHandler(handler, true);
}

void CEvent::SetHandlers(const std::vector<CEventHandler*>& handlers)
{
    Clear();
    for (CEventHandler* handler : handlers) InsertHandler(handler, false);
}

void CEvent::AppendHandler(CEventHandler* handler, bool owned)
{
    if (IndexOf(handler) == -1) InsertHandler(handler, owned);
}

void CEvent::AppendHandlers(const std::vector<CEventHandler*>& handlers)
{
    for (CEventHandler* handler : handlers) AppendHandler(handler, false);
}

void CEvent::RemoveHandler(CEventHandler* handler)
{
    if (!handler) return;
    const size_t before = m_handlers.size() + m_owned.size();
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
    m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), handler), m_owned.end());
    if (m_handlers.size() + m_owned.size() != before) NotifyListener();
}

void CEvent::RemoveHandlers(const std::vector<CEventHandler*>& handlers)
{
    for (CEventHandler* handler : handlers) RemoveHandler(handler);
}

void CEvent::InsertHandler(CEventHandler* handler, bool owned)
{
    if (!handler) return;
    if (IndexOf(handler) == -1) m_handlers.push_back(handler);
    if (owned && !IsOwned(handler)) m_owned.push_back(handler);
    NotifyListener();
}

void CEvent::Clear()
{
    std::vector<CEventHandler*> owned;
    owned.swap(m_owned);
    m_handlers.clear();
    for (CEventHandler* handler : owned) delete handler;
}

int CEvent::Fire(INT_PTR a, INT_PTR b, INT_PTR c)
{
    if (!m_enabled || m_handlers.empty()) return 0;
    // Handlers may change the handler set (or delete this event's owner)
    // while they run: walk a copy and call only handlers still attached.
    const std::vector<CEventHandler*> snapshot = m_handlers;
    FireFrame frame(this, m_firing);
    int result = 0;
    for (CEventHandler* handler : snapshot) {
        if (IndexOf(handler) == -1) continue;
        result = handler->Invoke(a, b, c);
        if (frame.eventGone) return result;
    }
    return result;
}

CEventHandler* CEvent::GetHandler(int index) const
{
    if (index < 0 || index >= GetHandlerCount()) return nullptr;
    return m_handlers[static_cast<size_t>(index)];
}

int CEvent::IndexOf(CEventHandler* handler) const
{
    if (!handler) return -1;
    auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
    return it == m_handlers.end() ? -1 : static_cast<int>(it - m_handlers.begin());
}
