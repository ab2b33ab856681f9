/*
 * Edits a track's rotation and, when asked to, its sections, beside a map of the lap. Changes go
 * straight into the track, whose reports come back through OnNotify to refresh the controls and
 * rebuild the map. The section control holds the selection; OnMapBuild records the drawn category
 * in m_shown, and OnSectionSelected compares against it to choose between a full rebuild and a
 * moved highlight. Clicks on the map travel the other way, through OnMapItem into the section
 * control. A generator may be attached to create the track or its sections, which has to happen
 * before the dialog opens for its colours to reach the map.
 */
#include "trackmanager/dialogs/TrackEditDialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TrackManagerStrings.h"
#include "core/notifier/ObserverEvents.h"
#include "core/prefs/PrefAccess.h"
#include "display/colors/ColorScheme.h"
#include "interfaces/plugin/ISession.h"
#include "trackmanager/dialogs/TrackEditOptionsDialog.h"
#include "trackmanager/dialogs/TrackSectionControl.h"
#include "tracks/Track.h"
#include "tracks/TrackGenerate.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/RenderTree.h"
#include "tracks/map/TrackMap.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlTrackBar.h"
#include "ui/controls/VxlTree.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

// Subscribe and Unsubscribe must be given the same mask, hence one constant for both.
constexpr DWORD kTrackEvents = kNotifyDestroyed | kTrackChanged;
constexpr int kMaxDegrees = 180;
constexpr double kDegreesPerTurn = 360.0;
constexpr double kTurn = 2.0 * std::numbers::pi;
constexpr UINT kOptionsButtonId = 1104;
// The options dialog reads and writes this same key through its own literal, so the two must be
// changed together.
constexpr const wchar_t* kShowLabelsPref = L"TrackEditShowNotes";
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
    m_componentName.Assign(std::string("TrackEditor"));
    SetLabel(track ? FormatString(LoadResourceString(IDS_TRACKEDIT_TITLE_OF).c_str(), track->GetName()).c_str()
                   : LoadResourceString(IDS_TRACKEDIT_TITLE).c_str());
    // Controls missing from the layout, or of another type, end up null, and the code below treats
    // each of them as optional.
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_sections, "TrackSectionCtrl");
    find(m_rotation, "RotationTrackBar");
    find(m_rotationLabel, "RotationValueLabel");
    find(m_lengthLabel, "TrackLenValueLabel");
    find(m_reset, "RotationResetBut");
    find(m_map, "TrackMap");
    find(m_labels, "ShowNotesChkBox");
    find(m_splitter, "EditorSplitter");
    if (m_rotation) m_rotation->ScrollEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnRotationScrolled));
    if (m_reset) m_reset->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnResetClicked));
    if (m_map) {
        // The map framed by a sunken edge.
        m_map->GetBackground()->SetEdge(true);
        m_map->PreRenderEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnMapBuild));
        m_map->ItemEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnMapItem));
    }
    if (m_sections) {
        if (editSections) {
            // Placed in column 2 for now; AttachGenerator moves it to the right when the
            // generator's buttons are added.
            m_options = GetButtonPanel().AddButton(kOptionsButtonId, IDS_TRACKEDIT_OPTIONS_BUTTON, 2);
            m_options->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnOptionsClicked));
            m_sections->SetDistanceUnit(unit);
            m_sections->SetDecimalPlaces(decimalPlaces);
            m_sections->SetTrack(track);
            m_sections->SelectionChangedEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnSectionSelected));
        } else {
            // The map side alone fills the dialog.
            if (m_splitter) m_splitter->SetSinglePaneMode(1);
            m_sections->SetVisible(false);
            // A null m_sections marks the map-only mode from here on: no category is drawn, no
            // section is highlighted and map clicks are ignored.
            m_sections = nullptr;
        }
    }
    if (m_labels) {
        if (m_sections) {
            m_labels->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnLabelsClicked));
        } else {
            m_labels->SetVisible(false);
            // Labels belong to a section category, so without the section control the box has no
            // use. Clearing the pointer also keeps StoreLabelsChoice from writing the preference.
            m_labels = nullptr;
        }
    }
    if (m_track) m_track->Subscribe(this, kTrackEvents);
}

CTrackEditDialog::~CTrackEditDialog()
{
    // After a destroy report m_track is already null, so a track that is gone is not touched here.
    if (m_track) m_track->Unsubscribe(this, kTrackEvents);
}

bool CTrackEditDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_map) {
        // The analysis session's colours; the map's own defaults otherwise.
        if (m_colors) m_map->OnColorSchemesChanged(m_colors);
        m_map->SetTrack(m_track);
    }
    if (m_labels) m_labels->SetCheck(ReadPrefInt(kShowLabelsPref, 0) != 0);
    Refresh();
    if (m_sections) {
        m_sections->RefreshTree();
        if (m_sections->GetTree() && m_sections->GetTree()->GetHwnd()) FocusControl(m_sections->GetTree()->GetHwnd());
    }
    return false;
}

// Brings the controls in line with the track, or blanks and disables them when there is none.
// m_refreshing stays set meanwhile, so that moving the slider from code is not taken for a user's
// scroll and written back to the track as a rounded angle.
void CTrackEditDialog::Refresh()
{
    m_refreshing = true;
    if (m_rotation && m_rotation->GetHwnd()) {
        m_rotation->SetEnabled(m_track != nullptr);
        m_rotation->SetRange(-kMaxDegrees, kMaxDegrees);
        m_rotation->SetPageSize(5);
        m_rotation->SetLineSize(1);
        m_rotation->SetTicFreq(45);
        // Whole degrees, halves to even.
        const int degrees = m_track ? static_cast<int>(std::nearbyint(m_track->GetZAxisRotation() * kDegreesPerTurn / kTurn)) : 0;
        m_rotation->SetPos(degrees);
        if (m_rotationLabel)
            m_rotationLabel->SetLabel(m_track ? FormatString(LoadResourceString(IDS_TRACKEDIT_DEGREES).c_str(), degrees).c_str() : L"");
    }
    if (m_lengthLabel)
        m_lengthLabel->SetLabel(m_track ? m_unit.Format(IDS_TRACKEDIT_LENGTH_FORMAT, m_places, m_track->GetLength()).c_str() : L"");
    // The list needs its element type spelled out because the members are of different control
    // classes.
    for (CVxlWindow* window : std::initializer_list<CVxlWindow*>{m_rotationLabel, m_lengthLabel, m_reset, m_labels}) {
        if (window) window->SetEnabled(m_track != nullptr);
    }
    // The generator never keeps a track that is gone.
    if (m_generate) m_generate->SetTrack(m_track);
    m_refreshing = false;
}

void CTrackEditDialog::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != static_cast<ISubject*>(m_track)) return;
    // Cleared before Refresh and RebuildMap, which then work without a track; Refresh passes the
    // null on to the generator too.
    if (events & kNotifyDestroyed) m_track = nullptr;
    Refresh();
    RebuildMap();
}

void CTrackEditDialog::RebuildMap()
{
    if (m_map && m_map->GetHwnd()) m_map->Rebuild();
}

void CTrackEditDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    StoreLabelsChoice();
}

// Clicking the box only redraws the map. The choice reaches the preferences from ApplyChanges, or
// before the options dialog opens.
void CTrackEditDialog::StoreLabelsChoice()
{
    if (m_labels) StorePrefInt(kShowLabelsPref, m_labels->GetCheck() ? 1 : 0);
}

int CTrackEditDialog::OnRotationScrolled(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_refreshing || !m_track || !m_rotation) return 0;
    // Dividing by the double constant keeps the fraction: 90 / 360.0 * 6.2832 gives 1.5708
    // radians.
    m_track->SetZAxisRotation(static_cast<float>(m_rotation->GetPos() / kDegreesPerTurn * kTurn));
    return 0;
}

int CTrackEditDialog::OnResetClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_track) m_track->SetZAxisRotation(0.0f);
    return 0;
}

// Handles the map's PreRenderEvent by supplying the items to draw. m_shown must be set on each
// path, as OnSectionSelected and OnMapItem rely on it to name the category that is on the map,
// with null for none.
int CTrackEditDialog::OnMapBuild(INT_PTR, INT_PTR, INT_PTR)
{
    // The whole lap as the contour, and the shown category's markers (and
    // its section labels when asked for).
    if (!m_map || !m_track || m_track->HasNoMap() || m_track->GetLength() <= 0.0f) {
        m_shown = nullptr;
        return 0;
    }
    m_shown = m_sections ? m_sections->GetSelectedCategory() : nullptr;
    m_map->GetContour("defaultcontour", 0)->AddRange({0.0f, m_track->GetLength()});
    if (m_shown) {
        for (CTrackMarker* marker : m_shown->GetMarkers()) {
            // Markers with a negative position are left out. The returned item is not needed here;
            // UpdateHighlight finds it again by its marker, so this loop has to run first.
            if (marker->GetPosition() >= 0.0f) m_map->GetEditSectMarker(marker);
        }
        if (m_labels && m_labels->GetCheck()) m_map->ShowSectionCategory(m_shown, false, true);
    }
    // No repaint is asked for, since the map is being built at this moment.
    UpdateHighlight(false);
    // The start/finish line only on a lap that comes back to it.
    m_map->GetStartMarker()->SetVisible(m_track->IsClosed());
    return 0;
}

// Marks the selected section's stretch and its start marker. Old highlights are cleared first, so
// at most one marker stays lit. With repaint false the caller takes care of the drawing.
void CTrackEditDialog::UpdateHighlight(bool repaint)
{
    if (!m_map) return;
    m_map->GetSectMarkersRoot()->ClearHighlights();
    CTrackSection* section = m_sections ? m_sections->GetSelectedSection() : nullptr;
    CTrackMarker* start = section ? section->GetStartMarker() : nullptr;
    CTrackMarker* end = section ? section->GetEndMarker() : nullptr;
    if (m_track && start && end) {
        // A section over the start line runs from before 0.
        float from = start->GetPosition();
        const float to = end->GetPosition();
        // On a 5000 m lap a section from 4800 to 200 becomes -200 to 200, a continuous 400 m
        // stretch, where 4800 to 200 would run backwards.
        if (from > to) from -= m_track->GetLength();
        m_map->GetZoomIndicator(kZoomIndicatorId, 0)->SetRange(from, to);
        if (CTMEditSectMarker* item = m_map->FindEditSectMarker(start)) item->SetHighlight(true);
    } else if (CTMZoomInd* zoom = m_map->FindZoomIndicator(kZoomIndicatorId)) {
        // Without a complete section an indicator that already exists is emptied; none is
        // requested just for that.
        zoom->SetRange(0.0f, 0.0f);
    }
    if (repaint && m_map->GetHwnd()) {
        m_map->SetDirtyFlags(kTMDirtySectMarkers | kTMDirtyRedraw);
        m_map->InvalidateMap();
    }
}

int CTrackEditDialog::OnSectionSelected(INT_PTR, INT_PTR, INT_PTR)
{
    // Another category is drawn anew; within the shown one only the
    // highlight moves.
    if (m_sections && m_sections->GetSelectedCategory() == m_shown)
        UpdateHighlight(true);
    else
        RebuildMap();
    return 0;
}

// The meaning of value depends on code: a position along the lap for a track click, a pointer to
// the marker item when a drag begins. It must not be cast to a pointer for other codes.
int CTrackEditDialog::OnMapItem(INT_PTR, INT_PTR code, INT_PTR value)
{
    if (!m_map || !m_track || !m_sections || !m_shown) return 0;
    if (code == kTMItemTrackClick) {
        if (CTrackSection* section = m_shown->FindSectionAt(static_cast<float>(value))) m_sections->SelectSection(section);
        return 0;
    }
    auto* item = code == kTMItemMarkerDragBegun ? reinterpret_cast<CTMEditSectMarker*>(value) : nullptr;
    CTrackMarker* marker = item ? item->GetTrackMarker() : nullptr;
    if (!marker) return 0;
    CTrackSectionList touching;
    m_shown->CountSectionsUsingMarker(marker, &touching);
    CTrackSection* selected = m_sections->GetSelectedSection();
    // A marker can end one section and start the next. If the selected section uses it, the
    // selection stays; otherwise the section starting there is selected. Between A and B, dragging
    // with A selected keeps A, while with C selected it picks B.
    if (std::find(touching.begin(), touching.end(), selected) != touching.end()) return 0;
    for (CTrackSection* section : touching) {
        if (section->GetStartMarker() == marker) {
            m_sections->SelectSection(section);
            break;
        }
    }
    return 0;
}

int CTrackEditDialog::OnLabelsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    RebuildMap();
    return 0;
}

int CTrackEditDialog::OnOptionsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // The options dialog shows the box's state and may change it.
    StoreLabelsChoice();
    CTrackEditOptionsDialog options;
    options.DoModal(m_hWnd);
    // Read back after the dialog closes, whichever way it ended; without a change this returns the
    // state stored above.
    if (m_labels) m_labels->SetCheck(ReadPrefInt(kShowLabelsPref, 0) != 0);
    RebuildMap();
    return 0;
}

// Must come before the dialog is shown, as the colours are used in OnInitDialog and the new unit
// is not followed by a refresh here. A later call only replaces the pointer, since the buttons
// already exist. Null detaches the generator, and both click handlers then do nothing.
void CTrackEditDialog::AttachGenerator(ITrackGenerate* generate)
{
    m_generate = generate;
    if (!generate || m_generateTrack) return;
    // After OK, Cancel and Help, in the order track, sections, options.
    m_generateTrack = GetButtonPanel().AddButton(kGenerateTrackButtonId, IDS_TRACKEDIT_GENERATE_TRACK, kGenerateColumn);
    m_generateTrack->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackEditDialog::OnGenerateTrackClicked));
    // Track takes column 4, sections 5 and options 6. Column 5 stays empty when the lap is not
    // closed and the sections button is not added.
    if (m_options) m_options->m_x.Assign(kGenerateColumn + 2);
    if (generate->IsClosedTrack()) {
        m_generateSections =
            GetButtonPanel().AddButton(kGenerateSectionsButtonId, IDS_TRACKEDIT_GENERATE_SECTIONS, kGenerateColumn + 1);
        m_generateSections->ClickEvent.AppendHandler(
            MakeEventHandler(this, &CTrackEditDialog::OnGenerateSectionsClicked));
    }
    generate->SetTrack(m_track);
    SetHelpId(generate->GetHelpId());
    // Distances as the source lap shows them.
    m_unit = CDistanceUnit(generate->GetDistanceUnits());
    m_places = generate->GetDistanceQuantity();
    if (m_sections) {
        m_sections->SetDistanceUnit(m_unit.Get());
        m_sections->SetDecimalPlaces(m_places);
    }
    ISession* session = generate->GetSession();
    m_colors = session ? dynamic_cast<CColorScheme*>(session->GetComponentColorScheme()) : nullptr;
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
    // Only a result of 1 counts as success. m_track is tested after the call, because a destroy
    // report during generation would have cleared it.
    if (!m_generate || m_generate->GenerateSections(this, name, kCategoryNameSize) != 1 || !m_track) return 0;
    CTrackSectionCat* category = m_track->FindSectionCategory(name);
    if (!category || !m_sections) return 0;
    // The tree needs a row for the new category before SelectCategory can find it.
    m_sections->RefreshTree();
    m_sections->SelectCategory(category);
    return 0;
}
