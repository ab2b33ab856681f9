/*
 * Manages what surrounds the main graph: the marker and band strips, the bit channel and variance
 * panes, and the range items drawn over the graph. Setters compare with the current state, store
 * the change, and raise update flags on the control so that layout and drawing follow later.
 * Markers are not patched one by one but cleared and loaded again from the main range and the data
 * layer. The variance pane is likewise rebuilt from the stored mode, scaling and range, so those
 * fields hold the truth and the pane is disposable.
 */
#include "tdgraph/control/XYStrips.h"

#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "display/colors/ColorScheme.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/items/XYRange.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "tdgraph/panes/VarianceGraph.h"
#include "tdgraph/panes/VarianceSplitter.h"

using namespace tdgraph;

namespace {
constexpr wchar_t kAnnotationGroup[] = L"Annotations";

// Gives null when the control has no data layer, the layer has no marker block, or the block has
// no group of that name. Callers treat all three as nothing to load.
CMarkerGroup* FindMarkerGroup(CXYControl* control, const tstring& name)
{
    CDataLayer* layer = control->GetMainDataLayer();
    CMarkerBlock* block = layer ? layer->PeekMarkerBlock() : nullptr;
    return block ? block->FindGroup(name) : nullptr;
}
} // namespace

CXYStrips::CXYStrips(CXYControl* control)
    : m_control(control),
      m_markers(std::make_unique<CXYMarkerContainer>(control, kFirstMarkerTipId)),
      m_bands(std::make_unique<CXYBandContainer>(control)),
      m_status(std::make_unique<CXYBitChannelGraphContainer>(control, kFirstBitChannelTipId)),
      m_variance(std::make_unique<CXYGraphContainer>(control, -1)),
      m_varianceSplitter(std::make_unique<CXYVarianceSplitter>(control))
{
}

// Defined here because the unique_ptr members need the complete pane types to delete them.
CXYStrips::~CXYStrips() = default;

void CXYStrips::Clear()
{
    // Reset before the marker container is emptied, since the pointer may refer to an annotation
    // held there.
    m_annotationTarget = nullptr;
    m_status->Clear();
    m_variance->Clear();
    m_markers->Clear();
    m_bands->Clear();
    RemoveAllMarkers();
}

// The bit channel and variance panes appear only while switched on, but the main container and the
// bands are in the list even when the bands are hidden. The pointers are borrowed, and their order
// is fixed: status, variance, main, bands.
std::vector<CXYGraphContainer*> CXYStrips::GetMarkedContainers() const
{
    std::vector<CXYGraphContainer*> marked;
    if (m_showBitChannels) marked.push_back(m_status.get());
    if (m_varianceMode) marked.push_back(m_variance.get());
    marked.push_back(m_control->GetMainContainer());
    marked.push_back(m_bands.get());
    return marked;
}

// The new item is handed to the marker container and nothing here deletes it. Do not hold the
// returned pointer across ClearMarkerContainer.
CXYMarker* CXYStrips::AddMarkerItem(CMarker* marker)
{
    auto* item = new CXYMarker(m_control, kRangeMark, marker);
    m_markers->AddMarker(item);
    return item;
}

void CXYStrips::LoadGroupMarkers()
{
    // An empty name means that no group is chosen.
    if (m_markerGroup.empty()) return;
    if (CMarkerGroup* group = FindMarkerGroup(m_control, m_markerGroup)) {
        for (CMarker* marker : group->GetMarkers()) AddMarkerItem(marker);
    }
}

void CXYStrips::LoadAnnotations()
{
    if (CMarkerGroup* group = FindMarkerGroup(m_control, kAnnotationGroup)) {
        for (CMarker* marker : group->GetMarkers())
            m_markers->AddMarker(new CXYAnnotation(m_control, kAnnotationMark, marker));
    }
}

void CXYStrips::ClearMarkerContainer()
{
    m_annotationTarget = nullptr;
    m_markers->Clear();
}

// Hands the target over once: a second call gives null until a new target is set.
CXYAnnotation* CXYStrips::TakeAnnotationTarget()
{
    CXYAnnotation* target = m_annotationTarget;
    m_annotationTarget = nullptr;
    return target;
}

// Rebuilds the strip from nothing: the two ends of the main range, then the chosen group, then the
// annotations. Without a main range the strip stays empty, and the update flag is still raised
// because the old items have gone.
void CXYStrips::ReloadMarkers()
{
    ClearMarkerContainer();
    if (CRange* main = m_control->GetCurrentMainRange()) {
        AddMarkerItem(main->GetStartMarker());
        AddMarkerItem(main->GetEndMarker());
        LoadGroupMarkers();
        LoadAnnotations();
    }
    m_control->AddUpdateFlags(kUpdateStatic);
}

CXYRange* CXYStrips::AddRangeItem(CRange* range)
{
    m_rangeItems.push_back(std::make_unique<CXYRange>(m_control, kRangeMark, kRangeMark, range));
    // The root gets a plain pointer while m_rangeItems keeps ownership, so an item must leave the
    // root before it is freed.
    m_control->GetRoot().AddChild(m_rangeItems.back().get());
    m_control->AddUpdateFlags(kUpdateStatic);
    return m_rangeItems.back().get();
}

// Despite its name this removes the range items only; the contents of m_markers stay. Detaching
// comes before clear(), which destroys the items and would leave the root with dangling pointers.
void CXYStrips::RemoveAllMarkers()
{
    for (auto& item : m_rangeItems) m_control->GetRoot().RemoveChild(item.get());
    m_rangeItems.clear();
    m_control->AddUpdateFlags(kUpdateStatic);
}

// ---- settings ----

bool CXYStrips::GetShowMarkers() const
{
    return m_markers->IsShown();
}

void CXYStrips::SetShowMarkers(bool show)
{
    // Besides saving a redraw, this keeps the tools from being registered or unregistered twice in
    // a row.
    if (show == m_markers->IsShown()) return;
    m_markers->SetShown(show);
    if (show)
        m_markers->RegisterTools();
    else
        m_markers->UnregisterTools();
    m_control->AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    m_control->Invalidate();
}

bool CXYStrips::GetShowBands() const
{
    return m_bands->IsShown();
}

void CXYStrips::SetShowBands(bool show)
{
    if (show == m_bands->IsShown()) return;
    m_bands->SetShown(show);
    m_bands->AddGraphFlags(kRebuildBands);
    m_control->AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    m_control->Invalidate();
}

tstring CXYStrips::GetBandGroup() const
{
    return m_bands->GetBandGroupName();
}

void CXYStrips::SetBandGroup(const tstring& name)
{
    m_bands->SetBandGroupName(name);
}

int CXYStrips::GetBandMode() const
{
    return m_bands->GetBandColourMode();
}

void CXYStrips::SetBandMode(int mode)
{
    m_bands->SetBandColourMode(mode);
}

void CXYStrips::SetMarkerGroup(const tstring& name)
{
    if (name == m_markerGroup) return;
    m_markerGroup = name;
    ReloadMarkers();
    m_control->Invalidate();
}

void CXYStrips::SetShowBitChannels(bool show)
{
    if (show == m_showBitChannels) return;
    m_showBitChannels = show;
    // Emptied in both directions, so switching on starts from a bare container and switching off
    // leaves no pane behind.
    m_status->Clear();
    if (show) {
        if (CXYGraph* pane = m_status->AddGraph(std::make_unique<CXYBitChannelGraph>(m_control), false, false)) {
            m_status->SetActiveGraph(pane);
            m_status->PopulateBitChannelGraphs();
        }
    }
    m_control->AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    m_control->UpdateActionStates();
    // Observers are told after the flag and the pane have changed, so they read the new state.
    m_control->NotifyObservers(kEventStatusView);
    m_control->Invalidate();
}

// ---- variance ----

bool CXYStrips::HasVarianceCapability()
{
    IControlSession* session = m_control->GetSession();
    // With no session there is nothing to refuse the feature, so it counts as available.
    return !session || session->HasProfileCapability(kVarianceCapability);
}

void CXYStrips::SetVarianceMode(int mode)
{
    // Without the capability each request becomes mode 0, which also turns off a pane that is
    // already showing.
    if (!HasVarianceCapability()) mode = 0;
    if (mode == m_varianceMode) return;
    // Only a change between off and on alters the strips. Going from mode 0 to 1 enters this
    // block, while going from 1 to 2 just marks the variance for updating.
    if ((mode == 0) != (m_varianceMode == 0)) {
        m_control->AddUpdateFlags(kUpdateStrips | kUpdateStatic);
        CXYGraphContainer* main = m_control->GetMainContainer();
        main->SetActiveGraph(main->GetActiveGraph());
    }
    m_varianceMode = mode;
    m_control->AddUpdateFlags(kUpdateVariance);
    m_control->UpdateActionStates();
    m_control->Invalidate();
}

void CXYStrips::SetVarianceAutoScale(bool automatic)
{
    if (automatic == m_varianceAutoScale) return;
    m_varianceAutoScale = automatic;
    m_control->AddUpdateFlags(kUpdateVariance | kUpdateStatic);
    m_control->Invalidate();
}

// The range is stored even while automatic scaling is on, so it is there again when manual scaling
// returns.
void CXYStrips::SetVarianceRange(float min, float max)
{
    if (min == m_varianceMin && max == m_varianceMax) return;
    m_varianceMin = min;
    m_varianceMax = max;
    m_control->AddUpdateFlags(kUpdateVariance | kUpdateStatic);
    m_control->Invalidate();
}

float CXYStrips::GetVariancePos() const
{
    return m_varianceSplitter->GetFraction();
}

// The negated test also turns away NaN, for which both comparisons are false. So 0.25 is taken,
// while 0, 1 and NaN leave the splitter where it is.
void CXYStrips::SetVariancePos(float share)
{
    // A share that leaves either strip no room is not taken.
    if (!(share > 0.0f && share < 1.0f) || share == GetVariancePos()) return;
    m_varianceSplitter->SetFraction(share);
}

// Throws the old pane away and makes a new one from the stored fields; in mode 0 the container is
// simply left empty.
void CXYStrips::RebuildVariancePane()
{
    m_variance->Clear();
    if (!m_varianceMode) return;
    auto made = std::make_unique<CXYVarianceGraph>(m_control);
    made->SetScaleMode(m_varianceAutoScale ? kScaleAuto : kScaleManual);
    made->SetScaleRange(m_varianceMin, m_varianceMax);
    // Ownership moves to the container and made is empty from here on, so later steps use the
    // returned pointer, which is null when no pane was added.
    CXYGraph* pane = m_variance->AddGraph(std::move(made), false, false);
    if (!pane) return;
    m_variance->SetActiveGraph(pane);
    m_variance->AddGraphFlags(kPaneRectsStale);
}
