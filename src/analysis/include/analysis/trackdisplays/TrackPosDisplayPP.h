#pragma once
// The "Display" page of every track position graph: title, overlay and
// legend switches, the zoom link, which sections show and how notes are
// placed, and the pixel sizes the track map draws with. Nothing reaches
// the graph before the dialog is confirmed.

#include "display/pages/GraphDisplayPP.h"

class CTrackPosGraph;
class CVxlButton;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlEdit;
class CVxlIntSpinEdit;
class CVxlStatic;
class CSizesScheme;

class CTrackPosDisplayPP : public CGraphDisplayPP {
public:
    // Without caption options the title is switched off (a hosted graph has
    // none); without the category choice the sections show the graph's own.
    CTrackPosDisplayPP(CTrackPosGraph* graph, bool captionOptions, bool categoryChoice);

    void OnInitPage() override;
    void ApplyToControl() override;
    void ResetChanges() override;

    CVxlComboBox* GetCategoryCombo() const { return m_category; }
    CVxlCheckBox* GetShowMarkersCheck() const { return m_showMarkers; }
    CVxlCheckBox* GetShowLabelsCheck() const { return m_showLabels; }
    CVxlCheckBox* GetAutoNotesCheck() const { return m_autoNotes; }
    CVxlIntSpinEdit* GetSizeEdit(int index) const { return m_sizes[index]; }

private:
    void BuildSectionOptions();
    void ShowSizes(const CSizesScheme& sizes);
    void OnSmallSizes();
    void OnMediumSizes();
    void OnLargeSizes();

    CTrackPosGraph* m_graph;   // not owned
    bool m_captionOptions;
    bool m_categoryChoice;
    // The windows belong to the layout (or to SectionsPanel).
    CVxlCheckBox* m_showCaption = nullptr;
    CVxlStatic* m_captionLabel = nullptr;
    CVxlEdit* m_caption = nullptr;
    CVxlCheckBox* m_showDataLegend = nullptr;
    CVxlCheckBox* m_showColorLegend = nullptr;
    CVxlCheckBox* m_showZoom = nullptr;
    CVxlComboBox* m_category = nullptr;
    CVxlCheckBox* m_showMarkers = nullptr;
    CVxlCheckBox* m_showLabels = nullptr;
    CVxlCheckBox* m_autoNotes = nullptr;
    CVxlIntSpinEdit* m_sizes[3] = {};
};
