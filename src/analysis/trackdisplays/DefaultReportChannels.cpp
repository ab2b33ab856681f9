// The channels a new track report of a circuit or a rally stage starts
// with: the track coloured by the speed, and the lowest speed of each
// corner with the gear it was taken in.
#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"

namespace {

constexpr char kSpeed[] = "Speed";
constexpr char kGear[] = "Gear";
constexpr char kMinimum[] = "rngmaths.float.min";
// The type the track generator gives corners.
constexpr wchar_t kCorners[] = L"Corners";

} // namespace

void CDelvarTrackProfile::GetDefaultContourChannels(CTrackReportCtrl* report,
                                                    std::vector<CTrackRptMainChan*>& channels) const
{
    auto* speed = new CTrackRptMainChan(report);
    speed->SetChannelName(kSpeed);
    channels.push_back(speed);
}

void CDelvarTrackProfile::GetDefaultNoteChannels(CTrackReportCtrl* report,
                                                 std::vector<CTrackRptNoteChan*>& channels) const
{
    auto* speed = new CTrackRptNoteChan(report);
    speed->SetChannelName(kSpeed);
    speed->SelectFormula(0, kMinimum);
    speed->SetSectionType(kCorners);
    speed->AddExtraChannel(kGear);
    channels.push_back(speed);
}

void CTrackReportCtrl::TakeDefaultChannels()
{
    CDelvarTrackProfile* profile = GetTrackProfile();
    if (!profile) return;
    std::vector<CTrackRptMainChan*> contours;
    std::vector<CTrackRptNoteChan*> notes;
    profile->GetDefaultContourChannels(this, contours);
    profile->GetDefaultNoteChannels(this, notes);
    SetContourChannels(contours);
    SetNoteChannels(notes);
    for (CTrackRptMainChan* channel : contours) delete channel;
    for (CTrackRptNoteChan* channel : notes) delete channel;
}
