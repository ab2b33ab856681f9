/*
 * Puts a track position graph into a view that a dock window can show. The constructor joins the
 * graph to the session's root container, where it gets its data through ports as the other
 * controls do; CreateDock adds the frame, and OnCreate gives the graph its window inside the view.
 * The graph is kept only if the container accepts it, so the methods that use it test m_graph
 * first.
 */
#include "analysis/trackdisplays/TrackPosCtrl.h"

#include "analysis/session/DelvarSession.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "core/AppContext.h"
#include "display/controls/ControlContainer.h"
#include "interfaces/host/IAppContext.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "tdgraph/control/XYControl.h"

namespace {

constexpr UINT kIdsTrack = 11155;
constexpr wchar_t kInnerSuffix[] = L".inner";
constexpr wchar_t kControlName[] = L"TrackPosCtrl";
constexpr int kFloatingX = 200, kFloatingY = 200, kFloatingWidth = 320, kFloatingHeight = 200;
constexpr int kMinWidth = 80, kMinHeight = 60;

} // namespace

CTrackPosCtrl::CTrackPosCtrl(CDelvarSession* session) : m_session(session)
{
    SetLabel(LoadResourceString(kIdsTrack).c_str());
    auto* graph = new CTrackPosGraph(false);
    graph->AddRef();
    graph->Initialise();
    graph->SetHostSession(session);
    graph->SetName(tstring(kControlName) + kInnerSuffix);
    CControlContainer* root = session ? session->GetControlRoot() : nullptr;
    if (!root) {
        graph->Release();
        return;
    }
    // The container's data ports are detached while its set of controls changes, and attached
    // again whether or not the graph was accepted.
    root->DetachDataPorts();
    const bool added = root->AddControl(graph);
    root->AttachDataPorts();
    if (!added) {
        graph->Release();
        return;
    }
    m_graph = graph;
}

CTrackPosCtrl::~CTrackPosCtrl()
{
    // The dock goes first, because it holds this view, then the window: DestroyWindow reaches
    // OnDestroy, which still needs m_graph. The reference taken in the constructor is given back
    // last.
    DestroyDock();
    if (m_hWnd) DestroyWindow();
    if (!m_graph) return;
    m_graph->SetHostDockWindow(nullptr);
    if (CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr) {
        root->DetachDataPorts();
        root->RemoveControl(m_graph);
        root->AttachDataPorts();
    }
    m_graph->Terminate();
    m_graph->Release();
}

// A control that is not an XY graph, or null, makes the graph follow the container's own source.
// The name changes between disconnect and connect, so that the ports connect under the new name.
void CTrackPosCtrl::FollowControl(IControl* control)
{
    if (!m_graph) return;
    auto* graph = dynamic_cast<CXYControl*>(control);
    tstring source;
    if (graph) {
        source = graph->AsDataPortSource()->GetName();
    } else if (IControlContainer* container = m_graph->GetContainer()) {
        source = container->GetDataSourceName();
    }
    m_graph->DisconnectDataPorts();
    m_graph->SetDataSourceName(source);
    m_graph->ConnectDataPorts();
}

LRESULT CTrackPosCtrl::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    // A result of -1 makes Windows abandon the window, so no child is created in it.
    if (result == -1 || !m_graph) return result;
    m_graph->CreateControlWindow(m_hWnd);
    FitGraph();
    return result;
}

LRESULT CTrackPosCtrl::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_graph) m_graph->DestroyControlWindow();
    return CVxlView::OnDestroy(message, wParam, lParam, handled);
}

bool CTrackPosCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    const bool handled = CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    if (message == WM_SIZE && hwnd == m_hWnd) FitGraph();
    return handled;
}

void CTrackPosCtrl::FitGraph()
{
    HWND window = m_graph ? m_graph->GetWindow() : nullptr;
    if (!m_hWnd || !window) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
}

// Fails when a dock already exists as well as when the frame cannot make one. The new dock is left
// hidden.
bool CTrackPosCtrl::CreateDock()
{
    IAppContext* context = GetAppContext();
    IConsole* console = context ? context->GetMainFrame() : nullptr;
    if (m_dock || !console || !console->CreateDockWindow(L"Track", m_dock.ReleaseAndGetAddressOf()) || !m_dock)
        return false;
    m_dock->SetFloatingRect(kFloatingX, kFloatingY, kFloatingWidth, kFloatingHeight);
    m_dock->SetMinTrackSize(kMinWidth, kMinHeight);
    m_dock->Show(false);
    m_dock->SetView(this);
    return true;
}

void CTrackPosCtrl::DestroyDock()
{
    if (!m_dock) return;
    // The graph resets the transparency of its host dock here, so this must come before the dock
    // is released.
    if (m_graph) m_graph->SetHostDockWindow(nullptr);
    m_dock->Show(false);
    m_dock->SetView(nullptr);
    m_dock = nullptr;
}

void CTrackPosCtrl::SetTransparent(bool transparent)
{
    if (!m_graph || !m_dock) return;
    m_graph->SetShowTrackName(!transparent);
    m_graph->SetShowSectionMarkers(!transparent);
    m_graph->SetShowStartMarker(!transparent);
    m_graph->SetHostDockWindow(transparent ? m_dock.Get() : nullptr);
}

bool CTrackPosCtrl::IsTransparent() const
{
    return m_dock && m_dock->GetTransparency().mode != 0;
}
