#pragma once
// Shared pieces of the track tests: an observer that records what it hears.

#include <windows.h>

#include <vector>

#include "interfaces/notify/Subject.h"

class EventLog : public IObserver {
public:
    void OnNotify(ISubject*, DWORD events) override { events_.push_back(events); }
    int Count(DWORD events) const
    {
        int count = 0;
        for (DWORD e : events_) count += e == events;
        return count;
    }
    void Clear() { events_.clear(); }
    const std::vector<DWORD>& Events() const { return events_; }

private:
    std::vector<DWORD> events_;
};
