// The channels a new track report of a circuit or a rally stage starts
// with: the track coloured where the brakes are on, where the car slows
// and by how far the throttle is open; and, as notes, the top speed of each
// straight and the lowest of each corner with the engine speed there, and
// every gear change.
#include <memory>
#include <span>
#include <vector>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/OwnedList.h"
#include "display/bands/ColorBand.h"
#include "display/bands/ManagedBandAxis.h"

namespace {

// Constant data only: a table of the library has no destructor to run when
// the plug-in unloads.
struct ContourDefault {
    const char* channel;
    bool lessMinBand;
    bool greaterMaxBand;
    std::span<const float> borders;
    std::span<const COLORREF> colours;   // band 0, 1, ...
};

constexpr float kBrakeBorders[] = {0.0f};
constexpr COLORREF kBrakeColours[] = {0x0000FF};
constexpr float kLongBorders[] = {-0.2f};
constexpr COLORREF kLongColours[] = {0x0080FF};
constexpr float kThrottleBorders[] = {15.0f, 85.0f};
constexpr COLORREF kThrottleColours[] = {0x646464, 0xFF0000, 0x00C800};

const ContourDefault kContours[] = {
    {"Brake Status", false, true, kBrakeBorders, kBrakeColours},
    {"G Force Long", true, false, kLongBorders, kLongColours},
    {"Throttle Pos", true, true, kThrottleBorders, kThrottleColours},
};

constexpr char kSpeed[] = "Corr Speed";
constexpr char kEngineSpeed[] = "Engine RPM";
constexpr char kGear[] = "Gear";
constexpr char kMaximum[] = "rngmaths.float.max";
constexpr char kMinimum[] = "rngmaths.float.min";
constexpr char kValueChange[] = "Delta";
// The section types the track generator gives straights and corners.
constexpr wchar_t kStraights[] = L"Straights";
constexpr wchar_t kCorners[] = L"Corners";

// The top speed of each straight and the lowest of each corner with the engine
// speed there, then every gear change; the speed notes on the sections of
// those types when given.
void AppendSpeedAndGearNotes(CTrackReportCtrl* report, std::vector<std::unique_ptr<CTrackRptNoteChan>>& channels,
                             const tstring& straights, const tstring& corners)
{
    const struct {
        const char* formula;
        const tstring& sectionType;
    } speeds[] = {{kMaximum, straights}, {kMinimum, corners}};
    for (const auto& speed : speeds) {
        auto note = std::make_unique<CTrackRptNoteChan>(report);
        note->SetChannelName(kSpeed);
        note->SelectFormula(0, speed.formula);
        if (!speed.sectionType.empty()) note->SetSectionType(speed.sectionType);
        note->AddExtraChannel(kEngineSpeed);
        channels.push_back(std::move(note));
    }

    auto gear = std::make_unique<CTrackRptNoteChan>(report);
    gear->SetChannelName(kGear);
    gear->SelectFormula(1, kValueChange);
    channels.push_back(std::move(gear));
}

} // namespace

void CDelvarTrackProfile::GetDefaultContourChannels(CTrackReportCtrl* report,
                                                    std::vector<std::unique_ptr<CTrackRptMainChan>>& channels) const
{
    for (const ContourDefault& contour : kContours) {
        auto* axis = new CArbitraryWidthBandAxis;
        axis->SetPaletteMode(CManagedBandAxis::kManual);
        axis->SetLessMinBand(contour.lessMinBand);
        axis->SetGreaterMaxBand(contour.greaterMaxBand);
        axis->SetBorders(std::vector<float>(contour.borders.begin(), contour.borders.end()));
        for (size_t i = 0; i < contour.colours.size(); ++i)
            if (CColorBand* band = axis->GetBand(static_cast<int>(i))) band->SetColor(contour.colours[i]);
        auto channel = std::make_unique<CTrackRptMainChan>(report);
        channel->SetChannelName(contour.channel);
        channel->SetBandAxis(axis);
        channels.push_back(std::move(channel));
    }
}

void CDelvarTrackProfile::GetDefaultNoteChannels(CTrackReportCtrl*,
                                                 std::vector<std::unique_ptr<CTrackRptNoteChan>>&) const
{
}

void CDelvarCircuitProfile::GetDefaultNoteChannels(CTrackReportCtrl* report,
                                                   std::vector<std::unique_ptr<CTrackRptNoteChan>>& channels) const
{
    AppendSpeedAndGearNotes(report, channels, kStraights, kCorners);
}

// On a stage the speed notes stand on every section the report covers,
// whatever its type.
void CDelvarRallyProfile::GetDefaultNoteChannels(CTrackReportCtrl* report,
                                                 std::vector<std::unique_ptr<CTrackRptNoteChan>>& channels) const
{
    AppendSpeedAndGearNotes(report, channels, {}, {});
}

void CTrackReportCtrl::TakeDefaultChannels()
{
    CDelvarTrackProfile* profile = GetTrackProfile();
    if (!profile) return;
    std::vector<std::unique_ptr<CTrackRptMainChan>> contours;
    std::vector<std::unique_ptr<CTrackRptNoteChan>> notes;
    profile->GetDefaultContourChannels(this, contours);
    profile->GetDefaultNoteChannels(this, notes);
    SetContourChannels(Borrowed(contours));
    SetNoteChannels(Borrowed(notes));
}
