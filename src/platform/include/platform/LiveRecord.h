#pragma once
// The base of a record whose address travels in a message parameter. Any
// program can post any number to a window, so a receiver never follows such
// an address: FromParam answers the record only while a record of this type
// lives at that address in this module.
//
//   struct CChange : platform::LiveRecord<CChange> { ... };
//   ::PostMessageW(window, message, 0, change->ToParam());
//   ...
//   if (CChange* change = CChange::FromParam(lParam)) ...
//
// The records of a type are listed in a registry that is constant-initialised
// and trivially destructible (no static constructor or destructor), guarded
// for making and ending records on any thread. A record found stays valid as
// long as the thread that ends such records does not end it: look records up
// on that thread (normally the UI thread).

#include <windows.h>

#include "platform/SrwLocks.h"

namespace platform {

template <class T>
class LiveRecord {
public:
    LiveRecord(const LiveRecord&) = delete;
    LiveRecord& operator=(const LiveRecord&) = delete;

    // The live record at the address in the parameter, or null.
    static T* FromParam(LPARAM param) noexcept
    {
        if (param == 0) return nullptr;
        SharedLock guard(s_lock);
        for (LiveRecord* record = s_first; record; record = record->m_next) {
            T* typed = static_cast<T*>(record);
            if (reinterpret_cast<LPARAM>(typed) == param) return typed;
        }
        return nullptr;
    }
    LPARAM ToParam() noexcept { return reinterpret_cast<LPARAM>(static_cast<T*>(this)); }

protected:
    LiveRecord() noexcept
    {
        ExclusiveLock guard(s_lock);
        m_next = s_first;
        if (s_first) s_first->m_previous = this;
        s_first = this;
    }
    ~LiveRecord()
    {
        ExclusiveLock guard(s_lock);
        if (m_previous)
            m_previous->m_next = m_next;
        else
            s_first = m_next;
        if (m_next) m_next->m_previous = m_previous;
    }

private:

    static inline constinit SRWLOCK s_lock = SRWLOCK_INIT;
    static inline constinit LiveRecord* s_first = nullptr;

    LiveRecord* m_previous = nullptr;
    LiveRecord* m_next = nullptr;
};

} // namespace platform
