#pragma once
// The session's tool windows hand channels to the active component of the
// active worksheet: their query, add and remove events answered by that
// component's channel-drop test, drop and removal.

#include <windows.h>

class CDelvarSession;
class CEvent;
class IControl;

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
