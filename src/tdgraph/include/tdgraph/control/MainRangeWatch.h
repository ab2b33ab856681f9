#pragma once
// The Main range whose start marker the graph's view range and cursors hang
// from. They must let go of it the moment it goes, whatever range the axis
// shows meanwhile: the rules may replace the ranges more than once before
// the graph is laid out again. On the graph's UI thread.
#include <functional>
#include <utility>

#include "core/notifier/Notifier.h"

class CRange;

class CXYMainRangeWatch : public IObserver {
public:
    explicit CXYMainRangeWatch(std::function<void()> onGone) : m_onGone(std::move(onGone)) {}
    ~CXYMainRangeWatch();
    CXYMainRangeWatch(const CXYMainRangeWatch&) = delete;
    CXYMainRangeWatch& operator=(const CXYMainRangeWatch&) = delete;

    // Watches this range (none for null) instead of the one before.
    void Watch(CRange* range);
    CRange* GetRange() const { return m_range; }

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    CRange* m_range = nullptr;   // not owned; observed
    std::function<void()> m_onGone;
};
