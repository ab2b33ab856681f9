#pragma once
// The track position graph with the reference range (a second cursor and
// zoom rim), and the rainbow track map built on it: the track painted in
// the band colours of one channel, for the main range and, with overlays,
// the reference range.

#include "analysis/trackdisplays/TrackPosGraph.h"

class CTrackRptMainChan;
class CTrackRptRefChan;

namespace trackdisplays {
constexpr char kRainbowTrackTypeName[] = "Vexlo.RainbowTrack";
} // namespace trackdisplays

class CTrackPosRefGraph : public CTrackPosGraph {
public:
    explicit CTrackPosRefGraph(bool hasColorLegend) : CTrackPosGraph(hasColorLegend) {}

    void UpdateCursors() override;
    void UpdateZoomIndicators() override;

protected:
    // Overlays shown by a graph that allows the reference range.
    bool ShowsReference();
};

class CRainbowTrackPosGauge : public CTrackPosRefGraph {
public:
    CRainbowTrackPosGauge();
    ~CRainbowTrackPosGauge() override;

    const char* GetTypeName() override { return trackdisplays::kRainbowTrackTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    int QueryFlagA() override { return 1; }
    int CanDropChannel(CChannel* channel) override;
    void DropChannel(CChannel* channel) override;
    void SetChannel(CChannel* channel) override;
    void OnAutoScaleOptionsChanged() override;
    void OnOverlaysChanged() override;
    void OnMainRangeChanged() override;
    void OnReferenceRangeChanged() override;
    void UpdateContours() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    void OnNotify(ISubject* subject, DWORD events) override;
    bool TranslateAccelerator(MSG* message) override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    CTrackRptMainChan* GetMainContourChannel() const { return m_main; }
    CTrackRptRefChan* GetReferenceContourChannel() const { return m_reference; }
    void CopyMainContourChannel(CTrackRptMainChan& templateChannel);

private:
    void EnsureContourChannels();
    void RebindReferenceChannel();
    // Alt with a band key shows or hides that band of the main channel.
    bool ToggleBandForKey(UINT message, WPARAM key, LPARAM flags);

    CTrackRptMainChan* m_main = nullptr;        // owned, observed
    CTrackRptRefChan* m_reference = nullptr;    // owned, observed
};
