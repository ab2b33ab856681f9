#pragma once
// The track report: a track map of the main data whose line is coloured by
// chosen channels ("Track Colour", contour channels in priority order) and
// labelled with channel values ("Notes", note channels), with a key at the
// bottom that explains the notes.

#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "analysis/trackdisplays/RainbowTrack.h"

class CTrackRptContourChanBase;
class CTrackRptMainChan;
class CTrackRptNoteChan;
class CTrackRptRefChan;

namespace trackdisplays {
constexpr char kTrackReportTypeName[] = "Vexlo.TrackReport";
constexpr int kCmdAutoNotePlacement = 13970;
} // namespace trackdisplays

class CTrackReportCtrl : public CTrackPosRefGraph {
public:
    CTrackReportCtrl();
    ~CTrackReportCtrl() override;

    const char* GetTypeName() override { return trackdisplays::kTrackReportTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    int QueryFlagA() override { return 1; }
    int CanDropChannel(CChannel*) override { return 0; }
    void OnOverlaysChanged() override;
    void OnAutoScaleOptionsChanged() override;
    void OnMainRangeChanged() override;
    void OnReferenceRangeChanged() override;
    bool ApplyModeSettings(IChunkReader* mode) override;
    CTrackSectionCat* GetSectionCategory() const override;
    bool HasDataLegend() const override { return true; }
    void UpdateContours() override;
    void UpdateSectionLabels() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    // With a "Defaults" button that gives the report page the profile's
    // channels.
    CVxlPagedDialog* CreatePropertiesDialog() override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    void OnNotify(ISubject* subject, DWORD events) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    const tstring& GetReportGroup() const { return m_reportGroup; }
    void SetReportGroup(const tstring& group);
    auto GetNoteChannels() const
    {
        return m_notes | std::views::transform([](const std::unique_ptr<CTrackRptNoteChan>& note) { return note.get(); });
    }
    auto GetContourChannels() const
    {
        return m_mains | std::views::transform([](const std::unique_ptr<CTrackRptMainChan>& main) { return main.get(); });
    }
    // Copies of the given channels (which stay the caller's).
    void SetNoteChannels(const std::vector<CTrackRptNoteChan*>& channels);
    void SetContourChannels(const std::vector<CTrackRptMainChan*>& channels);
    CTrackRptNoteChan* AddNoteChannel(std::unique_ptr<CTrackRptNoteChan> channel);
    CTrackRptMainChan* AddContourChannel(std::unique_ptr<CTrackRptMainChan> channel);
    void CreateReferenceChannels();
    // A new report's channels: the track profile's defaults.
    void TakeDefaultChannels();
    // How many times the map was rebuilt because channels followed a new
    // main range (for measurements).
    int GetRebindRebuildCount() const { return m_rebindRebuilds; }

private:
    void ReleaseNoteChannels();
    void ReleaseContourChannels();
    bool RebindReferenceChannels();
    int OnAutoNotePlacement(CVxlAction*);
    int UpdateNotePlacementAction(INT_PTR, INT_PTR, INT_PTR);

    tstring m_reportGroup;
    std::vector<std::unique_ptr<CTrackRptMainChan>> m_mains;   // observed
    std::vector<std::unique_ptr<CTrackRptRefChan>> m_refs;     // observed
    std::vector<std::unique_ptr<CTrackRptNoteChan>> m_notes;   // observed
    int m_rebindRebuilds = 0;
};
