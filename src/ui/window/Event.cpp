/*
 * Calls the attached handlers in their order of attachment and returns the last one's result.
 * m_handlers holds that order for borrowed and owned handlers alike, while m_owned holds those the
 * event must delete. Frames on the stack, linked from m_firing, let the destructor tell a running
 * Fire that its event is gone.
 */
#include "ui/window/Event.h"

#include <algorithm>

#include "core/OwnedList.h"

// One Fire in progress. It unlinks itself however Fire ends, a handler's
// exception included, so the event never points at a dead frame.
struct CEvent::FireFrame {
    CEvent* event;
    FireFrame* outer;
    bool eventGone = false;

    FireFrame(CEvent* firing, FireFrame* enclosing) : event(firing), outer(enclosing) { event->m_firing = this; }
    ~FireFrame()
    {
        // Once the event is gone its m_firing must not be written.
        if (!eventGone) event->m_firing = outer;
    }
    FireFrame(const FireFrame&) = delete;
    FireFrame& operator=(const FireFrame&) = delete;
};

CEvent::~CEvent()
{
    // Nested calls each have a frame, so the whole chain is marked, not just the innermost.
    for (FireFrame* frame = m_firing; frame; frame = frame->outer) frame->eventGone = true;
    Clear();
}

void CEvent::SetChangeListener(std::unique_ptr<CNotifyEvent> listener)
{
    m_listener = std::move(listener);
}

void CEvent::NotifyListener()
{
    if (m_listener) m_listener->Invoke();
}

bool CEvent::IsOwned(const CEventHandler* handler) const
{
    return std::ranges::any_of(m_owned, [handler](const auto& owned) { return owned.get() == handler; });
}

void CEvent::Adopt(std::unique_ptr<CEventHandler> handler)
{
    // Handed over twice, it must still be deleted only once.
    if (IsOwned(handler.get())) (void)handler.release();
    else m_owned.push_back(std::move(handler));
}

void CEvent::SetHandler(std::unique_ptr<CEventHandler> handler)
{
    // The sole handler is being set again: only ownership may change, and the listener is not
    // told.
    if (handler && m_handlers.size() == 1 && m_handlers.front() == handler.get()) {
        Adopt(std::move(handler));
        return;
    }
    // A handler already held among several must survive the clearing: the
    // pointer handed in owns it from here on.
    if (handler) (void)TakeOwned(m_owned, handler.get()).release();
    Clear();
    InsertHandler(std::move(handler));
}

void CEvent::SetHandlers(const std::vector<CEventHandler*>& handlers)
{
    // Clear deletes the owned handlers before the new pointers are read, so the argument must not
    // contain one this event owns.
    Clear();
    for (CEventHandler* handler : handlers) InsertHandler(handler);
}

void CEvent::AppendHandler(std::unique_ptr<CEventHandler> handler)
{
    if (!handler) return;
    if (IndexOf(handler.get()) == -1) InsertHandler(std::move(handler));
    else Adopt(std::move(handler));
}

void CEvent::AppendHandler(CEventHandler* handler)
{
    if (IndexOf(handler) == -1) InsertHandler(handler);
}

void CEvent::AppendHandlers(const std::vector<CEventHandler*>& handlers)
{
    for (CEventHandler* handler : handlers) AppendHandler(handler);
}

// An owned handler returns to the caller, who deletes it by dropping the result. Null means it was
// borrowed or not attached.
std::unique_ptr<CEventHandler> CEvent::RemoveHandler(CEventHandler* handler)
{
    if (!handler) return nullptr;
    std::unique_ptr<CEventHandler> owned = TakeOwned(m_owned, handler);
    if (std::erase(m_handlers, handler) != 0 || owned) NotifyListener();
    return owned;
}

std::vector<std::unique_ptr<CEventHandler>> CEvent::RemoveHandlers(const std::vector<CEventHandler*>& handlers)
{
    std::vector<std::unique_ptr<CEventHandler>> owned;
    for (CEventHandler* handler : handlers) {
        if (std::unique_ptr<CEventHandler> taken = RemoveHandler(handler)) owned.push_back(std::move(taken));
    }
    return owned;
}

void CEvent::InsertHandler(std::unique_ptr<CEventHandler> handler)
{
    if (!handler) return;
    CEventHandler* inserted = handler.get();
    if (IndexOf(inserted) == -1) m_handlers.push_back(inserted);
    Adopt(std::move(handler));
    NotifyListener();
}

void CEvent::InsertHandler(CEventHandler* handler)
{
    if (!handler) return;
    if (IndexOf(handler) == -1) m_handlers.push_back(handler);
    NotifyListener();
}

void CEvent::Clear()
{
    // The owned handlers die with this local, after both lists are empty, so a handler's
    // destructor that reaches the event finds nothing half removed.
    std::vector<std::unique_ptr<CEventHandler>> owned;
    owned.swap(m_owned);
    m_handlers.clear();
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
        // With A and B in the snapshot, if A removes B and adds C, B is skipped and C waits for
        // the next Fire.
        if (IndexOf(handler) == -1) continue;
        result = handler->Invoke(a, b, c);
        // From here only locals may be used: another IndexOf would read the deleted event.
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
