// The time/distance graph's marker, band and status strips: the markers of
// its marker group and the log's annotations, the ranges it marks, the bit
// channels' rows, and the settings that show them.
#include "tdgraph/control/XYControl.h"

#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "display/colors/ColorScheme.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/items/XYRange.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "tdgraph/panes/VarianceGraph.h"
#include "tdgraph/panes/VarianceSplitter.h"
#include "ui/actions/VxlAction.h"

using namespace tdgraph;

namespace {
constexpr wchar_t kAnnotationGroup[] = L"Annotations";

// Gives null when the layer, its marker block or the group is absent, so callers need a single
// test and treat all three as nothing to show.
CMarkerGroup* FindMarkerGroup(CXYControl* control, const tstring& name)
{
    CDataLayer* layer = control->GetMainDataLayer();
    CMarkerBlock* block = layer ? layer->PeekMarkerBlock() : nullptr;
    return block ? block->FindGroup(name) : nullptr;
}
} // namespace

// The status and variance containers are listed only while their strips are switched on; the main
// container and the bands are in the list in either case, after them.
std::vector<CXYGraphContainer*> CXYControl::GetMarkedContainers() const
{
    std::vector<CXYGraphContainer*> marked;
    if (m_showBitChannels) marked.push_back(m_status.get());
    if (m_varianceMode) marked.push_back(m_variance.get());
    marked.push_back(m_main.get());
    marked.push_back(m_bands.get());
    return marked;
}

CXYMarker* CXYControl::AddMarkerItem(CMarker* marker)
{
    auto* item = new CXYMarker(this, kRangeMark, marker);
    m_markers->AddMarker(item);
    return item;
}

void CXYControl::LoadGroupMarkers()
{
    // An empty name stands for no group chosen, and then no lookup is made.
    if (m_markerGroup.empty()) return;
    if (CMarkerGroup* group = FindMarkerGroup(this, m_markerGroup)) {
        for (CMarker* marker : group->GetMarkers()) AddMarkerItem(marker);
    }
}

void CXYControl::LoadAnnotations()
{
    if (CMarkerGroup* group = FindMarkerGroup(this, kAnnotationGroup)) {
        for (CMarker* marker : group->GetMarkers()) m_markers->AddMarker(new CXYAnnotation(this, kAnnotationMark, marker));
    }
}

void CXYControl::ClearMarkerContainer()
{
    // The target is reset before the items go, so none from the old set is kept past the Clear.
    m_annotationTarget = nullptr;
    m_markers->Clear();
}

// Builds the marker strip again from empty: the two ends of the main range, then the chosen group,
// then the annotations. Without a main range the strip stays empty, even when a marker group is
// set.
void CXYControl::ReloadMarkers()
{
    ClearMarkerContainer();
    if (CRange* main = GetCurrentMainRange()) {
        AddMarkerItem(main->GetStartMarker());
        AddMarkerItem(main->GetEndMarker());
        LoadGroupMarkers();
        LoadAnnotations();
    }
    AddUpdateFlags(kUpdateStatic);
}

void CXYControl::OnMarkersChanged()
{
    CGraphControl::OnMarkersChanged();
    // The axis is rebuilt because its range may depend on the markers that changed; kAxisKeepView
    // goes with it so that the rebuild is asked to hold on to the present view.
    m_axis->AddFlags(kAxisRebuild | kAxisKeepView);
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

// The control owns the item through m_rangeItems, and the root gets a plain pointer. The returned
// pointer survives later additions, since a growing vector moves only the unique_ptrs, but it ends
// with RemoveAllMarkers.
CXYRange* CXYControl::AddRangeItem(CRange* range)
{
    m_rangeItems.push_back(std::make_unique<CXYRange>(this, kRangeMark, kRangeMark, range));
    m_root.AddChild(m_rangeItems.back().get());
    AddUpdateFlags(kUpdateStatic);
    return m_rangeItems.back().get();
}

void CXYControl::RemoveAllMarkers()
{
    // The items leave the root before clear() destroys them; the other way round the root would be
    // left with pointers to deleted children.
    for (auto& item : m_rangeItems) m_root.RemoveChild(item.get());
    m_rangeItems.clear();
    AddUpdateFlags(kUpdateStatic);
}

// ---- settings ----

bool CXYControl::GetShowXAxis() const
{
    return m_axis->GetVisible();
}

void CXYControl::SetShowXAxis(bool show)
{
    if (show == m_axis->GetVisible()) return;
    m_axis->SetVisible(show);
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    Invalidate();
}

bool CXYControl::GetShowMarkers() const
{
    return m_markers->IsShown();
}

void CXYControl::SetShowMarkers(bool show)
{
    if (show == m_markers->IsShown()) return;
    m_markers->SetShown(show);
    // The strip's tools are registered only while it is shown. The early return above keeps a
    // repeated call from registering or unregistering them twice.
    if (show)
        m_markers->RegisterTools();
    else
        m_markers->UnregisterTools();
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    Invalidate();
}

bool CXYControl::GetShowBands() const
{
    return m_bands->IsShown();
}

void CXYControl::SetShowBands(bool show)
{
    if (show == m_bands->IsShown()) return;
    m_bands->SetShown(show);
    // The bands are marked for a rebuild on hiding as well as on showing.
    m_bands->AddGraphFlags(kRebuildBands);
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    Invalidate();
}

tstring CXYControl::GetBandGroup() const
{
    return m_bands->GetBandGroupName();
}

void CXYControl::SetBandGroup(const tstring& name)
{
    m_bands->SetBandGroupName(name);
}

int CXYControl::GetBandMode() const
{
    return m_bands->GetBandColourMode();
}

void CXYControl::SetBandMode(int mode)
{
    m_bands->SetBandColourMode(mode);
}

void CXYControl::SetMarkerGroup(const tstring& name)
{
    if (name == m_markerGroup) return;
    m_markerGroup = name;
    ReloadMarkers();
    Invalidate();
}

// The status container is emptied at each change and filled again only for showing, so hiding
// needs no step of its own and showing starts from one new pane.
void CXYControl::SetShowBitChannels(bool show)
{
    if (show == m_showBitChannels) return;
    m_showBitChannels = show;
    m_status->Clear();
    if (show) {
        auto* pane = new CXYBitChannelGraph(this);
        // The pane passes to the container only when AddGraph succeeds. On failure it still
        // belongs to this method, which deletes it and leaves the strip empty.
        if (m_status->AddGraph(pane, false, false)) {
            m_status->SetActiveGraph(pane);
            m_status->PopulateBitChannelGraphs();
        } else {
            delete pane;
        }
    }
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    UpdateActionStates();
    NotifyObservers(kEventStatusView);
    Invalidate();
}

int CXYControl::OnToggleStatus(CVxlAction*)
{
    SetShowBitChannels(!m_showBitChannels);
    return 1;
}

// ---- variance ----

bool CXYControl::HasVarianceCapability()
{
    // A control without a session counts as capable; only a session whose profile lacks the
    // capability rules variance out.
    IControlSession* session = GetSession();
    return !session || session->HasProfileCapability(kVarianceCapability);
}

void CXYControl::SetVarianceMode(int mode)
{
    // Without the capability any request turns into 0, so asking for a mode also switches off one
    // that was on.
    if (!HasVarianceCapability()) mode = 0;
    if (mode == m_varianceMode) return;
    // Strips come or go only when the mode crosses between zero and non-zero. Going from 0 to 1
    // queues the strip flags and selects the active pane again; going from 1 to 2 keeps the strip
    // and queues only kUpdateVariance. m_varianceMode still holds the old mode during this block.
    if ((mode == 0) != (m_varianceMode == 0)) {
        AddUpdateFlags(kUpdateStrips | kUpdateStatic);
        m_main->SetActiveGraph(m_main->GetActiveGraph());
    }
    m_varianceMode = mode;
    AddUpdateFlags(kUpdateVariance);
    UpdateActionStates();
    Invalidate();
}

void CXYControl::SetVarianceAutoScale(bool automatic)
{
    if (automatic == m_varianceAutoScale) return;
    m_varianceAutoScale = automatic;
    AddUpdateFlags(kUpdateVariance | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetVarianceRange(float min, float max)
{
    if (min == m_varianceMin && max == m_varianceMax) return;
    m_varianceMin = min;
    m_varianceMax = max;
    AddUpdateFlags(kUpdateVariance | kUpdateStatic);
    Invalidate();
}

float CXYControl::GetVariancePos() const
{
    return m_varianceSplitter->GetFraction();
}

// The limits are tested in negated form, so a NaN, which fails both comparisons, is turned away
// along with 0 and 1. An unchanged share returns early too.
void CXYControl::SetVariancePos(float share)
{
    // A share that leaves either strip no room is not taken.
    if (!(share > 0.0f && share < 1.0f) || share == GetVariancePos()) return;
    m_varianceSplitter->SetFraction(share);
}

// The variance pane made again for the settings: automatic scale or the
// variance range.
void CXYControl::RebuildVariancePane()
{
    // Cleared before the mode is tested, so with mode 0 the call just leaves the container empty.
    m_variance->Clear();
    if (!m_varianceMode) return;
    auto* pane = new CXYVarianceGraph(this);
    pane->SetScaleMode(m_varianceAutoScale ? kScaleAuto : kScaleManual);
    // The range is set in automatic mode as well; the scale mode set before it says which of the
    // two applies.
    pane->SetScaleRange(m_varianceMin, m_varianceMax);
    // As with the bit channels, a pane the container refuses is still owned here and must be
    // deleted.
    if (!m_variance->AddGraph(pane, false, false)) {
        delete pane;
        return;
    }
    m_variance->SetActiveGraph(pane);
    m_variance->AddGraphFlags(kPaneRectsStale);
}

int CXYControl::OnToggleVariance(CVxlAction*)
{
    // Any non-zero mode toggles to 0, and 0 toggles to kVarianceOn. A different non-zero mode is
    // therefore not brought back by toggling twice.
    SetVarianceMode(m_varianceMode == 0 ? kVarianceOn : 0);
    return 1;
}
