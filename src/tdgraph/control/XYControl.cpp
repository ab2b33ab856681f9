// The time/distance graph as a worksheet component: its registration, the
// root of its item tree, lifetime, colours and the profile's mode settings.
#include "display/colors/ChannelColor.h"
#include "tdgraph/control/XYControl.h"

#include "core/chunks/ChunkReader.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "data/markers/Marker.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/items/XYRange.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/VarianceSplitter.h"
#include "tdgraph/panes/XYGraph.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/BackBuffer.h"

using namespace tdgraph;

namespace {
// Colours for which the component keeps references of its own. GetKindColor searches these before
// it asks the base class.
constexpr int kOwnColorKinds[] = {kCursorMain,           kRangeMark, kCursorDatum, kCursorZoom, kCptDataHeadingBackground,
                                  kCptDataHeadingForeground, kAnnotationMark};
} // namespace

namespace tdgraph {

void RegisterTimeDistanceGraph()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kTimeDistanceTypeName, [](IControlContainer* container) -> IControl* {
        auto* control = new CXYControl();
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterTimeDistanceGraph()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kTimeDistanceTypeName);
}

} // namespace tdgraph

namespace {
// Whether an item is a group's child at any depth.
bool IsWithin(const CXYItem* outer, const CXYItem* item)
{
    const auto* group = dynamic_cast<const CXYItemGroup*>(outer);
    // Null and items that are not groups contain nothing, which also ends the recursion.
    if (!group) return false;
    for (const CXYItem* child : group->GetChildren()) {
        if (child == item || IsWithin(child, item)) return true;
    }
    return false;
}
} // namespace

// Clears the control's plain pointers to the item, since nothing else would stop a later mouse
// event from using them. The hovered item is not called here, unlike in ForgetHover.
void CXYControl::CRootGroup::RemoveChild(CXYItem* item)
{
    CXYItemGroup::RemoveChild(item);
    CXYControl* control = GetControl();
    if (control->m_captured == item) control->m_captured = nullptr;
    // The hovered item may lie deep inside (a pane's strip or axis); the
    // removed item may be deleted next.
    if (control->m_hover == item || IsWithin(item, control->m_hover)) control->m_hover = nullptr;
}

// A child added or moved may now lie over the hovered item.
bool CXYControl::CRootGroup::AddChild(CXYItem* item)
{
    // Adding null or an item that is already a child leaves the hover alone.
    if (item && !HasChild(item)) ForgetHover();
    return CXYItemGroup::AddChild(item);
}

void CXYControl::CRootGroup::SortChildren()
{
    ForgetHover();
    CXYItemGroup::SortChildren();
}

void CXYControl::CRootGroup::ForgetHover()
{
    CXYControl* control = GetControl();
    if (!control->m_hover) return;
    // The hovered item is given a point outside the client area before it is forgotten, so it last
    // saw the mouse away from itself.
    control->m_hover->ContainsPoint(POINT{-1, -1});
    control->m_hover = nullptr;
}

// Builds the panes, tools, layouts, cursors and ports, then fills the item tree. The root group is
// handed plain pointers; the axis and its sizer are owned by members of this class.
CXYControl::CXYControl() : CGraphControl(false)
{
    m_main = std::make_unique<CXYGraphContainer>(this, -1);
    m_cursorTool = std::make_unique<CXYCursorTool>(this);
    m_zoomTool = std::make_unique<CXYZoomTool>(this);
    m_currentTool = m_cursorTool.get();
    m_tiled = std::make_unique<CXYTiledLayout>(this);
    m_overlapped = std::make_unique<CXYOverlappedLayout>(this);
    m_strips.GetStatusContainer()->SetLayout(m_overlapped.get());
    m_strips.GetVarianceContainer()->SetLayout(m_overlapped.get());
    // The base class takes ownership of both references. The members are plain pointers, which
    // Terminate clears.
    m_cursorRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort));
    m_datumRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Datum", kMarkerPort));
    m_staticBuffer = new CBackBuffer();
    AddBackBuffer(m_staticBuffer);
    m_paintBuffer = std::make_unique<CBackBuffer>();
    for (int kind : kOwnColorKinds) m_colorRefs.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
    SetGraphFlag(kLinkZoom | kLinkCursor | kLinkDatum, true);
    m_main->SetLayout(m_tiled.get());
    m_cursor = std::make_unique<CXYCursor>(this, kCursorMain, "Cursor", kLinkCursor);
    m_datum = std::make_unique<CXYCursor>(this, kCursorDatum, "Datum", kLinkDatum);
    m_datum->SetLayer(kLayerDatum);
    // The datum's port starts disabled, while the cursor's is left as it was created.
    m_datum->GetPort()->SetEnabled(false);
    // The chains wrap the base class's main, reference and overlay references and offer them as
    // ports of this component. Whoever destroys a chain must first remove its port from the
    // source.
    m_mainChain = std::make_unique<CRLDataPortChain>("Main", GetMainPortRef());
    m_referenceChain = std::make_unique<CRLDataPortChain>("Reference", GetReferencePortRef());
    m_overlayChain = std::make_unique<CRLDataPortChain>("Overlay", GetOverlayPortRef());
    AsDataPortSource()->AddPort(m_mainChain.get());
    AsDataPortSource()->AddPort(m_referenceChain.get());
    AsDataPortSource()->AddPort(m_overlayChain.get());
    m_axis = std::make_unique<CXYHorizontalAxis>(this);
    m_root.AddChild(m_axis.get());
    m_axisSizer = std::make_unique<CXYHorizontalAxisSizer>(this);
    m_axisSizer->SetVisible(false);
    m_root.AddChild(m_axisSizer.get());
    m_root.AddChild(m_strips.GetVarianceSplitter());
}

CXYControl::~CXYControl()
{
    // Covers a component that is destroyed without having been terminated.
    if (!m_terminated) Terminate();
    AsDataPortSource()->RemovePort(m_mainChain.get());
    AsDataPortSource()->RemovePort(m_referenceChain.get());
    AsDataPortSource()->RemovePort(m_overlayChain.get());
    // Released last, because Terminate still sends a notification through it.
    if (m_notifier) ReleaseNotifier(m_notifier);
}

INotifier* CXYControl::GetNotifier()
{
    // Created on first request. NotifyObservers does not create one, so nothing is sent until
    // somebody has asked for the notifier.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CXYControl::NotifyObservers(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

void CXYControl::Initialise()
{
    CGraphControl::Initialise();
    CreateActions();
    // Nothing has been built yet, so the tool, pane list, arrangement, main data and static
    // picture are all flagged for the first update.
    AddUpdateFlags(kUpdateTool | kUpdatePaneList | kUpdateArrangement | kUpdateMainData | kUpdateStatic);
}

bool CXYControl::ApplyModeSettings(IChunkReader* mode)
{
    const bool result = CGraphControl::ApplyModeSettings(mode);
    // Defaults for settings the profile does not hold: everything is shown except the horizontal
    // scroll bar and the key statistics. Every setter below is called regardless, so applying a
    // mode replaces earlier choices instead of merging with them.
    bool bands = true, markers = true, xAxis = true, yAxis = true, xScrollBar = false, yScrollBar = true,
         keyStats = false;
    tstring bandGroup, markerGroup;
    int bandMode = 0;
    mode->ReadBool("ShowBands", bands);
    mode->ReadTString("BandGroup", bandGroup);
    mode->ReadInt("BandMode", bandMode);
    mode->ReadBool("ShowMarkers", markers);
    mode->ReadTString("MarkerGroup", markerGroup);
    mode->ReadBool("ShowXAxis", xAxis);
    mode->ReadBool("ShowYAxis", yAxis);
    mode->ReadBool("ShowXAxisScrollBar", xScrollBar);
    mode->ReadBool("ShowYAxisScrollBar", yScrollBar);
    mode->ReadBool("ShowKeyStats", keyStats);
    m_strips.SetShowBands(bands);
    m_strips.SetBandGroup(bandGroup);
    m_strips.SetBandMode(bandMode);
    m_strips.SetShowMarkers(markers);
    m_strips.SetMarkerGroup(markerGroup);
    m_settings.SetShowXAxis(xAxis);
    m_settings.SetShowYAxis(yAxis);
    m_settings.SetShowXAxisScrollBar(xScrollBar);
    m_settings.SetShowYAxisScrollBar(yScrollBar);
    m_settings.SetShowKeyStats(keyStats);
    return result;
}

// Takes the component apart in dependency order: observers are told while it is still whole, then
// menus, panes, strips and splitters go, then the cursor links and chained ports, and the base
// class last. The destructor relies on the flag to avoid a second run.
void CXYControl::Terminate()
{
    if (m_terminated) return;
    // Set before any work, so a nested call made during the teardown returns at once.
    m_terminated = true;
    m_band.Cancel();
    NotifyObservers(4);
    m_traceMenu.reset();
    m_annotationMenu.reset();
    m_main->Clear();
    m_strips.Clear();
    RemoveAllSplitters();
    m_navigator.DropOffsetAxes();
    m_cursor->SetLinkedPort(nullptr);
    m_datum->SetLinkedPort(nullptr);
    // The chained ports follow references that the base is about to delete.
    AsDataPortSource()->RemovePort(m_mainChain.get());
    AsDataPortSource()->RemovePort(m_referenceChain.get());
    AsDataPortSource()->RemovePort(m_overlayChain.get());
    // Destroyed only after the port source has let go of them.
    m_mainChain.reset();
    m_referenceChain.reset();
    m_overlayChain.reset();
    // Both point to references held by the base class, so they are cleared before it terminates.
    m_cursorRef = m_datumRef = nullptr;
    CGraphControl::Terminate();
}

void CXYControl::SetContainer(IControlContainer* container)
{
    CGraphControl::SetContainer(container);
    // The container also serves as the worksheet if none was set; one assigned earlier, as by the
    // registered factory, is kept.
    if (container && !GetWorksheet()) SetWorksheet(container);
    BindColorRefs();
}

void CXYControl::BindColorRefs()
{
    IControlSession* session = GetSession();
    CComponentColorScheme* scheme = session ? session->GetComponentColorScheme() : nullptr;
    // Without a session or a scheme the references stay as they are, and a later colour scheme
    // change binds them.
    if (!scheme) return;
    // Names the CCustomControl version explicitly, so this class's override, with its update flag
    // and its own binding loop, does not run here.
    CCustomControl::OnColorSchemesChanged(scheme);
    for (auto& ref : m_colorRefs) ref->Bind(scheme);
}

void CXYControl::OnColorSchemesChanged(CComponentColorScheme* scheme)
{
    AddUpdateFlags(kUpdateStatic);
    CGraphControl::OnColorSchemesChanged(scheme);
    for (auto& ref : m_colorRefs) ref->Bind(scheme);
}

// Looks among the component's own references first, then in the base class, and gives black if
// neither knows the kind. Index 1 of a reference is the print colour, index 0 the screen colour.
COLORREF CXYControl::GetKindColor(int kind, bool print) const
{
    for (const auto& ref : m_colorRefs) {
        if (ref->GetIndex() == kind) return ref->GetColor(print ? 1 : 0);
    }
    CColorSchemeEntryRef* ref = GetColorRef(kind);
    return ref ? ref->GetColor(print ? 1 : 0) : RGB(0, 0, 0);
}

COLORREF CXYControl::GetChannelColor(int index, bool print) const
{
    COLORREF color;
    // The cast is there because GetSession is not callable on a const object. A channel without a
    // scheme colour gets the general data foreground.
    if (GetChannelSchemeColor(const_cast<CXYControl*>(this)->GetSession(), index, print ? 1 : 0, &color)) return color;
    return GetKindColor(kCptDataForeground, print);
}

std::pair<BYTE, BYTE> CXYControl::GetAutoScaleOptions()
{
    IControlSession* session = GetSession();
    // The session's flags take precedence; the component's own pair counts only while there is no
    // session.
    return session ? session->GetAutoScaleFlags() : m_ownAutoScale;
}


void CXYControl::OnAutoScaleOptionsChanged()
{
    // The panes have to work out their scales again, and the static picture has to be redrawn with
    // the result.
    m_main->AddGraphFlags(kPaneRescale);
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

void CXYControl::OnVisibilityChanged(bool shown)
{
    AddUpdateFlags(kUpdateStatic);
    CGraphControl::OnVisibilityChanged(shown);
}

void CXYControl::OnContainerNotify()
{
    CGraphControl::OnContainerNotify();
    // Asks the axis to keep its current view across the container's change.
    m_axis->AddFlags(kAxisKeepView);
    Invalidate();
}
