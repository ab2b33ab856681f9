#pragma once
// The data-type registry in the application context, message pumping for the
// notifier's deferred deliveries, and an observer that records what it hears.

#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "MessagePump.h"
#include "core/AppContext.h"
#include "core/notifier/Notifier.h"
#include "data/DataTypeRegistry.h"

struct EventRecorder : IObserver {
    struct Event {
        ISubject* subject;
        DWORD events;
    };
    std::vector<Event> heard;

    void OnNotify(ISubject* subject, DWORD events) override { heard.push_back({subject, events}); }
    // Everything heard from one subject, deferred deliveries included.
    DWORD From(ISubject* subject)
    {
        PumpMessages();
        DWORD all = 0;
        for (const Event& e : heard) {
            if (e.subject == subject) all |= e.events;
        }
        return all;
    }
    void Clear()
    {
        PumpMessages();
        heard.clear();
    }
};

class ModelTest : public testing::Test {
protected:
    void SetUp() override { GetAppContext()->SetDataTypeRegistry(&m_registry); }
    void TearDown() override
    {
        PumpMessages();
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }

    CDataTypeRegistry m_registry;
};
