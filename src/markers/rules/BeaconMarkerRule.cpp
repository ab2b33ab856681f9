/*
 * Makes the beacon markers that divide a log into laps. One rule turns each sample of the beacon
 * channel into a lap or split marker and adds a reset marker where the running count falls. The
 * other looks for stretches much longer than a lap between existing markers and fills them at lap
 * distances; it needs a positive lap length, which EstimateLapLength can derive from the beacons
 * present. The second rule flags its group as modified, and the first leaves a modified group
 * alone, so added markers survive if both work on the same group.
 */
#include "markers/rules/BeaconMarkerRule.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/GlobalNames.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"

namespace {

std::unique_ptr<CMarker> BeaconMarker(CMarker* origin, double time, CChannelBlock* channels,
                                      const wchar_t* className, const tstring& name)
{
    std::unique_ptr<CMarker> marker = origin->CreateChild(time);
    marker->SetClassName(className);
    marker->SetName(name);
    marker->SetTrusted();
    marker->SetChannelBlock(channels);
    return marker;
}

// The second number is passed even when the format uses only one; the surplus argument is ignored.
tstring Number(const wchar_t* format, int a, int b = 0)
{
    tstring text;
    text.Format(format, a, b);
    return text;
}

// The beacon array of the layer's "Beacon (Internal)" channel; null when
// the log has none.
IBeaconDataArray* BeaconArray(CDataLayer* layer)
{
    CChannel* channel = layer ? layer->FindChannel(ChannelNames().BeaconInternal) : nullptr;
    IDataArray* array = nullptr;
    if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return nullptr;
    IBeaconDataArray* beacons = nullptr;
    if (FAILED(array->QueryInterface(__uuidof(IBeaconDataArray), reinterpret_cast<void**>(&beacons)))) beacons = nullptr;
    // The beacon interface holds a reference of its own, so the array's can go here. The caller
    // must release the pointer it gets.
    array->Release();
    return beacons;
}

}  // namespace

// Returns the number of markers in the group afterwards, including resets and splits.
int CBeaconMarkerRule::Apply(CMarkerBlock* block)
{
    CDataLayer* layer = block->GetDataLayer();
    CChannelBlock* channels = layer ? layer->GetChannelBlock() : nullptr;
    CMarkerGroup* group = block->GetOrCreateGroup(GetName());
    // Building the markers anew would throw away what was changed in the group.
    if (group->IsModified()) return static_cast<int>(group->GetMarkers().size());

    group->DeleteAllMarkers();
    std::vector<std::unique_ptr<CMarker>> made;
    CMarker* origin = block->GetOriginMarker();
    // The new markers are children of the origin marker, so without one the group just ends up
    // empty.
    if (IBeaconDataArray* beacons = origin ? BeaconArray(layer) : nullptr) {
        const int beaconNumber = layer->GetDataSource() ? layer->GetDataSource()->GetBeaconNumber() : 0;
        int laps = 0, splits = 0, resets = 0;
        uint32_t previousCount = 0;
        int id = 0;
        const uint32_t count = beacons->GetCount();
        for (uint32_t i = 0; i < count; ++i) {
            const double t = beacons->GetSampleTime(i);
            BeaconPair value;
            if (beacons->GetValue(i, value)) {
                const uint32_t running = static_cast<uint32_t>(value.first);
                // A falling count means the counter started again: 5, 6, 1 gives a reset at the
                // third sample. An equal count gives none, and neither does the first sample, as
                // nothing is below 0.
                if (running < previousCount) {
                    ++resets;
                    made.push_back(BeaconMarker(origin, t, channels, L"RESET", Number(L"%d", resets)));
                }
                previousCount = running;
                // The low 16 bits are read as a signed number. A sample whose value cannot be read
                // keeps the id of the one before and still gets its marker.
                id = static_cast<int16_t>(value.second & 0xFFFF);
            }
            // The id is one above the beacon number. With beacon number 3, an id of 4 makes a lap
            // marker named "1, id=3", while an id of 6 makes a split marker named "1, id=6". A
            // beacon number of 0 makes every sample a lap.
            if (beaconNumber != 0 && id - 1 != beaconNumber) {
                ++splits;
                made.push_back(BeaconMarker(origin, t, channels, L"SPLTBCN", Number(L"%d, id=%d", splits, id)));
            } else if (beaconNumber == 0) {
                made.push_back(BeaconMarker(origin, t, channels, L"BCN", Number(L"%d", ++laps)));
            } else {
                made.push_back(BeaconMarker(origin, t, channels, L"BCN", Number(L"%d, id=%d", ++laps, id - 1)));
            }
        }
        beacons->Release();
    }
    group->AddMarkers(std::move(made), false);
    return static_cast<int>(group->GetMarkers().size());
}

CAutoBeaconMarkerRule::CAutoBeaconMarkerRule(const tstring& beaconGroup)
    : CMarkerRule(L"AutoBeacons"), m_beaconGroup(beaconGroup)
{
    // Only the presence of a class in this map counts. A marker of such a class stops the gap
    // around it from being filled.
    m_gapBreakers[L"PIT.EXIT"] = true;
    m_gapBreakers[L"PIT.ENTER"] = true;
}

// The marker is placed by distance with its time still 0; Apply works out the time afterwards. The
// marker passed as like supplies only the channel block.
std::unique_ptr<CMarker> CAutoBeaconMarkerRule::MakeMarker(CMarker* parent, float distance, int number,
                                                           CMarker* like) const
{
    auto marker = std::make_unique<CMarker>(parent, 0.0, distance);
    marker->SetFlagWord(CMarker::kDistance | CMarker::kEnabled);
    marker->SetClassName(L"BCN");
    marker->SetName(Number(L"Auto %d", number));
    marker->SetChannelBlock(like->GetChannelBlock());
    marker->SetTrusted();
    marker->SetAdjustable();
    return marker;
}

// Returns the number of markers tried, which includes those dropped because their time could not
// be found.
int CAutoBeaconMarkerRule::Apply(CMarkerBlock* block)
{
    // The extra tenth lets laps vary a little. With a length of 1000, a stretch of 1080 is left
    // alone, while one of 3000 between two beacons gets markers at 1000 and 2000.
    const float gap = 1.1f * m_length;
    // Written this way round, the test also turns away a length that is not a number.
    if (!(gap > 0)) return 0;
    CMarkerGroup* beacons = block->GetOrCreateGroup(m_beaconGroup);
    CMarkerGroup* limits = block->GetOrCreateGroup(tstring());
    std::vector<std::pair<double, CMarker*>> list;
    // The limits go in first, so the stable sort keeps a limit ahead of a beacon at the same time.
    for (CMarkerGroup* group : {limits, beacons}) {
        for (CMarker* marker : group->GetMarkers()) {
            double t = 0;
            marker->GetAbsoluteTime(t);
            list.emplace_back(t, marker);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    auto distanceOf = [](CMarker* marker) {
        float d = 0;
        marker->GetDistance(d);
        return d;
    };
    std::vector<std::unique_ptr<CMarker>> made;
    int n = 0;
    CMarker* previous = nullptr;
    bool skip = false;
    for (const auto& entry : list) {
        CMarker* marker = entry.second;
        const tstring& cls = marker->GetClassName();
        // A disabled marker also breaks the gap: nothing is filled up to the next enabled beacon
        // or end of log.
        if (!marker->IsEnabled()) {
            skip = true;
            continue;
        }
        if (cls == L"SOL") {
            previous = marker;
            continue;
        }
        if (cls != L"BCN" && cls != L"EOL") {
            if (m_gapBreakers.count(cls)) skip = true;
            continue;
        }
        if (previous && !skip) {
            // The gap shrinks by one lap length per pass whether or not the
            // new marker could be placed, so the loop always ends.
            CMarker* from = previous;
            CMarker* to = marker;
            float dFrom = distanceOf(from), dTo = distanceOf(to);
            // After the start of the log the laps are measured back from the next beacon, as the
            // log may start anywhere on the lap. With a length of 1000 and the first beacon at
            // 2500, markers go to 1500 and 500.
            const bool backwards = from->GetClassName() == L"SOL";
            while (dTo - dFrom > gap && n < kMaxMarkers) {
                ++n;
                CMarker* anchor = backwards ? to : from;
                const float d = backwards ? dTo - m_length : dFrom + m_length;
                std::unique_ptr<CMarker> added = MakeMarker(anchor->GetParent(), d, n, marker);
                double t = 0;
                // The time found from the distance is written back to the marker. One without a
                // time is dropped, but its number stays used.
                if (added->GetAbsoluteTime(t) && added->SetAbsoluteTime(t)) made.push_back(std::move(added));
                (backwards ? dTo : dFrom) = d;
            }
        }
        // A break affects only the gap it lies in; the marker that ends that gap starts the next
        // one afresh.
        skip = false;
        previous = marker;
    }
    if (n > 0) {
        beacons->AddMarkers(std::move(made), true);
        beacons->SetModified(true);
    }
    return n;
}

// Sorts the distances between successive BCN markers into buckets of about 100 and averages the
// fullest one, so odd laps do not spoil the result. Distances 4980, 5020 and 2500 fall into
// buckets 50, 50 and 25 and give 5000. Fewer than two beacons give 0.
float CAutoBeaconMarkerRule::EstimateLapLength(CMarkerBlock* block) const
{
    CMarkerGroup* beacons = block->GetOrCreateGroup(m_beaconGroup);
    std::map<int, std::vector<float>> buckets;
    CMarker* last = nullptr;
    for (CMarker* marker : beacons->GetMarkers()) {
        if (marker->GetClassName() != L"BCN") continue;
        if (last) {
            float a = 0, b = 0;
            last->GetDistance(a);
            marker->GetDistance(b);
            const float d = b - a;
            buckets[(static_cast<int>(d) + 50) / 100].push_back(d);
        }
        last = marker;
    }
    const std::vector<float>* best = nullptr;
    for (const auto& [bucket, values] : buckets) {
        // On a tie the lower bucket wins, because the map runs upwards and only a larger count
        // replaces the best.
        if (!best || values.size() > best->size()) best = &values;
    }
    if (!best) return 0;
    double sum = 0;
    for (float d : *best) sum += d;
    return static_cast<float>(sum / best->size());
}
