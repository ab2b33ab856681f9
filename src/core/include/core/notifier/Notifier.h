#pragma once
// The observer machinery. A subject owns a notifier; observers subscribe to
// the subject with a mask of event bits. Events carrying bit 0x1 or 0x4 reach
// the observers at once; all others are merged per observer and subject and
// delivered later from the UI thread's message loop. Events may be raised
// on any thread (the maths worker raises them); deferred ones are always
// delivered on the thread that owns the notifier window.

#include <windows.h>

#include <map>
#include <utility>

#include "core/notifier/ObserverEvents.h"
#include "interfaces/notify/Subject.h"
#include "platform/Lock.h"

// Forwards subscriptions to the notifier of GetNotifier with itself as the
// subject. A subject class creates its notifier with CreateNotifier and, in
// its destructor, notifies kNotifyDestroyed and then calls ReleaseNotifier.
class CSubject : public ISubject {
public:
    void Subscribe(IObserver* observer, DWORD mask) override;
    void Unsubscribe(IObserver* observer, DWORD mask) override;
    bool IsSubscribed(IObserver* observer, DWORD mask) override;

    void ResumeObserver(IObserver* observer);
    void SuspendObserver(IObserver* observer);

    virtual ~CSubject() = default;
};

class CNotifierWin;

class CNotifier : public INotifier {
public:
    CNotifier() = default;
    CNotifier(const CNotifier&) = delete;
    CNotifier& operator=(const CNotifier&) = delete;

    void Release() override;
    void Subscribe(IObserver* observer, ISubject* subject, DWORD mask) override;
    void Unsubscribe(IObserver* observer, ISubject* subject, DWORD mask) override;
    bool IsSubscribed(IObserver* observer, ISubject* subject, DWORD mask) override;
    void ResumeObserver(IObserver* observer, ISubject* subject) override;
    void SuspendObserver(IObserver* observer, ISubject* subject) override;
    bool IsEnabled() override { return m_enabled; }
    void Enable(bool enable) override { m_enabled = enable; }
    void Notify(ISubject* subject, DWORD events) override;

    virtual ~CNotifier();

private:
    friend class CNotifierWin;

    struct Entry {
        DWORD mask;
        bool active;
        // Tells a subscription apart from a later one of the same observer.
        unsigned long long serial;
    };
    using ObserverTable = std::map<IObserver*, Entry>;
    using PairKey = std::pair<IObserver*, ISubject*>;
    struct Pending {
        unsigned long long serial;
        DWORD events;
    };
    using PendingTable = std::map<PairKey, Pending>;

    // Marks the walks running over this notifier, so that each can tell
    // whether an observer destroyed the notifier under it.
    struct WalkGuard {
        explicit WalkGuard(CNotifier* notifier);
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

        CNotifier* notifier;
        WalkGuard* outer;
        bool alive = true;
    };

    Entry* FindEntry(IObserver* observer, ISubject* subject);
    // The first observer after the one given (from the start when none)
    // that takes those events now; null when there is none.
    IObserver* NextObserver(ISubject* subject, IObserver* after, bool fromStart, DWORD events);
    void NotifyAtOnce(ISubject* subject, DWORD events);
    void Defer(ISubject* subject, DWORD events);
    // Called by the notifier window when this notifier's delivery message
    // arrives, or with false when the message was lost.
    void OnDeliveryMessage(bool arrived);
    void DeliverPending();

    bool m_enabled = true;
    // Guards the tables, the ticket and the walks: a worker thread raises
    // events while the UI thread subscribes and delivers. Never held while
    // an observer is called.
    platform::Lock m_lock;
    std::map<ISubject*, ObserverTable> m_subjects;
    PendingTable m_pending;
    unsigned long long m_nextSerial = 0;
    // Ticket of the delivery message on its way, 0 when none.
    ULONG_PTR m_ticket = 0;
    WalkGuard* m_walks = nullptr;
};

INotifier* CreateNotifier();
void ReleaseNotifier(INotifier* notifier);

// Destroys the hidden window that carries deferred deliveries. A plug-in
// calls it before its module is unloaded; deliveries still queued are sent
// with the next deferred event of their notifier.
void DestroyNotifierWindow();
