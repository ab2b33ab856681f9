#include "core/notifier/Notifier.h"

#include "../notifierwin/NotifierWin.h"

INotifier* CreateNotifier()
{
    return new CNotifier;
}

void ReleaseNotifier(INotifier* notifier)
{
    if (notifier) notifier->Release();
}

void DestroyNotifierWindow()
{
    CNotifierWin::Destroy();
}

void CSubject::Subscribe(IObserver* observer, DWORD mask)
{
    if (INotifier* notifier = GetNotifier()) notifier->Subscribe(observer, this, mask);
}

void CSubject::Unsubscribe(IObserver* observer, DWORD mask)
{
    if (INotifier* notifier = GetNotifier()) notifier->Unsubscribe(observer, this, mask);
}

bool CSubject::IsSubscribed(IObserver* observer, DWORD mask)
{
    INotifier* notifier = GetNotifier();
    return notifier && notifier->IsSubscribed(observer, this, mask);
}

void CSubject::ResumeObserver(IObserver* observer)
{
    if (INotifier* notifier = GetNotifier()) notifier->ResumeObserver(observer, this);
}

void CSubject::SuspendObserver(IObserver* observer)
{
    if (INotifier* notifier = GetNotifier()) notifier->SuspendObserver(observer, this);
}

// The guards form a list through the walks' frames: each guard leaves it
// in its destructor, unless the notifier has gone first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
CNotifier::WalkGuard::WalkGuard(CNotifier* owner) : notifier(owner)
{
    platform::LockGuard hold(owner->m_lock);
    outer = owner->m_walks;
    owner->m_walks = this;
}
#pragma GCC diagnostic pop

// Walks on two threads end in any order: the guard unlinks itself wherever
// it stands in the list.
CNotifier::WalkGuard::~WalkGuard()
{
    if (!alive) return;
    platform::LockGuard hold(notifier->m_lock);
    for (WalkGuard** link = &notifier->m_walks; *link; link = &(*link)->outer) {
        if (*link != this) continue;
        *link = outer;
        break;
    }
}

void CNotifier::Release()
{
    delete this;
}

// Pending records die with the notifier: they are never delivered.
CNotifier::~CNotifier()
{
    for (WalkGuard* walk = m_walks; walk; walk = walk->outer) walk->alive = false;
    if (m_ticket != 0) {
        if (CNotifierWin* window = CNotifierWin::Get()) window->Cancel(m_ticket);
    }
}

CNotifier::Entry* CNotifier::FindEntry(IObserver* observer, ISubject* subject)
{
    const auto table = m_subjects.find(subject);
    if (table == m_subjects.end()) return nullptr;
    const auto entry = table->second.find(observer);
    return entry == table->second.end() ? nullptr : &entry->second;
}

void CNotifier::Subscribe(IObserver* observer, ISubject* subject, DWORD mask)
{
    platform::LockGuard hold(m_lock);
    ObserverTable& observers = m_subjects[subject];
    const auto [entry, added] = observers.try_emplace(observer, Entry{mask, true, 0});
    if (added)
        entry->second.serial = ++m_nextSerial;
    else
        entry->second.mask |= mask;
}

void CNotifier::Unsubscribe(IObserver* observer, ISubject* subject, DWORD mask)
{
    platform::LockGuard hold(m_lock);
    const auto table = m_subjects.find(subject);
    if (table == m_subjects.end()) return;
    const auto entry = table->second.find(observer);
    if (entry == table->second.end()) return;
    if (mask != 0 && mask != entry->second.mask) {
        entry->second.mask &= ~mask;
        return;
    }
    table->second.erase(entry);
    m_pending.erase(PairKey(observer, subject));
}

bool CNotifier::IsSubscribed(IObserver* observer, ISubject* subject, DWORD mask)
{
    platform::LockGuard hold(m_lock);
    const Entry* entry = FindEntry(observer, subject);
    if (!entry) return false;
    return mask == 0 || (entry->mask & mask) != 0;
}

void CNotifier::ResumeObserver(IObserver* observer, ISubject* subject)
{
    platform::LockGuard hold(m_lock);
    if (Entry* entry = FindEntry(observer, subject)) entry->active = true;
}

void CNotifier::SuspendObserver(IObserver* observer, ISubject* subject)
{
    platform::LockGuard hold(m_lock);
    if (Entry* entry = FindEntry(observer, subject)) entry->active = false;
}

void CNotifier::Notify(ISubject* subject, DWORD events)
{
    // A disabled notifier drops what it is told, except that a subject is
    // going: observers must not keep a pointer to it.
    if (!m_enabled) events &= kNotifyDestroyed;
    if (events == 0) return;
    if (events & (kNotifyImmediate | kNotifyDestroyed))
        NotifyAtOnce(subject, events);
    else
        Defer(subject, events);
}

IObserver* CNotifier::NextObserver(ISubject* subject, IObserver* after, bool fromStart, DWORD events)
{
    platform::LockGuard hold(m_lock);
    const auto table = m_subjects.find(subject);
    if (table == m_subjects.end()) return nullptr;
    auto next = fromStart ? table->second.begin() : table->second.upper_bound(after);
    for (; next != table->second.end(); ++next) {
        if (next->second.active && (next->second.mask & events) != 0) return next->first;
    }
    return nullptr;
}

// Observers may subscribe, unsubscribe or destroy the subject from inside
// OnNotify, so after each call the walk finds its place again by key.
void CNotifier::NotifyAtOnce(ISubject* subject, DWORD events)
{
    const DWORD delivered = events & ~kNotifyImmediate;
    WalkGuard walk(this);
    for (IObserver* observer = NextObserver(subject, nullptr, true, events); observer;
         observer = NextObserver(subject, observer, false, events)) {
        observer->OnNotify(subject, delivered);
        if (!walk.alive) return;
    }
}

void CNotifier::Defer(ISubject* subject, DWORD events)
{
    platform::LockGuard hold(m_lock);
    const auto table = m_subjects.find(subject);
    if (table == m_subjects.end()) return;
    for (const auto& [observer, entry] : table->second) {
        if (!entry.active || (entry.mask & events) == 0) continue;
        const auto [record, added] = m_pending.try_emplace(PairKey(observer, subject), Pending{entry.serial, events});
        if (!added) record->second.events |= events;
    }
    // One message per batch; a message that could not be posted is tried
    // again with the next event instead of leaving the batch stranded. The
    // ticket is set before the lock goes, so a delivery that arrives at once
    // waits for it and then clears it.
    if (m_pending.empty() || m_ticket != 0) return;
    if (CNotifierWin* window = CNotifierWin::GetOrCreate()) m_ticket = window->Post(this);
}

void CNotifier::OnDeliveryMessage(bool arrived)
{
    {
        platform::LockGuard hold(m_lock);
        m_ticket = 0;
    }
    if (arrived) DeliverPending();
}

// The batch leaves the pending table before the first call, so events raised
// during delivery start a new batch with a message of its own. Each record is
// checked against the live subscription first: an observer unsubscribed or
// destroyed during the batch is not called, nor is any once the notifier
// itself has gone.
void CNotifier::DeliverPending()
{
    PendingTable batch;
    {
        platform::LockGuard hold(m_lock);
        batch.swap(m_pending);
    }
    if (batch.empty()) return;
    WalkGuard walk(this);
    for (const auto& [key, record] : batch) {
        if (!walk.alive) return;
        const auto [observer, subject] = key;
        bool live = false;
        {
            platform::LockGuard hold(m_lock);
            const Entry* entry = FindEntry(observer, subject);
            live = entry && entry->serial == record.serial;
        }
        if (!live) continue;
        try {
            observer->OnNotify(subject, record.events);
        } catch (...) {
            // Delivery runs from the window procedure: one failing observer
            // must not cost the others their calls.
        }
    }
}
