#include "trackmanager/dialogs/TrackEditDialog.h"

#include <cmath>
#include <numbers>

#include "TrackManagerStrings.h"
#include "core/notifier/ObserverEvents.h"
#include "trackmanager/dialogs/TrackEditOptionsDialog.h"
#include "trackmanager/dialogs/TrackSectionControl.h"
#include "tracks/Track.h"
#include "tracks/TrackGenerate.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/TrackMap.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlTrackBar.h"
#include "ui/controls/VxlTree.h"

namespace {

constexpr DWORD kTrackEvents = kNotifyDestroyed | kTrackChanged;
constexpr int kMaxDegrees = 180;
constexpr double kDegreesPerTurn = 360.0;
constexpr double kTurn = 2.0 * std::numbers::pi;
constexpr UINT kOptionsButtonId = 1104;
constexpr UINT kGenerateTrackButtonId = 1102;
// The button row's first free column (OK, Cancel, Options and Help before).
constexpr int kGenerateColumn = 4;
constexpr UINT kGenerateSectionsButtonId = 1103;
// The generator names the generated section category in this many characters.
constexpr int kCategoryNameSize = 1024;

} // namespace

CTrackEditDialog::CTrackEditDialog(CTrack* track, bool editSections, IUnit* unit, int decimalPlaces)
    : CVxlLayoutDialog(L"trackeditdlg.ui"), m_track(track), m_unit(unit), m_places(decimalPlaces)
{
    m_allowResize.Assign(true);
    SetLabel(track ? FormatString(LoadResourceString(IDS_TRACKEDIT_TITLE_OF).c_str(), track->GetName()).c_str()
                   : LoadResourceString(IDS_TRACKEDIT_TITLE).c_str());
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_sections, "TrackSectionCtrl");
    find(m_rotation, "RotationTrackBar");
    find(m_rotationLabel, "RotationValueLabel");
    find(m_lengthLabel, "TrackLenValueLabel");
    find(m_reset, "RotationResetBut");
    find(m_map, "TrackMap");
    if (m_rotation) m_rotation->ScrollEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnRotationScrolled));
    if (m_reset) m_reset->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnResetClicked));
    if (m_map) m_map->PreRenderEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnMapBuild));
    if (m_sections) {
        if (editSections) {
            m_options = GetButtonPanel().AddButton(kOptionsButtonId, IDS_TRACKEDIT_OPTIONS_BUTTON, 2);
            m_options->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnOptionsClicked));
            m_sections->SetDistanceUnit(unit);
            m_sections->SetDecimalPlaces(decimalPlaces);
            m_sections->SetTrack(track);
        } else {
            m_sections->SetVisible(false);
            m_sections = nullptr;
        }
    }
    if (m_track) m_track->Subscribe(this, kTrackEvents);
}

CTrackEditDialog::~CTrackEditDialog()
{
    if (m_track) m_track->Unsubscribe(this, kTrackEvents);
}

bool CTrackEditDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_map) m_map->SetTrack(m_track);
    Refresh();
    if (m_sections) {
        m_sections->RefreshTree();
        if (m_sections->GetTree() && m_sections->GetTree()->GetHwnd()) FocusControl(m_sections->GetTree()->GetHwnd());
    }
    return false;
}

void CTrackEditDialog::Refresh()
{
    m_refreshing = true;
    if (m_rotation && m_rotation->GetHwnd()) {
        m_rotation->SetEnabled(m_track != nullptr);
        m_rotation->SetRange(-kMaxDegrees, kMaxDegrees);
        m_rotation->SetPageSize(5);
        m_rotation->SetLineSize(1);
        ::SendMessageW(m_rotation->GetHwnd(), TBM_SETTICFREQ, 45, 0);
        // Whole degrees, halves to even.
        const int degrees = m_track ? static_cast<int>(std::nearbyint(m_track->GetZAxisRotation() * kDegreesPerTurn / kTurn)) : 0;
        m_rotation->SetPos(degrees);
        if (m_rotationLabel)
            m_rotationLabel->SetLabel(m_track ? FormatString(LoadResourceString(IDS_TRACKEDIT_DEGREES).c_str(), degrees).c_str() : L"");
    }
    if (m_lengthLabel)
        m_lengthLabel->SetLabel(m_track ? m_unit.Format(IDS_TRACKEDIT_LENGTH_FORMAT, m_places, m_track->GetLength()).c_str() : L"");
    for (CVxlWindow* window : std::initializer_list<CVxlWindow*>{m_rotationLabel, m_lengthLabel, m_reset}) {
        if (window) window->SetEnabled(m_track != nullptr);
    }
    m_refreshing = false;
}

void CTrackEditDialog::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != static_cast<ISubject*>(m_track)) return;
    if (events & kNotifyDestroyed) m_track = nullptr;
    Refresh();
    if (m_map && m_map->GetHwnd()) m_map->Rebuild();
}

int CTrackEditDialog::OnRotationScrolled(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_refreshing || !m_track || !m_rotation) return 0;
    m_track->SetZAxisRotation(static_cast<float>(m_rotation->GetPos() / kDegreesPerTurn * kTurn));
    return 0;
}

int CTrackEditDialog::OnResetClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_track) m_track->SetZAxisRotation(0.0f);
    return 0;
}

int CTrackEditDialog::OnMapBuild(INT_PTR, INT_PTR, INT_PTR)
{
    // The whole lap as the contour, and the shown category's markers.
    if (!m_map || !m_track || m_track->HasNoMap() || m_track->GetLength() <= 0.0f) return 0;
    m_map->GetContour("defaultcontour", 0)->AddRange({0.0f, m_track->GetLength()});
    CTrackSectionCat* category = m_sections ? m_sections->GetSelectedCategory() : nullptr;
    if (category) {
        for (CTrackMarker* marker : category->GetMarkers()) {
            if (marker->GetPosition() >= 0.0f) m_map->GetEditSectMarker(marker);
        }
    }
    return 0;
}

int CTrackEditDialog::OnOptionsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    CTrackEditOptionsDialog options;
    if (options.DoModal(m_hWnd) == kEndedByOK && m_map && m_map->GetHwnd()) m_map->Rebuild();
    return 0;
}

void CTrackEditDialog::AttachGenerator(ITrackGenerate* generate)
{
    m_generate = generate;
    if (!generate || m_generateTrack) return;
    // After OK, Cancel and Help, in the order track, sections, options.
    m_generateTrack = GetButtonPanel().AddButton(kGenerateTrackButtonId, IDS_TRACKEDIT_GENERATE_TRACK, kGenerateColumn);
    m_generateTrack->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnGenerateTrackClicked));
    if (m_options) m_options->m_x.Assign(kGenerateColumn + 2);
    if (generate->IsClosedTrack()) {
        m_generateSections =
            GetButtonPanel().AddButton(kGenerateSectionsButtonId, IDS_TRACKEDIT_GENERATE_SECTIONS, kGenerateColumn + 1);
        m_generateSections->ClickEvent.AppendHandler(
            MakeEventHandler(this, &CTrackEditDialog::OnGenerateSectionsClicked));
    }
    generate->SetTrack(m_track);
    SetHelpId(generate->GetHelpId());
}

int CTrackEditDialog::OnGenerateTrackClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // The track's change reports refresh the editor.
    if (m_generate) m_generate->GenerateTrack(this);
    return 0;
}

int CTrackEditDialog::OnGenerateSectionsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    wchar_t name[kCategoryNameSize] = {};
    if (!m_generate || m_generate->GenerateSections(this, name, kCategoryNameSize) != 1 || !m_track) return 0;
    CTrackSectionCat* category = m_track->FindSectionCategory(name);
    if (!category || !m_sections) return 0;
    m_sections->RefreshTree();
    m_sections->SelectCategory(category);
    return 0;
}
