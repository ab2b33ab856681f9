/*
 * Generates the track map from a lap, with one dialog for a plain open track and a looped one that
 * adds track type and curvature from a second layout. Both show the lap's length, measured along
 * the chosen distance channel and converted through m_distanceUnit. On OK, ValidateChanges
 * remembers the track's shape, lets ApplyToParams write the new one, runs the generator and puts
 * the old shape back if that fails. The looped dialog extends the plain one's steps, calling the
 * plain version first and then setting its own values.
 */
#include <windows.h>

#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataArrays.h"
#include "platform/com/ComPtr.h"
#include "data/markers/Range.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"
#include "tracks/TrackStrings.h"
#include "tracks/dialogs/TrackGenerateDialogs.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/UiFileLoader.h"

namespace {

constexpr int kDefaultDecimals = 2;

// The looped dialog's track type and curvature, below the layout's groups.
constexpr wchar_t kLoopedSettings[] = L"trackgen_looped_settings.ui";

// What a failed generation must not leave changed on the track.
struct TrackShape {
    // Reads the track at the moment it is built, so it must be made before ApplyToParams changes
    // these settings. The track must not be null.
    explicit TrackShape(CTrack* track)
        : closed(track->IsClosed()), crossover(track->IsXOver()), curvature(track->GetCurvature())
    {
    }
    void RestoreTo(CTrack* track) const
    {
        track->SetClosed(closed);
        track->SetXOver(crossover);
        track->SetCurvature(curvature);
    }
    bool closed, crossover;
    float curvature;
};

} // namespace

CLatGTrackGenerateDlg::CLatGTrackGenerateDlg(CTrackGenParams* params, CTrack* track, CRange* initial, CRange* previous)
    : CLatGGenerateDlgBase(L"trackgen_track_dlg.ui", IDS_TRACKGEN_TRACK_TITLE, params, track, initial, previous)
{
    m_lengthEdit = dynamic_cast<CVxlFloatEdit*>(FindControl("TrackLengthEdit"));
    m_lengthUnits = dynamic_cast<CVxlStatic*>(FindControl("TrackLengthUnitsLabel"));
    m_inverse = dynamic_cast<CVxlCheckBox*>(FindControl("LatGInverseChk"));
}

bool CLatGTrackGenerateDlg::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    InitialiseSource(IDS_TRACKGEN_NO_LAP);
    if (m_inverse) m_inverse->SetCheck(m_params->IsLateralGInverted());
    // Before ShowLength, which converts with the unit taken here.
    TakeDistanceUnit();
    ShowLength(m_selected ? m_selected : m_initial);
    UpdateControls();
    if (GetOkButton() && GetOkButton()->GetHwnd()) FocusControl(GetOkButton()->GetHwnd());
    return true;
}

void CLatGTrackGenerateDlg::TakeDistanceUnit()
{
    CChannel* channel = ChannelOf(m_distEdit);
    m_distanceUnit = DisplayUnit(channel);
    // The channel's own number of decimals, or two when there is no channel or descriptor.
    const int decimals = channel && channel->GetDescriptor() ? channel->GetDescriptor()->GetDisplayDPS() : kDefaultDecimals;
    if (m_lengthUnits) m_lengthUnits->SetLabel(m_distanceUnit ? m_distanceUnit->GetDisplay().c_str() : L"");
    if (m_lengthEdit) m_lengthEdit->SetDecimalPlaces(decimals);
}

// The measured length is in metres: 5000 is shown as 5 if the unit is kilometres. A null range
// leaves the box as it was, which is the case for the combo's placeholder row.
void CLatGTrackGenerateDlg::ShowLength(CRange* range)
{
    if (!range || !m_lengthEdit) return;
    const float length = MeasureLength(range, ChannelOf(m_distEdit));
    m_lengthEdit->SetValue(m_distanceUnit ? m_distanceUnit->FromSI(length) : length);
}

// Takes the channel's value at the end of the range minus its value at the start, so a distance
// that does not begin at zero still works: 1200 m and 6200 m give 5000 m. Missing data, data that
// is not floating point and an unreadable end all give 0.
float CLatGTrackGenerateDlg::MeasureLength(CRange* range, CChannel* channel)
{
    // Along the channel the dialog names, not the range's own distance.
    IDataArray* raw = nullptr;
    if (!channel || channel->GetDataArray(range, &raw) < 0 || !raw) return 0.0f;
    platform::ComPtr<IDataArray> array;
    // Attach takes over the reference GetDataArray handed out, so the array is released on each
    // return below.
    array.Attach(raw);
    platform::ComPtr<IFloatDataArray> floats;
    float start = 0.0f, end = 0.0f;
    if (FAILED(array.As(floats)) || !floats || !floats->GetValueAtTime(range->GetStartTime(), start) ||
        !floats->GetValueAtTime(range->GetEndTime(), end))
        return 0.0f;
    // Both ends are brought to SI before the subtraction; an array without a unit is used as it
    // stands.
    if (IUnit* unit = floats->GetUnit()) {
        start = unit->ToSI(start);
        end = unit->ToSI(end);
    }
    return end - start;
}

void CLatGTrackGenerateDlg::OnRangeChanged()
{
    ShowLength(ComboRange());
    UpdateControls();
}

void CLatGTrackGenerateDlg::OnDistanceChannelChanged()
{
    if (m_lengthEdit) {
        // The shown number must be turned back to SI with the old unit before TakeDistanceUnit
        // replaces it. A box showing 5 km becomes 5000 m and then 5000 in a unit of metres. The
        // length is only shown in another unit, not measured again.
        float shown = ReadValue(m_lengthEdit);
        if (m_distanceUnit) shown = m_distanceUnit->ToSI(shown);
        TakeDistanceUnit();
        m_lengthEdit->SetValue(m_distanceUnit ? m_distanceUnit->FromSI(shown) : shown);
    }
    UpdateControls();
}

// The plain dialog makes an open track without curvature. The looped version calls this first and
// then overwrites the three shape settings.
void CLatGTrackGenerateDlg::ApplyToParams()
{
    ApplySource();
    m_params->SetLateralGInverted(m_inverse && m_inverse->GetCheck());
    m_track->SetClosed(false);
    m_track->SetXOver(false);
    m_track->SetCurvature(0.0f);
    // Makes GenerateTrack set the track's length from the distance covered; the number in the
    // length box is not read.
    m_params->SetCalculateLength(true);
}

bool CLatGTrackGenerateDlg::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    const TrackShape before(m_track);
    // Must precede the generator, because BuildSteps reads the closed, crossover and curvature
    // settings from the track.
    ApplyToParams();
    if (!m_selected) return false;
    CLatGTrackGenerator generator;
    tstring error;
    if (generator.GenerateTrack(*m_params, m_selected, &error)) return true;
    // The track keeps the shape of the map it still has.
    before.RestoreTo(m_track);
    return ReportFailure(error);
}

CLatGLoopedTrackGenerateDlg::CLatGLoopedTrackGenerateDlg(CTrackGenParams* params, CTrack* track, CRange* initial,
                                                         CRange* previous)
    : CLatGTrackGenerateDlg(params, track, initial, previous)
{
    // The extra controls are loaded into the dialog's content panel but found through their own
    // loader, which m_extra keeps for the dialog's lifetime.
    m_extra = std::make_unique<CUiFileLoader>(kLoopedSettings, GetContentPanel());
    m_settings = dynamic_cast<CVxlGroupBox*>(m_extra->FindControl("TrackSettingsGroup"));
    m_closed = dynamic_cast<CVxlRadioButton*>(m_extra->FindControl("ClosedRadio"));
    m_crossover = dynamic_cast<CVxlRadioButton*>(m_extra->FindControl("CrossoverRadio"));
    m_open = dynamic_cast<CVxlRadioButton*>(m_extra->FindControl("OpenRadio"));
    m_curvature = dynamic_cast<CVxlFloatSpinEdit*>(m_extra->FindControl("CurvatureEdit"));
    for (CVxlRadioButton* radio : {m_closed, m_crossover, m_open}) {
        if (radio) radio->ClickEvent.AppendHandler(MakeEventHandler(this, &CLatGLoopedTrackGenerateDlg::OnTypeClicked));
    }
}

// Defined where CUiFileLoader is a complete type, which deleting the loader held by m_extra
// requires.
CLatGLoopedTrackGenerateDlg::~CLatGLoopedTrackGenerateDlg() = default;

bool CLatGLoopedTrackGenerateDlg::IsRangeSelectable(CRange* range)
{
    return range->IsTrusted() && range->IsEnabled();
}

bool CLatGLoopedTrackGenerateDlg::OnInitDialog()
{
    CLatGTrackGenerateDlg::OnInitDialog();
    const bool closed = m_track->IsClosed();
    // Crossover counts only on a closed track, so exactly one of the three states is checked: a
    // track that is not closed shows as open even if its crossover flag is set.
    if (m_closed) m_closed->SetCheck(closed && !m_track->IsXOver());
    if (m_crossover) m_crossover->SetCheck(closed && m_track->IsXOver());
    if (m_open) m_open->SetCheck(!closed);
    if (m_curvature) {
        m_curvature->SetDecimalPlaces(1);
        m_curvature->SetRange(-100.0f, 100.0f);
        // Stored as a share and shown as a percentage: 0.05 is shown as 5.0.
        m_curvature->SetValue(m_track->GetCurvature() * 100.0f);
    }
    // The base call has already updated the controls, but before the radios and curvature were
    // filled in.
    UpdateControls();
    return true;
}

void CLatGLoopedTrackGenerateDlg::UpdateControls()
{
    CLatGTrackGenerateDlg::UpdateControls();
    const bool channels = HasBothChannels();
    if (m_settings) m_settings->SetEnabled(channels && IsLapOfGroup());
}

void CLatGLoopedTrackGenerateDlg::ApplyToParams()
{
    // Has to come first: it resets the track to open, no crossover and zero curvature, which would
    // wipe out the values set below.
    CLatGTrackGenerateDlg::ApplyToParams();
    // A layout without the open radio makes a closed track.
    const bool closed = !(m_open && m_open->GetCheck());
    m_track->SetClosed(closed);
    m_track->SetXOver(closed && m_crossover && m_crossover->GetCheck());
    m_track->SetCurvature(ReadValue(m_curvature) / 100.0f);
}

int CLatGLoopedTrackGenerateDlg::OnTypeClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateControls();
    return 0;
}
