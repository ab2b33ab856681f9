#pragma once
// A pointer to a subject that becomes null when the subject is destroyed: for
// objects that may outlive what they point at (automation objects a script
// keeps). Not copyable: the subject holds its address.

#include "core/notifier/Notifier.h"
#include "core/notifier/ObserverEvents.h"

template <class Subject>
class WatchedSubject : public IObserver {
public:
    WatchedSubject() = default;
    ~WatchedSubject() { Reset(nullptr); }
    WatchedSubject(const WatchedSubject&) = delete;
    WatchedSubject& operator=(const WatchedSubject&) = delete;

    void Reset(Subject* subject)
    {
        if (m_subject) m_subject->Unsubscribe(this, kNotifyDestroyed);
        m_subject = subject;
        // The subject tells of its end at once, from its destructor.
        if (m_subject) m_subject->Subscribe(this, kNotifyDestroyed);
    }
    Subject* Get() const { return m_subject; }
    Subject* operator->() const { return m_subject; }
    Subject& operator*() const { return *m_subject; }

    void OnNotify(ISubject* subject, DWORD events) override
    {
        if ((events & kNotifyDestroyed) && subject == static_cast<ISubject*>(m_subject)) m_subject = nullptr;
    }

private:
    Subject* m_subject = nullptr;   // not owned
};
