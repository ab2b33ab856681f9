/*
 * Edits the display options of a track position graph on a property page. The constructor binds
 * the controls from the layout file and builds the section options in code, OnInitPage fills them
 * from the graph, and ApplyToControl writes them back. The size buttons and ResetChanges alter
 * only what the page shows, so the graph and the map's size scheme stay as they are until
 * ApplyToControl runs.
 */
#include "analysis/trackdisplays/TrackPosDisplayPP.h"

#include "analysis/trackdisplays/TrackPosGraph.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/map/TrackMap.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

namespace {

constexpr UINT kIdsSectionCategory = 11164;
constexpr UINT kIdsShowSectionLabels = 11165;
constexpr UINT kIdsAutoNotePlacement = 11166;
constexpr UINT kIdsShowSectionMarkers = 11169;
constexpr int kMaxSize = 10;
// kSizeNames, kSizeEdits and m_sizes run in parallel by index: entry 0 pairs kMaterialSize with
// ContourSizeEdit. Reordering one without the others would store a size under the wrong name.
constexpr const char* kSizeNames[3] = {kMaterialSize, kCursorSize, kDetailSize};
constexpr const char* kSizeEdits[3] = {"ContourSizeEdit", "CursorSizeEdit", "DetailSizeEdit"};

template <class T>
T* Placed(T* control, int x, int y, int spanX)
{
    control->m_x.Assign(x);
    control->m_y.Assign(y);
    control->m_spanX.Assign(spanX);
    control->m_alignY.Assign(2);
    return control;
}

CVxlCheckBox* SectionCheck(CVxlPanel* panel, int y, int spanX, UINT label)
{
    auto* box = Placed(new CVxlCheckBox, 0, y, spanX);
    box->m_label.Assign(label);
    panel->AddChild(box);
    return box;
}

} // namespace

CTrackPosDisplayPP::CTrackPosDisplayPP(CTrackPosGraph* graph, bool captionOptions, bool categoryChoice)
    : CGraphDisplayPP(graph, L"trackposprops_display.ui"), m_graph(graph), m_captionOptions(captionOptions),
      m_categoryChoice(categoryChoice)
{
    m_showCaption = LayoutControl<CVxlCheckBox>(FindControl("ShowCaption"), this);
    m_captionLabel = dynamic_cast<CVxlStatic*>(FindControl("CaptionLabel"));
    m_caption = dynamic_cast<CVxlEdit*>(FindControl("Caption"));
    m_showDataLegend = LayoutControl<CVxlCheckBox>(FindControl("ShowDataLegend"), this);
    m_showColorLegend = LayoutControl<CVxlCheckBox>(FindControl("ShowColorLegend"), this);
    m_showZoom = LayoutControl<CVxlCheckBox>(FindControl("ShowZoomLevel"), this);
    for (int i = 0; i < 3; ++i) m_sizes[i] = LayoutControl<CVxlIntSpinEdit>(FindControl(kSizeEdits[i]), this);
    WhenClicked(dynamic_cast<CVxlButton*>(FindControl("SmallSizesButton")), this, &CTrackPosDisplayPP::OnSmallSizes);
    WhenClicked(dynamic_cast<CVxlButton*>(FindControl("MedSizesButton")), this, &CTrackPosDisplayPP::OnMediumSizes);
    WhenClicked(dynamic_cast<CVxlButton*>(FindControl("LargeSizesButton")), this, &CTrackPosDisplayPP::OnLargeSizes);
    BuildSectionOptions();
}

// Row and span depend on the category choice. With it, label and combo box share row 0 and the
// check boxes take rows 1 to 3 across both columns; without it they take rows 0 to 2 in one
// column, and m_category gets no control, which the other methods test for.
void CTrackPosDisplayPP::BuildSectionOptions()
{
    auto* panel = LayoutControl<CVxlPanel>(FindControl("SectionsPanel"), this);
    int row = 0;
    const int span = m_categoryChoice ? 2 : 1;
    if (m_categoryChoice) {
        auto* label = Placed(new CVxlStatic, 0, 0, 1);
        label->m_label.Assign(kIdsSectionCategory);
        panel->AddChild(label);
        m_category = Placed(new CVxlComboBox, 1, 0, 1);
        m_category->m_alignX.Assign(3);
        m_category->m_stretchX.Assign(1);
        panel->AddChild(m_category);
        row = 1;
    }
    m_showMarkers = SectionCheck(panel, row, span, kIdsShowSectionMarkers);
    m_showLabels = SectionCheck(panel, row + 1, span, kIdsShowSectionLabels);
    m_autoNotes = SectionCheck(panel, row + 2, span, kIdsAutoNotePlacement);
}

void CTrackPosDisplayPP::OnInitPage()
{
    CGraphDisplayPP::OnInitPage();
    // Runs after the base class has set up the page, so the caption check box ends up off and
    // disabled whatever was set there.
    if (!m_captionOptions) {
        m_showCaption->SetCheck(false);
        m_showCaption->SetEnabled(false);
        if (m_captionLabel) m_captionLabel->SetEnabled(false);
        if (m_caption) m_caption->SetEnabled(false);
    }
    m_showDataLegend->SetEnabled(m_graph->HasDataLegend());
    m_showDataLegend->SetCheck(m_graph->GetShowDataLegend());
    m_showColorLegend->SetEnabled(m_graph->HasColorLegend());
    m_showColorLegend->SetCheck(m_graph->GetShowColorLegend());
    m_showZoom->SetCheck(m_graph->GetLinkZoom());
    m_showMarkers->SetCheck(m_graph->GetShowSectionMarkers());
    m_showLabels->SetCheck(m_graph->GetShowSectionLabels());
    // The box says automatic while the graph stores manual, so the value is inverted here and
    // again in ApplyToControl.
    m_autoNotes->SetCheck(!m_graph->GetManualNotePlacement());
    if (m_category) {
        m_category->ResetContent();
        if (CTrack* track = m_graph->GetTrack()) {
            // Each item carries its category as item data, which ApplyToControl reads back;
            // without a track the list stays empty.
            for (CTrackSectionCat* category : track->GetSectionCategories())
                m_category->AddItem(category->GetName(), category);
        }
        if (CTrackSectionCat* current = m_graph->GetSectionCategory()) m_category->SelectItemData(current);
    }
    for (CVxlIntSpinEdit* edit : m_sizes) edit->SetRange(0, kMaxSize);
    if (CSizesScheme* sizes = m_graph->GetTrackMap()->GetSizesScheme()) ShowSizes(*sizes);
}

void CTrackPosDisplayPP::ShowSizes(const CSizesScheme& sizes)
{
    for (int i = 0; i < 3; ++i) m_sizes[i]->SetValue(sizes.GetSize(kSizeNames[i]));
}

void CTrackPosDisplayPP::ApplyToControl()
{
    CGraphDisplayPP::ApplyToControl();
    // Comes after the base class has applied its options, so the title bar stays off when captions
    // are not offered.
    if (!m_captionOptions) m_graph->SetDisplayTitleBar(false);
    m_graph->SetShowSectionMarkers(m_showMarkers->GetCheck());
    m_graph->SetShowSectionLabels(m_showLabels->GetCheck());
    m_graph->SetManualNotePlacement(!m_autoNotes->GetCheck());
    m_graph->SetShowDataLegend(m_showDataLegend->GetCheck());
    m_graph->SetShowColorLegend(m_showColorLegend->GetCheck());
    m_graph->SetLinkZoom(m_showZoom->GetCheck());
    if (m_category) {
        // With nothing selected, the graph keeps its section category.
        if (auto* category = static_cast<CTrackSectionCat*>(m_category->GetSelectedData()))
            m_graph->SetSectionCategory(category);
    }
    if (CSizesScheme* sizes = m_graph->GetTrackMap()->GetSizesScheme()) {
        for (int i = 0; i < 3; ++i) sizes->SetSize(kSizeNames[i], m_sizes[i]->GetValue());
    }
}

// Puts the defaults on the page: markers, legends, zoom and automatic placement on, labels and
// caption off, large sizes. The chosen section category is left as it is.
void CTrackPosDisplayPP::ResetChanges()
{
    m_showCaption->SetCheck(false);
    if (m_caption) m_caption->SetText(tstring());
    if (m_captionLabel) m_captionLabel->SetEnabled(false);
    if (m_caption) m_caption->SetEnabled(false);
    m_showDataLegend->SetCheck(true);
    m_showColorLegend->SetCheck(true);
    m_showZoom->SetCheck(true);
    m_showMarkers->SetCheck(true);
    m_showLabels->SetCheck(false);
    m_autoNotes->SetCheck(true);
    OnLargeSizes();
}

// Copies the values of a preset scheme into the edits; the preset itself is not written, since
// ShowSizes takes it as const.
void CTrackPosDisplayPP::OnSmallSizes()
{
    ShowSizes(*GetSmallSizesScheme());
}

void CTrackPosDisplayPP::OnMediumSizes()
{
    ShowSizes(*GetMediumSizesScheme());
}

void CTrackPosDisplayPP::OnLargeSizes()
{
    ShowSizes(*GetLargeSizesScheme());
}
