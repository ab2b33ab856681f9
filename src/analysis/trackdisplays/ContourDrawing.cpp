// Drawing the contour channels of a list into a track map's contour: at
// each sample of the fastest channel the first channel whose value lies in
// a visible band decides the colour, and a stretch is added wherever the
// deciding band changes.
#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/SampleCursor.h"
#include "data/markers/Range.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ChannelColor.h"
#include "tracks/Track.h"
#include "tracks/map/Contours.h"
#include "tracks/map/TrackMap.h"

namespace {

// A lapped track's profile: distances count from the lap's start.
constexpr DWORD kProfileLapDistances = 0x80;

// One active channel's values at the time base's samples, and their band.
class CBandReader {
public:
    // The array, the axis and its bands are borrowed: a reader must not outlive the pass between
    // BeginDraw and EndDraw, nor a change to the axis's set of bands.
    CBandReader(CTrackRptContourChanBase* channel, IFloatDataArray* timeBase)
        : m_data(channel->GetDrawData()), m_axis(channel->GetBandAxis())
    {
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        IUnit* dataUnit = m_data ? m_data->GetUnit() : nullptr;
        IUnit* displayUnit = descriptor ? descriptor->GetUnit() : nullptr;
        // Bands are compared in the display unit, so values are converted only when the data is
        // stored in another one.
        if (dataUnit && displayUnit && dataUnit != displayUnit) {
            m_from = dataUnit;
            m_to = displayUnit;
        }
        // Samples on the time base's own grid are read by index: the value
        // at a sample's time is that sample's.
        if (m_data && timeBase && m_data->GetRate() == timeBase->GetRate() && m_data->GetRate() > 0
            && m_data->GetStartTime() == timeBase->GetStartTime()) {
            m_samples = std::make_unique<CSampleCursor<float>>(m_data);
        }
        if (auto* even = dynamic_cast<CEvenWidthBandAxis*>(m_axis)) m_indexer = std::make_unique<CBandIndexer>(*even);
        if (m_axis)
            for (int i = 0; i < m_axis->GetBandCount(); ++i) m_bands.push_back(m_axis->GetBand(i));
    }
    CBandReader(const CBandReader&) = delete;
    CBandReader& operator=(const CBandReader&) = delete;

    // The visible band of the value at sample i (time t), or none.
    CColorBand* BandAt(uint32_t i, double t)
    {
        float value = 0.0f;
        // Past the end of the cursor the value is looked up by time instead. An invalid sample
        // within it gives no band at once.
        if (m_samples && i < m_samples->GetCount()) {
            if (!m_samples->IsValid(i)) return nullptr;
            value = m_samples->GetValue(i);
        } else if (!m_data || !m_data->GetValueAtTime(t, value)) {
            return nullptr;
        }
        // The conversion goes through SI: a stored 50 m/s stays 50 and becomes 180 for an axis in
        // km/h.
        if (m_from) value = m_to->FromSI(m_from->ToSI(value));
        CColorBand* band = nullptr;
        if (m_indexer) {
            const int index = m_indexer->GetBandIndex(value);
            band = index >= 0 && static_cast<size_t>(index) < m_bands.size() ? m_bands[static_cast<size_t>(index)] : nullptr;
        } else if (m_axis) {
            band = m_axis->FindBand(value);
        }
        // A hidden band counts as none, which lets the next channel in the list decide.
        return band && band->GetVisible() ? band : nullptr;
    }

private:
    IFloatDataArray* m_data;   // the channel's draw data
    CManagedBandAxis* m_axis;
    IUnit* m_from = nullptr;
    IUnit* m_to = nullptr;
    std::unique_ptr<CSampleCursor<float>> m_samples;   // on the time base's grid only
    std::unique_ptr<CBandIndexer> m_indexer;
    std::vector<CColorBand*> m_bands;
};

void AddStretch(CTMContour* contour, float from, float to, CColorBand* band)
{
    if (band)
        contour->AddColoredRange({from, to, band->GetColor()});
    else
        contour->AddRange({from, to});
}

// Walks the samples with one open stretch, which began at current in currentBand's colour and is
// added when the band changes. On a 1000 m track with a band from 120 to 300, the change at 120
// adds a plain 0 to 120, the one at 300 adds the coloured 120 to 300, and the step after the loop
// adds a plain 300 to 1000. The distance array, once obtained, is released on both ways out.
void DrawContour(const CContourChanList& channels, CTrackRptContourChanBase* timeBase, CDelvarTrackProfile* profile,
                 CRange* range, CTrackMap* map, const std::string& name, int index)
{
    IFloatDataArray* distances = range->GetDistanceArray();
    if (!distances) return;
    float startDistance = 0.0f;
    double startTime = 0.0;
    // startDistance is filled only under this flag and stays 0 otherwise. A start at 12000 and a
    // sample at 12350 then give 350 on the lap. If the start has no distance, no sample can be
    // placed and nothing is drawn.
    if (profile && profile->HasFlag(kProfileLapDistances)
        && !(range->GetStartTimeChecked(startTime) && distances->GetValueAtTime(startTime, startDistance))) {
        distances->Release();
        return;
    }
    CTMContour* contour = map->GetContour(name, index);
    const double offset = range->GetTotalTimeOffset();
    CTrack* track = map->GetTrack();
    const float length = track ? track->GetLength() : 0.0f;
    IFloatDataArray* base = timeBase->GetDrawData();
    std::vector<std::unique_ptr<CBandReader>> readers;
    for (CTrackRptContourChanBase* channel : channels)
        if (channel->GetDrawData()) readers.push_back(std::make_unique<CBandReader>(channel, base));
    float current = 0.0f;
    CColorBand* currentBand = nullptr;
    const int first = std::max(0, timeBase->GetFirstSample());
    for (int i = first; i <= timeBase->GetLastSample(); ++i) {
        const uint32_t sample = static_cast<uint32_t>(i);
        const double t = base->GetSampleTime(sample);
        CColorBand* band = nullptr;
        for (const auto& reader : readers)
            if ((band = reader->BandAt(sample, t)) != nullptr) break;
        // Bands are compared by address, so two channels with the same colour still make separate
        // stretches.
        if (band == currentBand) continue;
        float distance = 0.0f;
        if (!distances->GetValueAtTime(t - offset, distance)) {
            // The place of this change is unknown. Forgetting the band makes a later sample with
            // both a band and a distance close the stretch since current, without colour.
            currentBand = nullptr;
            continue;
        }
        const float end = std::min(distance - startDistance, length);
        if (current < length && end > current) AddStretch(contour, current, end, currentBand);
        current = std::max(end, 0.0f);
        currentBand = band;
    }
    double endTime = 0.0;
    float distance = 0.0f;
    if (current < length && range->GetEndTimeChecked(endTime) && distances->GetValueAtTime(endTime, distance)) {
        const float end = std::min(distance - startDistance, length);
        // The open coloured stretch ends where the range does; what is left of the track is added
        // plain, so the contour reaches its full length.
        if (end > current && currentBand) {
            AddStretch(contour, current, end, currentBand);
            current = end;
        }
        if (current < length) contour->AddRange({current, length});
    }
    distances->Release();
}

} // namespace

// The order of the list is kept as the order of precedence. The result tells whether a channel was
// active, even if nothing could be drawn because the range is null or has no distances.
bool BuildContours(const CContourChanList& channels, CDelvarTrackProfile* profile, CRange* range, CTrackMap* map,
                   const std::string& contour, int contourIndex, bool withKeys)
{
    bool anyActive = false;
    CTrackRptContourChanBase* timeBase = nullptr;
    double bestRate = 0.0;
    CContourChanList active;
    for (CTrackRptContourChanBase* channel : channels) {
        if (!channel->IsActive()) continue;
        anyActive = true;
        active.push_back(channel);
        // IsActive has just fetched the data that BeginDraw pins, so the two keep this order.
        channel->BeginDraw();
        IFloatDataArray* data = channel->GetDrawData();
        // The highest rate gives the finest steps; on equal rates the earlier channel stays.
        if (data && (!timeBase || data->GetRate() > bestRate)) {
            timeBase = channel;
            bestRate = data->GetRate();
        }
        CManagedBandAxis* axis = channel->GetScaledBandAxis();
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        CTrackPosGraph* owner = channel->GetOwner();
        COLORREF color = 0;
        if (axis && descriptor && owner
            && GetChannelSchemeColor(owner->GetSession(), descriptor->GetDisplayColorIndex(), 0, &color)) {
            axis->SetBandChanColor(color);
            axis->SetAxisChanColor(color);
        }
        if (withKeys) channel->UpdateColorKey(map, contour);
    }
    if (timeBase && range) DrawContour(active, timeBase, profile, range, map, contour, contourIndex);
    // Each BeginDraw above is matched here, after the readers that borrowed the data are gone.
    for (CTrackRptContourChanBase* channel : active) channel->EndDraw();
    return anyActive;
}
