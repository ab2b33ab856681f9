/*
 * Generates tracks from lateral G for the track editor, and for circuits their sections too. A
 * profile's CreateTrackGenerate picks a lap or stage from the source's lap group and hands it to a
 * new generator object. From there the parameters are filled from the profile and go either to a
 * dialog, whose accepted settings are written back to the profile, or straight to the generator
 * with no questions asked. The range chosen in one dialog is offered again in the next. Results
 * are 1 when the work was done and 0 when it was cancelled or could not be done.
 */
#include "analysis/profile/TrackGenerate.h"

#include <algorithm>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "interfaces/plugin/IVivizOviPlugin.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/dialogs/TrackGenerateDialogs.h"
#include "ui/dialogs/VxlBaseDialog.h"

namespace {

constexpr DWORD kFlagSavesTracks = 0x40;
// These two are separate questions: the first is passed to the generator's parameters, while the
// second only answers IsClosedTrack.
constexpr DWORD kFlagClosesLoops = 0x80;
constexpr DWORD kFlagClosedTracks = 0x100;
// Without a source lap, lengths show two decimals.
constexpr int kDefaultDecimals = 2;

HWND HandleOf(IVxlWindow* window)
{
    return window ? window->GetHwnd() : nullptr;
}

} // namespace

// The buffer is zeroed first and its last place is never written again, so the copy is always
// terminated. With size 5, "Corner" becomes "Corn"; a null name gives an empty text.
void CopyCategoryName(const wchar_t* name, wchar_t* buffer, int size)
{
    if (!buffer || size <= 0) return;
    std::fill(buffer, buffer + size, L'\0');
    for (int i = 0; name && name[i] && i < size - 1; ++i) buffer[i] = name[i];
}

// Null if any link is missing: profile, source, layer, range block, group name or the group
// itself.
CRangeGroup* FindLapGroup(CDelvarTrackProfile* profile, CDataSource* source)
{
    CDataLayer* layer = source && profile ? source->GetLayer(tstring()) : nullptr;
    CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
    const tstring name = profile ? profile->GetLapGroupName() : tstring();
    return block && !name.empty() ? block->FindRangeGroup(name) : nullptr;
}

CRange* FindFastestTrustedLap(CDelvarTrackProfile* profile, CDataSource* source)
{
    CRangeGroup* laps = FindLapGroup(profile, source);
    CRange* fastest = nullptr;
    for (CRange* lap : laps ? laps->GetRanges() : std::vector<CRange*>{})
        if (lap->IsTrusted() && (!fastest || lap->GetDuration() < fastest->GetDuration())) fastest = lap;
    return fastest;
}

// Takes the group's own order, with no test for trust or duration as there is for laps.
CRange* FindFirstStage(CDelvarTrackProfile* profile, CDataSource* source)
{
    CRangeGroup* stages = FindLapGroup(profile, source);
    return stages && !stages->GetRanges().empty() ? stages->GetRanges().front() : nullptr;
}

ISession* CTrackGenerate::GetSession()
{
    return m_profile ? m_profile->GetSession() : nullptr;
}

IUnit* CTrackGenerate::GetDistanceUnits()
{
    return m_source ? m_source->GetDistanceUnits() : nullptr;
}

// The value returned is a number of decimals, not a kind of quantity.
int CTrackGenerate::GetDistanceQuantity()
{
    return m_source ? m_source->GetDistanceDecimals() : kDefaultDecimals;
}

bool CTrackGenerate::IsClosedTrack()
{
    return m_profile && m_profile->HasFlag(kFlagClosedTracks);
}

// The profile is used unchecked, so callers must first test m_profile, or GetSession, which is
// null without a profile.
void CTrackGenerate::FillParams(CTrackGenParams& params) const
{
    params.SetDistanceChannelName(CDelvarTrackProfile::GetDefaultDistanceChannel());
    params.SetLateralGChannelName(m_profile->GetLateralGChannel());
    params.SetLateralGInverted(m_profile->IsLateralGInverted());
    params.SetClosedCircuitProfile(m_profile->HasFlag(kFlagClosesLoops));
}

// Only the lateral-G channel and its inversion go back to the profile; the other parameters are
// set afresh by FillParams each time.
void CTrackGenerate::KeepParams(const CTrackGenParams& params)
{
    m_profile->SetLateralGChannel(params.GetLateralGChannelName());
    m_profile->SetLateralGInverted(params.IsLateralGInverted());
}

// The path without dialogs. It keeps no parameters, as no user has changed them.
int CTrackGenerate::GenerateFromSource(bool sections)
{
    if (!m_track || !m_source || !m_profile) return 0;
    CTrackGenParams params(m_track);
    FillParams(params);
    params.SetDetectTrackType(true);
    CLatGTrackGenerator generator;
    tstring error;
    if (!generator.GenerateTrack(params, m_source, &error)) return 0;
    if (sections) {
        // The threshold is taken from the source's peak, so it must be set before the sections are
        // generated. Their outcome does not alter the result, which depends on the track alone.
        params.SetThresholdFromPeak(m_source);
        generator.GenerateSections(params, m_source, &error);
    }
    // Saving comes last so that the stored track includes the sections.
    if (m_profile->HasFlag(kFlagSavesTracks))
        if (IVivizOviPlugin* owner = m_track->GetTrackManager()) owner->SaveTrack(m_track);
    return 1;
}

int CCircuitTrackGenerate::GenerateTrack(IVxlWindow* parent)
{
    if (!m_track || !GetSession()) return 0;
    CTrackGenParams params(m_track);
    FillParams(params);
    CLatGLoopedTrackGenerateDlg dialog(&params, m_track, m_source, m_lastChosen);
    // Cancelling leaves here before the chosen range and the settings are kept, so the next dialog
    // starts from the earlier ones.
    if (dialog.DoModal(HandleOf(parent)) != CVxlBaseDialog::kEndedByOK) return 0;
    m_lastChosen = dialog.GetSelectedRange();
    KeepParams(params);
    return 1;
}

int CCircuitTrackGenerate::GenerateSections(IVxlWindow* parent, wchar_t* buffer, int size)
{
    if (!m_track || !GetSession()) return 0;
    CTrackGenParams params(m_track);
    FillParams(params);
    CLatGSectionGenerateDlg dialog(&params, m_track, m_source, m_lastChosen);
    if (dialog.DoModal(HandleOf(parent)) != CVxlBaseDialog::kEndedByOK) return 0;
    // The caller's buffer is filled only after OK and is untouched on the other paths.
    CopyCategoryName(GetDefaultSectionCategoryName().c_str(), buffer, size);
    m_lastChosen = dialog.GetSelectedRange();
    KeepParams(params);
    return 1;
}

int CCircuitTrackGenerate::Generate()
{
    return GenerateFromSource(true);
}

int CRallyTrackGenerate::GenerateTrack(IVxlWindow* parent)
{
    if (!m_track || !GetSession()) return 0;
    CTrackGenParams params(m_track);
    FillParams(params);
    CLatGTrackGenerateDlg dialog(&params, m_track, m_source, m_lastChosen);
    if (dialog.DoModal(HandleOf(parent)) != CVxlBaseDialog::kEndedByOK) return 0;
    m_lastChosen = dialog.GetSelectedRange();
    KeepParams(params);
    return 1;
}

// A rally track needs the stage group and is made without sections.
int CRallyTrackGenerate::Generate()
{
    return m_stages ? GenerateFromSource(false) : 0;
}

// The caller gets the object and must release it, as OnTrackEditor does. It is created even when
// no lap is trusted, with a null source range.
ITrackGenerate* CDelvarCircuitProfile::CreateTrackGenerate(CDataSource* source)
{
    if (!source) return nullptr;
    auto* generate = new CCircuitTrackGenerate(this);
    generate->SetSourceRange(FindFastestTrustedLap(this, source));
    return generate;
}

ITrackGenerate* CDelvarRallyProfile::CreateTrackGenerate(CDataSource* source)
{
    // This also covers a null source, for which the lookup returns null. Unlike a circuit, a rally
    // source without its group gets no generator at all.
    CRangeGroup* stages = FindLapGroup(this, source);
    if (!stages) return nullptr;
    auto* generate = new CRallyTrackGenerate(this);
    generate->SetSourceRange(FindFirstStage(this, source));
    generate->SetStageGroup(stages);
    return generate;
}
