#pragma once
// The session's tool windows hand channels to the active component of the
// active worksheet: the windows fire their query, add and remove events,
// and the hand-over answers them with that component's channel-drop test,
// drop and removal.

#include <windows.h>

class CChannel;
class CDelvarSession;
class CEvent;
class IControl;

// A tool window's side: its three events, each fired (window, channel, 0)
// and only when it has handlers.
struct ChannelEvents {
    CEvent& query;
    CEvent& add;
    CEvent& remove;
    const void* window;

    // The channel's drop code; 0 without a channel or a handler.
    int Query(CChannel* channel) const;
    // The channel taken off the active component when it shows there and
    // may go, else added when it may come.
    void AddOrRemove(CChannel* channel) const;
};

class CChannelHandOver {
public:
    explicit CChannelHandOver(CDelvarSession* session) : m_session(session) {}
    CChannelHandOver(const CChannelHandOver&) = delete;
    CChannelHandOver& operator=(const CChannelHandOver&) = delete;

    // Handlers on the three events; the caller clears the events before
    // this object goes.
    void Attach(CEvent& query, CEvent& add, CEvent& remove);
    IControl* ActiveComponent() const;

private:
    int OnQuery(INT_PTR, INT_PTR channel, INT_PTR);
    int OnAdd(INT_PTR, INT_PTR channel, INT_PTR);
    int OnRemove(INT_PTR, INT_PTR channel, INT_PTR);

    CDelvarSession* m_session;   // not owned
};
