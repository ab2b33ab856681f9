#pragma once
// The track editor, run modally on a working copy of a track: its model
// rotation and length beside its map, and (when sections are edited) the
// section editor. What happens to the real track is the caller's decision.

#include <functional>

#include "interfaces/notify/Subject.h"
#include "tracks/Track.h"
#include "trackmanager/dialogs/DistanceUnit.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CTrack;
class CTrackMap;
class CTrackSectionCat;
class CTrackSectionControl;
class CVxlButton;
class CVxlCheckBox;
class CVxlStatic;
class CVxlTrackBar;

class ITrackGenerate;

class CTrackEditDialog : public CVxlLayoutDialog<CVxlOkCancelDialog>, public IObserver {
public:
    // Without section editing the dialog shows the map, rotation and length
    // only.
    CTrackEditDialog(CTrack* track, bool editSections, IUnit* unit = nullptr, int decimalPlaces = 2);
    ~CTrackEditDialog() override;

    bool OnInitDialog() override;
    void ApplyChanges() override;
    void OnNotify(ISubject* subject, DWORD events) override;
    // Before the dialog runs: "Generate &Track..." (and for a closed track
    // "Generate S&ections...") through the analysis' generator, which is
    // told the track edited here, gives the Help button its id and the
    // lengths their unit and decimals.
    void AttachGenerator(ITrackGenerate* generate);

    // The map's zoom indicator of the selected section.
    static constexpr const char* kZoomIndicatorId = "CTrackEditDialog.Zoomind";

    CTrackSectionControl* GetSectionControl() const { return m_sections; }
    CVxlTrackBar* GetRotationBar() const { return m_rotation; }
    CVxlStatic* GetRotationLabel() const { return m_rotationLabel; }
    CVxlStatic* GetLengthLabel() const { return m_lengthLabel; }
    CVxlButton* GetResetButton() const { return m_reset; }
    CTrackMap* GetMap() const { return m_map; }
    // Section labels on the map; hidden without section editing.
    CVxlCheckBox* GetLabelsCheckBox() const { return m_labels; }
    // The category whose markers the map shows; none before it is built.
    CTrackSectionCat* GetShownCategory() const { return m_shown; }
    // The options button; none without section editing.
    CVxlButton* GetOptionsButton() const { return m_options; }
    CVxlButton* GetGenerateTrackButton() const { return m_generateTrack; }
    CVxlButton* GetGenerateSectionsButton() const { return m_generateSections; }

private:
    void Refresh();
    int OnRotationScrolled(INT_PTR, INT_PTR, INT_PTR);
    int OnResetClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnMapBuild(INT_PTR, INT_PTR, INT_PTR);
    int OnOptionsClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnLabelsClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSectionSelected(INT_PTR, INT_PTR, INT_PTR);
    int OnMapItem(INT_PTR, INT_PTR code, INT_PTR value);
    // The selected section's start marker highlighted and its stretch under
    // the zoom indicator.
    void UpdateHighlight(bool repaint);
    void RebuildMap();
    void StoreLabelsChoice();
    int OnGenerateTrackClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnGenerateSectionsClicked(INT_PTR, INT_PTR, INT_PTR);

    CTrack* m_track;   // not owned, observed
    CDistanceUnit m_unit;
    int m_places;
    bool m_refreshing = false;
    CTrackSectionControl* m_sections = nullptr;   // the layout's controls
    CVxlTrackBar* m_rotation = nullptr;
    CVxlStatic* m_rotationLabel = nullptr;
    CVxlStatic* m_lengthLabel = nullptr;
    CVxlButton* m_reset = nullptr;
    CTrackMap* m_map = nullptr;
    CVxlCheckBox* m_labels = nullptr;
    CVxlButton* m_options = nullptr;   // the button row's
    CTrackSectionCat* m_shown = nullptr;   // the track's
    CVxlButton* m_generateTrack = nullptr;
    CVxlButton* m_generateSections = nullptr;
    ITrackGenerate* m_generate = nullptr;   // the caller's
};

// Runs the editor on a copy of the track (attributes, map and sections; not
// its checksum or folder) and copies the copy back only when the user
// confirmed it and it has a map: Cancel leaves the track as it was. True
// when the track was changed. The preparation sees the dialog before it
// runs.
template <class Dialog = CTrackEditDialog>
bool EditWorkingCopy(CTrack& track, bool editSections, HWND owner, const std::function<void(Dialog&)>& prepare = {})
{
    CTrack copy(track.GetName(), track.GetTrackManager());
    copy.CopyFrom(track);
    bool confirmed = false;
    {
        Dialog dialog(&copy, editSections);
        if (prepare) prepare(dialog);
        confirmed = dialog.DoModal(owner) == CVxlBaseDialog::kEndedByOK;
    }
    if (!confirmed || copy.HasNoMap()) return false;
    track.CopyFrom(copy);
    return true;
}
