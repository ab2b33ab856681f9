#pragma once
// Lap and split beacons of the log's beacon channel as markers, and markers
// filling the gaps a missed beacon leaves.

#include <map>
#include <memory>

#include "markers/rules/MarkerRule.h"

class CMarker;

// Fills the marker group named after the rule with one "BCN" or "SPLTBCN"
// marker per beacon sample (and a "RESET" marker where the logger's beacon
// count fell), unless the user edited the group.
class CBeaconMarkerRule : public CMarkerRule {
public:
    explicit CBeaconMarkerRule(const tstring& name = L"Beacons") : CMarkerRule(name) {}
    int Apply(CMarkerBlock* block) override;
};

// Where consecutive beacons lie more than 1.1 lap lengths apart, inserts
// "BCN" markers one lap length apart, named "Auto %d".
class CAutoBeaconMarkerRule : public CMarkerRule {
public:
    // Gaps over this many lap lengths are filled, and no more markers are
    // made in one run: a tiny lap length must not flood the group.
    static constexpr int kMaxMarkers = 10000;

    explicit CAutoBeaconMarkerRule(const tstring& beaconGroup);

    void SetLength(float length) { m_length = length; }
    float GetLength() const { return m_length; }
    int Apply(CMarkerBlock* block) override;
    // The mean beacon-to-beacon distance of the most common 100-unit bucket;
    // 0 with fewer than two beacons.
    float EstimateLapLength(CMarkerBlock* block) const;

private:
    std::unique_ptr<CMarker> MakeMarker(CMarker* parent, float distance, int number, CMarker* like) const;

    tstring m_beaconGroup;
    float m_length = 0;
    std::map<tstring, bool> m_gapBreakers;
};
