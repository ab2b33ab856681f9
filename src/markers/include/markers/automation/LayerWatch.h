#pragma once
// Tells the automation objects of one data layer whether the markers,
// ranges and groups they show still exist: rules and editors delete them at
// any time while a script may hold the objects longer. The blocks announce
// their end; the rest is looked up in the live blocks on each call.

#include <cstdint>

#include "core/notifier/Notifier.h"

class CMarker;
class CMarkerBlock;
class CMarkerGroup;
class CRange;
class CRangeBlock;
class CRangeGroup;

class CLayerWatch : public IObserver {
public:
    CLayerWatch(CMarkerBlock* markers, CRangeBlock* ranges);
    ~CLayerWatch();
    CLayerWatch(const CLayerWatch&) = delete;
    CLayerWatch& operator=(const CLayerWatch&) = delete;

    void OnNotify(ISubject* subject, DWORD events) override;

    CMarkerBlock* GetMarkerBlock() const { return m_markers; }
    CRangeBlock* GetRangeBlock() const { return m_ranges; }
    // The origin, a listed marker, or an end of a listed range; the serial
    // tells the marker from a new one made at the same address.
    bool HasMarker(CMarker* marker, uint64_t serial) const;
    bool HasMarkerGroup(CMarkerGroup* group) const;
    bool HasRange(CRange* range) const;
    bool HasRangeGroup(CRangeGroup* group) const;

private:
    CMarkerBlock* m_markers;   // not owned; null once gone
    CRangeBlock* m_ranges;     // not owned; null once gone
};
